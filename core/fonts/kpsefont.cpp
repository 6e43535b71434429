// Fonts found through kpathsea, set up as a TeX Live driver sets it up: the
// program's own name (for its texmf.cnf values), its METAFONT mode and base
// resolution, so that PK files come from fonts/pk/<mode>/ and a missing one
// is made by mktexpk in that mode. kpathsea runs mktexpk itself, from an
// argument vector; the font name is checked by kpathsea before it runs.
//
// Type 1 fonts (those the dvips map file names and METAFONT cannot make) are
// made by mktexpk's ps2pk route, since its default converter, gsftopk, cannot run on a stock Debian
// TeX Live; those come out square, under fonts/pk/modeless. A printer whose
// dots are not square (epsdrv, 240 x 216) has its Type 1 fonts made by
// ps2pk at its own two resolutions instead, under a mode of its own in
// TEXMFVAR (fonts/pk/ps2pk240x216/), and never takes the square ones.
#include "core/fonts/kpsefont.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <kpathsea/kpathsea.h>

#include "core/base/buildconst.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/runstate.h"
#include "core/base/switchstate.h"
#include "core/fonts/fontmaker.h"
#include "core/fonts/type1.h"

namespace {

struct kpsestate {
    kpathsea kpse = nullptr;
    bool pxlsaid = false;   // the note on PXL is given once a run
    // What kpathsea gave for a name (cmr10.167pk) this run, and the names
    // mktexpk was run for. kpathsea keeps the directory lists it read, so a
    // file made later in the run is not seen by its searches: asking again
    // would run mktexpk again for every DVI file of the run.
    std::map<std::string, std::string> found;
    std::set<std::string> makeasked;
    bool mapread = false;   // the dvips map file, read once a run
    std::string maptext;
    std::map<std::string, psfont> type1;   // what it says of each font asked for
};
kpsestate ks;

std::string upper(const std::string& s) {
    std::string u = s;
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// kpathsea wants to know where the program lies (and stops the run when
// it cannot tell): the running file itself where the system says so.
std::string selfpath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) return std::string(buf, static_cast<size_t>(n));
    return run.pgmname.empty() ? std::string(bc.progname) : run.pgmname;
}

kpathsea instance() {
    if (ks.kpse) return ks.kpse;
    // mktexpk's Type 1 route: ps2pk, unless the user chose another converter.
    setenv("ps_to_pk", "ps2pk", 0);
    kpathsea k = kpathsea_new();
    kpathsea_set_program_name(k, selfpath().c_str(), bc.progname);
    kpathsea_init_prog(k, upper(bc.progname).c_str(), static_cast<unsigned>(bc.mfbase), bc.mfmode,
                       nullptr);
    // A font missing at its resolution is looked for at the neighbouring
    // standard magnifications by the program's own walk, with its warning;
    // kpathsea's fallback sizes would take one of them silently.
    std::free(k->fallback_resolutions);
    k->fallback_resolutions = nullptr;
    // Making PK files is on unless MKTEXPK=0 (in the environment or
    // texmf.cnf) or -eMKTEXPK=0 says otherwise, as in dvips.
    kpathsea_set_program_enabled(k, kpse_pk_format, true, kpse_src_compile);
    kpathsea_init_format(k, kpse_pk_format);
    kpathsea_init_format(k, kpse_gf_format);
    if (!sw.mktexpk.empty())
        kpathsea_set_program_enabled(k, kpse_pk_format, sw.mktexpk[0] == '1', kpse_src_cmdline);
    k->make_tex_discard_errors = sw.quiet;
    ks.kpse = k;
    return k;
}

kpse_file_format_type kpseformat(fontformat fmt) {
    switch (fmt) {
    case fontformat::gf: return kpse_gf_format;
    case fontformat::pk: return kpse_pk_format;
    default: return kpse_vf_format;
    }
}

