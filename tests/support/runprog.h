// Running a built program as a user would, and capturing what it did.
#pragma once
#include <map>
#include <string>
#include <vector>

struct runopts {
    std::vector<std::string> args;            // argv[1..]
    std::string argv0;                        // empty: the program's path
    std::map<std::string, std::string> env;   // set (over the inherited environment)
    std::vector<std::string> unset;           // removed from the environment
    std::string cwd;                          // empty: current directory
    std::string input;                        // standard input (a pipe); see devnull
    bool devnull = true;                      // standard input from /dev/null if input is empty
    long fsizelimit = -1;                     // RLIMIT_FSIZE in bytes, SIGXFSZ ignored
    long nofilelimit = -1;                    // RLIMIT_NOFILE: file handles the program may hold
    long aslimit = -1;                        // RLIMIT_AS in bytes: memory the program may map
};

struct runresult {
    int status = -1;   // exit status, or 128 + signal
    std::string out;   // standard output
    std::string err;   // standard error
};

std::string progpath(const std::string& prog);   // "tshdrv" -> path of the built program
runresult runprog(const std::string& prog, const runopts& opts);

// A run started without waiting for it, so that several run at once or a
// signal can reach one midway. Standard output and error go to files in
// `dir`; the input is as for runprog (a given input is written to a file).
struct started {
    int pid = -1;
    std::string outpath, errpath;
};
started startprog(const std::string& prog, const runopts& opts, const std::string& dir);
// Waits (killing the run when it takes more than `limit` seconds, a status
// of 128 + SIGKILL), then reads what it wrote.
runresult finishprog(const started& s, int limit = 600);

// Files and directories for tests.
std::string tempdir();                           // a new empty directory, removed at exit
std::string readfile(const std::string& path);   // whole file; throws if missing
void writefile(const std::string& path, const std::string& data);
bool fileexists(const std::string& path);
std::vector<std::string> listdir(const std::string& dir);   // names in dir, sorted, no . or ..
std::string testdata(const std::string& rel);   // path below the build's testdata folder
std::string srcpath(const std::string& rel);    // path below the source tree

// What a shell command writes on its standard output (a TeX tool, say).
std::string shellout(const std::string& cmd);
