// Printing behind the drawing: a back end hands the printing of a page (its
// turn into print-head bytes and their write) to a second thread and goes on
// to draw the next page, as a printer's own buffer would let it. One job
// runs at a time; the back end waits for it before it prints the next page,
// touches the output otherwise or ends the run, and learns there what the
// job met, so that every message stays the main thread's, in its order.
//
// A signal that ends the run waits for the job in flight (at most
// BEHINDWAIT seconds) before it cleans up, so that a page handed over is
// printed whole, as a page printed in the main thread would be; a fork
// (kpathsea's mktexpk, a death test) waits for it too.
#pragma once

constexpr int BEHINDWAIT = 5;

// The programs print behind the drawing (drvmain allows it at the start of
// the run); code that drives a back end itself, a test say, gets each page
// printed before prtbmap returns unless it allows it too.
void allowbehind();
bool behindallowed();

// Whether writes to fd may be made behind: a regular file (a device or a
// pipe may wait for its reader indefinitely) that is not the screen's, since
// the screen's messages and the stream keep their order only when one thread
// writes both.
bool behindfile(int fd);

// Runs job on the second thread, started on the first call; where no thread
// can be started, here and now. The job given before must have been waited
// for. The job may not print a message or end the run.
void behindrun(void (*job)());

// Returns once the job given last has ended (at once if there is none).
void behindwait();
