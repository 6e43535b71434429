// Fonts found through kpathsea, set up as a TeX Live driver sets it up: the
// program's own name (for its texmf.cnf values), its METAFONT mode and base
// resolution, so that PK files come from fonts/pk/<mode>/ and a missing one
// is made by mktexpk in that mode. kpathsea runs mktexpk itself, from an
// argument vector; the font name is checked by kpathsea before it runs.
#include "core/fonts/kpsefont.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include <kpathsea/kpathsea.h>

#include "core/base/buildconst.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/runstate.h"
#include "core/base/switchstate.h"

namespace {

struct kpsestate {
    kpathsea kpse = nullptr;
    bool pxlsaid = false;     // the note on PXL is given once a run
    // What kpathsea gave for a name (cmr10.167pk) this run, and the names
    // mktexpk was run for. kpathsea keeps the directory lists it read, so a
    // file made later in the run is not seen by its searches: asking again
    // would run mktexpk again for every DVI file of the run.
    std::map<std::string, std::string> found;
    std::set<std::string> makeasked;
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

// A glyph file; mktexpk runs only when asked to and kpathsea has making on.
char* findglyph(kpathsea k, const fontrequest& rq, bool& made) {
    kpse_file_format_type kf = kpseformat(rq.format);
    boolean& enabled = k->format_info[kf].program_enabled_p;
    boolean saved = enabled;
    bool make = rq.make && enabled;
    if (make && !sw.quiet)
        std::fputs(strfmt("[Making font [%s] at %d dpi in mode %s]\r\n", rq.name.c_str(),
                          fontdpi(rq.mag), bc.mfmode).c_str(), stderr);
    if (!make) enabled = false;
    kpse_glyph_file_type glyph{};
    char* found = kpathsea_find_glyph(k, rq.name.c_str(), static_cast<unsigned>(fontdpi(rq.mag)), kf,
                                      &glyph);
    enabled = saved;
    made = found && glyph.source == kpse_glyph_source_maketex;
    return found;
}

fontfile nopxl() {
    if (!ks.pxlsaid && (sw.debug & 0x10))
        std::fputs("%Kpathsea has no PXL fonts: PXL is left out of FONTLIST\r\n", stderr);
    ks.pxlsaid = true;
    fontfile ff;
    ff.why = "kpathsea has no PXL fonts";
    return ff;
}

}  // namespace

fontfile kpsefind(const fontrequest& rq) {
    if (rq.format == fontformat::pxl) return nopxl();
    kpathsea k = instance();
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

bool kpsecanmake(fontformat fmt) {
    if (fmt != fontformat::pk) return false;
    return instance()->format_info[kpse_pk_format].program_enabled_p != 0;
}

#if defined(__SANITIZE_ADDRESS__)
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
