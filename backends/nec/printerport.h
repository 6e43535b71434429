// The printer port of necdrv: the byte sink that NECPRINTER names (a device,
// a regular file, or "-" for standard output; /dev/lp0 when it is not set).
// Bytes go out in order, held in a buffer until a page ends or the run does.
// A regular file is replaced only when the stream is whole (replace.h), and
// a FIFO without a reader is waited for FIFOWAIT seconds.
#pragma once
#include <cstddef>

namespace nec {

void openprinter();   // once per run; later calls do nothing
void prtbyte(int b);
void prtbytes(const unsigned char* p, size_t n);
// Room for n bytes (at most PRTBUFSIZE) in the buffer, flushed first when it
// lacks it; prtadvance(k) then makes the first k of them part of the stream.
unsigned char* prtroom(size_t n);
void prtadvance(size_t k);
void prtflush();                   // fatal when the sink refuses the bytes
void prtpageend();                 // prtflush at the end of a page, which is then whole
[[noreturn]] void portrefused();   // the end of the run when it does
bool prtdrain();                   // the same without the fatal error
// Flushes what it can and closes; a file the stream replaces gets it all
// when complete, else its whole pages.
void closeprinter(bool complete = true);

}   // namespace nec
