#include "tools/preview/sheet.h"

// Letter first: the programs' pages (8 x 11 inches at most) are laid out
// for it.
const sheet sheets[] = {
    {"letter", 8.5, 11.0},
    {"a4", 210 / 25.4, 297 / 25.4},
    {"legal", 8.5, 14.0},
};
const int nsheets = sizeof sheets / sizeof sheets[0];

const sheet* findsheet(const std::string& name) {
    for (const sheet& s : sheets)
        if (name == s.name) return &s;
    return nullptr;
}
