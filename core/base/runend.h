// The end of the run. Every way out (the last DVI file done, a post inside a
// page, a fatal error) goes through cleanexit, which hands the run's status
// to the back end's devclean; devclean gives everything back and calls
// endrun.
#pragma once

// After a fatal error the log is shown again on the screen; then devclean
// closes every file, gives up the page store and ends the process. A fatal
// error met during that clean-up ends the process at once.
[[noreturn]] void cleanexit();

// Ends the process with the exit status of the run: 0, 1 after a fatal
// error, 2 when every page was printed but a font was missing. Goes
// through exithook.
[[noreturn]] void endrun(int status);

// In a child process forked from the run (a font maker): every end of it,
// a fatal error or an exit of a library it calls included, ends the child
// alone, at once, leaving the run's files and signals to the run.
void childend();

// How the process ends: std::exit unless replaced. The fuzz targets replace
// it with one that unwinds to the next input. It must not return.
using exitfn = void (*)(int status);
extern exitfn exithook;
