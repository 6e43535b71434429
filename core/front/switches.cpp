// The command-line switches. Each word that starts with '-' is applied to the
// switch state before any DVI file is opened; a bad word ends the run after
// the usage text.
#include "core/front/switches.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/base/buildconst.h"
#include "core/base/fault.h"
#include "core/base/msgfmt.h"
#include "core/base/narrow.h"
#include "core/fonts/magfamily.h"
#include "core/front/usage.h"

static int upper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

// The usage text at once; the run ends where the fault is caught (drvmain).
[[noreturn]] static void badswitch(std::string msg) {
    prusage(stderr);
    fail(std::move(msg));
}

bool dotsvalue(const char* value) {
    if (casecmp(value, "all") == 0)
        sw.alldots = true;
    else if (casecmp(value, "printer") == 0)
        sw.alldots = false;
    else
        return false;
    return true;
}

// -eDVIJOBS=N: how many fonts are made at once, from 1.
static void jobsswitch(const char* word, const char* value) {
    int32_t n = 0;
    const char* p = value;
    if (!scanint(p, n) || *p != 0 || n < 1)
        badswitch(
            strfmt("option():  Bad switch [%s]--expected a number of fonts made at once, "
                   "from 1",
                   word));
}

// -eNAME=value: the cut is at the last '=', so an earlier one belongs to NAME.
static void envswitch(const char* word) {
    // Each name beside the switch it sets; DOTS is read on its own.
    struct envname {
        const char* name;
        std::string* target;
    };
    const envname known[] = {
        {"DOTS", nullptr},        {"DVIHELP", &sw.helpline},  {"DVIJOBS", &sw.makejobs},
        {"DVIOUT", &sw.dviout},   {"FONTLIST", &sw.fmtorder}, {"GSTIMEOUT", &sw.gstimeout},
        {"MKTEXPK", &sw.mktexpk}, {"TEXFONTS", &sw.fontdir},  {"TEXINPUTS", &sw.inputdir}};
    const char* eq = std::strrchr(word, '=');
    if (eq == nullptr)
        badswitch(strfmt("option():  Bad switch [%s]--expected -eENVNAME=value", word));
    std::string name(word + 2, eq);
    if (casecmp(name.c_str(), "DOTS") == 0) {
        if (!dotsvalue(eq + 1))
            badswitch(
                strfmt("option():  Bad switch [%s]--expected -eDOTS=printer or -eDOTS=all", word));
        return;
    }
    for (const envname& e : known)
        if (e.target != nullptr && casecmp(name.c_str(), e.name) == 0) {
            *e.target = eq + 1;
            if (e.target == &sw.fontdir) sw.fontdirgiven = true;
            if (e.target == &sw.makejobs) jobsswitch(word, eq + 1);
            return;
        }
    std::string msg =
        strfmt("option():  Bad switch [%s]--expected one of:", std::string(word, eq).c_str());
    for (const envname& e : known) msg += std::string(" ") + e.name;
    badswitch(msg);
}

// -ofirst, -ofirst:last or -ofirst:last:step. Anything after the numbers
// (-o5-2, -o3x, -o5:) is refused, naming it: a page list the run would
// read otherwise than its user meant must not print.
static void rangeswitch(const char* word) {
    const char* p = word + 2;
    int32_t num[3] = {0, 0, 0};
    int got = 0;
    while (got < 3 && scanint(p, num[got])) {
        ++got;
        if (got == 3 || *p != ':' ||
            !std::isdigit((unsigned char)p[1 + (p[1] == '-' || p[1] == '+')]))
            break;
        ++p;
    }
    if (got == 0 || std::isspace((unsigned char)word[2]))
        badswitch(strfmt("option():  %s is not a legal page number switch", word));
    if (*p != 0) badswitch(strfmt("option():  %s is not a legal page number switch", p));
    if (got == 1) num[1] = num[0];
    if (got < 3) {
        num[2] = 1;
    } else {
        int64_t step = num[2] < 0 ? -(int64_t)num[2] : num[2];
        num[2] = step == 0 ? 1 : step > INT16_MAX ? INT16_MAX : (int32_t)step;
    }
    if (sw.nranges >= MAXRANGE) badswitch(strfmt("option():  Too many page ranges [%s]", word));
    sw.rangefirst[sw.nranges] = sat16(num[0]);
    sw.rangelast[sw.nranges] = sat16(num[1]);
    sw.rangestep[sw.nranges] = sat16(num[2]);
    sw.rangeword[sw.nranges] = word;
    ++sw.nranges;
}

static void debugswitch(const char* value) {
    int32_t v = 0;
    scanint(value, v);
    sw.debug |= (uint16_t)(v & 0xFF);
}

void option(const char* word) {
    const char* value = word[1] != 0 ? word + 2 : word + 1;
    switch (upper((unsigned char)word[1])) {
    case 'A':
        if (bc.wholefileok) sw.wholefile = true;
        break;
    case 'B': sw.reverse = true; break;
    case 'C': break;   // copies: every selected page is printed once
    case 'D': debugswitch(value); break;
    case 'E': envswitch(word); break;
    case 'F':
        sw.subname = value;
        sw.subgiven = !sw.subname.empty();
        break;
    case 'H':
        if (!bc.hasres) badswitch(strfmt("option():  %s is not a legal switch", word));
        sw.hires = false;
        break;
    case 'L': sw.logging = false; break;
    case 'M': magswitch(value); break;
    case 'O': rangeswitch(word); break;
    case 'P': sw.preload = false; break;
    case 'Q': sw.quiet = true; break;
    case 'R': sw.rleout = true; break;
    case 'X': sw.xoffin = inch(value); break;
    case 'Y': sw.yoffin = inch(value); break;
    default: badswitch(strfmt("option():  %s is not a legal switch", word));
    }
}

// A dimension such as 1.5in or -2cm; the unit is required and must follow
// the number directly.
double inch(const char* text) {
    struct unit {
        const char* name;
        double mul, div;   // divided where the unit is a whole fraction of an inch
    };
    static const unit units[] = {
        {"in", 1, 1},
        {"cm", 1, 2.54},
        {"pt", 1, 72.27},
        {"bp", 1, 72.0},
        {"cc", 0.1776685169020093, 1},
        {"dd", 0.014805709741834108, 1},
        {"mm", 1, 25.4},
        {"pc", 0.16604400166044003, 1},
        {"sp", 1, 4736286.72},
    };
    const char* p = text;
    bool neg = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    double value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + (*p - '0');
    if (*p == '.') {
        // Each digit divided by its power of ten: .7 is 7 / 10, the double
        // nearest 0.7, where 7 * 0.1 would be one unit above it and could
        // move the page origin by a row.
        double div = 1;
        for (++p; *p >= '0' && *p <= '9'; ++p) value += (*p - '0') / (div *= 10);
    }
    for (const unit& u : units)
        if (casecmp(p, u.name) == 0) {
            double v = value * u.mul / u.div;
            return neg ? -v : v;
        }
    fail(
        strfmt("inch():  Unrecognized dimension string [%s];\r\n"
               "expected one of bp, cc, cm, dd, in, mm, pc, pt or sp\r\n",
               text));
}
