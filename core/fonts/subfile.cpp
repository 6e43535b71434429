// The font substitution file, whose lines read
//   old -> new                   at any magnification
//   old oldmag -> new newmag     only at oldmag ("." may stand for a space)
// with "%" starting a comment. It is the -f file, else NAME.sub beside the
// first DVI file, else texfonts.sub in the current directory or TEXINPUTS:
// the first of them that exists is read, once, whole.
#include "core/fonts/subfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>

#include "core/base/buildconst.h"
#include "core/base/fileopen.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/base/switchstate.h"
#include "core/base/textscan.h"
#include "core/base/writeguard.h"

substate sb;

namespace {

// A cursor over one substitution line that reads fields the way the
// scanf formats " %s %d -> %s %d" and " %s -> %s" do.
struct scan {
    const std::string& s;
    size_t p = 0;

    bool atend() { return p >= s.size(); }
    void blanks() {
        while (!atend() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
    }
    bool word(std::string& out) {
        blanks();
        size_t b = p;
        while (!atend() && !std::isspace(static_cast<unsigned char>(s[p]))) ++p;
        out.assign(s, b, p - b);
        return p > b;
    }
    // A decimal integer with an optional sign; values beyond int are held
    // at its bounds, so a wild number is simply one that matches nothing.
    bool number(int& out) {
        blanks();
        size_t q = p;
        bool neg = false;
        if (q < s.size() && (s[q] == '+' || s[q] == '-')) neg = s[q++] == '-';
        size_t b = q;
        int64_t v = 0;
        while (q < s.size() && std::isdigit(static_cast<unsigned char>(s[q]))) {
            if (v <= INT_MAX) v = v * 10 + (s[q] - '0');
            ++q;
        }
        if (q == b) return false;
        p = q;
        if (neg) v = -v;
        out = static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, v)));
        return true;
    }
    bool arrow() {
        blanks();
        if (s.compare(p, 2, "->") != 0) return false;
        p += 2;
        return true;
    }
};

struct subline {
    enum kind { blank, bad, anymag, onemag } form;
    std::string oldname, newname;
    int oldmag = 0, newmag = 0;
};

// Everything from the first NUL, "%", CR or LF on is dropped, and every "."
// before it becomes a space.
std::string cutline(const std::string& raw) {
    size_t end = raw.find_first_of(std::string("\0%\r\n", 4));
    std::string line = raw.substr(0, end);
    std::replace(line.begin(), line.end(), '.', ' ');
    return line;
}

subline parseline(const std::string& line) {
    subline ln;
    scan a{line};
    if (a.word(ln.oldname) && a.number(ln.oldmag) && a.arrow() && a.word(ln.newname) &&
        a.number(ln.newmag)) {
        ln.form = subline::onemag;
        return ln;
    }
    scan b{line};
    ln.oldmag = ln.newmag = 0;
    ln.newname.clear();
    if (!b.word(ln.oldname)) {
        ln.form = subline::blank;
        return ln;
    }
    ln.form = b.arrow() && b.word(ln.newname) ? subline::anymag : subline::bad;
    return ln;
}

// Warnings about the file stop after SUBMAXWARN, with one line saying so:
// a file of garbage must not bury the run's own messages.
struct subwarn {
    int count = 0;
    void operator()(const std::string& msg) {
        if (count > SUBMAXWARN) return;
        if (++count <= SUBMAXWARN)
            warnmsg(msg);
        else
            warnmsg(strfmt("fontsub():  Further warnings about file [%s] suppressed",
                           sb.subpath.c_str()));
    }
};

void addline(const std::string& raw, int lineno, subwarn& warn) {
    if (raw.size() > (size_t)SUBMAXLINE) {
        warn(strfmt("fontsub():  Line %d in file [%s] is longer than %d characters--skipped",
                    lineno, sb.subpath.c_str(), SUBMAXLINE));
        return;
    }
    std::string line = cutline(raw);
    subline ln = parseline(line);
    if (ln.form == subline::blank) return;
    if (ln.form == subline::bad) {
        warn(strfmt("fontsub():  Bad font substitution at line %d in file [%s]: [%s]", lineno,
                    sb.subpath.c_str(), line.c_str()));
        return;
    }
    subentry e;
    e.oldname = ln.oldname;
    e.newname = ln.newname;
    e.oldmag = ln.oldmag;
    e.newmag = ln.newmag;
    e.anymag = ln.form == subline::anymag;
    sb.entries.push_back(e);
}

// Every line of the text; a last line without its line feed counts too.
void parsefile(const std::string& text, subwarn& warn) {
    size_t at = 0;
    for (int lineno = 1; at < text.size(); ++lineno) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        addline(text.substr(at, end - at), lineno, warn);
        at = end + 1;
    }
}

// At most SUBMAXBYTES of the file; a line that the limit cuts is dropped.
bool readtext(int fd, std::string& text, bool& cut) {
    text.clear();
    cut = false;
    char buf[8192];
    while (text.size() <= (size_t)SUBMAXBYTES) {
        ssize_t k = read(fd, buf, sizeof buf);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) return false;
        if (k == 0) return true;
        text.append(buf, (size_t)k);
    }
    cut = true;
    text.resize((size_t)SUBMAXBYTES);
    size_t last = text.rfind('\n');
    text.resize(last == std::string::npos ? 0 : last + 1);
    return true;
}

// Opened without waiting (a FIFO would block until a writer came) and
// refused unless it is a regular file that the run does not write itself.
int openregular(const std::string& name, subwarn& warn) {
    int fd = openhandle(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    tracopen(fd >= 0, name, "r");
    if (fd < 0) return -1;
    struct stat st;
    std::string why;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        why = "is not a regular file";
    else if (!writtenfile(st).empty())
        why = "is " + writtenfile(st);
    if (why.empty()) return fd;
    close(fd);
    warn(strfmt("fontsub():  Substitution file [%s] %s--not read", name.c_str(), why.c_str()));
    return -1;
}

void loadfile(subwarn& warn) {
    for (const std::string& name : subnames()) {
        int fd = openregular(name, warn);
        if (fd < 0) continue;
        sb.subpath = name;
        std::string text;
        bool cut = false;
        bool ok = readtext(fd, text, cut);
        close(fd);
        if (!ok) warn(strfmt("fontsub():  Cannot read substitution file [%s]", name.c_str()));
        if (cut)
            warn(strfmt(
                "fontsub():  Substitution file [%s] is larger than %ld bytes--the rest is not read",
                name.c_str(), SUBMAXBYTES));
        sb.loaded = true;
        parsefile(text, warn);
        return;
    }
    sb.subon = false;
}

}   // namespace

std::vector<std::string> subnames() {
    std::string general = std::string(bc.subbase) + bc.subext;
    std::vector<std::string> names;
    for (const std::string& name : {sw.subname, general, sw.inputdir + general})
        if (!name.empty()) names.push_back(name);
    return names;
}

bool fontsub(const char* name, int m, std::string& newname, int& newmag) {
    newname.clear();
    newmag = 0;
    if (!sb.subon) return false;
    if (!sb.loaded) {
        subwarn warn;
        loadfile(warn);
        if (!sb.subon) return false;
    }
    // The first line of the file that applies wins.
    for (const subentry& e : sb.entries) {
        if (!e.anymag && e.oldmag != m) continue;
        if (casecmp(e.oldname.c_str(), name) != 0) continue;
        newname = e.newname;
        newmag = e.newmag;
        return true;
    }
    return false;
}

void resetsubs() { sb = substate{}; }

void closesubfile() {
    sb.loaded = false;
    sb.entries.clear();
}
