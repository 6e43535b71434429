// The temporary page-bitmap file of epsdrv and necdrv, which belongs to
// one run alone. It is created exclusively (mode 0600, never through a
// symbolic link) and locked for the run's whole life, so that
//  - a name held by a live run is never touched: the default name gives
//    way to a unique one beside it, an explicit name is refused;
//  - a file left by a run that crashed (not locked, of a size the store
//    itself leaves: whole blocks, no more than the store, and not starting
//    as a DVI or font file does) is taken over; any other file by that
//    name is not the run's to overwrite;
//  - a name that leads to one of the run's own files is refused, the file
//    left as it was.
#pragma once
#include <string>

struct tempfile {
    int fd = -1;
    std::string name;         // the name in use, as messages show it
    std::string osname;       // the same name as the system sees it
    bool removable = false;   // a regular file of this run: removed at the end
};

// The sizes a store's file can have: whole blocks, up to the whole store.
struct tempshape {
    long block;
    long most;
};

enum class tempfail { none, cannot, held, link, runfile };

struct tempopen {
    tempfail why = tempfail::none;
    std::string what;   // runfile: the run's file that the name leads to
};

// fixed: the user chose the name (EPSBMAP), so a live run's file is refused
// rather than replaced by a unique name. On failure nothing is left open
// or created.
tempopen opentemp(const std::string& name, bool fixed, const tempshape& shape, tempfile& t);
[[noreturn]] void tempfatal(const tempopen& r, const std::string& name);
// Removes the file (when it is the run's) while still holding its lock,
// then closes it; a run waiting for the name then finds it gone.
void droptemp(tempfile& t);
