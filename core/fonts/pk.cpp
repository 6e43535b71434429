// PK font files.
//
//   pre[247] id[1]=89 k[1] comment[k] ds[4] cs[4] hppp[4] vppp[4]
//   then character packets, with specials before any of them and before post:
//     flag[1], flag & 7 giving the form of the header that follows it:
//       0-3 short     pl[1] cc[1] tfm[3] dm[1] w[1] h[1] hoff[1] voff[1]
//       4-6 extended  pl[2] cc[1] tfm[3] dm[2] w[2] h[2] hoff[2] voff[2]
//       7   long      pl[4] cc[4] tfm[4] dx[4] dy[4] w[4] h[4] hoff[4] voff[4]
//     (short and extended forms add (flag & 3) to pl as its high byte), then
//     the raster; pl counts the bytes after cc. flag / 16 is dyn_f (14: a
//     plain bitmap, else run lengths), flag & 8 says the first run is black.
//   specials: xxx1..xxx4[240..243] k[1..4] x[k], yyy[244] y[4], no_op[246]
//   post[245] and filler to the end.
#include "core/fonts/pk.h"

#include <cstdint>
#include <string>

#include "core/base/bitmasks.h"
#include "core/base/buildconst.h"
#include "core/base/fault.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/narrow.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/fontread.h"
#include "core/fonts/pkops.h"

namespace {

// One packet header, in the widths of its form.
struct pkhead {
    int64_t pl;   // bytes after cc
    uint32_t code;
    int32_t tfm;
    int32_t dx, dy;   // pixels * 2^16
    int32_t w, h, hoff, voff;
};

// Bytes of pl, and bytes from the end of pl to the raster, by form.
int plbytes(int form) { return form < 4 ? 1 : form < 7 ? 2 : 4; }
int headrest(int form) { return form < 4 ? 9 : form < 7 ? 14 : 32; }

int64_t readpl(fontreader& rd, int flag) {
    int form = flag & 7;
    if (form == 7) return fsint(rd, 4);
    int64_t high = flag & 3;
    return (high << (8 * plbytes(form))) + fuint(rd, plbytes(form));
}

// Everything of the header after pl.
void readhead(fontreader& rd, int flag, pkhead& h) {
    int form = flag & 7;
    if (form == 7) {
        h.code = fuint(rd, 4);
        h.tfm = fsint(rd, 4);
        h.dx = fsint(rd, 4);
        h.dy = fsint(rd, 4);
        h.w = fsint(rd, 4);
        h.h = fsint(rd, 4);
        h.hoff = fsint(rd, 4);
        h.voff = fsint(rd, 4);
        return;
    }
    int n = form < 4 ? 1 : 2;
    h.code = fuint(rd, 1);
    h.tfm = static_cast<int32_t>(fuint(rd, 3));
    h.dx = static_cast<int32_t>(fuint(rd, n) << 16);
    h.dy = 0;
    h.w = static_cast<int32_t>(fuint(rd, n));
    h.h = static_cast<int32_t>(fuint(rd, n));
    h.hoff = fsint(rd, n);
    h.voff = fsint(rd, n);
}

void storehead(fontreader& rd, const pkhead& h, int32_t flagpos) {
    char_entry& e = rd.font->ch[h.code];
    e.tfmw = tfmwidth(rd, h.tfm);
    e.dx = h.dx;
    e.dy = h.dy;
    e.dxp = halfup16(h.dx / 65536.0);
    e.wp = wrap16(h.w);
    e.hp = wrap16(h.h);
    e.xoffp = wrap16(h.hoff);
    e.yoffp = wrap16(h.voff);
    e.fontpos = flagpos;
}

// One packet of the directory: its header into the character's record and
// the stream left at the end of the packet. -1 after a warning.
int readpacket(fontreader& rd, int flag, int32_t flagpos) {
    int64_t pl = readpl(rd, flag);
    pkhead h{};
    readhead(rd, flag, h);
    // A code read at the end of the file is all ones, and too big like any other.
    if ((flag & 7) == 7 && h.code > 255) {
        warnmsg("readpk():  PK font file character number is too big for me");
        return -1;
    }
    // The raster begins headrest bytes after pl; the packet ends pl bytes
    // after cc, which is where the header's first fields end.
    int64_t afterpl = flagpos + 1 + plbytes(flag & 7);
    int64_t ccend = afterpl + ((flag & 7) == 7 ? 4 : 1);
    if (pl < 0 || !fseekto(rd, ccend + pl)) {
        warnmsg("readpk():  PK font file has garbled packet length");
        return -1;
    }
    // A header cut short by the end of the file holds no character; the
    // end of the file then stops the run in skpkspec.
    if (!fateof(rd) && h.code <= 255) storehead(rd, h, flagpos);
    return 0;
}

// ps2pk, which makes the PK files of Type 1 fonts, says so in the comment
// ("lmr10 rendered at 10.000000 points") and puts a checksum of its own
// making in them, not the TFM file's: comparing the two would warn about
// every such font.
bool fromtype1(const std::string& comment) {
    const std::string tail = " points";
    return comment.find(" rendered at ") != std::string::npos && comment.size() > tail.size() &&
           comment.compare(comment.size() - tail.size(), tail.size(), tail) == 0;
}

int readpre(fontreader& rd) {
    if (!fseekto(rd, 0) || fbyte(rd) != pkop::pk_pre) {
        warnmsg("readpk():  PK font file does not start with PRE byte");
        return -1;
    }
    if (fbyte(rd) != pkop::pk_id) {
        warnmsg("readpk():  PK font file PRE byte not followed by ID byte");
        return -1;
    }
    int k = fbyte(rd);
    std::string comment;
    for (int i = 0; i < k && !fateof(rd); ++i) comment += (char)fbyte(rd);
    if (fateof(rd)) {
        warnmsg("readpk():  PK font file has garbled comment string");
        return -1;
    }
    font_entry* f = rd.font;
    f->filedesign = fsint(rd, 4);
    uint32_t sum = fuint(rd, 4);
    if (!fromtype1(comment)) checksumwarn(rd.font, "readpk", sum);
    f->hppp = fsint(rd, 4);
    f->vppp = fsint(rd, 4);
    f->minm = f->maxm = f->minn = f->maxn = 0;
    f->filemag = filemag(f->hppp);
    return 0;
}

}   // namespace

