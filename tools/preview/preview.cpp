// dotpreview: what a printer stream puts on paper. Reads a stream written by
// tshdrv (.tos) or epsdrv (.eps), or captured from necdrv's printer port
// (NECPRINTER=file), and draws every page on its sheet, as PNG files or as
// one PDF file; `dotpreview --help` tells the whole story.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <string>

#include "core/base/progversion.h"
#include "tools/preview/options.h"
#include "tools/preview/pagesource.h"
#include "tools/preview/pagestats.h"
#include "tools/preview/pdfout.h"
#include "tools/preview/pngout.h"
#include "tools/preview/views.h"

namespace {

int failed(const std::string& msg) {
    std::fprintf(stderr, "dotpreview: %s\r\n", msg.c_str());
    return 1;
}

// The stream's file (standard input for "-"), -1 with errno set when it
// cannot be read; a folder is no stream.
int openstream(const std::string& path) {
    if (path == "-") return 0;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

// The stream's file name without its folder and extension.
std::string streambase(const std::string& path) {
    if (path == "-") return "stdin";
    std::string b = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    size_t dot = b.rfind('.');
    return dot == std::string::npos || dot == 0 ? b : b.substr(0, dot);
}

// Everything one run keeps while it goes through the pages.
struct run {
    const options& opt;
    std::string base;
    stamps st;
    std::unique_ptr<pdfdoc> pdf;
    int shown = 0;   // progress marks on the current line of standard error
};

// "[n]" for each page, ten to a line, as the programs show their pages.
void progress(run& r, int n) {
    if (r.opt.quiet) return;
    std::fprintf(stderr, "[%d]%s", n, ++r.shown == 10 ? "\r\n" : " ");
    r.shown %= 10;
}

void endprogress(run& r) {
    if (r.shown > 0) std::fprintf(stderr, "\r\n");
    r.shown = 0;
}

// What becomes of one chosen page, worked out on a thread of its own: its
// statistics line, its PNG file, and its picture deflated for the PDF.
struct pagejob {
    int n = 0;
    std::string stats, error;
    pdfpicture pdf;   // the page deflated for the PDF, on this thread
};

pagejob makepage(const run* r, int n, const dotpage& pg) {
    const options& o = r->opt;
    pagejob j;
    j.n = n;
    if (o.stats) j.stats = statsline(n, statsof(pg, *o.pr));
    if (!o.wantpng() && o.pdf.empty()) return j;
    greyimage img;
    if (o.dotsview)
        dotsview(pg, *o.pr, *o.paper, img);
    else
        paperview(pg, *o.pr, *o.paper, o.dpi, r->st, img);
    std::string path =
        o.outdir + "/" + r->base + "-" + progext(o.pr->kind) + "-" + std::to_string(n) + ".png";
    if (o.wantpng() && !writepng(path, img, j.error))
        j.error = "cannot write [" + path + "]: " + j.error;
    if (!o.pdf.empty()) j.pdf = pdfpack(img);
    return j;
}

// A finished page, taken in page order: its statistics, its PDF page.
bool finishpage(run& r, const pagejob& j, std::string& error) {
    const options& o = r.opt;
    if (!j.error.empty()) {
        error = j.error;
        return false;
    }
    if (o.stats) std::printf("%s\n", j.stats.c_str());
    if (!o.pdf.empty()) {
        if (!r.pdf) {
            r.pdf.reset(new pdfdoc);
            if (!pdfopen(*r.pdf, o.pdf, *o.paper, o.stream == "-" ? r.base : o.stream)) {
                error = "cannot write [" + o.pdf + "]: " + r.pdf->error;
                return false;
            }
        }
        if (!pdfpage(*r.pdf, j.pdf)) {
            error = "cannot write [" + o.pdf + "]: " + r.pdf->error;
            return false;
        }
    }
    progress(r, j.n);
    return true;
}

// How many pages may be drawn at once: --jobs, unless their pictures would
// take more than about half a gigabyte (at 1200 dpi a letter sheet is 134 MB).
int inflight(const options& o) {
    double w = o.dotsview ? o.pr->xdpi : o.dpi, h = o.dotsview ? o.pr->ydpi : o.dpi;
    double bytes = o.paper->width * w * o.paper->height * h;
    return std::max(1, std::min(o.jobs, int(5e8 / bytes)));
}

// Every page of the stream in turn, up to opt.jobs of them drawn and
// written at once while the next ones are read; false with error set at
// the first damaged page or output failure (the pages before it are
// finished first).
bool allpages(run& r, bytewindow& stream, std::string& error) {
    const options& o = r.opt;
    pagesource src(*o.pr, stream);
    std::deque<std::future<pagejob>> pending;
    auto takeone = [&]() {
        pagejob j = pending.front().get();
        pending.pop_front();
        return finishpage(r, j, error);
    };
    dotpage pg;
    int n = 0, window = inflight(o);
    bool ok = true;
    while (ok && src.next(pg, o.pages.has(n + 1))) {
        if (!o.pages.has(++n)) continue;
        pending.push_back(std::async(std::launch::async, makepage, &r, n, std::move(pg)));
        pg = dotpage();
        if (int(pending.size()) > window) ok = takeone();
    }
    while (!pending.empty()) {
        if (ok)
            ok = takeone();
        else
            pending.pop_front();   // waits for the page to be finished
    }
    if (!ok) return false;
    if (stream.err != 0) {
        error = "cannot read [" + o.stream + "]: " + std::strerror(stream.err);
        return false;
    }
    if (!src.error().empty()) {
        error = "[" + o.stream + "] page " + std::to_string(n + 1) + ": " + src.error();
        return false;
    }
    if (n == 0 || o.pages.highestfirst() > n) {
        error = "[" + o.stream + "] holds " + std::to_string(n) + (n == 1 ? " page" : " pages");
        return false;
    }
    return true;
}

}   // namespace

int main(int argc, char** argv) {
    options opt;
    std::string error;
    if (!parseoptions(argc, argv, opt, error))
        return failed(error + " (dotpreview --help tells more)");
    if (opt.help || opt.version) {
        std::string t = opt.help ? helptext() : versiontext("dotpreview", DRV_BUILTWITH);
        std::fputs(t.c_str(), stdout);
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
        return failed("cannot write to standard output");
    }
    int fd = openstream(opt.stream);
    if (fd < 0) return failed("cannot read [" + opt.stream + "]: " + std::strerror(errno));
    bytewindow stream(fd, fd != 0);
    run r{opt, streambase(opt.stream), {}, nullptr, 0};
    if (!opt.dotsview)
        r.st = makestamps((opt.dotmm > 0 ? opt.dotmm : opt.pr->dotmm) / 25.4 * opt.dpi);
    bool ok = allpages(r, stream, error);
    endprogress(r);
    bool pdfok = !r.pdf || (pdfclose(*r.pdf) && r.pdf->error.empty());
    if (!pdfok && opt.pdf != "-")
        std::remove(opt.pdf.c_str());   // a PDF that could not be written whole is no PDF
    if (!pdfok && ok) {
        error = "cannot write [" + opt.pdf + "]: " + r.pdf->error;
        ok = false;
    }
    return ok ? 0 : failed(error);
}
