/*
 * Turns the command line into an options record or an error text, and builds the help text.
 * parseoptions() sorts the words into file names and options, sends options with a value to
 * setvalue() and the others to setflag(), then settles what depends on the whole line: job count,
 * output folder and printer. The helpers report through the shared error string and a false
 * return, and opt may by then be partly filled.
 */
#include "tools/preview/options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// A whole number or decimal within [lo, hi].
bool numberin(const std::string& text, double lo, double hi, double& v) {
    // strtod stops at the first character it cannot use, so 300x fails on *end. Empty text would
    // pass that test, hence its own check. NaN fails both comparisons, and v is overwritten even
    // when the answer is false.
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && v >= lo && v <= hi;
}

bool setvalue(options& opt, const std::string& name, const std::string& val, std::string& error) {
    double v;
    // Each test joins the name with a valid value, so a bad value falls through all of them to the
    // one message at the end. The assignment is meant: an unknown printer leaves opt.pr unset.
    if (name == "--printer" && (opt.pr = findprinter(val))) return true;
    if (name == "--view" && (val == "paper" || val == "dots")) {
        opt.dotsview = val == "dots";
        return true;
    }
    // The range test comes first, so int(v) fits; the comparison then refuses 300.5.
    if (name == "--dpi" && numberin(val, 10, 1200, v) && v == int(v)) {
        opt.dpi = int(v);
        return true;
    }
    if (name == "--dot" && numberin(val, 0.01, 5, v)) {
        opt.dotmm = v;
        return true;
    }
    // 0 is out of range here, which leaves it free to mean "not given" in parseoptions().
    if (name == "--jobs" && numberin(val, 1, 64, v) && v == int(v)) {
        opt.jobs = int(v);
        return true;
    }
    if (name == "--paper" && (opt.paper = findsheet(val))) return true;
    if (name == "--pages" && parsepages(val, opt.pages)) return true;
    if (name == "--pdf" && !val.empty()) {
        opt.pdf = val;
        return true;
    }
    error = "bad value [" + val + "] for " + name;
    return false;
}

// The names must match those in setvalue(): one missing here is taken for a flag and ends as an
// unknown option.
bool takesvalue(const std::string& name) {
    for (const char* n :
         {"--printer", "--view", "--dpi", "--dot", "--paper", "--pages", "--pdf", "--jobs"})
        if (name == n) return true;
    return false;
}

bool setflag(options& opt, const std::string& name, std::string& error) {
    if (name == "--stats")
        opt.stats = true;
    else if (name == "--quiet" || name == "-q")
        opt.quiet = true;
    else if (name == "--help" || name == "-h")
        opt.help = true;
    else if (name == "--version")
        opt.version = true;
    else {
        error = "unknown option " + name;
        return false;
    }
    return true;
}

}   // namespace

bool parseoptions(int argc, char** argv, options& opt, std::string& error) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // A lone - is the standard input, so it counts as a file name.
        if (a.size() < 2 || a[0] != '-') {
            files.push_back(a);
            continue;
        }
        size_t eq = a.find('=');
        std::string name = a.substr(0, eq);
        if (!takesvalue(name)) {
            // Trying the bare name tells two mistakes apart: --quiet=1 names a known flag, which
            // takes no value, while --foo=1 fails here and is reported whole by the next call.
            if (eq != std::string::npos && setflag(opt, name, error)) {
                error = "option " + name + " takes no value";
                return false;
            }
            if (!setflag(opt, a, error)) return false;
            continue;
        }
        // Only the last word can lack a value: elsewhere the next word is taken as it is, even one
        // with a leading -, which lets --pdf - name the standard output.
        if (eq == std::string::npos && i + 1 == argc) {
            error = name + " needs a value";
            return false;
        }
        if (!setvalue(opt, name, eq != std::string::npos ? a.substr(eq + 1) : argv[++i], error))
            return false;
    }
    // hardware_concurrency() may return 0 when it cannot tell, which becomes 1; 16 processors give
    // 8.
    if (opt.jobs == 0)
        opt.jobs = int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    // Help and version need no stream, so the caller has to look at these two before it uses
    // stream, outdir or pr.
    if (opt.help || opt.version) return true;
    if (files.empty() || files.size() > 2) {
        error = files.empty() ? "no stream file named"
                              : "more than a stream file and an output folder named";
        return false;
    }
    opt.stream = files[0];
    // Remembered apart from outdir, because a named . and the default . differ: with --pdf or
    // --stats, PNG files are written only to a named folder.
    opt.outdirgiven = files.size() == 2;
    opt.outdir = opt.outdirgiven ? files[1] : ".";
    if (!opt.pr && !(opt.pr = printerfor(opt.stream))) {
        error = "which printer is [" + opt.stream + "] for? name it with --printer";
        return false;
    }
    return true;
}

