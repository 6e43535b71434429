// The program's file and environment.
#include "filter/progenv.h"

#include <climits>
#include <cstring>
#include <unistd.h>

// Locates a program's file and builds the environment it runs with. findprogram tries the running
// executable's directory before DRV_PROGDIR; progenv copies environ, leaving out three names, then
// appends its own settings.
extern char** environ;

namespace {

bool runnable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

std::string selfdir() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    // readlink adds no terminating null, so n sets the length.
    std::string self(buf, (size_t)n);
    return self.substr(0, self.rfind('/'));
}

bool named(const char* entry, const char* name) {
    size_t n = std::strlen(name);
    // The = test keeps TMPDIRS=x from matching TMPDIR.
    return std::strncmp(entry, name, n) == 0 && entry[n] == '=';
}

}   // namespace

std::string findprogram(const std::string& name) {
    std::string beside = selfdir() + "/" + name;
    if (runnable(beside)) return beside;
    std::string installed = std::string(DRV_PROGDIR) + "/" + name;
    return runnable(installed) ? installed : "";
}

std::vector<std::string> progenv(const std::string& dir) {
    std::vector<std::string> env;
    bool texmfvar = false;
    for (char** e = environ; *e; ++e) {
        // The temporary bitmap file and necdrv's port are the filter's to choose.
        if (named(*e, "TMPDIR") || named(*e, "EPSBMAP") || named(*e, "NECPRINTER")) continue;
        texmfvar = texmfvar || named(*e, "TEXMFVAR");
        env.push_back(*e);
    }
    // Inherited entries of this name were skipped above, so the program finds just this one.
    env.push_back("TMPDIR=" + dir);
    env.push_back("NECPRINTER=-");
    if (!texmfvar) env.push_back(std::string("TEXMFVAR=") + DRV_FONTCACHE);
    return env;
}
