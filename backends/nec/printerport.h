// The printer port of necdrv: the byte sink that NECPRINTER names (a device,
// a regular file, or "-" for standard output; /dev/lp0 when it is not set).
// Bytes go out in order, held in a buffer until a page ends or the run does.
#pragma once
#include <cstddef>

// A FIFO named as the port is waited for this many seconds to get a reader;
// then the run stops rather than hang.
constexpr int PORTWAIT = 5;

void openprinter();   // once per run; later calls do nothing
void prtbyte(int b);
void prtbytes(const unsigned char* p, size_t n);
// Room for n bytes (at most PRTBUFSIZE) in the buffer, flushed first when it
// lacks it; prtadvance(k) then makes the first k of them part of the stream.
unsigned char* prtroom(size_t n);
void prtadvance(size_t k);
void prtflush();                   // fatal when the sink refuses the bytes
[[noreturn]] void portrefused();   // the end of the run when it does
bool prtdrain();                   // the same without the fatal error
void closeprinter();               // flushes what it can and closes