// The ranges and defaults in this text are typed in, so a change to the limits in setvalue() or to
// the job count in parseoptions() has to be repeated here.
std::string helptext() {
    std::string t =
        "Usage: dotpreview [options] STREAM [OUTDIR]\n"
        "\n"
        "Shows what a dot-matrix printer stream puts on paper: one picture per page of\n"
        "the stream, of the whole sheet, from the top of form, with the paper advance\n"
        "and the head positions the stream commands. The stream is read strictly, as\n"
        "the programs write it; a damaged page stops the run with the byte offset.\n"
        "STREAM - reads the standard input.\n"
        "\n"
        "Writes OUTDIR/<base>-<ext>-<n>.png (OUTDIR defaults to the current folder,\n"
        "<base> is the stream's file name without its extension, \"stdin\" for -,\n"
        "<ext> the printer's: tos, eps or nec, and <n> counts the pages of the stream\n"
        "from 1), so that the previews of one document's streams for the three\n"
        "printers stand side by side.\n"
        "\n"
        "Options (a value follows as the next word or after =):\n"
        "  --printer P   the printer the stream is for (below); without it the\n"
        "                extension .tos or .eps says\n"
        "  --view V      paper (default): the page as it looks on paper, square\n"
        "                pixels, 8-bit grey, each pin strike a round dot of ink;\n"
        "                dots: one black pixel per dot on the printer's own grid, the\n"
        "                grid's dots per inch in the PNG's pHYs chunk\n"
        "  --dpi N       resolution of the paper view, 10 to 1200 (default 300)\n"
        "  --dot MM      diameter of the ink of one pin strike in mm (default below)\n"
        "  --paper S     the sheet: letter (8.5 x 11 in, default), a4, legal (8.5 x 14 in)\n"
        "  --pages LIST  only these pages: numbers and ranges joined by commas, such\n"
        "                as 1,3-5,8- (8- is page 8 to the end)\n"
        "  --pdf FILE    all chosen pages into one PDF file, each page the sheet's\n"
        "                size (- for the standard output); PNG files only if OUTDIR\n"
        "                is named too\n"
        "  --stats       per page on the standard output: the dots struck, the dots\n"
        "                sent that the printer cannot strike, the ink's extent in\n"
        "                inches from the left edge and the top of form, the head\n"
        "                passes and paper advances, and the page's bytes in the\n"
        "                stream; no PNG files unless OUTDIR is named\n"
        "  --jobs N      pages drawn and written at once, 1 to 64 (default: the\n"
        "                processors, at most 8)\n"
        "  -q, --quiet   no progress on the standard error\n"
        "  -h, --help    this text\n"
        "  --version     the version and the libraries it was built with\n"
        "\n"
        "Printers (column 0 is where a carriage return puts the head, at the sheet's\n"
        "left edge; line 0 is the top pin at the top of form, the sheet's top edge):\n";
    char line[160];
    for (int i = 0; i < nprinters; i++) {
        const printer& p = printers[i];
        // The string built for the extension lives until the end of this statement, long enough
        // for snprintf to copy it; a printer with an empty ext gets no such part.
        std::snprintf(line, sizeof line, "  %-7s %s, ink dot %.2f mm%s\n", p.name, p.model, p.dotmm,
                      *p.ext ? (std::string(", extension .") + p.ext).c_str() : "");
        t += line;
    }
    t += "  (necdrv's stream is what it sends to NECPRINTER: capture it in a file.)\n"
         "Paper motion: tos, each band of graphics is one 24-dot print line and its\n"
         "LF moves the paper 24/180 in; eps, ESC J n moves it n/216 in and the eight\n"
         "pins of a pass are 3/216 in apart; nec, ESC J n moves it n/180 in, LF\n"
         "24/180 in, ESC \\ moves the head n/180 in right. A form feed ends a page;\n"
         "the next starts at the top of form of a new sheet.\n"
         "Strikes: a pin cannot fire in two neighbouring columns of one pass (from one\n"
         "carriage return or paper advance to the next) in tos graphics, in eps's\n"
         "ESC * 3 and in nec's ESC * 40: such a dot is not struck, so a run sent as\n"
         "dot, dot, dot lands as dot, gap, dot. nec180's ESC * 39 strikes every dot.\n"
         "\n"
         "Exit status 0, or 1 with a message: bad command line, unreadable stream,\n"
         "damaged stream (the pages before the damage are written), unwritable output.\n"
         "\n"
         "Example: dotpreview --pdf paper.pdf paper.eps previews  (previews/paper-eps-1.png...)\n";
    return t;
}
