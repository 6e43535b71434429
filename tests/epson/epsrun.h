// Running the built epsdrv: documents of rules made by the DVI writer, and a
// run on a pseudo-terminal that can type a key or send a signal when a given
// text appears on the screen.
#pragma once
#include <map>
#include <string>
#include <vector>

// A document of `pages` pages, each with rules at places that differ from
// page to page, and, when `badpage` > 0, a pop without push on that page.
std::string ruledoc(int pages, int badpage = 0);

// The first n pages of a stream (everything up to the n-th page's FF).
std::string firstpages(const std::string& stream, int n);

struct ttyopts {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::vector<std::string> unset;
    std::string cwd;
    std::string typeahead;   // typed on the terminal before the program starts
    std::string when;        // once this text is on the screen...
    std::string key;         // ...type this,
    int signal = 0;          // ...or send this signal
    int ignored = 0;         // a signal the program inherits as ignored (as under nohup)
};

struct ttyresult {
    int status = -1;          // exit status, or 128 + signal
    bool killed = false;      // ended by a signal rather than exit
    std::string screen;       // all the terminal showed
    bool triggered = false;   // `when` was seen and acted on
    bool canon = false;       // the terminal after the run: line editing on
    bool echo = false;        // and echo on
    int unread = -1;          // bytes typed that nobody read, left for the shell
};

ttyresult ttyrun(const std::string& prog, const ttyopts& opts);

// The last page number k of a "[k" progress mark on the screen, 0 if none.
int lastmark(const std::string& screen);
