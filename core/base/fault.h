// A fault that ends the run, found by a reader of the core (the DVI file,
// a font file, the page bitmap) or by the switches: its message and the
// run's exit status. It is thrown where it is found, however deep in a page
// or a font definition; the front catches it and ends the run with it
// (fatalerr), so that only the front decides how a run ends. It is a
// std::exception so that one that escapes (a benchmark, a test) still says
// what it was.
#pragma once
#include <exception>
#include <string>
#include <utility>

struct fault : std::exception {
    std::string text;              // the message, as the fatal report gives it
    const char* fixed = nullptr;   // or one that needed no memory to make
    int status = 1;                // the run's exit status

    fault() = default;
    explicit fault(std::string msg, int st = 1) : text(std::move(msg)), status(st) {}
    const char* why() const noexcept { return fixed != nullptr ? fixed : text.c_str(); }
    const char* what() const noexcept override { return why(); }
};

// Throws the fault of msg, status 1; the message is moved into it, so that
// nothing more is allocated than the exception.
[[noreturn]] void fail(std::string msg);
// Allocates nothing beyond the exception itself: the answer to memory that
// ran out.
[[noreturn]] void fail(const char* msg);