// The name kpathsea looks for: cmr10.167pk, cmr10.vf.
std::string askedname(const fontrequest& rq) {
    if (rq.format == fontformat::vf) return rq.name + ".vf";
    return rq.name + "." + std::to_string(fontdpi(rq.mag)) + formatext(rq.format);
}

void trace(const fontrequest& rq, const char* found) {
    std::string vf = rq.format == fontformat::vf ? "" : strfmt(" mode [%s]", bc.mfmode);
    std::string line = strfmt("%%Kpathsea [%s]%s--[%s]\r\n", askedname(rq).c_str(), vf.c_str(),
                              found ? found : "NOT FOUND");
    if ((found && (sw.debug & 0x08)) || (!found && (sw.debug & 0x10)))
        std::fputs(line.c_str(), stderr);
}

bool aspectprinter() { return bc.xdpi != bc.ydpi && !bc.halfraster; }

// A glyph file kpathsea has, making nothing.
char* searchglyph(kpathsea k, const std::string& name, int dpi, kpse_file_format_type kf) {
    boolean& enabled = k->format_info[kf].program_enabled_p;
    boolean saved = enabled;
    enabled = false;
    kpse_glyph_file_type glyph{};
    char* found = kpathsea_find_glyph(k, name.c_str(), static_cast<unsigned>(dpi), kf, &glyph);
    enabled = saved;
    return found;
}

// mktexpk run by kpathsea, in the maker's child: the path it made.
makejob mktexpkjob(kpathsea k, const std::string& name, int dpi) {
    makejob j;
    j.name = name;
    j.xdpi = dpi;
    j.ydpi = aspectprinter() ? ydpiof(dpi, bc.xdpi, bc.ydpi) : dpi;   // mode epson: 240x216
    j.make = [k, name, dpi]() {
        k->make_tex_discard_errors = false;   // the transcript is the log's
        kpse_glyph_file_type glyph{};
        char* found = kpathsea_find_glyph(k, name.c_str(), static_cast<unsigned>(dpi),
                                          kpse_pk_format, &glyph);
        std::string path = found ? found : "";
        std::free(found);
        return path;
    };
    return j;
}

// A glyph file; a missing one is made only when asked to and kpathsea has
// making on, through the maker, so that its transcript goes to the log.
char* findglyph(kpathsea k, const fontrequest& rq, bool& made) {
    kpse_file_format_type kf = kpseformat(rq.format);
    char* found = searchglyph(k, rq.name, fontdpi(rq.mag), kf);
    made = false;
    if (found || !rq.make || !k->format_info[kf].program_enabled_p) return found;
    std::string path = makeone(mktexpkjob(k, rq.name, fontdpi(rq.mag)));
    made = !path.empty();
    return made ? strdup(path.c_str()) : nullptr;
}

// ---- Type 1 fonts at the printer's own aspect ratio ----

std::string kpsepath(kpathsea k, const std::string& name, kpse_file_format_type fmt) {
    char* found = kpathsea_find_file(k, name.c_str(), fmt, false);
    std::string path = found ? found : "";
    std::free(found);
    return path;
}

std::string readtext(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the map file says of a font that only a Type 1 file gives: one that
// METAFONT can make (Computer Modern has both) is made by METAFONT in the
// printer's own mode, as mktexpk would choose.
const psfont& type1of(kpathsea k, const std::string& name) {
    if (!ks.mapread) {
        ks.mapread = true;
        ks.maptext = readtext(kpsepath(k, "psfonts.map", kpse_fontmap_format));
    }
    auto known = ks.type1.find(name);
    if (known == ks.type1.end()) {
        bool mf = !kpsepath(k, name + ".mf", kpse_mf_format).empty();
        known = ks.type1.emplace(name, mf ? psfont() : psmapentry(ks.maptext, name)).first;
    }
    return known->second;
}

bool makedirs(const std::string& dir) {
    for (size_t at = dir.find('/', 1);; at = dir.find('/', at + 1)) {
        std::string part = dir.substr(0, at);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) return true;
    }
}

