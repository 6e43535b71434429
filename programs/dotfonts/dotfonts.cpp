// dotfonts: the fonts of DVI files as tshdrv, epsdrv or necdrv will look
// for them, with the same font source (kpathsea, or the TEXFONTS layout
// when TEXFONTS is given), and, with --make, those fonts made by METAFONT
// into a directory in the TEXFONTS layout.
//
//   dotfonts --for tshdrv|epsdrv|necdrv [-m#] [-eNAME=value] [--make DIR] DVIFILE...
//
// Exit status: 0 every font found (or made); 2 a font is missing (listing);
// 1 a font could not be made, a bad command line or a damaged DVI file.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/buildconst.h"
#include "core/base/fault.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/progversion.h"
#include "core/base/runend.h"
#include "core/base/runstate.h"
#include "core/base/switchstate.h"
#include "core/front/defaults.h"
#include "core/front/dvifile.h"
#include "core/front/switches.h"
#include "programs/backends.h"
#include "programs/dotfonts/fontdefs.h"
#include "programs/dotfonts/fontlook.h"
#include "programs/dotfonts/makepk.h"
#include "programs/dotfonts/nopages.h"

namespace {

struct command {
    std::string prog, makedir;
    std::vector<std::string> switches, dvis;
};

[[noreturn]] void usage(const std::string& why) {
    if (!why.empty()) std::fprintf(stderr, "dotfonts: %s\n", why.c_str());
    std::fputs(
        "Usage: dotfonts --for tshdrv|epsdrv|necdrv [-m#] [-eNAME=value] [--make DIR] DVIFILE...\n",
        stderr);
    endrun(1);
}

const char* const helptext =
    "Usage: dotfonts --for tshdrv|epsdrv|necdrv [-m#] [-eNAME=value] [--make DIR] DVIFILE...\n"
    "Lists the fonts of DVI files as the program named by --for will look for them,\n"
    "with the same font source (kpathsea, or the TEXFONTS layout when TEXFONTS is\n"
    "given), one line per font and resolution on standard output: the file the\n"
    "program will use, a font mktexpk will make, a neighbouring magnification's\n"
    "file, refused or missing. Nothing is made and no substitution file is read.\n"
    "\n"
    "  --for PROG    the printer program: tshdrv, epsdrv or necdrv\n"
    "  -m#, -eNAME=value  the program's magnification and -e switches\n"
    "  --make DIR    make every font with mf (in the program's mode) and gftopk,\n"
    "                found through PATH, into DIR/<dpi>/<name>.pk; the program\n"
    "                then prints with -eTEXFONTS=DIR/\n"
    "  --help        this text\n"
    "  --version     the version and the libraries it was built with\n"
    "\n"
    "Environment: TEXFONTS, FONTLIST and MKTEXPK as the program reads them.\n"
    "\n"
    "Exit status: 0 every font found (or made); 2 a font missing or refused\n"
    "(listing); 1 a font could not be made, a bad command line or a damaged DVI file.\n"
    "\n"
    "Example: dotfonts --for epsdrv --make fonts paper && epsdrv -eTEXFONTS=fonts/ paper\n"
    "\n"
    "The manual: man dotfonts\n";

// --help or --version anywhere on the command line (the first counts):
// its text on standard output, and the status; -1 when neither is there.
int infoword(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a != "--help" && a != "--version") continue;
        std::string t = a == "--help" ? helptext : versiontext("dotfonts", DRV_BUILTWITH);
        std::fwrite(t.data(), 1, t.size(), stdout);
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
        std::fputs("dotfonts: cannot write to standard output\n", stderr);
        return 1;
    }
    return -1;
}

command readline(int argc, char** argv) {
    command c;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--for" || a == "--make") {
            if (i + 1 >= argc) usage(a + " needs a value");
            (a == "--for" ? c.prog : c.makedir) = argv[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            char k = static_cast<char>(a[1] | 0x20);
            if (k != 'm' && k != 'e') usage("only -m and -e of the program's switches apply: " + a);
            c.switches.push_back(a);
        } else {
            c.dvis.push_back(a);
        }
    }
    if (c.dvis.empty()) usage("no DVI file");
    return c;
}

void choose(const std::string& prog) {
    if (prog == "tshdrv")
        useconsts(tshtable);
    else if (prog == "epsdrv")
        useconsts(epstable);
    else if (prog == "necdrv")
        useconsts(nectable);
    else
        usage(prog.empty() ? "--for names the program"
                           : "not one of tshdrv, epsdrv, necdrv: " + prog);
}

// A DVI argument without an extension gets ".dvi", as the programs give it.
std::string dviname(const std::string& a) {
    std::filesystem::path p(a);
    return p.has_extension() ? a : a + ".dvi";
}

// Every font made into dir; 1 when any could not be, naming each.
int makeall(const std::vector<neededfont>& fonts, const std::string& dir) {
    int status = 0;
    for (const neededfont& f : fonts) {
        int dpi = lookdpi(f);
        if (!makeablename(f.name)) {
            std::fprintf(
                stderr,
                "dotfonts: font name [%s] refused: only letters, digits, \"-\", \"_\" and \".\" are made\n",
                f.name.c_str());
            status = 1;
            continue;
        }
        std::fprintf(stderr, "[Making font [%s] at %d dpi in mode %s]\n", f.name.c_str(), dpi,
                     bc.mfmode);
        std::string why = makepk(dir, f.name, dpi);
        if (why.empty()) continue;
        std::fprintf(stderr, "dotfonts: font [%s] at %d dpi could not be made: %s\n",
                     f.name.c_str(), dpi, why.c_str());
        status = 1;
    }
    return status;
}

}   // namespace

static int runall(int argc, char** argv) {
    setpgmname("dotfonts");
    if (int status = infoword(argc, argv); status >= 0) return status;
    command c = readline(argc, argv);
    choose(c.prog);
    setdefs();
    for (const std::string& s : c.switches) option(s.c_str());
    fmtranks(sw.fmtorder.c_str());
    std::vector<neededfont> fonts;
    for (const std::string& d : c.dvis) readfontdefs(dviname(d), fonts);
    int status;
    if (c.makedir.empty())
        status = listall(fonts);
    else
        status = makeall(fonts, std::filesystem::absolute(c.makedir).string());
    endrun(status);
}

// A damaged DVI file or a font file that cannot be opened, found by the
// core's readers, ends the run here as it ends a driver's.
int main(int argc, char** argv) {
    usebackend(nobackend);
    try {
        return runall(argc, argv);
    } catch (const fault& f) {
        fatalerr(f);
    }
}
