// Reading one font file through its reader record, so that a read at end of
// file gives the all-ones value the callers test for.
#include "core/fonts/fontread.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/base/byteread.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/fonts/fontentry.h"

int fbyte(fontreader& rd) { return static_cast<int>(getuint(rd.fp, 1) & 0xFF); }
uint32_t fuint(fontreader& rd, int n) { return getuint(rd.fp, n); }
int32_t fsint(fontreader& rd, int n) { return getsint(rd.fp, n); }
bool fateof(const fontreader& rd) { return std::feof(rd.fp) != 0; }

bool fseekto(fontreader& rd, int64_t pos) {
    if (pos < 0 || pos > INT32_MAX) return false;
    return std::fseek(rd.fp, static_cast<long>(pos), SEEK_SET) == 0;
}

// A skip beyond any file position leaves the stream at the end of the file,
// where the next read meets end of file as it would past a short file.
bool fskip(fontreader& rd, int64_t n) {
    int64_t pos = ftellpos(rd);
    if (pos >= 0 && fseekto(rd, pos + n)) return true;
    std::fseek(rd.fp, 0, SEEK_END);
    return false;
}

int64_t ftellpos(fontreader& rd) { return std::ftell(rd.fp); }

void zerorow(fontreader& rd) {
    int n = std::clamp(rd.rowwords, 0, ROWBUFWORDS);
    std::fill(rd.rowbuf, rd.rowbuf + n, 0u);
}

void checksumwarn(const font_entry* f, const char* who, uint32_t filesum) {
    uint32_t dvisum = f->checksum;
    if (dvisum == 0 || filesum == 0 || dvisum == filesum) return;
    unsigned long s = filesum, d = dvisum;
    warnmsg(
        strfmt("%s():  font [%s] has checksum = 10#%010lu [16#%08lx] [8#%011lo] "
               "different from DVI checksum = 10#%010lu [16#%08lx] [8#%011lo].  "
               "TeX preloaded .fmt file is probably out-of-date with respect to new fonts.",
               who, f->filename, s, s, s, d, d, d));
}

int32_t tfmwidth(const fontreader& rd, int32_t w) { return fixscale(w, rd.font->scaledsize); }

int32_t fixscale(int32_t w, int32_t s) {
    int64_t p = static_cast<int64_t>(w) * s;
    return static_cast<int32_t>(p / (int64_t(1) << 20));   // |w * s| < 2^62: in range
}

// Rounded by adding 0.5 and truncating, as the file names were made.
int32_t filemag(int32_t hppp) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): the names' rounding, not lround's
    return static_cast<int32_t>(static_cast<int64_t>(hppp * 361.35 / 65536.0 + 0.5));
}
