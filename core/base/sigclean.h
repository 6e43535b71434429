// Ctrl-C, Ctrl-\ (SIGQUIT), SIGTERM, SIGHUP and SIGXFSZ end the run at once,
// with status 128 + the signal number, but never leave a back end's temporary file behind (nor,
// in epsdrv, the terminal without echo).
#pragma once

// Installs the handlers (once per run). A signal the invoker chose to ignore
// (nohup, a background job) stays ignored.
void catchsigs();

// The file a signal removes, as the operating system names it; the caller
// keeps the text valid until it names another file or none (null).
void sigtemp(const char* path);

// One more call the handler makes before the process ends; it must be safe
// inside a signal handler (epsdrv: keyrestore). Null: none.
void sigalso(void (*fn)());

// The signals that end the run wait from holdsigs until letsigs, so that the file and
// the handler's knowledge of it change together. Not nested.
void holdsigs();
void letsigs();