int readpk(fontreader& rd) {
    if (readpre(rd) != 0) return -1;
    skpkspec(rd);
    for (;;) {
        int64_t pos = ftellpos(rd);
        int flag = fbyte(rd);
        if (flag == pkop::pk_post) return 0;
        if (readpacket(rd, flag, static_cast<int32_t>(pos)) != 0) return -1;
        skpkspec(rd);
    }
}

void skpkspec(fontreader& rd) {
    for (;;) {
        int b = fbyte(rd);
        if (b >= pkop::pk_xxx1 && b < pkop::pk_yyy) {
            uint32_t k = fuint(rd, b - pkop::pk_xxx1 + 1);
            fskip(rd, k);
        } else if (b == pkop::pk_yyy) {
            fskip(rd, 4);
        } else if (b == pkop::pk_no_op) {
            continue;
        } else if (b >= pkop::pk_pre) {
            fail(strfmt("skpkspec():  Bad PK font file [%s]", rd.font->filename));
        } else {
            std::ungetc(b, rd.fp);
            return;
        }
    }
}

bool getbit(fontreader& rd, pkstate& ps) {
    ps.bitnyb >>= 1;
    if (ps.bitnyb == 0) {
        ps.inbyte = static_cast<uint8_t>(fbyte(rd));
        ps.bitnyb = 0x80;
    }
    return (ps.inbyte & ps.bitnyb) != 0;
}

int getnyb(fontreader& rd, pkstate& ps) {
    if (ps.bitnyb != 0) {
        ps.bitnyb = 0;
        return ps.inbyte & 0x0F;
    }
    ps.inbyte = static_cast<uint8_t>(fbyte(rd));
    ps.bitnyb = 1;
    return ps.inbyte >> 4;
}

namespace {

constexpr int64_t PKNUMMAX = INT32_MAX;

// A packed number that starts with nybble i (not 14 or 15). Long numbers
// saturate rather than wrap: no PK raster needs a run near 2^31 pixels.
int64_t plainnum(fontreader& rd, pkstate& ps, int i) {
    int d = ps.dynf;
    if (i == 0) {
        int zeros = 0;
        int64_t j;
        do {
            j = getnyb(rd, ps);
            ++zeros;
        } while (j == 0 && !fateof(rd));
        for (; zeros > 0; --zeros) {
            j = j * 16 + getnyb(rd, ps);
            if (j > PKNUMMAX) j = PKNUMMAX;
        }
        int64_t v = j - 15 + (13 - d) * 16 + d;
        return v > PKNUMMAX ? PKNUMMAX : v;
    }
    if (i <= d) return i;
    return (i - d - 1) * 16 + getnyb(rd, ps) + d + 1;
}

// A whole packed number after a repeat prefix. A prefix inside it (which a
// well-formed file never has) calls for one more number, whose value the
// outer prefix then overwrites: the last plain number is the value. Counted,
// not recursive, so a file of prefixes cannot exhaust the stack.
int64_t repeatnum(fontreader& rd, pkstate& ps) {
    int64_t need = 1, v = 0;
    while (need > 0) {
        int i = getnyb(rd, ps);
        if (fateof(rd)) return 0;
        if (i == 14) {
            ++need;
        } else if (i != 15) {
            v = plainnum(rd, ps, i);
            --need;
        }
    }
    return v;
}

}   // namespace

// 0 when the end of the file was met: no run is 0 pixels long.
int32_t pknum(fontreader& rd, pkstate& ps) {
    for (;;) {
        int i = getnyb(rd, ps);
        if (fateof(rd)) return 0;
        if (i == 14) {
            ps.repeatcount = static_cast<int32_t>(repeatnum(rd, ps));
        } else if (i == 15) {
            ps.repeatcount = 1;
        } else {
            int64_t v = plainnum(rd, ps, i);
            return fateof(rd) ? 0 : static_cast<int32_t>(v);
        }
    }
}

