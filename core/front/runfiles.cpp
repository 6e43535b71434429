#include "core/front/runfiles.h"

#include <cstdio>
#include <vector>

#include "core/dvi/dviopen.h"
#include "core/dvi/dvistate.h"
#include "core/fonts/subfile.h"
#include "core/front/fileopen.h"
#include "core/front/messages.h"
#include "core/front/runseq.h"
#include "core/front/switches.h"
#include "core/front/writeguard.h"

namespace {

bool isstream(FILE* f, const struct stat& st) {
    struct stat open;
    return f != nullptr && fstat(fileno(f), &open) == 0 && sameid(open, st);
}

bool isnamed(const std::string& name, const struct stat& st) {
    struct stat named;
    return !name.empty() && stat(osname(name).c_str(), &named) == 0 && sameid(named, st);
}

bool islog(const struct stat& st) {
    if (!sw.logging) return false;
    return lg.logstream != nullptr ? isstream(lg.logstream, st) : isnamed(lg.logpath, st);
}

}  // namespace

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

bool logtocome(int fd) {
    if (!sw.logging || lg.logstream != nullptr || lg.logpath.empty()) return false;
    struct stat made;
    return fstat(fd, &made) == 0 && isnamed(lg.logpath, made);
}
