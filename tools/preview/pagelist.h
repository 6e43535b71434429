// The pages --pages chooses: "3", "2-5", "7-" (to the end), joined by
// commas; counted in the stream from 1.
#pragma once
#include <string>
#include <vector>

struct pagelist {
    struct range {
        int first, last;
    };                           // last 0: to the end
    std::vector<range> ranges;   // empty: every page

    bool has(int page) const;
    int highestfirst() const;   // the largest page a range starts at (0: none)
};

// False when the text is not such a list.
bool parsepages(const std::string& text, pagelist& list);
