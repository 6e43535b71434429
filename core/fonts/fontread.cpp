// Reading the current font file. Every reader reads ft.fontfp through these,
// so a read at end of file gives the all-ones value the callers test for.
#include "core/fonts/fontread.h"

#include <cmath>
#include <cstdio>

#include "core/base/byteread.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/fonts/fontentry.h"

int fbyte() { return static_cast<int>(getuint(ft.fontfp, 1) & 0xFF); }
uint32_t fuint(int n) { return getuint(ft.fontfp, n); }
int32_t fsint(int n) { return getsint(ft.fontfp, n); }
bool fateof() { return std::feof(ft.fontfp) != 0; }

bool fseekto(int64_t pos) {
    if (pos < 0 || pos > INT32_MAX) return false;
    return std::fseek(ft.fontfp, static_cast<long>(pos), SEEK_SET) == 0;
}

// A skip beyond any file position leaves the stream at the end of the file,
// where the next read meets end of file as it would past a short file.
bool fskip(int64_t n) {
    int64_t pos = ftellpos();
    if (pos >= 0 && fseekto(pos + n)) return true;
    std::fseek(ft.fontfp, 0, SEEK_END);
    return false;
}

int64_t ftellpos() { return std::ftell(ft.fontfp); }

void checksumwarn(const char* who, uint32_t filesum) {
    uint32_t dvisum = ft.curfont->checksum;
    if (dvisum == 0 || filesum == 0 || dvisum == filesum) return;
    unsigned long f = filesum, d = dvisum;
    warnmsg(
        strfmt("%s():  font [%s] has checksum = 10#%010lu [16#%08lx] [8#%011lo] "
               "different from DVI checksum = 10#%010lu [16#%08lx] [8#%011lo].  "
               "TeX preloaded .fmt file is probably out-of-date with respect to new fonts.",
               who, ft.curfont->filename, f, f, f, d, d, d));
}

int32_t tfmwidth(int32_t w) { return fixscale(w, ft.curfont->scaledsize); }

int32_t fixscale(int32_t w, int32_t s) {
    int64_t p = static_cast<int64_t>(w) * s;
    return static_cast<int32_t>(p / (int64_t(1) << 20));   // |w * s| < 2^62: in range
}

// Rounded by adding 0.5 and truncating, as the file names were made.
int32_t filemag(int32_t hppp) {
    return static_cast<int32_t>(static_cast<int64_t>(
        hppp * 361.35 / 65536.0 + 0.5));   // NOLINT(bugprone-incorrect-roundings)
}
