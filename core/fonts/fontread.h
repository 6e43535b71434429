// What the GF, PK and PXL readers share: reading the current font file
// (ft.fontfp), the checksum comparison with the DVI file, TFM widths in DVI
// units and escapements rounded to whole pixels.
#pragma once
#include <cstdint>

// The next byte of the font file, 0 to 255; past the end of the file it reads
// as 255, like every reading primitive at end of file.
int fbyte();
uint32_t fuint(int n);       // n big-endian bytes, unsigned
int32_t fsint(int n);        // n big-endian bytes, sign-extended
bool fateof();               // whether a read has met the end of the font file
bool fseekto(int64_t pos);   // absolute seek; false when pos is not a file position
bool fskip(int64_t n);       // relative seek
int64_t ftellpos();

// The checksum warning of reader `who` ("readgf", "readpk", "readpxl") when
// the DVI file and the font file both give a checksum and they differ.
void checksumwarn(const char* who, uint32_t filesum);

// The magnification number of a GF or PK file (5 x its dots per inch) from
// its pixels per point hppp, a scaled number (2^-16): 5 x 72.27 x hppp / 2^16,
// rounded.
int32_t filemag(int32_t hppp);

// A fix_word width (2^-20 of the design size) in DVI units of the current
// font: w * scaledsize / 2^20, truncated toward zero.
int32_t tfmwidth(int32_t w);
// The same for a font of scaled size s: widths, moves and local font sizes
// of virtual fonts.
int32_t fixscale(int32_t w, int32_t s);
