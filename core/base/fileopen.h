// The one place where file names meet the operating system. Names are formed
// and shown as DOS paths; on POSIX every '\' becomes '/' just before the call.
#pragma once
#include <cstdio>
#include <string>

std::string osname(const std::string& name);                    // the name as the OS sees it
FILE* openfile(const std::string& name, const char* mode);      // fopen through osname
int removefile(const std::string& name);                        // remove through osname
int openhandle(const std::string& name, int flags, int perm);   // open(2) through osname

// Positioned transfers of n bytes on a handle, continued after an interrupt
// or a partial transfer: the count moved, or -1 when the first call failed.
long fullpwrite(int fd, const void* p, long n, long off);
long fullpread(int fd, void* p, long n, long off);

// True when name (not yet opened) is the very file that stream has open:
// opening it for writing would destroy what is being read.
bool samefile(FILE* stream, const std::string& name);
