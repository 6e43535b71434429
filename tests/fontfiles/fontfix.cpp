/*
 * Puts the program's global font state into a known condition and installs one test font at a
 * time, read from a file or from memory. The use functions start a new font; the swap functions
 * change only the bytes beneath the current one. The open stream is held in ft.fontfp,
 * font->fontstrm and rd.fp, and the three must change together. Rows that a reader delivers go
 * through catchrow into the global caught, from which art draws a picture and inkof takes the
 * black pixels.
 */
#include "tests/fontfiles/fontfix.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/base/dvistate.h"
#include "core/base/fileopen.h"
#include "core/base/messages.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/openfont.h"
#include "core/fonts/raster.h"
#include "core/front/defaults.h"
#include "core/front/switches.h"
#include "tests/support/runprog.h"

caughtrows caught;

void fontfile_test::SetUp() {
    userecord(GetParam());
    setdefs();
    sw.logging = false;
    sw.debug = 0;
    lg.logpath.clear();
    ft = fontstate{};
    rs = rasterstate{};
    rd = fontreader{};
    dv.conv = 1.0;
    // Not tempdir(): the directories it makes are removed when a process
    // exits, and a death test's child process exits.
    std::string tmpl = "/tmp/fontfiles.XXXXXX";
    // mkdtemp writes the chosen name over the X's in tmpl, so tmpl is the directory's path only
    // after this call.
    ASSERT_NE(mkdtemp(&tmpl[0]), nullptr);
    tmp = tmpl;
    clearcaught();
}

// The font goes first, so its stream is closed before its file is removed.
void fontfile_test::TearDown() {
    dropfont();
    std::filesystem::remove_all(tmp);
}

// Makes the font the sole entry of the font list, with a fresh reader on it. The fixture owns the
// entry: the pointer returned is good until the next use call, dropfont or TearDown.
font_entry* fontfile_test::usefile(const std::string& path, uint32_t checksum, int32_t scaled) {
    dropfont();
    font = new font_entry();
    for (char_entry& e : font->ch) e.fontpos = -1;
    std::snprintf(font->fontname, sizeof font->fontname, "testfont");
    std::snprintf(font->filename, sizeof font->filename, "%s", path.c_str());
    font->checksum = checksum;
    font->scaledsize = scaled;
    font->designsize = scaled;
    ft.fontfp = openfile(path, "rb");
    EXPECT_NE(ft.fontfp, nullptr) << path;
    font->fontstrm = ft.fontfp;
    ft.fonthead = ft.lastfont = font;
    rd = fontreader{};
    rd.fp = ft.fontfp;
    rd.font = font;
    return font;
}

font_entry* fontfile_test::usebytes(const std::string& bytes, uint32_t checksum, int32_t scaled) {
    static int n = 0;
    std::string path = tmp + "/font" + std::to_string(++n);
    writefile(path, bytes);
    return usefile(path, checksum, scaled);
}

// usebytes sets up the entry from a real file, then a stream on membuf takes that file's place.
// The stream reads membuf directly, so the string must stay unchanged while it is open.
font_entry* fontfile_test::usemem(const std::string& bytes) {
    font_entry* f = usebytes(bytes);
    std::fclose(ft.fontfp);
    membuf = bytes;
    ft.fontfp = f->fontstrm = fmemopen(&membuf[0], membuf.size(), "rb");
    EXPECT_NE(ft.fontfp, nullptr);
    rd.fp = ft.fontfp;
    return f;
}

// Only the stream changes: the font entry, its filename and the rest of rd stay as they were, so a
// reader already under way meets other bytes, from offset 0.
void fontfile_test::swapbytes(const std::string& bytes) {
    std::string path = std::string(font->filename) + ".new";
    writefile(path, bytes);
    std::fclose(ft.fontfp);
    ft.fontfp = font->fontstrm = openfile(path, "rb");
    rd.fp = ft.fontfp;
    ASSERT_NE(ft.fontfp, nullptr);
}

void fontfile_test::swapmem(const std::string& bytes) {
    // Closed before membuf is assigned, since the old stream may still be reading from that
    // buffer.
    std::fclose(ft.fontfp);
    membuf = bytes;
    ft.fontfp = font->fontstrm = fmemopen(&membuf[0], membuf.size(), "rb");
    rd.fp = ft.fontfp;
    ASSERT_NE(ft.fontfp, nullptr);
}

// Harmless when repeated or when no font is in use, since the pointers are cleared. Rasters are
// released with free and the entry with delete, to match how each was allocated.
void fontfile_test::dropfont() {
    if (ft.fontfp != nullptr) std::fclose(ft.fontfp);
    ft = fontstate{};
    rd = fontreader{};
    if (font != nullptr) {
        for (char_entry& e : font->ch) std::free(e.raster);
        delete font;
    }
    font = nullptr;
}

// Copies the row out of the reader's buffer. A row delivered twice keeps its last contents in rows
// but appears twice in order.
void catchrow(fontreader& rd, int, int r) {
    caught.rows[r] = std::vector<uint32_t>(rd.rowbuf, rd.rowbuf + rd.rowwords);
    caught.order.push_back(r);
}

void clearcaught() { caught = caughtrows{}; }

// The leftmost pixel is the top bit of a word: x = 33 tests 0x40000000 in word 1. Rows not caught,
// and pixels beyond a row's words, stay dots.
std::vector<std::string> art(int wp, int hp) {
    std::vector<std::string> out;
    for (int y = 0; y < hp; ++y) {
        std::string line(wp > 0 ? wp : 0, '.');
        auto it = caught.rows.find(y);
        if (it != caught.rows.end())
            for (int x = 0; x < wp && x / 32 < static_cast<int>(it->second.size()); ++x)
                if (it->second[x / 32] & (0x80000000u >> (x % 32))) line[x] = '*';
        out.push_back(line);
    }
    return out;
}

// Positions are relative to the reference point: with xoffp 2, a star in column 5 has x = 3.
ink inkof(const std::vector<std::string>& a, int xoffp, int yoffp) {
    ink s;
    for (size_t y = 0; y < a.size(); ++y)
        for (size_t x = 0; x < a[y].size(); ++x)
            if (a[y][x] == '*')
                s.insert({static_cast<int>(x) - xoffp, static_cast<int>(y) - yoffp});
    return s;
}

std::string shown(const std::string& msg) { return "\r\n" + msg + "\r\n"; }
