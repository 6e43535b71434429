// The files a run writes in place, the printer port, known by device and
// inode rather than by name: whatever name later leads to one of them (a
// font, the substitution file, a DVI file) must not be read as input.
#pragma once
#include <sys/stat.h>

#include <string>

void guardwrite(int fd, const std::string& what);   // what: "the printer port [/dev/lp0]"
void unguardwrite(int fd);                          // before the handle is closed
// What a file open as fd, or with the status st, is to the run as one of
// its written files; empty when it is none of them. The entry of the
// handle `except` is passed over: it is the file being asked about.
std::string writtenfile(int fd);
std::string writtenfile(const struct stat& st, int except = -1);
bool sameid(const struct stat& a, const struct stat& b);
