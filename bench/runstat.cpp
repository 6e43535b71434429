// runstat STATFILE COMMAND [ARGS...]: runs the command and writes, as one
// line to STATFILE, its wall time, user and system CPU seconds, peak resident
// memory (KiB) and exit status. A small launcher of its own, because the peak
// memory of a child counts the memory of the process that forked it, and a
// launcher in a scripting language would outweigh the programs measured.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

static double seconds(const timeval& t) { return (double)t.tv_sec + (double)t.tv_usec / 1e6; }

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: runstat STATFILE COMMAND [ARGS...]\n", stderr);
        return 2;
    }
    timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid) return 2;
    clock_gettime(CLOCK_MONOTONIC, &t1);
    double wall = (double)(t1.tv_sec - t0.tv_sec) + (double)(t1.tv_nsec - t0.tv_nsec) / 1e9;
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) return 2;
    std::fprintf(out, "%.6f %.6f %.6f %ld %d\n", wall, seconds(ru.ru_utime), seconds(ru.ru_stime),
                 ru.ru_maxrss, code);
    return std::fclose(out) == 0 ? 0 : 2;
}
