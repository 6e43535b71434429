// Fonts made by their makers (mktexpk, ps2pk), several at once, each in a
// child process of its own: the screen gets one line per font made, the
// log file the makers' transcript (and the screen too under -d4).
#pragma once
#include <functional>
#include <string>
#include <vector>

struct makejob {
    std::string name;         // the font, for the screen line
    int xdpi = 0, ydpi = 0;   // its resolution, for the screen line
    // Run in the child: the path of the font file made, or "" when none
    // could be made. What it and its makers say goes to the transcript.
    std::function<std::string()> make;
    std::string path;   // the result, once made
    double seconds = 0;
};

// Runs every job, at most makerlimit() at once, and returns when all are
// done; each job's line is shown as it ends.
void makeall(std::vector<makejob>& jobs);
// The one job run as makeall runs it, when a page needs the font: the path
// it made, or "".
std::string makeone(makejob job);
// DVIJOBS (environment or -e) when it is a number from 1, else the
// processors the run may use.
int makerlimit();
