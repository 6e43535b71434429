/*
 * Builds the two runs the filter tests compare: runfilter starts dotfilter with CUPS's arguments
 * and environment, and directwith runs the printer program on a copy of the same DVI file and
 * returns the output file it leaves. Both use the test fonts and clear variables of the caller
 * that could change the result. lineswith picks messages out of what a run said, and two functions
 * write DVI files for the error and cancel tests.
 */
#include "tests/filter/filterfix.h"

#include "tests/support/dviwriter.h"

const char* const printers[3] = {"toshiba", "epson", "nec"};

std::string progof(const std::string& printer) {
    return printer == "toshiba" ? "tshdrv" : printer == "epson" ? "epsdrv" : "necdrv";
}

std::string ppdpath(const std::string& printer) {
    return std::string(DRV_PPDDIR) + "/" + printer + ".ppd";
}

static std::string fontdir() { return testdata("fonts") + "/"; }

runresult runfilter(const filterjob& j, const std::string& tmp) {
    runopts o;
    o.args = {"7", "alice", "title", j.copies, j.options};
    if (!j.file.empty()) o.args.push_back(j.file);
    o.argv0 = "dotfilter";
    o.input = j.input;
    o.env = {{"PPD", ppdpath(j.printer)},
             {"TMPDIR", tmp},
             {"TEXFONTS", fontdir()},
             {"TEXMFVAR", tmp + "-texmfvar"}};
    // Applied last, so a job can override any setting above.
    for (const auto& kv : j.env) o.env[kv.first] = kv.second;
    o.unset = {"EPSBMAP", "NECPRINTER", "FONTLIST"};
    return runprog(DRV_FILTER, o);
}

std::string directwith(const std::string& prog, const std::vector<std::string>& switches,
                       const std::string& dvi, const std::map<std::string, std::string>& env,
                       const std::vector<std::string>& unset) {
    std::string dir = tempdir();
    // The program names its output after the DVI file, so it works on a copy in a directory of its
    // own.
    writefile(dir + "/doc.dvi", readfile(dvi));
    runopts o;
    o.args = switches;
    o.args.push_back("doc.dvi");
    o.argv0 = prog;
    o.cwd = dir;
    o.env = env;
    o.env["NECPRINTER"] = dir + "/doc.prn";
    o.unset = unset;
    runresult r = runprog(prog, o);
    // A failed run yields this text in place of a stream, which then shows up in the caller's
    // comparison.
    if (r.status != 0 && r.status != 2) return "status " + std::to_string(r.status) + ": " + r.err;
    return readfile(dir + (prog == "tshdrv"   ? "/doc.tos"
                           : prog == "epsdrv" ? "/doc.eps"
                                              : "/doc.prn"));
}

std::string direct(const std::string& prog, const std::vector<std::string>& switches,
                   const std::string& dvi) {
    return directwith(prog, switches, dvi, {{"TEXFONTS", fontdir()}}, {"EPSBMAP", "FONTLIST"});
}

std::vector<std::string> lineswith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a line end counts too.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
        at = end + 1;
    }
    return found;
}

std::string badlastpage(int n) {
    dviwriter d;
    for (int k = 1; k <= n; ++k) {
        d.bop({k}).down(k * 400000).setrule(300000, 2000000);
        // Byte 250 comes after the rule, so page n has begun and drawn something before the
        // program stops.
        if (k == n) d.byte(250);
        d.eop();
    }
    d.post();
    return d.bytes();
}

std::string manypages(int n) {
    dviwriter d;
    for (int k = 1; k <= n; ++k) d.bop({k}).down(40000000).setrule(40000000, 30000000).eop();
    d.post();
    return d.bytes();
}