std::string aspectdir(kpathsea k) {
    char* var = kpathsea_var_value(k, "TEXMFVAR");
    std::string dir =
        var && *var ? std::string(var) + "/fonts/pk/" + ps2pkmode(bc.xdpi, bc.ydpi) : "";
    std::free(var);
    return dir;
}

// ps2pk into a file of its own beside the font, renamed into place whole.
// The font, encoding and metric files are named as the map file names them,
// as mktexpk does: ps2pk finds them itself, through kpathsea.
bool ps2pk(kpathsea k, const psfont& pf, const std::string& path, int x, int y) {
    if (pf.fontfile.empty() || kpsepath(k, pf.fontfile, kpse_type1_format).empty()) return false;
    if (!makedirs(path.substr(0, path.rfind('/')))) return false;
    std::string tmp = path + "." + std::to_string(getpid()) + ".tmp";
    bool ok = runwords(ps2pkargs(pf, x, y, bc.mfbase, tmp), false) &&
              std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

makejob ps2pkjob(kpathsea k, const psfont& pf, const std::string& name, const std::string& path,
                 int x, int y) {
    makejob j;
    j.name = name;
    j.xdpi = x, j.ydpi = y;
    j.make = [k, pf, path, x, y]() { return ps2pk(k, pf, path, x, y) ? path : std::string(); };
    return j;
}

std::string aspectpath(kpathsea k, const fontrequest& rq) {
    std::string dir = aspectdir(k);
    return dir.empty() ? dir : dir + "/" + rq.name + "." + std::to_string(fontdpi(rq.mag)) + "pk";
}

fontfile aspectfind(kpathsea k, const fontrequest& rq, const psfont& pf) {
    fontfile ff;
    int x = fontdpi(rq.mag), y = ydpiof(x, bc.xdpi, bc.ydpi);
    std::string dir = aspectdir(k);
    ff.path = aspectpath(k, rq);
    std::string line = strfmt("%%Kpathsea [%s.%dpk] mode [%s]--[", rq.name.c_str(), x,
                              ps2pkmode(bc.xdpi, bc.ydpi).c_str());
    bool have = !dir.empty() && access(ff.path.c_str(), R_OK) == 0;
    if (!have && !dir.empty() && rq.make && kpsecanmake(fontformat::pk) &&
        ks.makeasked.insert(ff.path).second) {
        have = ff.made = !makeone(ps2pkjob(k, pf, rq.name, ff.path, x, y)).empty();
    }
    if (!have)
        ff.why = dir.empty() ? "no TEXMFVAR to keep fonts made by ps2pk" : "not made by ps2pk";
    if ((have && (sw.debug & 0x08)) || (!have && (sw.debug & 0x10)))
        std::fputs((line + (have ? ff.path : std::string("NOT FOUND")) + "]\r\n").c_str(), stderr);
    return ff;
}

// The job that makes a font missing at its resolution, if it is to be made
// and no file of a format FONTLIST names is there; what is found is kept.
bool premakejob(kpathsea k, const fontrequest& rq, makejob& job) {
    if (aspectprinter()) {
        const psfont& pf = type1of(k, rq.name);
        if (pf.found) {
            std::string path = aspectpath(k, rq);
            if (path.empty() || access(path.c_str(), R_OK) == 0 ||
                !ks.makeasked.insert(path).second)
                return false;
            int x = fontdpi(rq.mag);
            job = ps2pkjob(k, pf, rq.name, path, x, ydpiof(x, bc.xdpi, bc.ydpi));
            return true;
        }
    }
    for (fontformat fmt : fontorder()) {
        if (fmt == fontformat::pxl) continue;
        fontrequest ask = rq;
        ask.format = fmt;
        std::string asked = askedname(ask);
        if (ks.found.count(asked)) return false;
        char* found = searchglyph(k, rq.name, fontdpi(rq.mag), kpseformat(fmt));
        if (found) {
            ks.found[asked] = found;
            std::free(found);
            return false;
        }
    }
    fontrequest pk = rq;
    pk.format = fontformat::pk;
    if (!ks.makeasked.insert(askedname(pk)).second) return false;
    job = mktexpkjob(k, rq.name, fontdpi(rq.mag));
    return true;
}

fontfile nopxl() {
    if (!ks.pxlsaid && (sw.debug & 0x10))
        std::fputs("%Kpathsea has no PXL fonts: PXL is left out of FONTLIST\r\n", stderr);
    ks.pxlsaid = true;
    fontfile ff;
    ff.why = "kpathsea has no PXL fonts";
    return ff;
}

}   // namespace

