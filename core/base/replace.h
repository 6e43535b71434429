// Output files replaced only when whole. The stream goes into a new file
// in the folder of the name it is for (an unnamed one, O_TMPFILE, where the
// file system makes them; else a hidden name beside it) and takes the name
// by rename when the stream ends, however the run ends: whole at its close,
// or after a fatal error or an ending signal with the whole pages written
// so far. The earlier file is never written: a run killed outright leaves
// it as it was (and, where unnamed files are made, nothing else), and so
// does a run that ends before its first page is whole, which makes no
// file. Runs at once into one name each write a file of their own; the
// last to end holds the name. A symbolic link in the name's place is
// replaced, not followed, and other hard links keep the earlier file.
//
// A device, a FIFO and the standard output ("-") are written directly.
#pragma once
#include <string>

// A FIFO without a reader is waited for this many seconds, then refused.
constexpr int FIFOWAIT = 5;

struct replfile {
    int fd = -1;           // for writing; the caller closes it when it likes
    int slot = -1;         // for the calls below
    bool direct = false;   // a device, a FIFO or the standard output
};

enum class replopened { ok, cannot, refused };

// The stream for path. An existing regular file is replaced only when it
// is empty or begins with head, the bytes this program's streams begin
// with; else it is refused and why says what it seems to be ("an EPS
// figure"). cannot: why is the reason (the system's, or the FIFO's wait).
replopened replopen(const std::string& path, const std::string& head, replfile& out,
                    std::string& why);

// The bytes written through the slot's handle so far end a whole page.
// Either thread may say so.
void replpage(int slot);

// The end of the slot's stream, while its handle may still be open.
// Complete: every byte takes the name. Otherwise (a fatal error) only the
// whole pages do, and nothing when there is none. False with errno when the
// new file could not take the name; it is then removed.
bool replclose(int slot, bool complete);

// Whether the slot's stream has a whole page.
bool replhaspage(int slot);

// In a child process forked from the run: the streams are the run's, not
// the child's to end, whichever way it ends.
void replforget();
