// Font names from a DVI file are outside input: they become part of a file
// name below the font directory, so a name that could lead elsewhere is
// never looked up.
#pragma once
#include <string>

// True when name is a plain font name: not empty, no "/" or "\" in it (so
// no directory of its own and no ".." step out of the font directory), and
// not "." or "..".
bool validfontname(const std::string& name);
