// Ctrl-C, Ctrl-\ (SIGQUIT), SIGTERM, SIGHUP and SIGXFSZ end the run at once,
// with status 128 + the signal number, but an output file replaced when its stream ends
// first takes its whole pages (replace.h), and epsdrv leaves no terminal without echo.
#pragma once

// Installs the handlers (once per run). A signal the invoker chose to ignore
// (nohup, a background job) stays ignored.
void catchsigs();

// The same handlers for a run that only writes an output file: they put
// its whole pages in place, and the signal then ends the process as it would have uncaught,
// unless catchsigs was called too.
void watchsigs();

// One more call the handler makes before the process ends, in the order
// given, each once; it must be safe inside a signal handler (epsdrv:
// keyrestore; the end of the output streams). There is room for four.
void sigalso(void (*fn)());

// The call the handler makes before any other, so that the work in flight
// ends before the clean-up starts (behind.h); it must be safe inside a
// signal handler. Null: none.
void sigfirst(void (*fn)());

// The signals that end the run wait from holdsigs until letsigs, so that a file and
// the handler's knowledge of it change together. Not nested.
void holdsigs();
void letsigs();
// In a child process the run forks (a font maker): the handlers given back
// to the signals' own ends, so that a signal ends the child alone and never
// removes or cuts the run's files.
void childsigs();
