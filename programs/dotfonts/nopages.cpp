// dotfonts prints no page: its back end holds no page store and ends the
// run as every back end does, through closecorefiles and endrun.
#include <cstdint>

#include "core/base/runend.h"
#include "core/device/backend.h"
#include "core/dvi/dviopen.h"

void devsetup() {}
void getbmap() {}
void clearbmap() {}
uint32_t* rd_bitmap(int16_t, int16_t) {
    static uint32_t word;
    word = 0;
    return &word;
}
void prtbmap() {}
void devend() {}
void devclean(int16_t status) {
    closecorefiles();
    endrun(status);
}
