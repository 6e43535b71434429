// One DVI command carried out: the step that the page loop (prtpage) and
// the packets of virtual characters (runpacket) share. The command's
// parameters are read from where the commands come from, the DVI file or a
// packet in memory; what the command ends in goes back to the loop, which
// alone knows what follows it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

struct vfont;

// What a command leaves to the loop that read it.
enum class met : uint8_t {
    more,    // go on with the next command
    vchar,   // a character of a virtual font (pagecall::code, ::adv): its packet is drawn next
    eop,     // the page is complete
    cut,     // the commands end here and nothing of them is printed: a second bop on a
             // page; in a packet, a command that cannot stand in one
    post,    // the postamble begins
    bad,     // the commands cannot be carried on: pagecall::why says why
};

// Where the commands come from: the DVI file, or a packet in memory. Past
// the end of either every byte reads as all ones, as the reading primitives
// give at the end of a file.
struct cmdsource {
    FILE* fp = nullptr;
    const uint8_t* p = nullptr;
    const uint8_t* end = nullptr;
};

constexpr int STACKSIZE = 100;

// A \special up to 64 KiB is taken whole: PostScript cut short is broken.
constexpr int32_t SPECIALMAX = 65536;

struct stackentry {
    int32_t h;
    int16_t hh;
    int32_t v;
    int16_t vv;
    int32_t w, x, y, z;
};

// What one page, or one packet, keeps to itself.
struct pagecall {
    cmdsource src;
    const vfont* vf = nullptr;   // the packet's virtual font, or null on a page
    int32_t size = 0;            // its scaled size: packet dimensions are fix_words of it
    int32_t w = 0, x = 0, y = 0, z = 0;
    int depth = 0;
    bool bopseen = false;
    int code = 0;       // met::vchar: the character
    bool adv = false;   // met::vchar: set (moves right by its width) rather than put
    std::string why;    // met::bad: the message of the fault
    stackentry stack[STACKSIZE];
};

// Carries out command o, its opcode already read.
met dispatch(pagecall& pc, int o);

// A character of the current font: drawn, or for a virtual font handed to
// the loop as met::vchar.
met setcode(pagecall& pc, uint32_t code, bool adv);