fontfile kpsefind(const fontrequest& rq) {
    if (rq.format == fontformat::pxl) return nopxl();
    kpathsea k = instance();
    if (rq.format == fontformat::pk && aspectprinter()) {
        const psfont& pf = type1of(k, rq.name);
        if (pf.found) return aspectfind(k, rq, pf);
    }
    fontfile ff;
    std::string asked = askedname(rq);
    auto known = ks.found.find(asked);
    if (known != ks.found.end()) {
        ff.path = known->second;
        trace(rq, ff.path.c_str());
        return ff;
    }
    fontrequest ask = rq;
    if (ask.make && !ks.makeasked.insert(asked).second) ask.make = false;
    char* found = rq.format == fontformat::vf
                      ? kpathsea_find_file(k, rq.name.c_str(), kpse_vf_format, false)
                      : findglyph(k, ask, ff.made);
    trace(rq, found);
    if (!found) {
        ff.path = asked;
        ff.why = "not found by kpathsea";
        return ff;
    }
    ff.path = found;
    std::free(found);
    ks.found[asked] = ff.path;
    return ff;
}

void kpsepremake(const std::vector<fontrequest>& fonts) {
    if (!kpsecanmake(fontformat::pk)) return;
    kpathsea k = instance();
    std::vector<makejob> jobs;
    std::vector<std::string> asked;
    for (const fontrequest& rq : fonts) {
        makejob j;
        if (!premakejob(k, rq, j)) continue;
        jobs.push_back(j);
        fontrequest pk = rq;
        pk.format = fontformat::pk;
        asked.push_back(aspectprinter() && type1of(k, rq.name).found ? "" : askedname(pk));
    }
    makeall(jobs);
    // kpathsea read its directories before the files were made: the paths
    // come from the makers, as its own making takes them from mktexpk.
    for (size_t i = 0; i < jobs.size(); ++i)
        if (!jobs[i].path.empty() && !asked[i].empty()) ks.found[asked[i]] = jobs[i].path;
}

std::string kpsevfpath(const std::string& name) {
    std::string asked = name + ".vf";
    auto known = ks.found.find(asked);
    if (known != ks.found.end()) return known->second;
    std::string path = kpsepath(instance(), name, kpse_vf_format);
    if (!path.empty()) ks.found[asked] = path;
    return path;
}

std::string kpsesupport(const std::string& name, bool picture) {
    return kpsepath(instance(), name, picture ? kpse_pict_format : kpse_tex_ps_header_format);
}

bool kpsecanmake(fontformat fmt) {
    if (fmt != fontformat::pk) return false;
    return instance()->format_info[kpse_pk_format].program_enabled_p != 0;
}

// GCC says __SANITIZE_ADDRESS__, clang __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define DRV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRV_ASAN 1
#endif
#endif

#if defined(DRV_ASAN)
// kpathsea keeps, and on finishing drops, memory it never gives back (its
// path caches and strings); the leak checker is told that this is the
// library's, so leaks of our own still stop the tests.
// Quietly: the screen's last line stays the program's own.
extern "C" const char* __lsan_default_suppressions() { return "leak:libkpathsea.so"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

void kpseend() {
    if (ks.kpse) kpathsea_finish(ks.kpse);
    ks = kpsestate{};
}
