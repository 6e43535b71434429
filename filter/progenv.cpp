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

// The filter's place in an installation, <prefix>/lib/cups/filter: true
// with the prefix ("" for the root) when the filter's own file is there.
bool installprefix(std::string& prefix) {
    const std::string tail = "/lib/cups/filter";
    std::string dir = selfdir();
    if (dir.size() < tail.size() || dir.compare(dir.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    prefix = dir.substr(0, dir.size() - tail.size());
    return true;
}

}   // namespace

std::string installedbin() {
    std::string bin = DRV_BINSUB, prefix;
    if (!bin.empty() && bin[0] == '/') return bin;   // the build named a directory of its own
    return installprefix(prefix) ? prefix + "/" + bin : "";
}

std::string fontcache() {
    if (*DRV_FONTCACHE) return DRV_FONTCACHE;   // the build named one
    std::string prefix;
    if (!installprefix(prefix)) return "";
    return prefix == "/usr" ? "/var/cache/dotmatrix" : prefix + "/var/cache/dotmatrix";
}

std::string findprogram(const std::string& name) {
    std::string beside = selfdir() + "/" + name;
    if (runnable(beside)) return beside;
    std::string bin = installedbin();
    if (bin.empty()) return "";
    std::string installed = bin + "/" + name;
    return runnable(installed) ? installed : "";
}

std::vector<std::string> progenv(const std::string& dir) {
    std::vector<std::string> env;
    bool texmfvar = false;
    for (char** e = environ; *e; ++e) {
        // The temporary directory and necdrv's port are the filter's to choose;
        // EPSBMAP, which epsdrv ignores, is not passed on either.
        if (named(*e, "TMPDIR") || named(*e, "EPSBMAP") || named(*e, "NECPRINTER")) continue;
        texmfvar = texmfvar || named(*e, "TEXMFVAR");
        env.push_back(*e);
    }
    env.push_back("TMPDIR=" + dir);
    env.push_back("NECPRINTER=-");
    std::string cache = fontcache();
    if (!texmfvar && !cache.empty()) env.push_back("TEXMFVAR=" + cache);
    return env;
}
