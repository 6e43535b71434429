// The queue's PPD file and the job's options as the program's switches.
#include "filter/jobsetup.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <cups/cups.h>
// A filter driven by a PPD file reads it with the PPD functions, which CUPS
// marks as deprecated in favour of IPP-only drivers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include "filter/pageranges.h"

namespace {

struct ppdcloser {
    void operator()(ppd_file_t* p) const { ppdClose(p); }
};
using ppdptr = std::unique_ptr<ppd_file_t, ppdcloser>;

struct options {
    int n = 0;
    cups_option_t* list = nullptr;
    ~options() { cupsFreeOptions(n, list); }
    const char* get(const char* name) const { return cupsGetOption(name, n, list); }
};

bool truth(const char* v) {
    return v && (!strcasecmp(v, "true") || !strcasecmp(v, "yes") || !strcasecmp(v, "on"));
}

// The job's value of a PPD option, else the queue's default choice.
std::string choice(ppd_file_t* ppd, const options& o, const char* name) {
    if (const char* v = o.get(name)) return v;
    ppd_option_t* opt = ppdFindOption(ppd, name);
    return opt ? opt->defchoice : "";
}

void offsets(ppd_file_t* ppd, const options& o, jobsetup& js) {
    const char* names[2] = {"DotXOffset", "DotYOffset"};
    const char* flags[2] = {"-x", "-y"};
    for (int i = 0; i < 2; ++i) {
        std::string v = choice(ppd, o, names[i]);
        if (v.empty()) continue;
        if (offsetvalue(v))
            js.switches.push_back(flags[i] + v);
        else
            js.warnings.push_back(std::string(names[i]) + "=" + v +
                                  " is not a length in in or mm; the default 1in is used");
    }
}

void ranges(const options& o, jobsetup& js) {
    if (const char* pr = o.get("page-ranges")) {
        std::vector<std::string> words;
        if (rangeswitches(pr, words)) {
            js.switches.insert(js.switches.end(), words.begin(), words.end());
            js.pageranges = pr;
        } else
            js.warnings.push_back(std::string("page-ranges=") + pr +
                                  " is not a list of page ranges; every page is printed");
    }
    const char* order = o.get("outputorder");
    if (order && !strcasecmp(order, "reverse")) js.switches.push_back("-b");
}

// The printer makes no copies of its own: with *cupsManualCopies True (our
// PPD files) the filter repeats the stream, or each page, as collate says.
void copies(ppd_file_t* ppd, const options& o, const char* arg, jobsetup& js) {
    long n = std::strtol(arg, nullptr, 10);
    js.copies = ppd->manual_copies && n > 1 ? (n > 9999 ? 9999 : (int)n) : 1;
    const char* mdh = o.get("multiple-document-handling");
    js.collate = truth(o.get("collate")) || truth(o.get("Collate")) ||
                 (mdh && !strcmp(mdh, "separate-documents-collated-copies"));
}

// DotDensity=All: every dot of the page, each pass sent as two.
void dotdensity(ppd_file_t* ppd, const options& o, jobsetup& js) {
    std::string v = choice(ppd, o, "DotDensity");
    if (v != "All" && v != "Printer" && !v.empty()) {
        js.warnings.push_back("DotDensity=" + v + " is not Printer or All; the queue's " +
                              "default is used");
        ppd_option_t* opt = ppdFindOption(ppd, "DotDensity");
        v = opt ? opt->defchoice : "";
    }
    if (v == "All") js.switches.push_back("-eDOTS=all");
}

std::string program(ppd_file_t* ppd, jobsetup& js) {
    ppd_attr_t* a = ppdFindAttr(ppd, "dotmatrixProgram", nullptr);
    if (!a || !a->value) return "the PPD file names no printer program (*dotmatrixProgram)";
    js.prog = a->value;
    // Only our three programs run from here, whatever a PPD file says.
    if (js.prog != "tshdrv" && js.prog != "epsdrv" && js.prog != "necdrv")
        return "the PPD file names " + js.prog + ", which is not tshdrv, epsdrv or necdrv";
    return "";
}

}   // namespace

bool offsetvalue(const std::string& v) {
    size_t p = v[0] == '-' || v[0] == '+' ? 1 : 0, digits = 0;
    while (p < v.size() && std::isdigit((unsigned char)v[p])) ++p, ++digits;
    if (p < v.size() && v[p] == '.')
        for (++p; p < v.size() && std::isdigit((unsigned char)v[p]); ++p) ++digits;
    std::string unit = v.substr(p);
    return digits > 0 && digits <= 12 && (unit == "in" || unit == "mm");
}

std::string readsetup(const char* ppdpath, const char* copiesarg, const char* optionsarg,
                      jobsetup& js) {
    if (!ppdpath || !*ppdpath) return "no PPD file: the PPD environment variable is not set";
    ppdptr ppd(ppdOpenFile(ppdpath));
    if (!ppd)
        return std::string("cannot read the PPD file ") + ppdpath + ": " +
               ppdErrorString(ppdLastError(nullptr));
    if (std::string why = program(ppd.get(), js); !why.empty()) return why;
    options o;
    o.n = cupsParseOptions(optionsarg, 0, &o.list);
    js.switches.push_back("-l");    // no log file: every message comes to the filter
    js.switches.push_back("-d4");   // and what the font makers say, for DEBUG: lines
    ranges(o, js);
    offsets(ppd.get(), o, js);
    js.draft = js.prog == "necdrv" && choice(ppd.get(), o, "Resolution") == "180x180dpi";
    if (js.draft) js.switches.push_back("-h");
    dotdensity(ppd.get(), o, js);
    js.pdf = choice(ppd.get(), o, "DotOutput") == "PDF";
    copies(ppd.get(), o, copiesarg, js);
    return "";
}
#pragma GCC diagnostic pop
