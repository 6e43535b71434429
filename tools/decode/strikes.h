// What a print head can strike in one pass. A pin needs time to come back
// before it fires again: in the fast bit-image modes it cannot fire in two
// neighbouring columns of one pass, and the printer drops the second dot.
// A dot is struck only if the same pin did not strike in the column before
// it in that pass, so a run sent as dot, dot, dot lands as dot, gap, dot.
#pragma once
#include <array>

// The bit-image commands of the three printers, as the manuals list them.
enum class headmode {
    tos_graphics,   // Toshiba ESC ;, 180 dpi: no neighbouring dots
    eps_single,     // Epson 9-pin ESC K, ESC * 0: 60 dpi
    eps_low,        // ESC L, ESC * 1: 120 dpi
    eps_fast,       // ESC Y, ESC * 2: 120 dpi at double speed: no neighbouring dots
    eps_quad,       // ESC Z, ESC * 3: 240 dpi: no neighbouring dots
    nec_39,         // NEC 24-pin ESC * 39: 180 dpi
    nec_40,         // ESC * 40: 360 dpi: no neighbouring dots
};

// Whether a pin may fire in two neighbouring columns of one pass.
bool neighbourdots(headmode m);

// One pass of the head: which column each pin struck last, from the last
// carriage return or paper advance on. Columns count in the grid of the
// pass's mode.
struct headpass {
    static constexpr int PINS = 24;
    std::array<int, PINS> last;
    bool graphics = false;   // some bit-image data was sent in this pass

    headpass() { clear(); }
    void clear();
    // A dot sent for pin p at column c: true if the pin strikes it (and then
    // it is the pin's last strike), false if the rule of mode m drops it.
    bool strike(int p, int c, headmode m);
};

// What one page cost the printer, and what it could not put on paper.
struct headcount {
    long unstruck = 0;   // dots sent that the printer cannot strike
    int passes = 0;      // head passes that sent bit-image data
    int advances = 0;    // paper advances (ESC J, LF) before the form feed
    // The pass ends: a carriage return, a paper advance or the page's end.
    void endpass(headpass& hp) {
        passes += hp.graphics;
        hp.clear();
    }
};
