// Type 1 fonts made into PK files by ps2pk. TeX Live's mktexpk makes them
// square (and on a stock Debian system tries gsftopk first, which cannot
// run there); a printer whose dots are not square needs its own aspect
// ratio, so the program runs ps2pk itself, from an argument vector.
#include "core/fonts/type1.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <sstream>

#include "core/base/textscan.h"

extern char** environ;

namespace {

bool endswith(const std::string& s, const char* tail) {
    std::string t = tail;
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

std::vector<std::string> words(std::string line) {
    for (char& c : line)
        if (c == '<' || c == '[' || c == '"') c = ' ';
    return blankwords(line, " \t\n\v\f\r");
}

psfont readline(const std::vector<std::string>& w) {
    psfont f;
    f.found = true;
    for (size_t i = 1; i < w.size(); ++i) {
        const std::string& s = w[i];
        if (endswith(s, ".enc"))
            f.encfile = s;
        else if (endswith(s, ".pfa") || endswith(s, ".pfb"))
            f.fontfile = s;
        else if (endswith(s, "SlantFont"))
            f.slant = w[i - 1];
        else if (endswith(s, "ExtendFont"))
            f.extend = w[i - 1];
    }
    return f;
}

}   // namespace

psfont psmapentry(const std::string& maptext, const std::string& name) {
    psfont last;
    std::istringstream in(maptext);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> w = words(line);
        if (!w.empty() && w[0] == name) last = readline(w);
    }
    return last;
}

std::vector<std::string> ps2pkargs(const psfont& f, int xdpi, int ydpi, int bdpi,
                                   const std::string& out) {
    std::vector<std::string> a = {"ps2pk", "-X" + std::to_string(xdpi), "-Y" + std::to_string(ydpi),
                                  "-R" + std::to_string(bdpi)};
    if (!f.slant.empty()) a.push_back("-S" + f.slant);
    if (!f.extend.empty()) a.push_back("-E" + f.extend);
    if (!f.encfile.empty()) a.push_back("-e" + f.encfile);
    a.push_back(f.fontfile);
    a.push_back(out);
    return a;
}

bool runwords(const std::vector<std::string>& words, bool quiet) {
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Its chatter goes to the screen with the progress line, never into the
    // printer stream on standard output.
    if (quiet)
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&fa, 2, 1);
    if (quiet) posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int ydpiof(int xdpi, int xbase, int ybase) {
    if (xbase <= 0) return xdpi;
    return static_cast<int>(std::lround(static_cast<double>(xdpi) * ybase / xbase));
}

std::string ps2pkmode(int xbase, int ybase) {
    return "ps2pk" + std::to_string(xbase) + "x" + std::to_string(ybase);
}
