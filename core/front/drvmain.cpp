// The program entry shared by tshdrv, epsdrv and necdrv: the switches, then
// every DVI file of the command line in turn.
#include "core/front/drvmain.h"

#include <csignal>
#include <cstdio>
#include <new>
#include <string>

#include "core/base/behind.h"
#include "core/base/buildconst.h"
#include "core/base/fault.h"
#include "core/base/finishrun.h"
#include "core/base/messages.h"
#include "core/base/msgfmt.h"
#include "core/device/backend.h"
#include "core/front/bindrecord.h"
#include "core/front/defaults.h"
#include "core/front/dvifile.h"
#include "core/front/progabout.h"
#include "core/front/switches.h"
#include "core/front/usage.h"
#include "core/render/pagegfx.h"

static bool isswitch(const char* word) { return word != nullptr && word[0] == '-'; }

// Without -o every page is printed; with -o the fonts always come from the
// postamble, since pages are visited out of order.
void settlepages() {
    if (sw.nranges == 0) {
        sw.rangefirst[0] = 1;
        sw.rangelast[0] = 32767;
        sw.rangestep[0] = 1;
        sw.nranges = 1;
        sw.allpages = true;
    } else {
        sw.preload = true;
    }
}

static int runall(int argc, char** argv) {
    setpgmname((argc > 0 && argv[0] != nullptr) ? argv[0] : "");
    setdefs();
    if (int status = infoswitch(argc, argv); status >= 0) return status;
    if (argc < 2) {
        prusage(stderr);
        return 1;
    }
    for (int i = 1; i < argc; ++i)
        if (isswitch(argv[i])) option(argv[i]);
    if (!sw.quiet) {
        std::fputs(strfmt("[TeX82 DVI Translator Version %s]\r\n", bc.version).c_str(), stderr);
        std::fputs(strfmt("[%s]\r\n", bc.device).c_str(), stderr);
    }
    settlepages();
    for (int i = 1; i < argc; ++i)
        if (argv[i] != nullptr && !isswitch(argv[i])) run.dviargs.push_back(argv[i]);
    for (const std::string& arg : run.dviargs) dvifile(arg.c_str());
    gfxend();
    finishrun();
}

// Memory that runs out anywhere ends the run here, as any fatal error does:
// reported, logged, the output files cut, exit status 1. The report
// is made where the allocation failed (the new-handler), since with no
// memory at all not even the exception could be made; anything else that
// throws bad_alloc is caught around the run.
[[noreturn]] static void nomemory() { fatalerr("drvmain():  No allocable memory space left"); }

int drvmain(int argc, char** argv, const backend& b) {
    bindrecord(b);
    std::set_new_handler(nomemory);
    // A reader that goes away (a closed pipe on the screen or the printer
    // port) makes the write fail: a lost message, or the port's fatal error
    // with its clean-up, never a silent death that leaves an output uncut.
    std::signal(SIGPIPE, SIG_IGN);
    allowbehind();
    try {
        return runall(argc, argv);
    } catch (const fault& f) {
        fatalerr(f);   // a bad switch, or DOTS in the environment
    } catch (const std::bad_alloc&) {
        nomemory();
    }
}
