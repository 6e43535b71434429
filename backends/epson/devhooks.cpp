// The document and run hooks of epsdrv: the store is set up with the first
// document and given up, with its file, on every way out of the run.
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "backends/epson/bitmapfile.h"
#include "backends/epson/keypoll.h"
#include "backends/epson/sigclean.h"
#include "core/dvi/dviopen.h"
#include "core/front/fileopen.h"
#include "core/front/switches.h"
#include "core/render/backend.h"

void devsetup() {
    getbmap();
    if (sw.rleout && !sw.quiet) std::fputs("[Run-length encoding of output file]\r\n", stderr);
}

void devend() {}

// Only a regular file is removed: a name that points at a device may be used
// as the store, but the device itself must survive the run.
static void dropbmap() {
    if (bm.bmapfd < 0) return;
    struct stat st;
    bool regular = fstat(bm.bmapfd, &st) == 0 && S_ISREG(st.st_mode);
    sigtemp(nullptr);
    close(bm.bmapfd);
    bm.bmapfd = -1;
    if (regular && bm.removable) removefile(bm.bmapname);
}

void devclean(int16_t status) {
    closecorefiles();
    dropbmap();
    delete[] bm.bmapbuf;
    bm.bmapbuf = nullptr;
    keyrestore();
    std::exit(status);
}
