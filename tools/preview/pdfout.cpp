#include "tools/preview/pdfout.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace {

cairo_status_t tostream(void* closure, const unsigned char* data, unsigned int length)
{
    FILE* f = static_cast<FILE*>(closure);
    return std::fwrite(data, 1, length, f) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

bool check(pdfdoc& doc, cairo_status_t st)
{
    if (st == CAIRO_STATUS_SUCCESS)
        return true;
    if (doc.error.empty())
        doc.error = cairo_status_to_string(st);
    return false;
}

// cairo has no grey format of its own: the picture goes in as RGB with
// three equal parts, which cairo's PDF output stores as grey again (and a
// bilevel picture as one bit a pixel).
cairo_surface_t* rgbof(const greyimage& img)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, img.w, img.h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
        return s;
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.h; y++) {
        auto* out = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        const uint8_t* in = img.row(y);
        for (int x = 0; x < img.w; x++)
            out[x] = uint32_t(in[x]) * 0x010101u;
    }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

pdfdoc::~pdfdoc()
{
    if (surface)
        cairo_surface_destroy(surface);
}

bool pdfopen(pdfdoc& doc, const std::string& path, const sheet& sh, const std::string& title)
{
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

bool pdfpage(pdfdoc& doc, const greyimage& img)
{
    cairo_surface_t* pic = rgbof(img);
    if (!check(doc, cairo_surface_status(pic))) {
        cairo_surface_destroy(pic);
        return false;
    }
    cairo_t* cr = cairo_create(doc.surface);
    cairo_scale(cr, 72 / img.xdpi, 72 / img.ydpi);
    cairo_set_source_surface(cr, pic, 0, 0);
    if (img.bilevel)
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_show_page(cr);
    bool ok = check(doc, cairo_status(cr));
    cairo_destroy(cr);
    cairo_surface_destroy(pic);
    return ok;
}

bool pdfclose(pdfdoc& doc)
{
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
