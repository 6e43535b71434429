// The printer program's screen output as CUPS messages: WARNING: for each
// warning, INFO: for each page begun; the fatal report is kept for the end.
#include "filter/progmsgs.h"

#include <cctype>
#include <cstring>

namespace {

const char* const COUNTERS = "Current TeX page counters: [";
constexpr size_t MAXTEXT = 1024;   // well inside the scheduler's 2047-byte messages

bool startswith(const std::string& s, const std::string& head) {
    return s.compare(0, head.size(), head) == 0;
}

// A stretch of the progress line: page marks, counters in braces, epsdrv's
// "p" marks, the closing "[OK]".
bool progressline(const std::string& s) {
    return !s.empty() && s.find_first_not_of("[]{}0123456789.- pOK") == std::string::npos;
}

// The banner and the file, page-count and magnification lines come before
// the first page, each a whole line in brackets.
bool headerline(const progmsgs& m, const std::string& s) {
    return !m.started && s.size() >= 2 && s.front() == '[' && s.back() == ']';
}

// Page marks "[k{" in the received text from where the last search stopped.
void scanpages(progmsgs& m) {
    const std::string& s = m.line;
    for (size_t at = s.find('[', m.scanned); at != std::string::npos; at = s.find('[', at + 1)) {
        size_t e = at + 1;
        while (e < s.size() && std::isdigit((unsigned char)s[e])) ++e;
        if (e == s.size()) {
            m.scanned = at;
            return;
        }   // the mark may not be whole yet
        if (e > at + 1 && s[e] == '{') {
            int k = std::stoi(s.substr(at + 1, e - at - 1));
            m.pages.push_back(k);
            m.started = true;
            m.out.push_back(cupsline("INFO: ", "Rendering page " + std::to_string(k)));
        }
    }
    m.scanned = s.size();
}

void endmessage(progmsgs& m) {
    if (m.message.empty()) return;
    std::string text;
    for (const auto& l : m.message) text += (text.empty() ? "" : " ") + l;
    m.message.clear();
    std::string head = m.prog + ": FATAL--";
    if (startswith(text, head))
        m.fatal = text.substr(head.size());
    else
        m.out.push_back(cupsline("WARNING: ", text));
}

// "making cmr10 for toshiba (167 dpi)... 1.2 s", one line for each font
// the program has made, perhaps in the middle of its progress line.
bool makingfont(progmsgs& m, const std::string& s) {
    size_t at = s.find("making ");
    if (at == std::string::npos || s.find(" dpi)... ", at) == std::string::npos) return false;
    m.out.push_back(cupsline("INFO: ", s.substr(at)));
    return true;
}

// The program ends each of its lines with a carriage return; lines without
// one come from what it runs (mktexpk and METAFONT making a font, shown
// under -d4): for the scheduler's debug log only.
void wholeline(progmsgs& m, std::string s) {
    bool own = !s.empty() && s.back() == '\r';
    if (own) s.pop_back();
    if (!own) {
        if (!s.empty() && !progressline(s)) m.out.push_back(cupsline("DEBUG: ", s));
        return;
    }
    if (!m.message.empty()) {
        if (s.empty() || startswith(s, COUNTERS))
            endmessage(m);
        else
            m.message.push_back(s);
        return;
    }
    if (s.empty() || startswith(s, COUNTERS) || makingfont(m, s) || headerline(m, s)) return;
    if (!progressline(s)) m.message.push_back(s);
}

}   // namespace

std::string cupsline(const std::string& prefix, const std::string& text) {
    std::string s = prefix;
    for (char c : text.substr(0, MAXTEXT)) s += (unsigned char)c < 0x20 || c == 0x7f ? ' ' : c;
    return s + "\n";
}

// Pages are reported as they begin, before their progress line is complete;
// the text of a diagnostic is never searched.
void msgfeed(progmsgs& m, const char* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (data[i] != '\n') {
            m.line += data[i];
            continue;
        }
        bool cr = !m.line.empty() && m.line.back() == '\r';
        if (m.message.empty() && progressline(m.line.substr(0, m.line.size() - cr))) scanpages(m);
        wholeline(m, m.line);
        m.line.clear();
        m.scanned = 0;
    }
    if (m.message.empty() && progressline(m.line)) scanpages(m);
}

void msgend(progmsgs& m) {
    if (!m.line.empty()) msgfeed(m, "\r\n", 2);
    endmessage(m);
}
