/*
 * Builds the exact text the tests expect from the three programs and runs those programs with
 * settled options. usage() puts banner() ahead of the switch summary, and fatal() gives the report
 * that can follow it, so a test can compare a whole error stream by joining the two. banner(),
 * basemag() and outext() take any name other than epsdrv or necdrv as tshdrv. rundrv() completes
 * the caller's options and passes them to runprog().
 */
#include "tests/programs/progfix.h"

const char* const progs[3] = {"tshdrv", "epsdrv", "necdrv"};

std::string banner(const std::string& prog) {
    if (prog == "epsdrv")
        return "[TeX82 DVI Translator Version 2.11 [test]]\r\n"
               "[Epson 9-pin family 240/216-dpi matrix printer]\r\n";
    if (prog == "necdrv")
        return "[TeX82 DVI Translator Version 2.10]\r\n"
               "[NEC P-2200 360h x 180v dpi dot matrix printer]\r\n";
    return "[TeX82 DVI Translator Version 2.10]\r\n"
           "[Toshiba P-1351 180h x 180v dpi dot matrix printer]\r\n";
}

std::string usage(const std::string& prog, const std::string& argv0, const std::string& help) {
    std::string line = "Usage: " + argv0 +
                       " {-a} {-b} {-c#} {-d#} {-eENVNAME=value} {-ffontsubfile} {-l} {-m#} "
                       "{-o#:#:#} {-o#:#} {-o#} {-p} {-r} ";
    line += prog == "epsdrv" ? "{-t} {-x#{units}} {-y#{units}} {-z} dvifile(s)"
                             : "{-x#{units}} {-y#{units}} dvifile(s)";
    std::string helpline = !help.empty() ? help : "man " + prog;
    return banner(prog) + line +
           "\r\nFor documentation on this program, try the operating command(s):\r\n" + helpline +
           "\r\n\r\n";
}

std::string fatal(const std::string& argv0, const std::string& msg, const std::string& counters) {
    return "\r\n" + argv0 + ": FATAL--" + msg + "\r\nCurrent TeX page counters: [" + counters +
           "]\r\n\r\n";
}

int basemag(const std::string& prog) {
    return prog == "epsdrv" ? 1200 : prog == "necdrv" ? 1800 : 833;
}

std::string outext(const std::string& prog) {
    return prog == "epsdrv" ? "eps" : prog == "necdrv" ? "nec" : "tos";
}

runresult rundrv(const std::string& prog, const std::vector<std::string>& args,
                 const std::string& dir, runopts o) {
    // These three replace whatever the caller put in o, so a test that needs another argv0 has to
    // call runprog() itself.
    o.args = args;
    o.argv0 = prog;
    o.cwd = dir;
    if (!o.env.count("NECPRINTER")) o.env["NECPRINTER"] = dir + "/printer.out";
    // A variable the caller has set stays off the unset list; the DVIHELP test depends on that.
    for (const char* v : {"DVIHELP", "TEXINPUTS", "FONTLIST", "EPSBMAP", "DOTS"})
        if (!o.env.count(v)) o.unset.push_back(v);
    if (!o.env.count("TEXFONTS")) o.env["TEXFONTS"] = dir + "/nofonts/";
    return runprog(prog, o);
}
