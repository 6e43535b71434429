// Output files written over in place. A file that still holds an earlier
// run's output is not emptied when it is opened: the new bytes go over the
// old ones from its start, and the file is cut to the length written when it
// is closed. Emptying first costs more than writing the whole new output (the
// file system frees every block and drops every cached page, and flushes the
// new blocks at the close); the bytes in the file at the end are the same.
//
// Every end of the run cuts the file at what was written: a close, a fatal
// error, exit, and the signals that end a run (catchsigs), so that the file
// holds what emptying it first would have left. Only a process killed
// outright (SIGKILL) can leave the earlier output's tail behind the new.
#pragma once
#include <cstdio>
#include <string>

// open(name, O_WRONLY | O_CREAT | extra, 0666), the old bytes kept until
// the cut; -1 and errno as open(2).
int openover(const std::string& name, int extra);

// The same as a stream opened "wb".
FILE* fopenover(const std::string& name);

// A handle opened otherwise whose earlier bytes go the same way from now on
// (the printer port named as a file): its cut is owed from its offset.
// False when the handle can be neither remembered nor emptied.
bool keepover(int fd);

// Cuts the file at the handle's offset, the end of what was written through
// it, if a cut is owed; false when the cut failed. The handle stays open,
// and owes no cut any more.
bool cutover(int fd);

// fflush, cutover and fclose of a stream: EOF if any of them failed.
int closeover(FILE* f);

// Every owed cut, as the handler of a signal may: only lseek and ftruncate.
void cutallover();
// In a child process forked from the run: the handles are the run's, not
// the child's to cut, whichever way it ends.
void forgetover();
