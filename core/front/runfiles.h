// What a file is to the run, by device and inode: the DVI files of the
// command line, the output and log files, the substitution file, and the
// files the run writes in place (the printer port). A port must never be
// set up over any of the others, whatever name leads to it.
#pragma once
#include <sys/stat.h>

#include <string>

// The run's file that st is, as a message names it ("the DVI file [b.dvi]"),
// or empty when it is none of them. The log counts before it is made: the
// file of its name is the one it would write. A written file open as `self`
// is not counted: it is the file being asked about. necdrv's output file,
// which stays empty, may receive the printer stream: withoutput false.
std::string runfileof(const struct stat& st, int self, bool withoutput = true);
// "a DVI file", "a PK font file", ... when the file open as fd (for reading)
// begins as one does, else empty: such a file is something a run reads,
// never a printer port to overwrite, whatever its name.
std::string inputformat(int fd);
