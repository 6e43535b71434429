/*
 * Crops page pictures to their ink, deflates them and strings them into a PDF. pdfpack touches no
 * pdfdoc, so pages can be packed side by side; pdfopen, pdfpage for each page and pdfclose then
 * write to one document in that order. Everything written goes through put, which counts the
 * bytes, and beginobj notes that count as the object's offset. pdfclose needs those offsets for
 * the cross-reference table, and the list of page objects for the page tree.
 */
#include "tools/preview/pdfout.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The part of the picture that holds ink.
void inkof(const greyimage& img, pdfpicture& pic) {
    // The bounds are half open: ink in columns 10 to 19 gives x0 10, x1 20 and a width of 10.
    int x0 = img.w, y0 = img.h, x1 = 0, y1 = 0;
    for (int y = 0; y < img.h; y++) {
        const uint8_t* row = img.row(y);
        int first = 0, last = img.w;
        while (first < img.w && row[first] == 255) first++;
        // Past this line the row has a pixel that is not white, so the scan from the right needs
        // no bound of its own.
        if (first == img.w) continue;
        while (row[last - 1] == 255) last--;
        x0 = std::min(x0, first), x1 = std::max(x1, last);
        y0 = std::min(y0, y), y1 = y + 1;
    }
    // A white page leaves by here with w still 0, which pdfpage takes as having no image.
    if (x0 >= x1) return;
    pic.x0 = x0, pic.y0 = y0, pic.w = x1 - x0, pic.h = y1 - y0;
}

// One row of the inked part as the PDF stores it: a bilevel picture eight
// pixels a byte, the leftmost in the high bit, 1 white.
void rowof(const greyimage& img, const pdfpicture& pic, int y, std::vector<uint8_t>& out) {
    const uint8_t* in = img.row(y) + pic.x0;
    if (!pic.bilevel) {
        out.assign(in, in + pic.w);
        return;
    }
    // Rounded up to whole bytes: 10 pixels take 2, and pixel 9 is bit 0x40 of the second.
    out.assign(size_t(pic.w + 7) / 8, 0);
    for (int x = 0; x < pic.w; x++)
        if (in[x] >= 128) out[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
}

// Level 1, as for the PNG files: pages are mostly white, and the deflater
// should not hold up a 600-page document.
bool deflaterows(const greyimage& img, pdfpicture& pic) {
    z_stream z{};
    if (deflateInit(&z, 1) != Z_OK) return false;
    size_t rowbytes = pic.bilevel ? size_t(pic.w + 7) / 8 : size_t(pic.w);
    // Room for the worst case of all rows together, so the loop never has to grow the buffer; it
    // is cut to the real length afterwards.
    pic.data.resize(deflateBound(&z, uLong(rowbytes * size_t(pic.h))));
    z.next_out = reinterpret_cast<Bytef*>(&pic.data[0]);
    z.avail_out = uInt(pic.data.size());
    std::vector<uint8_t> row;
    int rc = Z_OK;
    for (int y = pic.y0; y < pic.y0 + pic.h && rc == Z_OK; y++) {
        rowof(img, pic, y, row);
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        // Only the last row asks for the end of the stream, so success is Z_STREAM_END and not
        // Z_OK.
        rc = deflate(&z, y + 1 == pic.y0 + pic.h ? Z_FINISH : Z_NO_FLUSH);
    }
    pic.data.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END;
}

// Four decimals without the idle zeros: 0.2400 becomes 0.24 and 612.0000 becomes 612, the point
// keeping the zeros of 100 from being stripped. A tiny negative value would leave "-0", hence the
// last line.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// After the first failure nothing more is written, so callers may chain puts with && and the first
// message survives. The count is kept here because the output may be a pipe, which has no position
// to ask for.
bool put(pdfdoc& doc, const void* p, size_t n) {
    if (!doc.error.empty()) return false;
    if (std::fwrite(p, 1, n, doc.out) != n) {
        doc.error = std::strerror(errno ? errno : EIO);
        return false;
    }
    doc.at += (long long)n;
    return true;
}

bool put(pdfdoc& doc, const std::string& s) { return put(doc, s.data(), s.size()); }

// Hands out a number before the object is written, so others can refer to it in advance; beginobj
// fills in the offset.
int newobj(pdfdoc& doc) {
    doc.objat.push_back(-1);
    return int(doc.objat.size()) - 1;
}

bool beginobj(pdfdoc& doc, int n) {
    doc.objat[size_t(n)] = doc.at;
    return put(doc, std::to_string(n) + " 0 obj\n");
}

bool streamobj(pdfdoc& doc, int n, const std::string& dict, const std::string& data) {
    return beginobj(doc, n) &&
           put(doc, "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n") &&
           put(doc, data) && put(doc, "\nendstream\nendobj\n");
}

// A text string of the information dictionary: plain ASCII as it stands,
// anything else as UTF-16 (bytes that are not UTF-8 taken as Latin-1).
std::string textstring(const std::string& s) {
    bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return c >= 32 && c < 127; });
    if (ascii) {
        std::string out = "(";
        for (char c : s) {
            if (c == '(' || c == ')' || c == '\\') out += '\\';
            out += c;
        }
        return out + ")";
    }
    std::string out = "<FEFF";
    char buf[8];
    for (size_t i = 0; i < s.size();) {
        auto b = uint8_t(s[i]);
        uint32_t cp = b;
        size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        bool utf8 = len > 1 && i + len <= s.size();
        for (size_t k = 1; utf8 && k < len; k++) utf8 = (uint8_t(s[i + k]) & 0xC0) == 0x80;
        // C3 A9 gives 3 << 6 | 0x29, which is 00E9. A broken or cut-off sequence falls back to its
        // first byte alone, and the next byte is tried afresh.
        if (utf8) {
            cp = b & (0x7F >> len);
            for (size_t k = 1; k < len; k++) cp = cp << 6 | (uint8_t(s[i + k]) & 0x3F);
        } else
            len = 1;
        i += len;
        // Beyond 16 bits a surrogate pair is needed: 1F600 becomes D83D DE00, the second half
        // written by the common code below.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            std::snprintf(buf, sizeof buf, "%04X", unsigned(0xD800 + (cp >> 10)));
            out += buf;
            cp = 0xDC00 + (cp & 0x3FF);
        }
        std::snprintf(buf, sizeof buf, "%04X", unsigned(cp));
        out += buf;
    }
    return out + ">";
}

}   // namespace