namespace {

// A row of the character finished in rowbuf, handed on unless it lies below
// the character (index hp or more).
struct pkrows {
    fontreader& rd;
    pkstate& ps;
    int c;
    rowstore store;
    int32_t wp, hp;
    int64_t left;   // R: rows not yet complete
    int32_t cols;   // C: columns left in the row
    int bits;       // B: free bit positions in the current word
    int word;       // the current word of rowbuf
    bool black;
};

void putrow(pkrows& s, int64_t r) {
    if (s.store != nullptr && r >= 0 && r < s.hp) s.store(s.rd, s.c, static_cast<int>(r));
}

// Bits b-1 down to b-n of a word (1 <= n <= b <= 32).
uint32_t span(int b, int n) { return mask.lowbits[b] & ~mask.lowbits[b - n]; }

// The row is complete: stored once and once more for each repeat.
void endrow(pkrows& s) {
    int64_t copies = static_cast<int64_t>(s.ps.repeatcount < 0 ? 0 : s.ps.repeatcount) + 1;
    for (int64_t k = 0; k < copies && s.left > 0; ++k, --s.left) putrow(s, s.hp - s.left);
    s.ps.repeatcount = 0;
    s.word = 0;
    zerorow(s.rd);
    s.bits = 32;
    s.cols = s.wp;
}

// count pixels of the current colour.
void pkrun(pkrows& s, int64_t count) {
    while (count > 0) {
        if (s.left <= 0) {
            // Past the last row: nothing more is stored; only whether the
            // surplus ends on a row boundary still matters.
            int64_t part = count % s.wp;
            s.cols = part == 0 ? s.wp : s.wp - static_cast<int32_t>(part);
            return;
        }
        if (count < s.bits && count < s.cols) {
            if (s.black) s.rd.rowbuf[s.word] |= span(s.bits, static_cast<int>(count));
            s.cols -= static_cast<int32_t>(count);
            s.bits -= static_cast<int>(count);
            count = 0;
        } else if (s.cols <= count && s.cols <= s.bits) {
            if (s.black) s.rd.rowbuf[s.word] |= span(s.bits, s.cols);
            count -= s.cols;
            endrow(s);
        } else {
            if (s.black) s.rd.rowbuf[s.word] |= mask.lowbits[s.bits];
            ++s.word;
            count -= s.bits;
            s.cols -= s.bits;
            s.bits = 32;
        }
    }
}

void fewerbits() { warnmsg("charpk():  Bad PK font file--fewer bits than required"); }

int pkruns(pkrows& s) {
    s.ps.repeatcount = 0;
    zerorow(s.rd);
    while (s.left > 0) {
        int32_t count = pknum(s.rd, s.ps);
        if (count <= 0) {
            fewerbits();
            return -1;
        }
        pkrun(s, count);
        s.black = !s.black;
    }
    if (s.cols == s.wp) return 0;
    warnmsg("charpk():  Bad PK font file--more bits than required");
    return -1;
}

// dyn_f 14: wp bits a row, rows running on bit after bit.
int pkbitmap(pkrows& s) {
    for (int32_t r = 0; r < s.hp; ++r) {
        zerorow(s.rd);
        for (int32_t x = 0; x < s.wp; ++x)
            if (getbit(s.rd, s.ps)) s.rd.rowbuf[x / 32] |= mask.pow2[31 - x % 32];
        if (fateof(s.rd)) {
            fewerbits();
            return -1;
        }
        putrow(s, r);
    }
    return 0;
}

bool seekfailed() {
    warnmsg(strfmt("charpk():  %s failure for PK font file character raster", bc.seekname));
    return true;
}

}   // namespace

int charpk(fontreader& rd, int c, rowstore store) {
    bool known = c >= 0 && c <= 255;
    const char_entry& e = rd.font->ch[known ? c : 0];
    if (known && (e.wp < 1 || e.hp < 1)) return 0;
    if (!known || e.fontpos < 0) {
        warnmsg("charpk():  Requested character not found in PK font file");
        return -1;
    }
    if (!fseekto(rd, e.fontpos) && seekfailed()) return -1;
    if (!rowfits(e.wp)) {
        warnmsg(strfmt("charpk():  PK font file character %d is %d pixels wide, more than my %d", c,
                       e.wp, ROWBUFPIXELS));
        return -1;
    }
    rd.rowwords = rowwidth(e.wp);
    int flag = fbyte(rd);
    pkstate ps;
    ps.dynf = flag >> 4;
    readpl(rd, flag);
    if (!fskip(rd, headrest(flag & 7)) && seekfailed()) return -1;
    pkrows s{rd, ps, c, store, e.wp, e.hp, e.hp, e.wp, 32, 0, (flag & 8) != 0};
    return ps.dynf == 14 ? pkbitmap(s) : pkruns(s);
}
