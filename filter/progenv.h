// Where the printer programs are and the environment they run in.
#pragma once
#include <string>
#include <vector>

// The program beside the filter's own file (the build tree, or a filter
// directory that holds them), else in the bin directory of the installation
// the filter belongs to (installedbin). Never a PATH search: a filter runs
// as the lp user with the scheduler's PATH. Empty when neither has it.
std::string findprogram(const std::string& name);

// Found where the filter is at the time it runs, not where the build meant
// to install it, so that an installation under any prefix (cmake --install
// --prefix, a Debian package) finds its own programs and cache. Empty for a
// filter that is not in <prefix>/lib/cups/filter (the build tree).
std::string installedbin();   // <prefix>/bin (the build's bin directory)
// The font cache: the one the build names (DRV_FONTCACHE), else
// /var/cache/dotmatrix for the prefix /usr, <prefix>/var/cache/dotmatrix
// for any other.
std::string fontcache();

// The filter's environment for the program, with its temporary files in
// dir, necdrv's printer stream on standard output, and the font cache of
// the installation as TEXMFVAR unless the scheduler sets one (SetEnv) or
// the filter is not installed.
std::vector<std::string> progenv(const std::string& dir);
