/*
 * Reads a PNG file with libpng into one grey byte a pixel and measures the ink in a window of it.
 * readpng notes the size, depth, colour type and resolution as stored, then has togrey set the
 * conversions before the rows are read. Errors from libpng come out as exceptions once its structs
 * are freed. inkin works on the finished picture alone.
 */
#include "tests/preview/pngread.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// libpng forbids its error handler to return; the throw ends up in readpng's catch.
[[noreturn]] void pngfail(png_structp, png_const_charp msg) { throw std::runtime_error(msg); }
void pngwarn(png_structp, png_const_charp) {}

// Every PNG as 8-bit grey: palettes expanded, colour weighted to grey,
// alpha composed on white.
void togrey(png_structp png, png_infop info) {
    png_set_expand(png);
    png_set_strip_16(png);
    int ct = png_get_color_type(png, info);
    if (ct & PNG_COLOR_MASK_COLOR || ct == PNG_COLOR_TYPE_PALETTE)
        png_set_rgb_to_gray_fixed(png, 1, -1, -1);
    png_color_16 white{0, 255, 255, 255, 255};
    png_set_background(png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    // Needed before png_get_rowbytes, which otherwise gives the row size before conversion.
    png_read_update_info(png, info);
}

}   // namespace

pngpicture readpng(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) throw std::runtime_error("cannot open " + path);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngfail, pngwarn);
    png_infop info = png_create_info_struct(png);
    pngpicture p;
    try {
        png_init_io(png, f.get());
        png_read_info(png, info);
        p.w = int(png_get_image_width(png, info));
        p.h = int(png_get_image_height(png, info));
        p.depth = png_get_bit_depth(png, info);
        p.colour = png_get_color_type(png, info);
        int unit = 0;
        p.phys = png_get_pHYs(png, info, &p.xppm, &p.yppm, &unit) && unit == PNG_RESOLUTION_METER;
        togrey(png, info);
        // Each row gets exactly w bytes of grey, so a longer one would run over the next.
        if (png_get_rowbytes(png, info) != size_t(p.w))
            throw std::runtime_error("not one byte a pixel after the grey transforms: " + path);
        p.grey.resize(size_t(p.w) * size_t(p.h));
        std::vector<png_bytep> rows(size_t(p.h));
        for (int y = 0; y < p.h; y++) rows[size_t(y)] = p.grey.data() + size_t(y) * size_t(p.w);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return p;
}

inkspot inkin(const pngpicture& p, int x0, int y0, int x1, int y1) {
    inkspot s;
    // Start at the far edges so that min can only lower them; without dark pixels they stay there.
    s.left = x1, s.top = y1;
    double sx = 0, sy = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            double ink = 1 - p.at(x, y) / 255.0;
            s.ink += ink, sx += ink * (x + 0.5), sy += ink * (y + 0.5);
            // Darker than half: grey 127 counts, 128 does not.
            if (ink > 0.5) {
                s.left = std::min(s.left, x), s.right = std::max(s.right, x);
                s.top = std::min(s.top, y), s.bottom = std::max(s.bottom, y);
            }
        }
    if (s.ink > 0) s.cx = sx / s.ink, s.cy = sy / s.ink;
    return s;
}
