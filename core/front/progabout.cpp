// --help and --version: what a user of a POSIX machine asks any program
// first. Both print on standard output and end the run with status 0; the
// usage text of a bare run or a bad switch stays as it is, on the screen's
// error stream.
#include "core/front/progabout.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/buildconst.h"
#include "core/base/msgfmt.h"
#include "core/base/progversion.h"

#ifndef DRV_BUILTWITH
#error "DRV_BUILTWITH comes from the build"
#endif

namespace {

// The kind is matched exactly and case-sensitively. A program that is neither eps nor nec has no
// helper here: it gets the general wording, and the -r line below tests for "tsh" itself.
bool isepson() { return std::strcmp(bc.progkind, "eps") == 0; }
bool isnec() { return std::strcmp(bc.progkind, "nec") == 0; }

// Where the printer stream goes, and how it reaches the printer.
std::string outputtext() {
    if (isnec())
        return "The printer stream goes to NECPRINTER (default /dev/lp0: the printer port;\n"
               "a file, or - for standard output); NAME.nec beside the DVI file stays empty.\n";
    // The extension fills three places, so bc.outext is passed three times; strfmt cannot supply a
    // value for a %s that has no argument.
    return strfmt(
        "The printer stream goes to NAME.%s beside the DVI file (in the current\n"
        "directory when it cannot be made there); send it to the printer unchanged,\n"
        "e.g. lp -o raw NAME.%s, or look at it with dotpreview NAME.%s.\n",
        bc.outext, bc.outext, bc.outext);
}

// Builds the list in pieces because the -a, -h and -r lines differ between programs. The wording
// has to keep step with option() in switches.cpp, which decides what each letter really does.
std::string switchtext() {
    std::string t =
        "Switches (anywhere on the command line, for every DVI file; letters case-blind):\n";
    // The wording goes by isnec(), while option() acts on bc.wholefileok, so the two constants of
    // a program must agree.
    t += isnec() ? "  -a            accepted and ignored\n"
                 : "  -a            read each font file whole into memory\n";
    // This piece is appended as it stands, without strfmt, so a percent sign here would print as
    // itself.
    t += "  -b            print the pages from the last to the first\n"
         "  -c#           accepted; every selected page is printed once\n"
         "  -d#           debug traces, summed: 1 each page's pictures, 2 character\n"
         "                placement, 4 what the font makers say, 8 opens, 16 failed\n"
         "                opens, 32 characters off the page, 64 whole-file font\n"
         "                buffers, 128 every character set\n"
         "  -eNAME=value  set DOTS, DVIHELP, DVIJOBS, DVIOUT, FONTLIST, GSTIMEOUT,\n"
         "                MKTEXPK, TEXFONTS or TEXINPUTS\n"
         "  -ffile        the font substitution file (lines old -> new)\n";
    // option() refuses -h under the same flag, so a program without the draft resolution neither
    // lists nor takes it.
    if (bc.hasres) t += "  -h            180 dots per inch across instead of 360 (draft)\n";
    // This piece is a format with one %s, the meaning of -r; a literal percent sign added here
    // would have to be doubled.
    t += strfmt(
        "  -l            no log file NAME.err\n"
        "  -m#           magnification: a magstep (-m1, -m0.5, -m-2) or a number\n"
        "                (-m1200), snapped to the nearest standard value\n"
        "  -o#, -o#:#, -o#:#:#  pages first, first to last, by step, counted in the\n"
        "                file from 1; negative numbers count from the end\n"
        "  -p            font definitions from the pages, not the postamble\n"
        "  -q            quiet: no banner and no progress\n"
        "  -r            %s\n"
        "  -x#unit, -y#unit  page origin offset (default 1in); units in, cm, mm,\n"
        "                pt, bp, pc, cc, dd, sp\n"
        "  --help        this text\n"
        "  --version     the version and the libraries the program was built with\n",
        std::strcmp(bc.progkind, "tsh") == 0 ? "run-length encode blank columns"
        : isepson()                          ? "announced only"
                                             : "accepted and ignored");
    return t;
}

// The five %s take their arguments strictly in order. The substitution file's name uses two of
// them, base and extension, with nothing put between them.
std::string envtext() {
    std::string t = strfmt(
        "Environment:\n"
        "  TEXFONTS      font directory prefix: PK, GF and PXL files in the layout\n"
        "                <TEXFONTS><dpi>/<name>.pk; unset, fonts come through kpathsea\n"
        "                (mode %s) and mktexpk makes the missing ones\n"
        "  MKTEXPK       0: make no missing font\n"
        "  DVIJOBS       how many missing fonts are made at once (default: the\n"
        "                processors)\n"
        "  FONTLIST      font formats in search order (default PK-GF-PXL; VF too)\n"
        "  TEXINPUTS     directory of the substitution file %s%s\n"
        "  DVIHELP       the command the usage text names (default: %s)\n"
        "  DVIOUT        the output file instead of NAME.%s beside the DVI file;\n"
        "                - is the standard output\n"
        "  GSTIMEOUT     seconds Ghostscript may take for the pictures of a page\n"
        "                (default 20)\n"
        "  DOTS          printer (default): the dots as the printer's bit-image mode\n"
        "                strikes them, a run along a pin as dot, gap, dot; all: every\n"
        "                dot of the page, each band in two passes (even columns, odd)\n",
        bc.mfmode, bc.subbase, bc.subext, bc.helpline, bc.outext);
    // These lines follow the common list, and at most one is added, since bc.progkind cannot equal
    // both words.
    if (isepson()) t += "  EPSBMAP       accepted and ignored: the page lies in memory\n";
    if (isnec()) t += "  NECPRINTER    where the printer stream goes (default /dev/lp0)\n";
    return t;
}

}   // namespace

