#include "core/front/tempfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/base/fileopen.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/front/runfiles.h"
#include "core/front/switches.h"

namespace {

constexpr int OPENTRIES = 8;   // a name that keeps changing hands gives up after this

void trace(const std::string& text) {
    if (sw.debug & 0x08) std::fputs(("%" + text + "\r\n").c_str(), stderr);
}

bool locked(int fd) {
    while (flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR) return false;
    return true;
}

// The lock was taken on what the name led to when it was opened; the run
// that held it may have removed the name meanwhile.
bool stillnamed(int fd, const std::string& os) {
    struct stat open, named;
    return fstat(fd, &open) == 0 && lstat(os.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

void keep(tempfile& t, int fd, const std::string& name, const std::string& os, bool removable) {
    t.fd = fd;
    t.name = name;
    t.osname = os;
    t.removable = removable;
}

// A unique name beside the default one: the name, a dot, six characters.
tempopen uniquetemp(const std::string& name, tempfile& t) {
    std::string os = osname(name) + ".XXXXXX";
    std::vector<char> buf(os.begin(), os.end());
    buf.push_back('\0');
    int fd = mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) return {tempfail::cannot, ""};
    std::string made(buf.data());
    if (!locked(fd)) {   // nobody else can know the name yet
        unlink(made.c_str());
        close(fd);
        return {tempfail::cannot, ""};
    }
    std::string shown = name + made.substr(made.size() - 7);
    trace(strfmt("Temporary file [%s] is in use by another run--[%s] instead", name.c_str(),
                 shown.c_str()));
    keep(t, fd, shown, made, true);
    return {};
}

enum step { done, again, taken };

bool leftbyrun(const struct stat& st, const tempshape& shape) {
    return st.st_size >= 0 && st.st_size <= shape.most && st.st_size % shape.block == 0;
}

// A regular file by the name, open as fd: taken over when no live run
// holds it, it is none of the run's own files, and a store could have left
// it; emptied only then.
step takeover(int fd, const struct stat& st, const std::string& name, const std::string& os,
              const tempshape& shape, tempfile& t, tempopen& r) {
    step s = done;
    if (!locked(fd))
        s = taken;
    else if (!stillnamed(fd, os))
        s = again;
    else if (!(r.what = runfileof(st, -1)).empty())
        r.why = tempfail::runfile;
    else if (!leftbyrun(st, shape) || !inputformat(fd).empty())
        s = taken;
    else if (ftruncate(fd, 0) != 0)
        r.why = tempfail::cannot;
    if (s != done || r.why != tempfail::none) {
        close(fd);
        return s;
    }
    trace(strfmt("Temporary file [%s] was left by a run that ended--taken over", name.c_str()));
    keep(t, fd, name, os, true);
    return done;
}

// The name exists: a device is used as it is, a regular file may be taken
// over, a link is never followed.
step existing(const std::string& name, const std::string& os, const tempshape& shape, tempfile& t,
              tempopen& r) {
    struct stat ls;
    if (lstat(os.c_str(), &ls) != 0) return again;   // removed since: create it
    if (S_ISLNK(ls.st_mode)) {
        r = {tempfail::link, ""};
        return done;
    }
    int fd = ::open(os.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        int err = errno;
        if (fd >= 0) close(fd);
        if (err == ENOENT) return again;
        if (err == EACCES || err == EPERM) return taken;   // another user's file
        r = {err == ELOOP ? tempfail::link : tempfail::cannot, ""};
        return done;
    }
    if (S_ISREG(st.st_mode)) return takeover(fd, st, name, os, shape, t, r);
    keep(t, fd, name, os, false);
    return done;
}

}   // namespace

tempopen opentemp(const std::string& name, bool fixed, const tempshape& shape, tempfile& t) {
    t = tempfile{};
    std::string os = osname(name);
    for (int i = 0; i < OPENTRIES; ++i) {
        int fd = ::open(os.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (locked(fd)) {
                keep(t, fd, name, os, true);
                return {};
            }
            close(fd);   // taken over by another run between the two calls
        } else if (errno != EEXIST) {
            return {tempfail::cannot, ""};
        } else {
            tempopen r;
            step s = existing(name, os, shape, t, r);
            if (s == done) return r;
            if (s == again) continue;
        }
        if (fixed) return {tempfail::held, ""};
        return uniquetemp(name, t);
    }
    return {tempfail::cannot, ""};
}

void tempfatal(const tempopen& r, const std::string& name) {
    switch (r.why) {
    case tempfail::held:
        fatalerr(strfmt("getbmap():  Temporary file [%s] already exists", name.c_str()));
    case tempfail::link:
        fatalerr(strfmt("getbmap():  Temporary file [%s] is a symbolic link--not followed",
                        name.c_str()));
    case tempfail::runfile:
        fatalerr(strfmt("getbmap():  Temporary file [%s] is %s", name.c_str(), r.what.c_str()));
    default: fatalerr("getbmap():  Cannot allocate temporary file");
    }
}

void droptemp(tempfile& t) {
    if (t.fd < 0) return;
    if (t.removable) unlink(t.osname.c_str());
    close(t.fd);
    t.fd = -1;
    t.removable = false;
}
