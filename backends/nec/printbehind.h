// necdrv's pages printed behind the drawing of the next (core/base/behind.h):
// with a regular file as the port, prtbmap leaves the turn into print-head
// bytes and the write to the second thread, which reads the page in place;
// the next pageclear turns to the other page for drawing. Until then the
// page may be read but not drawn into.
#pragma once

namespace nec {

// Hands the page's printing over; false when this page is to be printed
// here (a port that is a device, a pipe or standard output, where a write
// may wait for a reader indefinitely).
bool printbehind();

}   // namespace nec
