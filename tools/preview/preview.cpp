// dotpreview: what a printer stream puts on paper. Reads a stream written by
// tshdrv (.tos) or epsdrv (.eps), or captured from necdrv's printer port
// (NECPRINTER=file), and draws every page on its sheet, as PNG files or as
// one PDF file; `dotpreview --help` tells the whole story.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "tools/preview/options.h"
#include "tools/preview/pagesource.h"
#include "tools/preview/pagestats.h"
#include "tools/preview/pdfout.h"
#include "tools/preview/pngout.h"
#include "tools/preview/views.h"

namespace {

int failed(const std::string& msg)
{
    std::fprintf(stderr, "dotpreview: %s\r\n", msg.c_str());
    return 1;
}

bool readstream(const std::string& path, std::string& bytes)
{
    std::ostringstream s;
    if (path == "-")
        s << std::cin.rdbuf();
    else {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        s << in.rdbuf();
    }
    bytes = s.str();
    return true;
}

// The stream's file name without its folder and extension.
std::string basename(const std::string& path)
{
    if (path == "-")
        return "stdin";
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
    greyimage img;
    int shown = 0;      // progress marks on the current line of standard error
};

// "[n]" for each page, ten to a line, as the programs show their pages.
void progress(run& r, int n)
{
    if (r.opt.quiet)
        return;
    std::fprintf(stderr, "[%d]%s", n, ++r.shown == 10 ? "\r\n" : " ");
    r.shown %= 10;
}

void endprogress(run& r)
{
    if (r.shown > 0)
        std::fprintf(stderr, "\r\n");
    r.shown = 0;
}

void drawpage(run& r, const dotpage& pg)
{
    const options& o = r.opt;
    if (o.dotsview)
        dotsview(pg, *o.pr, *o.paper, r.img);
    else
        paperview(pg, *o.pr, *o.paper, o.dpi, r.st, r.img);
}

// One chosen page: its statistics, its PNG file, its PDF page.
bool onepage(run& r, int n, const dotpage& pg, std::string& error)
{
    const options& o = r.opt;
    if (o.stats)
        std::printf("%s\n", statsline(n, statsof(pg, *o.pr)).c_str());
    if (!o.wantpng() && o.pdf.empty())
        return true;
    drawpage(r, pg);
    if (o.wantpng()) {
        std::string path = o.outdir + "/" + r.base + "-" + std::to_string(n) + ".png";
        if (!writepng(path, r.img, error)) {
            error = "cannot write [" + path + "]: " + error;
            return false;
        }
    }
    if (!o.pdf.empty()) {
        if (!r.pdf) {
            r.pdf.reset(new pdfdoc);
            if (!pdfopen(*r.pdf, o.pdf, *o.paper)) {
                error = "cannot write [" + o.pdf + "]: " + r.pdf->error;
                return false;
            }
        }
        if (!pdfpage(*r.pdf, r.img)) {
            error = "cannot write [" + o.pdf + "]: " + r.pdf->error;
            return false;
        }
    }
    return true;
}

// Every page of the stream in turn; false with error set at the first
// damaged page or output failure.
bool allpages(run& r, const std::string& stream, std::string& error)
{
    const options& o = r.opt;
    pagesource src(*o.pr, stream);
    dotpage pg;
    int n = 0;
    while (src.next(pg)) {
        if (!o.pages.has(++n))
            continue;
        progress(r, n);
        if (!onepage(r, n, pg, error))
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

}  // namespace

int main(int argc, char** argv)
{
    options opt;
    std::string error;
    if (!parseoptions(argc, argv, opt, error))
        return failed(error + " (dotpreview --help tells more)");
    if (opt.help) {
        std::fputs(helptext().c_str(), stdout);
        return 0;
    }
    std::string stream;
    if (!readstream(opt.stream, stream))
        return failed("cannot read [" + opt.stream + "]: " + std::strerror(errno));
    run r{opt, basename(opt.stream), {}, nullptr, {}, 0};
    if (!opt.dotsview)
        r.st = makestamps((opt.dotmm > 0 ? opt.dotmm : opt.pr->dotmm) / 25.4 * opt.dpi);
    bool ok = allpages(r, stream, error);
    endprogress(r);
    if (r.pdf && !pdfclose(*r.pdf) && ok) {
        error = "cannot write [" + opt.pdf + "]: " + r.pdf->error;
        ok = false;
    }
    return ok ? 0 : failed(error);
}
