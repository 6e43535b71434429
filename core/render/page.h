// The DVI page interpreter.
#pragma once
#include <cstdint>
#include <string>

#include "core/render/dispatch.h"

// What a page's commands ended in, for the page sequencer to act on:
// met::eop (the page is drawn whole), met::cut (it ran into the next bop),
// met::post (the postamble began where a page should), or met::bad with the
// message of the fault that stopped it.
struct pagedone {
    met end = met::eop;
    std::string why;
};

pagedone prtpage(int32_t bop);
