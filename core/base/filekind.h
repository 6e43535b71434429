// What a file seems to be, from its first bytes: said when a run refuses to
// replace a file that is not one of its own printer streams.
#pragma once
#include <string>

// "an EPS figure", "a PDF file", "a DVI file", "a tshdrv printer stream",
// ..., "a text file" or "a file of another kind".
std::string filekind(const std::string& head);
