// The keywords of the specials that LaTeX's dvips driver writes (graphicx,
// color, pgf, PSTricks, l3backend, hyperref), matched as dvips matches them:
// after leading blanks, case as written, psfile= in either case.
#include "core/render/specialkind.h"

namespace {

bool starts(std::string_view s, std::string_view w) { return s.substr(0, w.size()) == w; }

bool startsblind(std::string_view s, std::string_view w) {
    if (s.size() < w.size()) return false;
    for (size_t i = 0; i < w.size(); ++i) {
        char a = s[i], b = w[i];
        if (a >= 'A' && a <= 'Z') a = (char)(a - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

std::string_view skipblanks(std::string_view s) {
    while (!s.empty() &&
           (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    return s;
}

// A keyword followed by a blank or by the end of the text.
bool word(std::string_view s, std::string_view w) {
    return starts(s, w) && (s.size() == w.size() || s[w.size()] == ' ');
}

}   // namespace

bool pdfmarkonly(std::string_view code) {
    if (code.find("pdfmark") != std::string_view::npos) return true;
    // hyperref's link corners (H.S, H.R, H.A, H.L, H.B) and its check for
    // Distiller.
    code = skipblanks(code);
    if (starts(code, "SDict begin H.") && code.size() <= 22) return true;
    return code.find("(Distiller)") != std::string_view::npos;
}

spword spclassify(std::string_view text) {
    std::string_view s = skipblanks(text);
    if (starts(s, "ps::")) return {SP_PSRAW, s.substr(4)};
    if (starts(s, "ps:")) {
        std::string_view code = s.substr(3);
        return {pdfmarkonly(code) ? SP_SILENT : SP_PSCODE, code};
    }
    if (starts(s, "\"")) return {SP_FIGCODE, s.substr(1)};
    if (starts(s, "!")) return {SP_LITERAL, s.substr(1)};
    if (starts(s, "header=")) return {SP_HEADER, s.substr(7)};
    if (startsblind(s, "psfile=")) return {SP_PSFILE, s.substr(7)};
    if (word(s, "color")) return {SP_COLOR, skipblanks(s.substr(5))};
    if (word(s, "background")) return {SP_BACKGROUND, skipblanks(s.substr(10))};
    if (starts(s, "papersize=") || word(s, "landscape")) return {SP_SILENT, s};
    return {SP_OTHER, text};
}
