/*
 * Recognises files by identity, not by name: the caller's stat result is held against the open
 * streams, the log, the DVI files named on the command line, the substitution files and last the
 * files written in place. The first match supplies the text, and a file that cannot be examined
 * counts as no match. A separate test judges a file by its first bytes alone.
 */
#include "core/front/runfiles.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "core/base/dvistate.h"
#include "core/base/fileopen.h"
#include "core/base/messages.h"
#include "core/base/runstate.h"
#include "core/base/writeguard.h"
#include "core/dvi/dviopen.h"
#include "core/fonts/subfile.h"
#include "core/front/switches.h"

namespace {

bool isstream(FILE* f, const struct stat& st) {
    struct stat open;
    return f != nullptr && fstat(fileno(f), &open) == 0 && sameid(open, st);
}

// stat follows symbolic links, so a link matches the file it leads to.
bool isnamed(const std::string& name, const struct stat& st) {
    struct stat named;
    return !name.empty() && stat(osname(name).c_str(), &named) == 0 && sameid(named, st);
}

bool islog(const struct stat& st) {
    if (!sw.logging) return false;
    return lg.logstream != nullptr ? isstream(lg.logstream, st) : isnamed(lg.logpath, st);
}

}   // namespace

std::string runfileof(const struct stat& st, int self, bool withoutput) {
    if (isstream(dv.dvistream, st)) return "the DVI file";
    if (withoutput && isstream(dv.outstream, st)) return "the output file";
    if (islog(st)) return "the log file [" + lg.logpath + "]";
    for (const std::string& arg : run.dviargs)
        if (isnamed(dvipathof(arg), st)) return "the DVI file [" + dvipathof(arg) + "]";
    for (const std::string& name : subnames())
        if (isnamed(name, st)) return "the substitution file [" + name + "]";
    return writtenfile(st, self);
}

std::string inputformat(int fd) {
    unsigned char b[4];
    // pread leaves the descriptor's offset where it was. Fewer than four bytes, or a pipe, gives
    // the empty answer.
    if (pread(fd, b, sizeof b, 0) != (ssize_t)sizeof b) return std::string();
    if (b[0] == 247 && b[1] == 2) return "a DVI file";
    if (b[0] == 247 && b[1] == 89) return "a PK font file";
    if (b[0] == 247 && b[1] == 131) return "a GF font file";
    if (b[0] == 0 && b[1] == 0 && b[2] == 3 && b[3] == 233) return "a PXL font file";
    return std::string();
}
