// One DVI file's names and files: the DVI file read, the printer output file
// written beside it (or in the current directory), the log file named there.
#include "core/dvi/dviopen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/buildconst.h"
#include "core/base/byteread.h"
#include "core/base/dviops.h"
#include "core/base/dvistate.h"
#include "core/base/fault.h"
#include "core/base/fileopen.h"
#include "core/base/logfile.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/replace.h"
#include "core/base/runstate.h"
#include "core/base/switchstate.h"
#include "core/base/writeguard.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/fontfind.h"
#include "core/fonts/fontsource.h"
#include "core/fonts/openfont.h"
#include "core/fonts/raster.h"
#include "core/fonts/subfile.h"

void splitname(const std::string& arg, std::string& dir, std::string& base, std::string& ext) {
    size_t cut = arg.rfind('/');
    if (cut == std::string::npos) cut = arg.rfind('\\');
    size_t start = cut == std::string::npos ? 0 : cut + 1;
    dir = arg.substr(0, start);
    std::string rest = arg.substr(start);
    size_t dot = rest.rfind('.');
    ext = dot == std::string::npos ? "" : rest.substr(dot);
    base = rest.substr(0, dot);
}

int16_t offsetpx(double inches, int dpi) {
    double px = std::trunc(inches * dpi);
    if (std::isnan(px)) return 0;
    // Beyond any 64-bit count the 16-bit wrap means nothing: keep the sign.
    if (std::fabs(px) >= 9.0e18) return px > 0 ? INT16_MAX : INT16_MIN;
    return (int16_t)(uint16_t)(uint64_t)(int64_t)px;
}

static void resetdoc() {
    clearcounts();
    clearfonts();
    clearrasters();
    clearslots();
}

[[noreturn]] static void cantopen(const std::string& path, const std::string& why = "") {
    fail(strfmt("dviinit(): %s: can't open [%s]", run.pgmname.c_str(), path.c_str()) +
         (why.empty() ? "" : "--" + why));
}

