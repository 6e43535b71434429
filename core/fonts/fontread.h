// What the GF, PK and PXL readers share: the reader record of one font file
// (its stream, the font it belongs to, the row a character is assembled
// in), reading from it, the checksum comparison with the DVI file, TFM
// widths in DVI units and escapements rounded to whole pixels.
#pragma once
#include <cstdint>
#include <cstdio>

struct font_entry;

constexpr int ROWBUFWORDS = 63;
constexpr int ROWBUFPIXELS = ROWBUFWORDS * 32;   // 2016 columns

// Words in one raster row of a character wp pixels wide (0 when wp <= 0).
inline int32_t rowwidth(int32_t wp) {
    return wp > 0 ? static_cast<int32_t>((static_cast<int64_t>(wp) + 31) / 32) : 0;
}

// Whether a row of wp pixels fits rowbuf.
inline bool rowfits(int32_t wp) { return wp <= ROWBUFPIXELS; }

// One font file being read. The stream's own position is the reading
// position; a character reader assembles each row in rowbuf (rowwords words
// of it) and hands the record to its store callback, which takes the row
// from there. rowbuf holds ROWBUFWORDS words, so a reader checks
// rowfits(wp) before it sets rowwords for a character and refuses (warning,
// -1) a character that does not fit.
struct fontreader {
    FILE* fp = nullptr;
    font_entry* font = nullptr;
    uint32_t rowbuf[ROWBUFWORDS] = {};
    int rowwords = 0;
};

// A finished row r of character c, in rd.rowbuf.
using rowstore = void (*)(fontreader& rd, int c, int r);

// The next byte of the font file, 0 to 255; past the end of the file it reads
// as 255, like every reading primitive at end of file.
int fbyte(fontreader& rd);
uint32_t fuint(fontreader& rd, int n);       // n big-endian bytes, unsigned
int32_t fsint(fontreader& rd, int n);        // n big-endian bytes, sign-extended
bool fateof(const fontreader& rd);           // whether a read has met the end of the font file
bool fseekto(fontreader& rd, int64_t pos);   // absolute seek; false when pos is not a file position
bool fskip(fontreader& rd, int64_t n);       // relative seek
int64_t ftellpos(fontreader& rd);
void zerorow(fontreader& rd);   // rowbuf[0 .. rowwords - 1] cleared

// The checksum warning of reader `who` ("readgf", "readpk", "readpxl",
// "readvf") when the DVI file and the font file both give a checksum and
// they differ.
void checksumwarn(const font_entry* f, const char* who, uint32_t filesum);

// The magnification number of a GF or PK file (5 x its dots per inch) from
// its pixels per point hppp, a scaled number (2^-16): 5 x 72.27 x hppp / 2^16,
// rounded.
int32_t filemag(int32_t hppp);

// A fix_word width (2^-20 of the design size) in DVI units of the font
// being read: w * scaledsize / 2^20, truncated toward zero.
int32_t tfmwidth(const fontreader& rd, int32_t w);
// The same for a font of scaled size s: widths, moves and local font sizes
// of virtual fonts.
int32_t fixscale(int32_t w, int32_t s);
