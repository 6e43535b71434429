// Running a built program as a user would, and capturing what it did.
#pragma once
#include <map>
#include <string>
#include <vector>

struct runopts {
    std::vector<std::string> args;               // argv[1..]
    std::string argv0;                           // empty: the program's path
    std::map<std::string, std::string> env;      // set (over the inherited environment)
    std::vector<std::string> unset;              // removed from the environment
    std::string cwd;                             // empty: current directory
    std::string input;                           // standard input (a pipe); see devnull
    bool devnull = true;                         // standard input from /dev/null if input is empty
    long fsizelimit = -1;                        // RLIMIT_FSIZE in bytes, SIGXFSZ ignored
};

struct runresult {
    int status = -1;     // exit status, or 128 + signal
    std::string out;     // standard output
    std::string err;     // standard error
};

std::string progpath(const std::string& prog);   // "tshdrv" -> path of the built program
runresult runprog(const std::string& prog, const runopts& opts);

// Files and directories for tests.
std::string tempdir();                           // a new empty directory, removed at exit
std::string readfile(const std::string& path);   // whole file; throws if missing
void writefile(const std::string& path, const std::string& data);
bool fileexists(const std::string& path);
std::string testdata(const std::string& rel);    // path below the build's testdata folder
std::string srcpath(const std::string& rel);     // path below the source tree

// What a shell command writes on its standard output (a TeX tool, say).
std::string shellout(const std::string& cmd);
