// The open font-file slots: at most bc.maxopen font files are open at once;
// when another is needed, the one made current least often since it was
// opened is closed (the lowest slot of equal counts).
//
// Slots 1 to nopen always hold an open stream each: a slot whose font
// finds no file is filled from the last slot, so that every open stream
// stays counted, dviterm closes every one, and an emptied slot can never
// pass for the file of a font whose own file was closed.
#include "core/fonts/openfont.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/base/buildconst.h"
#include "core/base/fault.h"
#include "core/base/fontmiss.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/switchstate.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/fontfind.h"
#include "core/fonts/fontname.h"
#include "core/fonts/magfamily.h"

slotstate sl;

namespace {

constexpr int MAXSLOTS = 15;

int maxopen() { return std::max(1, std::min<int>(bc.maxopen, MAXSLOTS)); }

int findslot(FILE* stream) {
    if (!stream) return 0;
    for (int i = 1; i <= sl.nopen; ++i)
        if (sl.fontfiles[i].stream == stream) return i;
    return 0;
}

void closestream(FILE* stream) {
    if (stream) std::fclose(closefnt(stream));
}

// Closes the file of slot i; the font that held it loses it.
void closeslot(int i) {
    FILE* stream = sl.fontfiles[i].stream;
    for (font_entry* f = ft.fonthead; f; f = f->next)
        if (f->fontstrm == stream) f->fontstrm = nullptr;
    if (ft.fontfp == stream) {   // nothing may read the closed stream
        ft.fontfp = nullptr;
        ft.lastfont = nullptr;
    }
    closestream(stream);
    sl.fontfiles[i] = fontslot{};
}

// The slot with the smallest use count.
int evict() {
    int best = 1;
    for (int i = 2; i <= maxopen(); ++i)
        if (sl.fontfiles[i].usecount < sl.fontfiles[best].usecount) best = i;
    closeslot(best);
    return best;
}

// The slot taken for the file being looked for, 0 when none.
int filling = 0;

// Out of file handles: the least used font file other than the one being
// looked for is closed, its slot filled from the last one, so that the
// open can be tried again. False when no font file is left to close.
bool closeleastused() {
    int best = 0;
    for (int i = 1; i <= sl.nopen; ++i) {
        if (i == filling || !sl.fontfiles[i].stream) continue;
        if (best == 0 || sl.fontfiles[i].usecount < sl.fontfiles[best].usecount) best = i;
    }
    if (best == 0) return false;
    closeslot(best);
    if (best != sl.nopen) {
        sl.fontfiles[best] = sl.fontfiles[sl.nopen];
        if (filling == sl.nopen) filling = best;
    }
    sl.fontfiles[sl.nopen] = fontslot{};
    --sl.nopen;
    return true;
}

int takeslot() {
    if (sl.nopen < maxopen()) return ++sl.nopen;
    return evict();
}

// The walk found nothing for the font that took slot i.
void dropslot(int i) {
    if (i != sl.nopen) sl.fontfiles[i] = sl.fontfiles[sl.nopen];
    sl.fontfiles[sl.nopen] = fontslot{};
    --sl.nopen;
}

std::string addr(const void* p) {
    return strfmt("0x%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
}

wholecopy* freecopy() {
    for (wholecopy& w : sl.copies)
        if (!w.stream) return &w;
    return nullptr;
}

#ifdef __GLIBC__
// A stream over the copy that behaves as the file does: a seek past the end
// succeeds and the read there finds the end, a seek before the start fails.
ssize_t copyread(void* cookie, char* to, size_t n) {
    wholecopy* w = static_cast<wholecopy*>(cookie);
    if (w->pos >= static_cast<int64_t>(w->size)) return 0;
    size_t left = w->size - static_cast<size_t>(w->pos);
    if (n > left) n = left;
    std::memcpy(to, w->buf + w->pos, n);
    w->pos += static_cast<int64_t>(n);
    return static_cast<ssize_t>(n);
}

int copyseek(void* cookie, off64_t* off, int whence) {
    wholecopy* w = static_cast<wholecopy*>(cookie);
    int64_t base = whence == SEEK_SET   ? 0
                   : whence == SEEK_CUR ? w->pos
                                        : static_cast<int64_t>(w->size);
    if (*off < -base) {
        errno = EINVAL;
        return -1;
    }
    w->pos = base + *off;
    *off = w->pos;
    return 0;
}

int copyclose(void*) { return 0; }   // the copy is given back by closefnt

FILE* copystream(wholecopy* w) {
    cookie_io_functions_t io = {copyread, nullptr, copyseek, copyclose};
    return fopencookie(w, "r", io);
}
#else
FILE* copystream(wholecopy* w) { return fmemopen(w->buf, w->size, "r"); }
#endif

// Reads the whole file into buf and returns a stream that serves it, or
// null (with fp back at its start) when the file cannot be read whole.
FILE* servecopy(FILE* fp, char* buf, size_t size) {
    wholecopy* w = freecopy();
    if (!w || std::fseek(fp, 0, SEEK_SET) != 0 || std::fread(buf, 1, size, fp) != size) {
        std::fseek(fp, 0, SEEK_SET);
        return nullptr;
    }
    *w = wholecopy{nullptr, fp, buf, size, 0};
    w->stream = copystream(w);
    if (!w->stream) {
        *w = wholecopy{};
        std::fseek(fp, 0, SEEK_SET);
    }
    return w->stream;
}

// -a: the font file is read whole into memory and its reads are served from
// there. The copy covers the whole file, whatever its size, so every later
// read returns the bytes of the file itself.
FILE* makecopy(FILE* fp, const font_entry* f) {
    struct stat st;
    if (fstat(fileno(fp), &st) != 0 || st.st_size <= 0) return fp;
    size_t size = static_cast<size_t>(st.st_size);
    bool trace = (sw.debug & DBG_WHOLEFILE) != 0;
    std::string head = strfmt("\r\nopenfont(): Font file %d [%s] ", fileno(fp), f->filename);
    char* buf = static_cast<char*>(std::calloc(size, 1));
    if (!buf) {
        if (trace)
            std::fprintf(stderr, "%scannot callocate buffer for entire file\r\n", head.c_str());
        return fp;
    }
    FILE* mem = servecopy(fp, buf, size);
    if (trace)
        std::fprintf(stderr, "%sbuffer length 0x%zx\told buffer at %s\tnew buffer at %s\r\n",
                     head.c_str(), size, addr(fp).c_str(),
                     addr(mem ? static_cast<const void*>(buf) : fp).c_str());
    if (!mem) {
        std::free(buf);
        return fp;
    }
    return mem;
}

int16_t bump(int16_t n) { return n < INT16_MAX ? static_cast<int16_t>(n + 1) : n; }

}   // namespace

void nofontfile(font_entry* f) {
    int m0 = stdmagnum(stdmagindex(static_cast<uint32_t>(f->fontmag)));
    notemissing(f->fontname, m0);
    warnmsg(
        strfmt("Font file [%s [mag %d]] could not be opened; %d font files are open\r\n"
               "Proceeding with zero size characters for this font",
               f->fontname, m0, sl.nopen));
}

namespace {

// A name that could reach outside the font directory is never looked up:
// the font is missing, and the user learns why.
bool refused(const font_entry* f) {
    if (validfontname(f->fontname)) return false;
    warnmsg(strfmt("openfont():  Font name [%s] holds a directory or \"..\"--not looked up",
                   f->fontname));
    return true;
}

// The font's file, walking again each time a font file could be closed to
// make room; a font whose files exist is never taken for a missing one.
FILE* walkwithroom(font_entry* f) {
    for (;;) {
        int err = 0;
        FILE* fp = fontwalk(f, err);
        if (fp || err == 0) return fp;
        if (!closeleastused()) {
            fail(strfmt("openfont():  Font file of [%s [mag %d]] cannot be opened: %s", f->fontname,
                        stdmagnum(stdmagindex(static_cast<uint32_t>(f->fontmag))),
                        std::strerror(err)));
        }
    }
}

// A slot holding the font's newly opened file, or 0 when none opens.
int openslot(font_entry* f) {
    if (refused(f)) return 0;
    filling = takeslot();
    FILE* fp = walkwithroom(f);
    int slot = filling;
    filling = 0;
    if (!fp) {
        dropslot(slot);
        return 0;
    }
    if (sw.wholefile && bc.wholefileok) fp = makecopy(fp, f);
    sl.fontfiles[slot] = fontslot{fp, 0};
    return slot;
}

}   // namespace

void openfont(font_entry* f, bool report) {
    if (!f) {
        ft.fontfp = nullptr;
        return;
    }
    if (ft.lastfont == f) return;
    int slot = findslot(f->fontstrm);
    if (slot == 0) slot = openslot(f);
    if (slot == 0) {
        if (report) nofontfile(f);
        ft.fontfp = nullptr;
        ft.lastfont = f;
        f->fontstrm = nullptr;
        return;
    }
    ft.fontfp = sl.fontfiles[slot].stream;
    ft.lastfont = f;
    f->fontstrm = ft.fontfp;
    sl.fontfiles[slot].usecount = bump(sl.fontfiles[slot].usecount);
}

FILE* closefnt(FILE* stream) {
    for (wholecopy& w : sl.copies) {
        if (!stream || w.stream != stream) continue;
        FILE* file = w.file;
        std::fclose(w.stream);
        std::free(w.buf);
        w = wholecopy{};
        return file;
    }
    return stream;
}

void clearslots() { sl.nopen = 0; }

void resetslots() { sl = slotstate{}; }

void closefonts() {
    for (fontslot& s : sl.fontfiles) {
        closestream(s.stream);
        s = fontslot{};
    }
    sl.nopen = 0;
    for (font_entry* f = ft.fonthead; f; f = f->next) f->fontstrm = nullptr;
    ft.fontfp = nullptr;
    ft.lastfont = nullptr;
}
