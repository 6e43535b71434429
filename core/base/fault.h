// A fault that ends the run, found by a reader of the core (the DVI file,
// a font file, the page bitmap) or by the switches: its message and the
// run's exit status. It is thrown where it is found, however deep in a page
// or a font definition; the front catches it and ends the run with it
// (fatalerr), so that only the front decides how a run ends. A plain record
// with no virtual member: the sanitizers' check of a polymorphic object
// needs a free file handle, and a run out of handles must still report.
#pragma once
#include <string>

struct fault {
    std::string text;              // the message, as the fatal report gives it
    const char* fixed = nullptr;   // or one that needed no memory to make
    int status = 1;                // the run's exit status

    const char* why() const { return fixed != nullptr ? fixed : text.c_str(); }
};

// Throws the fault of msg, status 1; the message is moved into it, so that
// nothing more is allocated than the exception.
[[noreturn]] void fail(std::string msg);
// Allocates nothing beyond the exception itself: the answer to memory that
// ran out.
[[noreturn]] void fail(const char* msg);
