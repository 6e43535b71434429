// A font definition read from the DVI file: its values made a new entry of
// the font table, and the font loaded.
//
// Font definition after its opcode and number k[1..4]:
//   c[4] s[4] d[4] a[1] l[1] n[a+l]
// c checksum, s scaled size, d design size (DVI units), a the length of the
// area (directory) part and l the length of the name part of n.
#include "core/fonts/fontdef.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/base/byteread.h"
#include "core/base/dvistate.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/reldfont.h"

namespace {

// Area and name as they stand in the file. All a + l bytes are read so
// that the DVI stream keeps its place, whatever fontname can hold; readstr
// takes a byte count of at most 255, so area and name are read apart.
std::vector<char> readname(int a, int l) {
    std::vector<char> buf(static_cast<size_t>(a + l) + 1, '\0');
    readstr(dv.dvistream, buf.data(), a);
    readstr(dv.dvistream, buf.data() + a, l);
    return buf;
}

}   // namespace

font_entry* readfont(int32_t k) {
    FILE* s = dv.dvistream;
    fontdef d;
    d.k = k;
    d.c = getuint(s, 4);
    d.s = getsint(s, 4);
    d.d = getsint(s, 4);
    // One byte each; a read at end of file gives all ones, cut back to a byte.
    d.a = static_cast<int>(getuint(s, 1) & 0xFF);
    d.l = static_cast<int>(getuint(s, 1) & 0xFF);
    d.name = readname(d.a, d.l);
    font_entry* f = newfont(d);
    reldfont(f);
    return f;
}
