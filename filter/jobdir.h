// The job's private directory: the DVI file, the program's output and its
// temporary files live there, and it goes on every way out of the filter.
#pragma once
#include <string>

struct jobdir {
    std::string path;   // empty until made
    jobdir() = default;
    jobdir(const jobdir&) = delete;
    jobdir& operator=(const jobdir&) = delete;
    ~jobdir();   // removes the directory and everything in it
};

// A new directory (mkdtemp, mode 0700) in TMPDIR, CUPS's temporary
// directory for filters, else in /tmp. Empty string, or why not.
std::string makejobdir(jobdir& d);

// Copies the job (the file named, or standard input when file is null) to
// to. A termination signal stops the copy. Empty string, or why not.
std::string copyjob(const char* file, const std::string& to);

// Writes a whole file onto standard output. Empty string, or why not.
std::string sendout(const std::string& path);
