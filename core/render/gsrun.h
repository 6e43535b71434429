// The one Ghostscript of the run: a child process that renders each page's
// graphics 1-bit at the printer's dots and sends the page back as a PBM
// image. It runs with -dSAFER, reads only what we send on its standard
// input, and lives under a time limit per page and a memory limit; when it
// dies or passes the time, it is killed and started again for the next page.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct gsgrid {
    int xres = 0, yres = 0;      // dots per inch of the device
    int width = 0, height = 0;   // the page's pixels
    int rows = 0;                // the device's height, kept for the run: 0 for the page's
};

struct gsreply {
    bool drawn = false;       // the page came back whole
    std::string why;          // when not: "ended", "passed its time limit of 20 s"
    int row0 = 0, rows = 0;   // the page's rows sent: from row0 (0 at the top) on
    // Only the rows with dots are kept, (width + 7) / 8 bytes each, and which
    // of the rows sent they are (0 for row0), top row first: most of a
    // page's rows are blank.
    std::string ink;
    std::vector<int> inkrows;
    std::vector<std::pair<int, std::string>> errors;   // chunk number, PostScript error name
    double ms = 0;                                     // from sending the page to its last byte
};

// A chunk of the page's code, numbered for the messages about its errors.
std::string gschunk(int number, const std::string& code);
// The same appended to `to`: a figure's bytes are not copied once more.
void gschunk(std::string& to, int number, const std::string& code);

// Starts Ghostscript unless it runs; the prologue is sent at once, so that
// Ghostscript reads it while the run goes on. False when it cannot start.
bool gsstart(const gsgrid& g, const std::string& prologue);
// More prologue (a later DVI file's headers): sent now and to every
// Ghostscript started after.
void gsprologue(const std::string& more);
// A page: begun (Ghostscript started again if it had to be stopped), fed
// its code, asked on the way for the transformation its code has left in
// place ([a b c d e f], user space to Ghostscript's dots; false once the
// page has failed), and ended with its image, all within one time limit.
// With rows > 0 only that band of the page, from row0 on, is rendered and
// sent back, the page moved up onto the device: a band the run's device
// holds is rendered on it (the reply then holds the device's rows, from
// row0 or higher up where the page ends first), anything taller on a device
// made for that page alone and dropped with it.
void gsbegin(int timeoutms, int row0 = 0, int rows = 0);
void gsfeed(const std::string& code);
bool gsmatrix(double m[6]);
gsreply gsend();
// Stops Ghostscript at the run's end; the most memory any Ghostscript of
// the run held, in KB (0 when none ran).
long gsstop();
