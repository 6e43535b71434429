// Builds DVI files byte by byte for tests.
#include "tests/support/dviwriter.h"

#include <stdexcept>

#include "tests/support/runprog.h"

// Appends DVI commands to one byte string, each call returning the writer so that a document is
// built as a chain. bop and push keep the page count, the last page's offset and the deepest
// nesting, and post turns these into a postamble. Neither order nor nesting is checked, so post
// must come after the pages and fonts it is to describe.
dviwriter::dviwriter(uint32_t num, uint32_t den, uint32_t mag) : num_(num), den_(den), mag_(mag) {
    pre(num, den, mag, " test");
}

dviwriter& dviwriter::byte(int b) {
    out_.push_back((char)(b & 0xff));
    return *this;
}

// Shifting the value as unsigned 64 bits gives negative numbers their two's complement bytes, and
// bits above n bytes are dropped: num(-1, 4) writes four 0xff bytes, num(258, 2) writes 1 and 2.
dviwriter& dviwriter::num(int64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) byte((int)((uint64_t)v >> (8 * i)));
    return *this;
}

dviwriter& dviwriter::op(int opcode, int64_t v, int n) { return byte(opcode).num(v, n); }

dviwriter& dviwriter::nopre() {
    // Drops everything written, not just the preamble, while the page count and back pointer stay:
    // call it before any page.
    out_.clear();
    return *this;
}

// pre i[1] num[4] den[4] mag[4] k[1] x[k]
dviwriter& dviwriter::pre(uint32_t n, uint32_t d, uint32_t m, const std::string& comment, int id) {
    num_ = n;
    den_ = d;
    mag_ = m;
    byte(247).byte(id).num(n, 4).num(d, 4).num(m, 4).byte((int)comment.size());
    out_ += comment;
    return *this;
}

// bop c0[4] ... c9[4] p[4]
dviwriter& dviwriter::bop(const std::vector<int32_t>& counts) {
    // Taken before the opcode goes out, since the next page and the postamble must point at the
    // bop byte itself. The first page links to -1.
    int32_t here = (int32_t)out_.size();
    byte(139);
    // With no counts given, the third page gets 3 in c0 and zeros in the other nine.
    for (int i = 0; i < 10; ++i)
        num(i < (int)counts.size() ? counts[i] : (i == 0 ? pages_ + 1 : 0), 4);
    num(lastbop_, 4);
    lastbop_ = here;
    ++pages_;
    depth_ = 0;
    return *this;
}

dviwriter& dviwriter::eop() { return byte(140); }

dviwriter& dviwriter::setc(int c) { return c < 128 ? byte(c) : op(128, c, 1); }
// The width n, 1 to 4, also picks the opcode: set(c, 2) writes 129 and two bytes. The moves below
// work the same way from their own bases.
dviwriter& dviwriter::set(int64_t c, int n) { return op(127 + n, c, n); }
dviwriter& dviwriter::put(int64_t c, int n) { return op(132 + n, c, n); }
dviwriter& dviwriter::setrule(int32_t a, int32_t b) { return byte(132).num(a, 4).num(b, 4); }
dviwriter& dviwriter::putrule(int32_t a, int32_t b) { return byte(137).num(a, 4).num(b, 4); }

dviwriter& dviwriter::push() {
    if (++depth_ > maxdepth_) maxdepth_ = depth_;
    return byte(141);
}

dviwriter& dviwriter::pop() {
    --depth_;
    return byte(142);
}

dviwriter& dviwriter::right(int32_t d, int n) { return op(142 + n, d, n); }
dviwriter& dviwriter::w(int32_t d, int n) { return op(147 + n, d, n); }
dviwriter& dviwriter::w0() { return byte(147); }
dviwriter& dviwriter::x(int32_t d, int n) { return op(152 + n, d, n); }
dviwriter& dviwriter::x0() { return byte(152); }
dviwriter& dviwriter::down(int32_t d, int n) { return op(156 + n, d, n); }
dviwriter& dviwriter::y(int32_t d, int n) { return op(161 + n, d, n); }
dviwriter& dviwriter::y0() { return byte(161); }
dviwriter& dviwriter::z(int32_t d, int n) { return op(166 + n, d, n); }
dviwriter& dviwriter::z0() { return byte(166); }

// Takes the shortest form that holds k: 300 becomes 236, 1, 44. The unsigned casts send a negative
// k to the four-byte form.
dviwriter& dviwriter::fnt(int32_t k) {
    if (k >= 0 && k < 64) return byte(171 + k);
    if ((uint32_t)k < 256) return op(235, k, 1);
    if ((uint32_t)k < 65536) return op(236, k, 2);
    if ((uint32_t)k < (1u << 24)) return op(237, k, 3);
    return op(238, k, 4);
}

dviwriter& dviwriter::xxx(const std::string& text, int n) {
    op(238 + n, (int64_t)text.size(), n);
    out_ += text;
    return *this;
}

dviwriter& dviwriter::xxxlen(int64_t len, int n, const std::string& text) {
    op(238 + n, len, n);
    out_ += text;
    return *this;
}

// fnt_def1 k[1] c[4] s[4] d[4] a[1] l[1] n[a+l] (fnt_def1..4 by the size of k)
void dviwriter::fontdefbytes(const dvifontdef& f) {
    int n = (uint32_t)f.k < 256          ? 1
            : (uint32_t)f.k < 65536      ? 2
            : (uint32_t)f.k < (1u << 24) ? 3
                                         : 4;
    op(242 + n, f.k, n);
    num(f.c, 4).num(f.s, 4).num(f.d, 4).byte((int)f.area.size()).byte((int)f.name.size());
    out_ += f.area;
    out_ += f.name;
}

dviwriter& dviwriter::fntdef(const dvifontdef& f) {
    fontdefbytes(f);
    return *this;
}

dviwriter& dviwriter::deffont(const dvifontdef& f) {
    // Only post writes these; a definition inside a page needs its own fntdef.
    fonts_.push_back(f);
    return *this;
}

dviwriter& dviwriter::post() { return post(postopts()); }

// post p[4] num[4] den[4] mag[4] l[4] u[4] s[2] t[2] <font definitions>
// post_post q[4] i[1] 223's
dviwriter& dviwriter::post(const postopts& o) {
    int32_t here = (int32_t)out_.size();
    byte(o.nopost ? 138 : 248);
    num(o.lastbopset ? o.lastbop : lastbop_, 4);
    num(num_, 4).num(den_, 4).num(mag_, 4);
    num(0x2000000, 4).num(0x1000000, 4);
    num(o.maxstack < 0 ? maxdepth_ : o.maxstack, 2);
    num(o.totpages < 0 ? pages_ : o.totpages, 2);
    for (const auto& f : fonts_) fontdefbytes(f);
    // As afterdefs defaults to 249 too, nopostpost changes the byte only when afterdefs is set as
    // well.
    byte(o.nopostpost ? o.afterdefs : 249);
    num(o.postptr < 0 ? here : o.postptr, 4);
    byte(o.idbyte);
    for (int i = 0; i < o.padding; ++i) byte(223);
    return *this;
}

void dviwriter::patch32(size_t at, int64_t v) {
    if (at + 4 > out_.size()) throw std::out_of_range("patch32");
    for (int i = 0; i < 4; ++i) out_[at + i] = (char)((uint64_t)v >> (8 * (3 - i)));
}

void dviwriter::save(const std::string& path) const { writefile(path, out_); }
