// A private cupsd for the tests: its own ServerRoot, spool, cache, state
// and logs, a Unix socket as its only listener, the filter and programs in
// its ServerBin, one queue per printer with a file: device. It never meets
// the system's scheduler: nothing of /etc/cups, /var/spool/cups or
// /run/cups is used, and every client command is sent to its socket.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

struct privatecupsd {
    std::string base;     // everything of this cupsd lives below
    std::string socket;   // its listener; CUPS_SERVER for the clients
    std::string why;      // empty when running, else why not
    pid_t pid = -1;
};

// Sets it up and starts it; the cupsd ends with the test program if that
// dies any other way than by stopcupsd.
void startcupsd(privatecupsd& c);
void stopcupsd(privatecupsd& c);

std::string device(const privatecupsd& c, const std::string& printer);   // the queue's file
// Its jobs find fonts through kpathsea, made by mktexpk into this TEXMFVAR
// (VARTEXFONTS its fonts/) as the lp user.
std::string fontcache(const privatecupsd& c);

// A client command (lp, lpstat, lpadmin, cancel) against the private cupsd.
struct clientrun {
    int status;
    std::string out;
};
clientrun client(const std::string& cmd, const std::vector<std::string>& args);

// lp -d printer [options...] file; the job's id, or -1.
int submit(const std::string& printer, const std::vector<std::string>& options,
           const std::string& file);

// Waits until the job has ended (lpstat): "completed" when in the list of
// ended jobs (completed, cancelled or aborted), "stopped" when CUPS stopped
// it for a filter's error, "timeout" after two minutes.
std::string waitjob(const std::string& printer, int id);

// The job's lines in lpstat -l.
std::string jobstatus(const std::string& printer, int id);

// The lines of the scheduler's error log, or page log, for the job.
std::vector<std::string> joblog(const privatecupsd& c, const std::string& log, int id);
