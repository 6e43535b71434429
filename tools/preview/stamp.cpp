/*
 * Computes anti-aliased dots once by supersampling, then subtracts them from a grey picture.
 * makestamps fills a table of coverage masks, one per sub-pixel phase, and must run before
 * stampdot, which only reads it. stampdot rounds a centre to the nearest phase and clips that mask
 * to the picture.
 */
#include "tools/preview/stamp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SAMPLES = 16;   // per pixel, each way, when the stamps are made

// Share of the pixel (a, b) that a disc of radius r centred at (cx, cy) covers.
int coverage(int a, int b, double cx, double cy, double r) {
    int in = 0;
    for (int j = 0; j < SAMPLES; j++) {
        double dy = b + (j + 0.5) / SAMPLES - cy;
        for (int i = 0; i < SAMPLES; i++) {
            double dx = a + (i + 0.5) / SAMPLES - cx;
            in += dx * dx + dy * dy <= r * r;
        }
    }
    // Rounds to nearest: all 256 samples give 255, a single one gives 1.
    return (in * 255 + SAMPLES * SAMPLES / 2) / (SAMPLES * SAMPLES);
}

}   // namespace

stamps makestamps(double diameter) {
    stamps st;
    double r = diameter / 2;
    // The extra pixel leaves room for phase shifts up to 7/8; diameter 5 gives reach 4, size 9.
    st.reach = int(std::ceil(r)) + 1;
    st.size = 2 * st.reach + 1;
    const int P = stamps::PHASES;
    st.cover.resize(size_t(P) * P * st.size * st.size);
    for (int qy = 0; qy < P; qy++)
        for (int qx = 0; qx < P; qx++) {
            uint8_t* s = st.cover.data() + size_t(qy * P + qx) * size_t(st.size * st.size);
            double cx = st.reach + double(qx) / P, cy = st.reach + double(qy) / P;
            for (int b = 0; b < st.size; b++)
                for (int a = 0; a < st.size; a++)
                    s[b * st.size + a] = uint8_t(coverage(a, b, cx, cy, r));
        }
    return st;
}

void stampdot(greyimage& img, const stamps& st, double cx, double cy) {
    const int P = stamps::PHASES;
    int ix = int(std::floor(cx)), iy = int(std::floor(cy));
    int qx = int(std::lround((cx - ix) * P)), qy = int(std::lround((cy - iy) * P));
    // A centre at 10.95 rounds to phase 8, past the table's range, so it becomes pixel 11, phase
    // 0.
    if (qx == P) ix++, qx = 0;
    if (qy == P) iy++, qy = 0;
    const uint8_t* s = st.at(qx, qy);
    int x0 = ix - st.reach, y0 = iy - st.reach;
    int a0 = std::max(0, -x0), a1 = std::min(st.size, img.w - x0);
    int b0 = std::max(0, -y0), b1 = std::min(st.size, img.h - y0);
    for (int b = b0; b < b1; b++) {
        uint8_t* out = img.row(y0 + b) + x0;
        const uint8_t* in = s + b * st.size;
        // Clamped at 0, as 55 less 100 would wrap to 211.
        for (int a = a0; a < a1; a++)
            if (in[a]) out[a] = out[a] > in[a] ? uint8_t(out[a] - in[a]) : 0;
    }
}
