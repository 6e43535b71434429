// tshdrv's pages printed behind the drawing of the next (core/base/behind.h):
// with a regular file as the output, prtbmap leaves the turn into bands and
// the write to the second thread, which reads the page in place; the next
// clearbmap turns to the other page for drawing. Until then the page may be
// read but not drawn into.
#pragma once

// Hands the page's printing over; false when this page is to be printed
// here (an output that is a device or a pipe, where a write may wait for a
// reader indefinitely, or one that shares its file with the screen).
bool printbehind();

// Whether a page handed over may still be printing.
bool pagebehind();

// The drawing turns from the page being printed to the other (clearbmap):
// the printing may clear it once it has read it.
void releasepage();

// Waits for the page handed over last; on a full disk the run ends here
// with prtbmap's message. Every use of the output but the page's own goes
// through here first.
void settlepage();

// The same wait where the run is ending already: a full disk is not told.
void droppage();
