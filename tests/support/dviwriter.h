// A small DVI writer for tests: every command, a postamble built from what was
// written, and ways to break each part of the file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct dvifontdef {
    int32_t k;
    uint32_t c;     // checksum
    int32_t s, d;   // scaled size, design size
    std::string area, name;
};

class dviwriter {
public:
    // TeX's units by default: num 25400000, den 473628672, mag 1000.
    explicit dviwriter(uint32_t num = 25400000, uint32_t den = 473628672, uint32_t mag = 1000);

    // Raw material.
    dviwriter& byte(int b);
    dviwriter& num(int64_t v, int n);              // big-endian, n bytes
    dviwriter& op(int opcode, int64_t v, int n);   // opcode then n-byte parameter

    // Preamble (written by the constructor unless nopre() is called first).
    dviwriter& nopre();   // discard the preamble written so far
    dviwriter& pre(uint32_t num, uint32_t den, uint32_t mag, const std::string& comment,
                   int id = 2);

    // Pages.
    dviwriter& bop(const std::vector<int32_t>& counts = {});   // links the back chain
    dviwriter& eop();
    dviwriter& setc(int c);             // set_char_c for c < 128, else set1
    dviwriter& set(int64_t c, int n);   // set1..set4
    dviwriter& put(int64_t c, int n);   // put1..put4
    dviwriter& setrule(int32_t a, int32_t b);
    dviwriter& putrule(int32_t a, int32_t b);
    dviwriter& push();
    dviwriter& pop();
    dviwriter& right(int32_t d, int n = 4);
    dviwriter& w(int32_t d, int n = 4);
    dviwriter& w0();
    dviwriter& x(int32_t d, int n = 4);
    dviwriter& x0();
    dviwriter& down(int32_t d, int n = 4);
    dviwriter& y(int32_t d, int n = 4);
    dviwriter& y0();
    dviwriter& z(int32_t d, int n = 4);
    dviwriter& z0();
    dviwriter& fnt(int32_t k);   // fnt_num_k or fnt1..fnt4
    dviwriter& xxx(const std::string& text, int n = 1);
    dviwriter& xxxlen(int64_t len, int n, const std::string& text);   // a length that lies
    dviwriter& fntdef(const dvifontdef& f);                           // inside a page
    dviwriter& deffont(const dvifontdef& f);   // remembered for the postamble

    // Postamble: post, its font definitions, post_post, the id byte and
    // padding. maxstack < 0: the depth of pushes written.
    struct postopts {
        int maxstack = -1;
        int totpages = -1;     // < 0: the number of bops written
        int32_t lastbop = 0;   // used when lastbopset
        bool lastbopset = false;
        bool nopostpost = false;   // end the font definitions with another byte
        int afterdefs = 249;       // the byte after the definitions
        int idbyte = 2;
        int padding = 4;        // number of 223 bytes (at least 4 for TeX)
        bool nopost = false;    // write another byte where post belongs
        int32_t postptr = -1;   // < 0: the position of post
    };
    dviwriter& post();
    dviwriter& post(const postopts& o);

    const std::string& bytes() const { return out_; }
    size_t pos() const { return out_.size(); }
    int32_t lastbop() const { return lastbop_; }
    void patch32(size_t at, int64_t v);   // overwrite 4 bytes

    void save(const std::string& path) const;

private:
    std::string out_;
    uint32_t num_, den_, mag_;
    int32_t lastbop_ = -1;
    int pages_ = 0;
    int depth_ = 0, maxdepth_ = 0;
    std::vector<dvifontdef> fonts_;
    void fontdefbytes(const dvifontdef& f);
};
