// A printer stream seen through a window: the decoders ask for bytes by
// their offset in the whole stream, and the window holds only the bytes
// from the page being decoded on, refilled from the file as they are asked
// for. So reading a stream of any length takes the memory of its longest
// page, not of the stream. The file is read, not mapped: a stream cut while
// it is read ends early instead of faulting.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct bytewindow {
    const uint8_t* data = nullptr;   // the byte at offset base
    size_t base = 0, end = 0;        // the window holds bytes [base, end)
    size_t keep = 0;                 // bytes before this one may be let go
    int fd = -1;                     // -1: the whole stream is in memory
    bool owned = false;              // fd was opened here
    bool eof = false;
    int err = 0;   // errno of a failed read: the stream ends where it failed
    std::string buf;

    // A stream held whole in memory by the caller, for as long as the window.
    explicit bytewindow(const std::string& bytes);
    // A stream read from fd as it is asked for; closed at the end if owned.
    bytewindow(int fd, bool owned);
    ~bytewindow();
    bytewindow(const bytewindow&) = delete;
    bytewindow& operator=(const bytewindow&) = delete;

    // Whether the stream holds every byte before offset upto.
    bool has(size_t upto) { return upto <= end || fill(upto); }
    // The byte at offset at, -1 past the end of the stream.
    int byte(size_t at) { return has(at + 1) ? data[at - base] : -1; }
    // The decoders never look back before offset at again.
    void drop(size_t at) { keep = at; }

    bool fill(size_t upto);
};
