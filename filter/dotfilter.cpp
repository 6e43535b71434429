// dotfilter: the CUPS filter that prints a DVI job with the queue's printer
// program (tshdrv, epsdrv or necdrv, named by its PPD file).
//
//   dotfilter job user title copies options [file]
//
// The job (the file, else standard input) is copied into a private
// directory, the program renders it there, and only a complete stream goes
// to standard output: a job the program cannot print leaves nothing on the
// printer. The directory is removed on every way out, also after SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/progversion.h"
#include "filter/dvipages.h"
#include "filter/jobdir.h"
#include "filter/jobsetup.h"
#include "filter/pageranges.h"
#include "filter/progenv.h"
#include "filter/progmsgs.h"
#include "filter/progrun.h"

namespace {

int failjob(const std::string& why) {
    std::fputs(cupsline("ERROR: ", why).c_str(), stderr);
    return 1;
}

void say(const char* prefix, const std::string& text) {
    std::fputs(cupsline(prefix, text).c_str(), stderr);
    std::fflush(stderr);
}

struct job {
    jobsetup setup;
    std::string program;   // the program's file
    std::string dir;       // the private directory
    int runs = 0;          // programs run so far, for unique output names
};

// One printer stream made from the job.
struct stream {
    std::string path;         // the stream's file
    std::vector<int> pages;   // pages printed, by their number in the file
};

std::string outext(const std::string& prog) {
    return prog == "tshdrv" ? ".tos" : prog == "epsdrv" ? ".eps" : ".prn";
}

progrun runfor(const job& j, const std::vector<std::string>& switches) {
    progrun r;
    r.path = j.program;
    r.argv.push_back(j.setup.prog);
    r.argv.insert(r.argv.end(), switches.begin(), switches.end());
    r.argv.push_back("job.dvi");
    r.env = progenv(j.dir);
    r.dir = j.dir;
    return r;
}

// Runs the program with the switches given on job.dvi. The first run of a
// job speaks for it; later runs (single pages of the same job) say nothing
// more. Empty string, or why the job fails.
std::string render(job& j, const std::vector<std::string>& switches, stream& s) {
    progrun r = runfor(j, switches);
    bool nec = j.setup.prog == "necdrv";
    std::string out = j.dir + "/stream" + std::to_string(++j.runs) + outext(j.setup.prog);
    if (nec) r.outpath = out;
    progmsgs m;
    m.prog = j.setup.prog;
    m.quiet = j.runs > 1;
    std::string line = r.path;
    for (size_t i = 1; i < r.argv.size(); ++i) line += " " + r.argv[i];
    say("DEBUG: ", "in " + j.dir + ": " + line);
    int st = runprogram(r, m);
    if (stopsignal) return "stopped by a signal";
    if (st != 0 && st != 2) {   // 2: printed, with fonts missing (the program said which)
        if (!m.fatal.empty()) return m.fatal;
        return j.setup.prog + (st < 0 || st == 127 ? std::string(" could not be started")
                                                   : " ended with status " + std::to_string(st));
    }
    if (!nec && std::rename((j.dir + "/job" + outext(j.setup.prog)).c_str(), out.c_str()) != 0)
        return j.setup.prog + " wrote no printer stream";
    s.path = out;
    s.pages = m.pages;
    return "";
}

// "PAGE: n copies", for the scheduler's page accounting.
void pageline(int page, int copies) {
    std::fprintf(stderr, "PAGE: %d %d\n", page, copies);
    std::fflush(stderr);
}

// Collated copies (each pass "PAGE: k 1"), and a single copy or a single
// page ("PAGE: k copies" once): the whole stream again for each copy.
std::string sendwhole(const job& j, const stream& s) {
    for (int c = 0; c < j.setup.copies; ++c) {
        if (std::string why = sendout(s.path); !why.empty()) return why;
        if (j.setup.collate)
            for (int k : s.pages) pageline(k, 1);
    }
    if (!j.setup.collate)
        for (int k : s.pages) pageline(k, j.setup.copies);
    return "";
}

// Uncollated copies: each page as often as asked before the next. A program
// prints each page once per run, so each page is rendered alone; all are
// made before anything is sent.
std::string sendpages(job& j, const stream& whole) {
    std::vector<std::string> base;
    for (const auto& w : j.setup.switches)
        if (w.compare(0, 2, "-o") != 0 && w != "-b") base.push_back(w);
    std::vector<stream> pages(whole.pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        std::vector<std::string> sw = base;
        sw.push_back("-o" + std::to_string(whole.pages[i]));
        if (std::string why = render(j, sw, pages[i]); !why.empty()) return why;
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        for (int c = 0; c < j.setup.copies; ++c)
            if (std::string why = sendout(pages[i].path); !why.empty()) return why;
        pageline(whole.pages[i], j.setup.copies);
    }
    return "";
}

// The virtual printer: the pages as they would look on paper, one PDF file
// of the pages chosen (copies make no sense for it: one file).
std::string sendpdf(job& j, const stream& s) {
    if (s.pages.empty()) return "";   // no page chosen: nothing to send, as for the printer
    std::string viewer = findprogram("dotpreview");
    if (viewer.empty()) return "dotpreview, which makes the PDF file, is not installed";
    std::string printer = j.setup.prog == "tshdrv"   ? "tos"
                          : j.setup.prog == "epsdrv" ? "eps"
                          : j.setup.draft            ? "nec180"
                                                     : "nec";
    progrun r;
    r.path = viewer;
    r.argv = {"dotpreview", "-q", "--printer", printer, "--pdf", "job.pdf", s.path};
    r.env = progenv(j.dir);
    r.dir = j.dir;
    progmsgs m;
    m.prog = "dotpreview";   // what it says of a stream it cannot read becomes a WARNING: line
    int st = runprogram(r, m);
    if (stopsignal) return "stopped by a signal";
    if (st != 0)
        return "dotpreview could not make the PDF file (status " + std::to_string(st) + ")";
    if (std::string why = sendout(j.dir + "/job.pdf"); !why.empty()) return why;
    for (int k : s.pages) pageline(k, 1);
    return "";
}

// A range that selects no page fails the job, so that its status says why
// nothing printed rather than "completed".
std::string checkranges(const job& j) {
    if (j.setup.pageranges.empty()) return "";
    long n = dvipages(j.dir + "/job.dvi");
    if (n < 0) return "";   // the program says what is wrong with the file
    std::string r = emptyrange(j.setup.pageranges, n);
    if (r.empty()) return "";
    return "page-ranges: " + r + " selects no page: the document has " + std::to_string(n) +
           (n == 1 ? " page" : " pages");
}

std::string printjob(job& j, const char* file) {
    if (std::string why = copyjob(file, j.dir + "/job.dvi"); !why.empty()) return why;
    if (std::string why = checkranges(j); !why.empty()) return why;
    stream whole;
    if (std::string why = render(j, j.setup.switches, whole); !why.empty()) return why;
    if (j.setup.pdf) return sendpdf(j, whole);
    if (j.setup.copies > 1 && !j.setup.collate && whole.pages.size() > 1)
        return sendpages(j, whole);
    return sendwhole(j, whole);
}

const char* const helptext =
    "Usage: dotfilter job user title copies options [file]\n"
    "The CUPS filter of DVI jobs (application/x-dvi) for the queues set up with\n"
    "the PPD files toshiba.ppd, epson.ppd and nec.ppd: CUPS runs it, with the\n"
    "queue's PPD file in PPD. It copies the job (file, else standard input) into\n"
    "a private directory below TMPDIR, prints it there with the queue's program\n"
    "(tshdrv, epsdrv or necdrv, found beside the filter or in the bin directory\n"
    "of its installation, never through PATH) and writes the printer stream, or\n"
    "with DotOutput=PDF the preview's PDF file, to standard output only when\n"
    "every page is printed.\n"
    "\n"
    "Job options: page-ranges, outputorder=reverse, copies and collate,\n"
    "DotXOffset, DotYOffset, Resolution (necdrv's draft), DotOutput.\n"
    "\n"
    "  --help        this text\n"
    "  --version     the version and the library it was built with\n"
    "\n"
    "Environment: PPD (the queue's PPD file), TMPDIR (set by CUPS), TEXMFVAR\n"
    "(the font cache; by default the one of the installation), TEXFONTS.\n"
    "\n"
    "Exit status: 0 the job printed (fonts may be missing: WARNING: lines); 1 it\n"
    "failed, with an ERROR: line, and nothing reached the printer.\n"
    "\n"
    "Example: PPD=/usr/share/ppd/dotmatrix/epson.ppd dotfilter 1 me paper 1 \"\" paper.dvi > paper.eps\n"
    "\n"
    "The manual: man dotfilter\n";

// dotfilter --help or --version: what a person asks, not CUPS, which
// always gives five words or six.
int infoword(int argc, char** argv) {
    if (argc != 2) return -1;
    std::string a = argv[1];
    if (a != "--help" && a != "--version") return -1;
    std::string t = a == "--help" ? helptext : versiontext("dotfilter", DRV_BUILTWITH);
    std::fputs(t.c_str(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fputs("dotfilter: cannot write to standard output\n", stderr);
    return 1;
}

int filterjob(int argc, char** argv) {
    if (argc < 6 || argc > 7) {
        std::fputs("Usage: dotfilter job user title copies options [file]\n", stderr);
        return 1;
    }
    job j;
    if (std::string why = readsetup(std::getenv("PPD"), argv[4], argv[5], j.setup); !why.empty())
        return failjob(why);
    for (const auto& w : j.setup.warnings) say("WARNING: ", w);
    j.program = findprogram(j.setup.prog);
    if (j.program.empty()) {
        std::string bin = installedbin();
        return failjob(j.setup.prog + " is not installed beside dotfilter" +
                       (bin.empty() ? std::string() : " or in " + bin));
    }
    if (std::string cache = fontcache(); !cache.empty() && !std::getenv("TEXMFVAR"))
        say("DEBUG: ", "font cache (TEXMFVAR): " + cache);
    jobdir d;
    if (std::string why = makejobdir(d); !why.empty()) return failjob(why);
    j.dir = d.path;
    std::string why = printjob(j, argc == 7 ? argv[6] : nullptr);
    return why.empty() ? 0 : failjob(why);
}

}   // namespace

int main(int argc, char** argv) {
    if (int status = infoword(argc, argv); status >= 0) return status;
    catchstops();
    int status = filterjob(argc, argv);
    if (stopsignal) {
        // The directory is gone; end as the signal would have ended us.
        signal(stopsignal, SIG_DFL);
        raise(stopsignal);
    }
    return status;
}
