// One DVI file from start to end: format ranks, pages selected, in order.
#pragma once

void dvifile(const char* name);
int casepos(const char* text, const char* pattern);
