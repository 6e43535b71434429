// necdrv's pages printed behind the drawing of the next (core/base/behind.h):
// with the page resident and a regular file as the port, prtbmap leaves the
// turn into print-head bytes and the write to the second thread, which reads
// the page in place; the next clearbmap turns to a second page for drawing.
// Until then the page may be read but not drawn into.
#pragma once

// Hands the page's printing over; false when this page is to
// be printed here (a moving window, a port that is a device, a pipe or
// standard output, where a write may wait for a reader indefinitely).
bool printbehind();

// Waits for the page handed over last; if the port refused its bytes, the
// run ends here with the port's message. Every use of the port but the
// page's own goes through here first.
void settlepage();

// The drawing turns from the page being printed to the other (clearbmap):
// the printing may clear it once it has read it.
void releasepage();

// The same wait where the run is ending already: a refusal is not told.
void droppage();
