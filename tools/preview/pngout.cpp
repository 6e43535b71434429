#include "tools/preview/pngout.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void pngfail(png_structp png, png_const_charp msg) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = msg;
    png_longjmp(png, 1);
}

void pngwarn(png_structp, png_const_charp) {}

png_uint_32 permetre(double dpi) { return png_uint_32(std::lround(dpi / 0.0254)); }

// One row as libpng takes it: for a bilevel picture eight pixels a byte,
// the leftmost in the high bit, 1 white.
void packrow(const greyimage& img, int y, std::vector<png_byte>& out) {
    const uint8_t* in = img.row(y);
    if (!img.bilevel) {
        out.assign(in, in + img.w);
        return;
    }
    out.assign(size_t(img.w + 7) / 8, 0);
    for (int x = 0; x < img.w; x++)
        if (in[x] >= 128) out[size_t(x / 8)] |= png_byte(0x80 >> (x % 8));
}

// Compression level 1 and the Up filter: pages are mostly white, and a
// 300-page document should not wait on the deflater.
// (row lives with the caller: nothing that setjmp returns to may own memory.)
bool encode(FILE* f, const greyimage& img, std::vector<png_byte>& row, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, pngfail, pngwarn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(img.w), png_uint_32(img.h), img.bilevel ? 1 : 8,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, permetre(img.xdpi), permetre(img.ydpi), PNG_RESOLUTION_METER);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < img.h; y++) {
        packrow(img, y, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}   // namespace

bool writepng(const std::string& path, const greyimage& img, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    std::vector<png_byte> row;
    bool ok = encode(f, img, row, error);
    if (std::fclose(f) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) std::remove(path.c_str());   // no half picture left looking like a page
    return ok;
}
