// Every test program, and every program it runs, sees a TeX Live of its own
// below the build tree: home, TEXMFHOME, TEXMFVAR, TEXMFCONFIG, TEXMFCACHE
// and VARTEXFONTS there, and font making off. Without TEXFONTS the
// programs find fonts through kpathsea, which would otherwise read and fill
// the user's own font cache. Tests that make fonts turn MKTEXPK back on
// for the programs they run, with a fresh TEXMFVAR of their own.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

void privatedir(const char* var, const std::string& dir) {
    ::mkdir(dir.c_str(), 0700);
    setenv(var, dir.c_str(), 1);
}

struct privatetex {
    privatetex() {
        std::string top = DRV_PRIVATETEX;
        ::mkdir(top.c_str(), 0700);
        privatedir("HOME", top + "/home");
        privatedir("TEXMFHOME", top + "/home/texmf");
        privatedir("TEXMFVAR", top + "/var");
        privatedir("TEXMFCONFIG", top + "/config");
        privatedir("TEXMFCACHE", top + "/cache");
        privatedir("VARTEXFONTS", top + "/varfonts");
        setenv("MKTEXPK", "0", 1);
        setenv("MISSFONT_LOG", "0", 1);
    }
} made;

}   // namespace
