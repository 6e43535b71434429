// Damaged copies of real font files: whatever a byte or a cut does to a GF,
// PK or PXL file, loading the font and every character ends with a result,
// a warning or the reader's fault, never with a crash, a sanitizer report, a
// write outside a buffer or a hang. Each copy runs in a child process, which
// a crash or a hang ends alone; a fault ends it as it ends a run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/buildconst.h"
#include "core/base/fault.h"
#include "core/base/messages.h"
#include "core/fonts/fontentry.h"
#include "core/fonts/raster.h"
#include "core/fonts/reldfont.h"
#include "tests/fontfiles/fontfix.h"
#include "tests/fontfiles/pxlwrite.h"
#include "tests/support/runprog.h"

namespace {

class robust_test : public fontfile_test {
protected:
    // Loads the font from `bytes` in a child and draws every character
    // through loadchar and storerow. Returns what went wrong, or "".
    std::string survive(const std::string& bytes) {
        std::string errpath = tmp + "/child.err";
        std::fflush(nullptr);   // nothing buffered here is written twice by the child
        pid_t pid = fork();
        if (pid == 0) {
            std::freopen(errpath.c_str(), "w", stderr);
            alarm(60);   // a hang shows as a signal, never as a pass
            usebytes(bytes);
            try {
                reldfont(font);
                for (int c = 0; c < 256; ++c) loadchar(font, c);
            } catch (const fault& f) {
                fatalerr(f);
            }
            std::fflush(stderr);
            _exit(0);
        }
        int st = 0;
        waitpid(pid, &st, 0);
        std::string err = readfile(errpath);
        if (WIFSIGNALED(st)) return "signal " + std::to_string(WTERMSIG(st)) + "\n" + err;
        if (err.find("Sanitizer") != std::string::npos ||
            err.find("runtime error") != std::string::npos)
            return err;
        if (WEXITSTATUS(st) == 1 && err.find(": FATAL--") == std::string::npos)
            return "exit 1 without a report\n" + err;
        if (WEXITSTATUS(st) > 1) return "exit " + std::to_string(WEXITSTATUS(st)) + "\n" + err;
        return "";
    }

    // Copies of `good`: single bytes set to other values at positions spread
    // over the file, and cuts at several lengths.
    void sweep(const std::string& good, int count) {
        uint32_t seed = 12345;
        auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
        for (int k = 0; k < count; ++k) {
            std::string b = good;
            size_t at = next() % b.size();
            b[at] = static_cast<char>(next() & 0xFF);
            if (k % 3 == 0) b[next() % b.size()] = static_cast<char>(k % 2 ? 0xFF : 0x00);
            std::string what = survive(b);
            EXPECT_EQ(what, "") << "byte " << at << " of copy " << k;
        }
        for (size_t cut : {size_t(1), size_t(5), good.size() / 3, good.size() / 2, good.size() - 30,
                           good.size() - 1})
            EXPECT_EQ(survive(good.substr(0, cut)), "") << "cut at " << cut;
    }

    std::string fontbytes(const char* ext) {
        int dpi = (bc.basemag + 2) / 5;
        return readfile(testdata("fonts") + "/" + std::to_string(dpi) + "/cmr5." + ext);
    }
};

TEST_P(robust_test, DamagedGf) { sweep(fontbytes("gf"), 120); }

TEST_P(robust_test, DamagedPk) { sweep(fontbytes("pk"), 120); }

TEST_P(robust_test, DamagedPxl) {
    // cmr5's glyphs as a PXL file, from its PK file.
    usebytes(fontbytes("pk"));
    ASSERT_EQ(reldfont(font), 0);
    std::vector<pxlglyph> list;
    for (int c = 0; c < 128; ++c) {
        const char_entry& e = font->ch[c];
        if (e.fontpos < 0 || e.wp <= 0 || e.hp <= 0) continue;
        clearcaught();
        ASSERT_EQ(font->charfn(rd, c, catchrow), 0);
        std::vector<std::vector<uint32_t>> rows;
        rows.reserve(size_t(e.hp));
        for (int r = 0; r < e.hp; ++r) rows.push_back(caught.rows[r]);
        list.push_back({c, e.wp, e.hp, e.xoffp, e.yoffp, e.tfmw, rows});
    }
    sweep(pxlwrite(list, {}), 120);
}

EACHRECORD(robust_test);

}   // namespace
