// The end of a run that got through its DVI files, or met a postamble where
// a page should begin: the closing lines that count the ink that fell off
// the page, the fonts that could be neither found nor made and the pictures
// that could not be drawn, then cleanexit.
#pragma once

[[noreturn]] void finishrun();
