// The font substitution file: read and parsed once per run, at the first
// lookup, into the lines that can apply; every later lookup is a search of
// that table. A file that is not a regular file is never read, and the
// reading is bounded (SUBMAXBYTES, SUBMAXLINE) so that no file named there
// can make the run grow or hang.
#pragma once
#include <string>
#include <vector>

constexpr long SUBMAXBYTES = 1L << 20;   // bytes read of the file
constexpr int SUBMAXLINE = 1024;         // characters of one line
constexpr int SUBMAXWARN = 30;           // warnings about the file before they stop

// One line that applies: old -> new at any magnification, or
// old oldmag -> new newmag only where oldmag is the one looked for.
struct subentry {
    std::string oldname, newname;
    int oldmag = 0, newmag = 0;
    bool anymag = true;
};

struct substate {
    bool subon = true;     // off for the rest of the run once no file is found
    bool loaded = false;   // the file was read (entries hold its lines)
    std::string subpath;   // the name under which it was read
    std::vector<subentry> entries;
};
extern substate sb;

bool fontsub(const char* name, int m, std::string& newname, int& newmag);
std::vector<std::string> subnames();   // the names looked for, in order
void resetsubs();                      // as at the start of a run: no file read, substitution on
void closesubfile();                   // forgets the file read, so that the next lookup reads again