// Joins all the sections into one string and writes it once. It reports no failure itself:
// infoswitch checks the stream afterwards.
void prhelp() {
    std::string t = strfmt(
        "Usage: %s [switches] dvifile...\n"
        "Prints TeX DVI files on the %s.\n"
        "A DVI file named without an extension gets .dvi.\n",
        bc.progname, bc.device);
    t += outputtext();
    t += "Warnings and errors go to the screen and to NAME.err beside the output.\n\n";
    t += switchtext() + "\n" + envtext();
    t += "\nExit status: 0 every page printed and every font found; 1 an empty command\n"
         "line or a fatal error (the pages before it are printed); 2 every page\n"
         "printed, but some font could be neither found nor made (its characters blank).\n";
    t += strfmt(
        "\nExample: latex paper && %s -o2:5 paper\n"
        "\nThe manual: man %s\n",
        bc.progname, bc.progname);
    // A short write leaves the error flag set on stdout, which is how infoswitch learns of it
    // although the result is dropped here.
    std::fwrite(t.data(), 1, t.size(), stdout);
}

// Takes its library list from DRV_BUILTWITH, fixed when the program is built, not looked up at run
// time. Like prhelp, it leaves error checking to infoswitch.
void prversion() {
    std::string t = versiontext(bc.progname, DRV_BUILTWITH);
    t += strfmt("TeX82 DVI Translator Version %s for the %s.\n", bc.version, bc.device);
    std::fwrite(t.data(), 1, t.size(), stdout);
}

// A text that could not be written whole (a full disk, a closed pipe) is
// a failure, said on the error stream.
int infoswitch(int argc, char** argv) {
    // Starts past the program name and ends at the first match: "paper --version --help" prints
    // the version only.
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        // The whole word must match in lower case, so "--HELP" is passed over here, although
        // switch letters are case-blind.
        bool help = std::strcmp(argv[i], "--help") == 0;
        if (!help && std::strcmp(argv[i], "--version") != 0) continue;
        help ? prhelp() : prversion();
        // stdout is buffered, so a full disk may show only at the flush. ferror adds a write that
        // failed earlier, while the text was still being put out.
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
        std::fprintf(stderr, "%s: cannot write to standard output\n", bc.progname);
        return 1;
    }
    // Differs from 0 and 1, which are exit statuses, so the caller can tell "nothing asked" from
    // "printed" and "failed".
    return -1;
}
