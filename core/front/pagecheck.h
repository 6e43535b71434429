// The pages -o asks for, held against the pages the DVI file has.
#pragma once

// After resolveranges: every range that names a page the file does not
// have, or selects no page at all, is warned about (the run then ends
// with status 2); when no page at all is selected the run stops before
// anything is printed.
void checkranges(int totpages, const char* dviname);
