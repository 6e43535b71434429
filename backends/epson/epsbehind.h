// epsdrv's pages printed behind the drawing of the next (core/base/behind.h):
// with a regular file as the output, prtbmap leaves the turn into passes and
// the write to the second thread, which reads the page in place; the next
// pageclear turns to the other page for drawing. Until then the page may be
// read but not drawn into.
#pragma once

namespace epson {

// Hands the page's printing over; false when this page is to be printed
// here (an output that behindfile refuses, or code that did not allow it).
bool printbehind();

}   // namespace epson