// Only a regular file can be a DVI file: it is opened without waiting (a
// FIFO would block until a writer came, a device might never end) and
// refused unless it is one, and unless it is a file the run writes itself.
static FILE* opendvi(const std::string& path) {
    int fd = openhandle(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    int err = errno;
    tracopen(fd >= 0, path, "rb");
    if (fd < 0) cantopen(path, std::strerror(err));
    struct stat st;
    std::string why;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        why = "not a regular file";
    else if (!writtenfile(st).empty())
        why = "it is " + writtenfile(st);
    int flags = fcntl(fd, F_GETFL);
    FILE* f = why.empty() && flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0
                  ? fdopen(fd, "rb")
                  : nullptr;
    if (f == nullptr) {
        close(fd);
        cantopen(path, why);
    }
    return f;
}

// A page of printer stream is up to some 700 KB, sent in commands of a few
// bytes each: held whole, each page goes out in one or two large writes at
// its end instead of a write every 4 KB. One stream is open at a time.
static char outbuf[1 << 20];

[[noreturn]] static void refused(const std::string& path, const std::string& what) {
    fail(
        strfmt("dviinit(): %s is %s, not %s printer stream: not written over (DVIOUT or "
               "-eDVIOUT= names another output file)",
               path.c_str(), what.c_str(),
               (std::string(bc.progname[0] == 'e' ? "an " : "a ") + bc.progname).c_str()));
}

// The new stream, which replaces the file of its name only when the run
// has made it whole (replace.h). False when the file cannot be made there.
static bool tryopen(const std::string& path, std::string& why) {
    if (samefile(dv.dvistream, path))
        fail(strfmt("dviinit(): %s: output file [%s] is the DVI file", run.pgmname.c_str(),
                    path.c_str()));
    replfile out;
    replopened got = replopen(path, std::string(bc.streamhead, size_t(bc.headlen)), out, why);
    tracopen(got == replopened::ok, path, "wb");
    if (got == replopened::refused) refused(path, why);
    if (got != replopened::ok) return false;
    dv.outstream = fdopen(out.fd, "wb");
    if (dv.outstream == nullptr) {
        why = std::strerror(errno);
        replclose(out.slot, false);
        close(out.fd);
        return false;
    }
    dv.outslot = out.slot;
    std::setvbuf(dv.outstream, outbuf, _IOFBF, sizeof outbuf);
    return true;
}

// DVIOUT names one file for the run: two DVI files would each replace it,
// and the first document's stream would be lost.
static void checkdviout() {
    struct stat st;
    if (sw.dviout.empty() || sw.dviout == "-" || run.dviargs.size() < 2) return;
    if (lstat(osname(sw.dviout).c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return;
    fail(strfmt("dviinit(): DVIOUT names the one file [%s] for %d DVI files: give one DVI file",
                sw.dviout.c_str(), (int)run.dviargs.size()));
}

// DVIOUT's file, else beside the DVI file, else the same name in the
// current directory. necdrv's output file stays empty: it is made when the
// document ends (emptyoutput).
static void openoutput() {
    if (bc.emptyoutput) {
        if (!sw.dviout.empty())
            dv.outpath = sw.dviout;
        else if (access(dv.dvidir.empty() ? "." : osname(dv.dvidir).c_str(), W_OK | X_OK) != 0)
            dv.outpath = dv.dvibase + "." + bc.outext;
        return;
    }
    checkdviout();
    std::string why;
    if (!sw.dviout.empty()) {
        dv.outpath = sw.dviout;
        if (!tryopen(dv.outpath, why)) cantopen(dv.outpath, why);
        return;
    }
    if (tryopen(dv.outpath, why)) return;
    // Only a file that cannot be made there goes to the current directory:
    // a device or FIFO of the name has had its chance.
    struct stat st;
    bool special = lstat(osname(dv.outpath).c_str(), &st) == 0 &&
                   (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode));
    if (dv.dvidir.empty() || special) cantopen(dv.outpath, why);
    dv.outpath = dv.dvibase + "." + bc.outext;
    if (!tryopen(dv.outpath, why)) cantopen(dv.outpath, why);
}

// necdrv's empty output file, made when there is none: whatever is there
// already (the printer stream, when NECPRINTER names it, or a device) is
// left alone.
static void makeempty() {
    int fd = openhandle(dv.outpath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) close(fd);
}

// The log lies where the output file went. It is created later, by the first
// diagnostic, and must not be the DVI file being read.
static void namelog() {
    std::string path = dv.dvibase + ".err";
    if (!sw.dviout.empty() || dv.outpath.compare(0, dv.dvidir.size(), dv.dvidir) == 0)
        path = dv.dvidir + path;
    if (sw.logging && lg.logstream == nullptr && samefile(dv.dvistream, path))
        fail(strfmt("dviinit(): %s: log file [%s] is the DVI file", run.pgmname.c_str(),
                    path.c_str()));
    setlogpath(path);
}

// pre i[1] num[4] den[4] mag[4] k[1] x[k]: only pre and i are checked here.
static void checkpre() {
    if (getuint(dv.dvistream, 1) != dviop::pre)
        fail("dviinit(): PRE doesn't occur first--are you sure this is a DVI file?");
    int32_t id = getsint(dv.dvistream, 1);
    if (id != dviop::id_byte)
        fail(strfmt("dviinit(): DVI format = %ld, can only process DVI format %d files.", (long)id,
                    dviop::id_byte));
}

std::string dvipathof(const std::string& arg) {
    std::string dir, base, ext;
    splitname(arg, dir, base, ext);
    return dir + base + (ext.empty() ? std::string(".dvi") : ext);
}

// A substitution file named by -f is looked for only when a font is
// missing; a name that leads nowhere is said at once, in the first file's
// log, so that a mistyped name is not found out only by a blank font.
static void checksubgiven() {
    static bool checked = false;
    if (checked || !sw.subgiven) return;
    checked = true;
    struct stat st;
    if (stat(osname(sw.subname).c_str(), &st) != 0)
        warnmsg(strfmt("dviinit():  Substitution file [%s] given by -f: %s", sw.subname.c_str(),
                       std::strerror(errno)));
}

void dviinit(const char* name) {
    resetdoc();
    splitname(name, dv.dvidir, dv.dvibase, dv.dviext);
    dv.dvipath = dvipathof(name);
    dv.outpath = dv.dvidir + dv.dvibase + "." + bc.outext;
    if (dv.dvistream != nullptr) std::fclose(dv.dvistream);
    dv.dvistream = opendvi(dv.dvipath);
    openoutput();
    if (!sw.quiet) {
        std::fputs(strfmt("[Input from DVI file %s]\r\n", dv.dvipath.c_str()).c_str(), stderr);
        std::fputs(strfmt("[Output on file %s]\r\n", dv.outpath.c_str()).c_str(), stderr);
    }
    namelog();
    checksubgiven();
    dv.hhorigin = offsetpx(sw.xoffin, bc.xdpi);
    dv.vvorigin = offsetpx(sw.yoffin, bc.ydpi);
    checkpre();
}

[[noreturn]] static void outputerror() {
    fail("dviterm(): Output error -- disk storage probably full");
}

// Ends the output stream: complete, or (after a fatal error) with its
// whole pages. Some file systems report a failed write only at the close,
// so the new file takes the name only after it.
static bool endoutput(bool complete) {
    FILE* f = dv.outstream;
    int slot = dv.outslot;
    dv.outstream = nullptr;
    dv.outslot = -1;
    bool closed = std::fclose(f) == 0;
    return replclose(slot, complete && closed) && closed;
}

void dviterm() {
    if (dv.outstream != nullptr && (std::fflush(dv.outstream) != 0 || std::ferror(dv.outstream)))
        outputerror();
    if (dv.dvistream != nullptr) std::fclose(dv.dvistream);
    dv.dvistream = nullptr;
    if (dv.outstream != nullptr && !endoutput(true)) {
        int err = errno;
        fail(strfmt("dviterm(): Output file [%s] not written--%s", dv.outpath.c_str(),
                    std::strerror(err)));
    }
    if (bc.emptyoutput && dv.outpath != "-") makeempty();
    closefonts();
    releasefonts();
    if (!sw.quiet) std::fputs(" [OK]\r\n", stderr);
}

void closecorefiles() {
    closefonts();
    closesubfile();
    endfontsource();
    if (dv.dvistream != nullptr) std::fclose(dv.dvistream);
    dv.dvistream = nullptr;
    if (dv.outstream != nullptr) {
        std::fflush(dv.outstream);
        endoutput(false);
    }
    endlog();
}
