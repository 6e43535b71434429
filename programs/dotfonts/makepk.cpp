// METAFONT makes <name>.<dpi>gf in a work directory of its own (it writes
// its TFM and log files there too) at mag = dpi / base in the program's
// mode; gftopk turns it into DIR/<dpi>/<name>.pk, written under a
// temporary name and moved into place only when whole.
#include "programs/dotfonts/makepk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/base/buildconst.h"
#include "core/base/msgfmt.h"
#include "core/fonts/fontname.h"

namespace {

// Runs argv[0] from PATH in dir, its output into dir/log; the exit status,
// or -1 when it could not be run.
int runtool(const std::vector<std::string>& args, const std::string& dir) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open((dir + "/log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (in < 0 || out < 0 || chdir(dir.c_str()) != 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int st = 0;
    while (waitpid(pid, &st, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

bool makedir(const std::string& d) { return mkdir(d.c_str(), 0777) == 0 || errno == EEXIST; }

std::string tooltrouble(const char* tool, int st) {
    if (st == 127 || st < 0) return strfmt("%s could not be run", tool);
    return strfmt("%s ended with status %d", tool, st);
}

// A fresh directory below TMPDIR (or /tmp), or empty.
std::string workdir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/dotfonts.XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

}   // namespace

bool makeablename(const std::string& name) {
    if (!validfontname(name)) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::string makepk(const std::string& dir, const std::string& name, int dpi) {
    std::string work = workdir();
    if (work.empty()) return strfmt("no work directory: %s", std::strerror(errno));
    std::string mfinput = strfmt("\\mode:=%s; mag:=%d/%d; nonstopmode; input %s", bc.mfmode, dpi,
                                 bc.mfbase, name.c_str());
    std::string gf = strfmt("%s.%dgf", name.c_str(), dpi);
    std::string out = dir + "/" + std::to_string(dpi);
    std::string pk = out + "/" + name + ".pk";
    std::string why;
    int st = runtool({"mf", mfinput}, work);
    if (st != 0)
        why = tooltrouble("mf", st);
    else if (access((work + "/" + gf).c_str(), R_OK) != 0)
        why = "mf made no " + gf;
    else if (!makedir(dir) || !makedir(out))
        why = strfmt("cannot make [%s]: %s", out.c_str(), std::strerror(errno));
    else if ((st = runtool({"gftopk", gf, pk + ".tmp"}, work)) != 0)
        why = tooltrouble("gftopk", st);
    else if (std::rename((pk + ".tmp").c_str(), pk.c_str()) != 0)
        why = std::strerror(errno);
    std::remove((pk + ".tmp").c_str());
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    return why;
}