pdfpicture pdfpack(const greyimage& img) {
    pdfpicture pic;
    pic.pageh = img.h;
    pic.xdpi = img.xdpi, pic.ydpi = img.ydpi;
    pic.bilevel = img.bilevel;
    inkof(img, pic);
    // w 0 with data set marks a failure, w 0 with data empty a white page.
    if (pic.w > 0 && !deflaterows(img, pic)) {
        pic.w = 0;
        pic.data = "out of memory";   // said when the page is written
    }
    return pic;
}

pdfdoc::~pdfdoc() {
    if (out && !stdout_) std::fclose(out);
}

bool pdfopen(pdfdoc& doc, const std::string& path, const sheet& sh, const std::string& title) {
    doc.width = sh.width * 72, doc.height = sh.height * 72;
    doc.stdout_ = path == "-";
    doc.out = doc.stdout_ ? stdout : std::fopen(path.c_str(), "wb");
    if (!doc.out) {
        doc.error = std::strerror(errno);
        return false;
    }
    // Slot 0 is filled so that object numbers equal their indexes.
    doc.objat.assign(1, 0);
    // This order fixes the numbers 1, 2 and 3, which pdfpage and pdfclose write out literally.
    // Object 2, the page tree, is only reserved here, since its list of pages is not known until
    // pdfclose.
    int catalog = newobj(doc), pages = newobj(doc), info = newobj(doc);
    return put(doc, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n") && beginobj(doc, catalog) &&
           put(doc, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>\nendobj\n") &&
           beginobj(doc, info) &&
           put(doc, "<< /Creator (dotpreview) /Title " + textstring(title) + " >>\nendobj\n");
}

bool pdfpage(pdfdoc& doc, const pdfpicture& pic) {
    if (pic.w == 0 && !pic.data.empty()) {
        doc.error = pic.data;
        return false;
    }
    // 0 can stand for no image because newobj never returns it.
    int page = newobj(doc), contents = newobj(doc), image = pic.w > 0 ? newobj(doc) : 0;
    doc.pageobj.push_back(page);
    std::string resources, draw;
    if (image) {
        double sx = 72 / pic.xdpi, sy = 72 / pic.ydpi;
        // PDF measures up from the bottom edge, the picture down from the top. At 300 dpi a pixel
        // is 0.24 points, so with pageh 3300, y0 300 and h 600 the image's lower edge lies 2400
        // pixels, or 576 points, up.
        draw = "q " + num(pic.w * sx) + " 0 0 " + num(pic.h * sy) + " " + num(pic.x0 * sx) + " " +
               num((pic.pageh - pic.y0 - pic.h) * sy) + " cm /I0 Do Q\n";
        resources = " /Resources << /XObject << /I0 " + std::to_string(image) + " 0 R >> >>";
        std::string dict = "/Type /XObject /Subtype /Image /Width " + std::to_string(pic.w) +
                           " /Height " + std::to_string(pic.h) +
                           " /ColorSpace /DeviceGray /BitsPerComponent " +
                           (pic.bilevel ? "1 /Interpolate false" : "8 /Interpolate true") +
                           " /Filter /FlateDecode";
        if (!streamobj(doc, image, dict, pic.data)) return false;
    }
    return streamobj(doc, contents, "", draw) && beginobj(doc, page) &&
           put(doc, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + num(doc.width) + " " +
                        num(doc.height) + "]" + resources + " /Contents " +
                        std::to_string(contents) + " 0 R >>\nendobj\n");
}

bool pdfclose(pdfdoc& doc) {
    if (!doc.out) return false;
    std::string kids;
    for (int p : doc.pageobj) kids += (kids.empty() ? "" : " ") + std::to_string(p) + " 0 R";
    bool ok =
        beginobj(doc, 2) && put(doc, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                         std::to_string(doc.pageobj.size()) + " >>\nendobj\n");
    long long xref = doc.at;
    std::string table = "xref\n0 " + std::to_string(doc.objat.size()) + "\n0000000000 65535 f \n";
    char entry[24];
    for (size_t i = 1; i < doc.objat.size(); i++) {
        // Each entry must be exactly 20 bytes, the blank before the line end included, as PDF
        // readers find entries by multiplying.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", doc.objat[i]);
        table += entry;
    }
    ok = ok && put(doc, table) &&
         put(doc, "trailer\n<< /Size " + std::to_string(doc.objat.size()) +
                      " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + std::to_string(xref) +
                      "\n%%EOF\n");
    // Closed even after an error, and out is cleared so that the destructor does not close it
    // again. A failure here is reported only if there was none before.
    int rc = doc.stdout_ ? std::fflush(doc.out) : std::fclose(doc.out);
    if (!doc.stdout_) doc.out = nullptr;
    if (rc != 0 && ok) {
        doc.error = doc.stdout_ ? "cannot write the standard output" : std::strerror(errno);
        ok = false;
    }
    return ok;
}
