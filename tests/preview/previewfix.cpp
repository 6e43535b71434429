#include "tests/preview/previewfix.h"

#include <stdexcept>

#include "tools/preview/printers.h"

// tshdrv draws at 166.6 pixels per inch (its base magnification 833) on the
// printer's 180-dpi grid, so its pages come out at 166.6/180 of their size;
// epsdrv and necdrv draw at their grids' own resolution.
const std::vector<printerrun> printerruns = {
    {"tos", "tshdrv", {}, 180, 180, 166.6 / 180},
    {"eps", "epsdrv", {}, 240, 216, 1.0},
    {"nec", "necdrv", {}, 360, 180, 1.0},
    {"nec180", "necdrv", {"-h"}, 180, 180, 1.0},
};

std::string printdoc(const printerrun& p, const std::string& doc) {
    std::string dir = tempdir();
    writefile(dir + "/" + doc + ".dvi", readfile(testdata("docs/" + doc + ".dvi")));
    runopts o;
    o.args = p.switches;
    o.args.insert(o.args.begin(), "-q");
    o.args.push_back(doc);
    o.cwd = dir;
    o.env["TEXFONTS"] = testdata("fonts") + "/";
    o.env["NECPRINTER"] = dir + "/" + doc + ".prn";
    // Whatever a font lookup through kpathsea would make stays in the folder.
    o.env["TEXMFVAR"] = dir + "/texmfvar";
    o.env["TEXMFCACHE"] = dir + "/texmfvar";
    o.env["HOME"] = dir;
    o.unset.push_back("DOTS");   // the mode is the switches' alone
    runresult r = runprog(p.prog, o);
    if (r.status != 0) throw std::runtime_error(std::string(p.prog) + " failed: " + r.err);
    std::string ext = p.prog == std::string("necdrv") ? ".prn" : std::string(".") + p.name;
    return dir + "/" + doc + ext;
}

runresult dotpreview(const std::vector<std::string>& args, const std::string& cwd) {
    runopts o;
    o.args = args;
    o.cwd = cwd;
    return runprog(DOTPREVIEW, o);
}

std::string pngname(const std::string& base, const std::string& printer, int n) {
    return base + "-" + progext(findprinter(printer)->kind) + "-" + std::to_string(n) + ".png";
}

double originx(const printerrun&) { return 1.0; }
double originy(const printerrun& p) { return 1.0 - 1.0 / p.ydpi; }
