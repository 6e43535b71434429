/*
 * Builds the options of a run and afterwards finds the printer stream it left. Both functions work
 * out the same default port, dir/doc.port, so a test that passes its own port to storeopts() must
 * pass the same one to streamof().
 */
#include "tests/safety/safefix.h"

const storeprog storeprogs[2] = {{"epsdrv"}, {"necdrv"}};

runopts storeopts(const storeprog& p, const std::string& dir, const std::string& doc,
                  const std::string& port, const std::string& fonts) {
    runopts o;
    o.args = {"-q", doc};
    o.cwd = dir;
    o.unset = {"EPSBMAP", "FONTLIST", "TEXINPUTS", "DVIHELP"};
    // The fallback lies below dir: "/t" without fonts gives TEXFONTS=/t/nofonts/.
    o.env["TEXFONTS"] = fonts.empty() ? dir + "/nofonts/" : fonts + "/";
    if (std::string(p.name) == "necdrv")
        o.env["NECPRINTER"] = port.empty() ? dir + "/" + doc + ".port" : port;
    return o;
}

std::string streamof(const storeprog& p, const std::string& dir, const std::string& doc,
                     const std::string& port) {
    if (std::string(p.name) == "necdrv")
        return readfile(port.empty() ? dir + "/" + doc + ".port" : port);
    return readfile(dir + "/" + doc + ".eps");
}

std::string fontcopy() {
    std::string dir = tempdir() + "/fonts";
    shellout("cp -r '" + testdata("fonts") + "' '" + dir + "'");
    return dir;
}
