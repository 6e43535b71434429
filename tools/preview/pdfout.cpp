#include "tools/preview/pdfout.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>

namespace {

cairo_status_t tostream(void* closure, const unsigned char* data, unsigned int length) {
    FILE* f = static_cast<FILE*>(closure);
    return std::fwrite(data, 1, length, f) == length ? CAIRO_STATUS_SUCCESS
                                                     : CAIRO_STATUS_WRITE_ERROR;
}

bool check(pdfdoc& doc, cairo_status_t st) {
    if (st == CAIRO_STATUS_SUCCESS) return true;
    if (doc.error.empty()) doc.error = cairo_status_to_string(st);
    return false;
}

// The part of the picture that holds ink; the rest of the page is the PDF
// page's own white, which costs nothing to store or to draw.
struct inkbox {
    int x0, y0, x1, y1;
};   // x1, y1 one past; empty when x0 >= x1

inkbox inkof(const greyimage& img) {
    inkbox b{img.w, img.h, 0, 0};
    for (int y = 0; y < img.h; y++) {
        const uint8_t* row = img.row(y);
        int first = 0, last = img.w;
        while (first < img.w && row[first] == 255) first++;
        if (first == img.w) continue;
        while (row[last - 1] == 255) last--;
        b.x0 = std::min(b.x0, first), b.x1 = std::max(b.x1, last);
        b.y0 = std::min(b.y0, y), b.y1 = y + 1;
    }
    return b;
}

// cairo has no grey format of its own: the picture goes in as RGB with
// three equal parts, which cairo's PDF output stores as grey again (and a
// bilevel picture as one bit a pixel).
cairo_surface_t* rgbof(const greyimage& img, const inkbox& b) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, b.x1 - b.x0, b.y1 - b.y0);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = b.y0; y < b.y1; y++) {
        auto* out = reinterpret_cast<uint32_t*>(data + size_t(y - b.y0) * size_t(stride));
        const uint8_t* in = img.row(y) + b.x0;
        for (int x = 0; x < b.x1 - b.x0; x++) out[x] = uint32_t(in[x]) * 0x010101u;
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// The inked part of the picture, in its place on the page.
bool paintink(pdfdoc& doc, cairo_t* cr, const greyimage& img) {
    inkbox b = inkof(img);
    if (b.x0 >= b.x1) return true;
    cairo_surface_t* pic = rgbof(img, b);
    bool ok = check(doc, cairo_surface_status(pic));
    if (ok) {
        cairo_save(cr);
        cairo_scale(cr, 72 / img.xdpi, 72 / img.ydpi);
        cairo_set_source_surface(cr, pic, b.x0, b.y0);
        if (img.bilevel) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(pic);
    return ok;
}

}   // namespace

pdfdoc::~pdfdoc() {
    if (surface) cairo_surface_destroy(surface);
}

bool pdfopen(pdfdoc& doc, const std::string& path, const sheet& sh, const std::string& title) {
    double w = sh.width * 72, h = sh.height * 72;
    if (path == "-") {
        doc.out = stdout;
        doc.surface = cairo_pdf_surface_create_for_stream(tostream, stdout, w, h);
    } else
        doc.surface = cairo_pdf_surface_create(path.c_str(), w, h);
    cairo_pdf_surface_set_metadata(doc.surface, CAIRO_PDF_METADATA_CREATOR, "dotpreview");
    cairo_pdf_surface_set_metadata(doc.surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    return check(doc, cairo_surface_status(doc.surface));
}

bool pdfpage(pdfdoc& doc, const greyimage& img) {
    cairo_t* cr = cairo_create(doc.surface);
    bool ok = paintink(doc, cr, img);
    cairo_show_page(cr);
    ok = check(doc, cairo_status(cr)) && ok;
    cairo_destroy(cr);
    return ok;
}

bool pdfclose(pdfdoc& doc) {
    cairo_surface_finish(doc.surface);
    bool ok = check(doc, cairo_surface_status(doc.surface));
    cairo_surface_destroy(doc.surface);
    doc.surface = nullptr;
    if (doc.out && std::fflush(doc.out) != 0 && ok) {
        doc.error = "cannot write the standard output";
        ok = false;
    }
    return ok;
}
