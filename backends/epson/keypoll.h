// The operator's key: any key pressed while a page is being made stops the
// run when that page starts printing. Only a terminal on standard input can
// deliver one; files, pipes and /dev/null never do.
#pragma once

namespace epson {

void keysetup();     // terminal on stdin: no line editing, no echo, reads never wait
bool keywaiting();   // a key is waiting: consume it and say so
void keyrestore();   // the terminal as it was; safe inside a signal handler

}   // namespace epson
