/*
 * Sizes the pixel buffer and fills it with 255, discarding earlier content.
 */
#include "tools/preview/greyimage.h"

void greyimage::resize(int width, int height) {
    w = width;
    h = height;
    px.assign(size_t(w) * size_t(h), 255);
}
