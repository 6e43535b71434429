// What a \special asks for, by its leading keyword, as dvips reads it.
#pragma once
#include <cstdint>
#include <string_view>

enum spkind : uint8_t {
    SP_HEADER,       // header=file: a prologue file, once per run
    SP_LITERAL,      // !code: prologue code, once per run
    SP_PSCODE,       // ps:code at the reference point
    SP_PSRAW,        // ps::code, no move (and ps::[begin] / ps::[end])
    SP_FIGCODE,      // "code in the figure coordinate system
    SP_PSFILE,       // PSfile=name attributes (psfile= too)
    SP_COLOR,        // color push ..., color pop, color ...
    SP_BACKGROUND,   // background colour of the page
    SP_SILENT,       // papersize=, landscape, hyperref's pdfmarks: nothing to draw
    SP_OTHER,        // not one of ours: warned about
};

struct spword {
    spkind kind;
    std::string_view arg;   // the text after the keyword
};

spword spclassify(std::string_view text);
// Whether a ps: special only records link areas or marks for a PDF, as
// hyperref's do: it draws nothing.
bool pdfmarkonly(std::string_view code);
