// A back end's page printed behind the drawing (behind.h), one at a time:
// handed over with behindpage, it is in flight until waitpage, which tells
// whether its job failed (failpage), so that the main thread reports it. The
// drawing, which goes on in the back end's other page, says with releasepage
// that it has turned from the page in flight.
#pragma once

void behindpage(void (*job)());
bool pageinflight();
// A page in flight that the drawing has not turned from yet: the clear must
// turn to the other page (once; a second clear clears that one).
bool turnowed();
void releasepage();
void failpage();
// Waits for the page in flight, if any; true when its job failed (said once).
bool waitpage();
