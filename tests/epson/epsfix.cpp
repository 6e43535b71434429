/*
 * Draws pixels into the one page bitmap the process shares, prints it into a temporary file read
 * back as a string, and renders expected or stored pixels as lines of '.' and '#'. A caller sets
 * the page up, clears it and draws before printing, since nothing here clears it.
 */
#include "tests/epson/epsfix.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "backends/epson/devhooks.h"
#include "backends/epson/epsprint.h"
#include "core/base/dvistate.h"
#include "core/render/pagebitmap.h"
#include "tests/support/runprog.h"
#include "tools/decode/epsdecode.h"

using namespace epson;

void storeup() { pagestore(dev().page); }

void setpixel(int16_t row, int col) {
    // Column 0 is the top bit of word 0; column 37 is word 1, mask 0x80000000 >> 5 = 0x04000000.
    pageword(row, (int16_t)(col / 32))[0] |= 0x80000000u >> (col % 32);
}

bool getpixel(int16_t row, int col) {
    return (pagerow(pagenow(), row)[col / 32] & (0x80000000u >> (col % 32))) != 0;
}

std::string printpage() {
    FILE* f = std::tmpfile();
    dv.outstream = f;
    prtbmap();
    // Unhooked before the fclose below, so dv keeps no pointer to a closed file.
    dv.outstream = nullptr;
    std::fflush(f);
    std::string s;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) s += (char)c;
    std::fclose(f);
    return s;
}

std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s += (char)v;
    return s;
}

std::string hex(const std::string& s, size_t max) {
    static const char* digits = "0123456789abcdef";
    std::string h;
    for (size_t i = 0; i < s.size() && i < max; i++) {
        unsigned char c = (unsigned char)s[i];
        h += digits[c >> 4];
        h += digits[c & 15];
        h += ' ';
    }
    if (s.size() > max) h += "... (" + std::to_string(s.size()) + " bytes)";
    return h;
}

std::vector<std::string> expectlines(const std::vector<std::pair<int, int>>& pixels) {
    std::vector<std::string> lines(2352, std::string(EPSCOLS, '.'));
    for (auto p : pixels)
        if (p.first >= 24 && p.first <= 2375) lines[2375 - p.first][p.second] = '#';
    return lines;
}

std::vector<std::string> bitmaplines() {
    std::vector<std::string> lines(2352, std::string(EPSCOLS, '.'));
    for (int row = 2375; row >= 24; row--) {
        const uint32_t* q = pagerow(pagenow(), row);
        for (int c = 0; c < EPSCOLS; c++)
            if (q[c / 32] & (0x80000000u >> (c % 32))) lines[2375 - row][c] = '#';
    }
    return lines;
}
