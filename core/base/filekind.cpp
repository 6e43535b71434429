#include "core/base/filekind.h"

#include <cstring>

namespace {

struct signature {
    const char* bytes;
    size_t n;
    const char* kind;
};

// Longest first where one begins as another does (an EPS figure is a
// PostScript file that says so on its first line).
const signature known[] = {
    {"\305\320\323\306", 4, "an EPS figure"},   // the binary header of DOS EPS files
    {"%PDF-", 5, "a PDF file"},
    {"\211PNG", 4, "a PNG image"},
    {"\377\330\377", 3, "a JPEG image"},
    {"\367\002", 2, "a DVI file"},
    {"\367\131", 2, "a PK font file"},
    {"\367\203", 2, "a GF font file"},
    {"\000\000\003\351", 4, "a PXL font file"},
    {"\033\032I\033G\033L", 7, "a tshdrv printer stream"},
    {"\033@\033x\001", 5, "a necdrv printer stream"},
    {"\0333\000", 3, "an epsdrv printer stream"},
};

bool begins(const std::string& head, const char* bytes, size_t n) {
    return head.size() >= n && std::memcmp(head.data(), bytes, n) == 0;
}

bool textual(const std::string& head) {
    for (unsigned char c : head)
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f') return false;
    return true;
}

}   // namespace

std::string filekind(const std::string& head) {
    if (begins(head, "%!", 2)) {
        std::string line = head.substr(0, head.find('\n'));
        return line.find("EPSF") != std::string::npos ? "an EPS figure" : "a PostScript file";
    }
    for (const signature& s : known)
        if (begins(head, s.bytes, s.n)) return s.kind;
    return textual(head) ? "a text file" : "a file of another kind";
}
