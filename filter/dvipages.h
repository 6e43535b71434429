// The number of pages a DVI file has, from its postamble.
#pragma once
#include <string>

// -1 when the file cannot be read or has no postamble where the end of
// the file says; the program then says what is wrong with it.
long dvipages(const std::string& path);
