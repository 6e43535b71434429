// What a printer program writes on its standard error, read as it comes and
// turned into the messages a CUPS filter gives its scheduler.
#pragma once
#include <string>
#include <vector>

// The program's screen output is its banner and file lines in brackets, the
// progress line ("[1{1}] [2{2}] ...", "p" marks on the way), and
// diagnostics: a warning is a line end, its text (one or more lines) and the
// line "Current TeX page counters: [...]"; a fatal report is the same with
// "NAME: FATAL--" before the text.
struct progmsgs {
    std::string prog;                   // the program's name as its fatal reports give it
    std::string line;                   // the line being received
    size_t scanned = 0;                 // how much of line was searched for page marks
    bool started = false;               // a page mark has been seen
    std::vector<std::string> message;   // lines of the diagnostic being received
    std::vector<int> pages;             // pages begun, by their number in the file
    std::string fatal;                  // the fatal report's text, once seen
    std::vector<std::string> out;       // CUPS message lines not yet written
    bool quiet = false;                 // gather, but write nothing
};

void msgfeed(progmsgs& m, const char* data, size_t n);
void msgend(progmsgs& m);   // the program has ended: the last line counts

// A CUPS message line: the prefix, then text with no line end or other
// control character in it (the text may come from the DVI file, and a line
// of its own would be read as a command by the scheduler), not longer than
// the scheduler takes.
std::string cupsline(const std::string& prefix, const std::string& text);
