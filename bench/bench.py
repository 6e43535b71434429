#!/usr/bin/env python3
"""Whole-program benchmark of tshdrv, epsdrv and necdrv against the pipelines
a user would run instead (dvips and Ghostscript, dvipng) and against the
floor: the same output bytes written in 1 MB blocks to the same file system;
and what each program's stream costs the printer in head passes and paper
advances, with DOTS=printer and with DOTS=all; the first print of a short
LaTeX article with a fresh font cache (ours and dvips | gs, each making its
fonts); and the virtual printer's preview against dvipng -D 300.

bench.py BUILDDIR [--runs N] [--docs a,b] [--competitor-docs a,b] [--no-competitors]
         [--no-strace] [--strace-competitors] [--fresh] [--no-preview] [--no-first]

BUILDDIR holds the Release build (programs/, tools/); documents, fonts,
outputs and the results (bench-results.md, bench-results.json) go to
BUILDDIR/benchdata. run.sh builds and then calls this script.

Each round runs every program and pipeline once, interleaved, after a
warm-up round that makes the pipelines' fonts (mktexpk) and fills the page
cache. Everything runs as a user runs it: the programs find their fonts
through kpathsea (no TEXFONTS, no FONTLIST), in the same TEXMFVAR as the
pipelines, and the pipelines are typed as a user types them (-u /dev/null
-t letter, -sPAPERSIZE=letter, dvipng -T 8.5in,11in). Before every timed run
(the floor's too) the page cache's dirty data goes to disk (sync), so that no
run pays for the write-back of another. Outputs stay in place from run to
run, as when a user prints again: every program and pipeline writes over its
own previous output; --fresh removes them first instead. The floor always
writes a new file (its old one removed outside the timing), the cheapest a
program's output can cost. Every figure is given as its minimum, median and
maximum over the runs. System calls and the bytes moved through each file
come from one extra run under strace.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchfonts  # noqa: E402
import report  # noqa: E402

SRC = os.path.dirname(os.path.abspath(__file__))

# name: (source, engine, pages)
DOCS = {
    "plain30": ("plain.tex", "tex", 30),
    "plain300": ("plain.tex", "tex", 300),
    "plain900": ("plain.tex", "tex", 900),
    "article2": ("article.ltx", "latex", 2),
    "article300": ("article.ltx", "latex", 300),
    "dense300": ("dense.tex", "tex", 300),
}

# Our programs: output extension and the pipelines each one is held against.
PROGS = {
    "tshdrv": ("tos", ["epson180-pipe", "epson180-psfile"]),
    "epsdrv": ("eps", ["eps9high-pipe", "eps9high-psfile", "dvipng240"]),
    "necdrv": ("nec", ["necp6-pipe", "necp6-psfile", "dvipng360"]),
}

GS = "gs -q -dSAFER -dBATCH -dNOPAUSE"
DVIPS = "dvips -q -u /dev/null -t letter"
PIPES = {
    "eps9high": (f"{DVIPS} -mode epson -X 240 -Y 216",
                 "-sDEVICE=eps9high -r240x216 -sPAPERSIZE=letter"),
    "necp6": (f"{DVIPS} -mode lqmed -X 360 -Y 180", "-sDEVICE=necp6 -r360x180 -sPAPERSIZE=letter"),
    "epson180": (f"{DVIPS} -mode toshiba -D 180", "-sDEVICE=epson -r180x180 -sPAPERSIZE=letter"),
}


def competitor(name, dvi, out):
    """The shell command of one competitor writing to out."""
    if name.startswith("dvipng"):
        return f"dvipng -q -D {name[6:]} -T 8.5in,11in -o '{out}%d.png' '{dvi}' >/dev/null"
    dev, how = name.split("-")
    dvips, gs = PIPES[dev]
    if how == "pipe":
        return f"{dvips} -o - '{dvi}' | {GS} {gs} -sOutputFile='{out}' -"
    return f"{dvips} -o '{out}.ps' '{dvi}' && {GS} {gs} -sOutputFile='{out}' '{out}.ps'"


def dvipages(path):
    """Total pages from the postamble (post p[4] num den mag l u s[2] t[2])."""
    data, post = benchfonts.postamble(path)
    return int.from_bytes(data[post + 27:post + 29], "big")


def makedocs(names, docdir):
    os.makedirs(docdir, exist_ok=True)
    for name in names:
        src, engine, pages = DOCS[name]
        dvi = os.path.join(docdir, name + ".dvi")
        srcpath = os.path.join(SRC, "docs", src)
        if os.path.exists(dvi) and os.path.getmtime(dvi) > os.path.getmtime(srcpath):
            continue
        cmd = [engine, "-interaction=batchmode", "-jobname=" + name,
               "\\def\\benchpages{%d}\\input %s" % (pages, srcpath)]
        if subprocess.run(cmd, cwd=docdir, stdout=subprocess.DEVNULL).returncode != 0:
            sys.exit(f"bench: {engine} failed on {name}; see {docdir}/{name}.log")


def timed(cmd, cwd, env, runstat):
    """Runs one command under runstat: wall seconds, CPU and peak memory of it
    and its children."""
    argv = ["/bin/bash", "-c", cmd] if isinstance(cmd, str) else cmd
    stat = os.path.join(cwd, "runstat.txt")
    subprocess.run([runstat, stat] + argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(stat) as f:
        wall, user, sys_, rss, code = f.read().split()
    if int(code) != 0:
        sys.exit(f"bench: {cmd} failed with status {code}")
    return {"wall": float(wall), "user": float(user), "sys": float(sys_), "rss": int(rss)}


def settle():
    """Lets the page cache write back what earlier runs left dirty, outside
    the timing: a reprint meets its previous output long since on disk, not
    the write-back of the run just before (which made a truncation cost
    anything from 5 to 35 ms and the floor move by up to 2x)."""
    os.sync()


def floorrun(data, path):
    """Writes data in 1 MB blocks to a new file, as the programs write
    theirs; writing over the previous file (O_TRUNC of a file of the same
    size) would cost the floor several times what a program pays."""
    if os.path.exists(path):
        os.remove(path)
    view = memoryview(data)
    settle()
    t0 = time.perf_counter()
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    for i in range(0, len(data), 1 << 20):
        os.write(fd, view[i:i + (1 << 20)])
    os.close(fd)
    wall = time.perf_counter() - t0
    return {"wall": wall, "user": 0.0, "sys": 0.0, "rss": 0}


SYSCALL = re.compile(r"^(?:\d+\s+)?(\w+)\((.*)")


def straced(cmd, cwd, env, trace):
    """The system calls of one traced run."""
    full = ["strace", "-f", "-qq", "-s", "0", "-o", trace]
    full += ["/bin/bash", "-c", cmd] if isinstance(cmd, str) else cmd
    subprocess.run(full, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    calls = 0
    with open(trace, errors="replace") as f:
        for line in f:
            if "resumed>" not in line and SYSCALL.match(line):
                calls += 1
    os.remove(trace)
    return calls


class tool:
    """One program or pipeline on one document: how to run it, what it made."""

    def __init__(self, name, doc, cmd, cwd, env, outputs, ours):
        self.name, self.doc, self.cmd, self.cwd, self.env = name, doc, cmd, cwd, env
        self.outputs, self.ours, self.samples = outputs, ours, []
        self.extra = {}

    def clean(self):
        for o in self.outputs:
            if os.path.isdir(o):
                shutil.rmtree(o)
            elif os.path.exists(o):
                os.remove(o)

    def run(self, runstat, fresh):
        if fresh:
            self.clean()
        settle()
        return timed(self.cmd, self.cwd, self.env, runstat)


def fontproblems(t):
    """A font not found would make the run cheaper than it should be."""
    if not os.path.exists(t.outputs[1]):
        return
    with open(t.outputs[1], errors="replace") as f:
        log = f.read()
    if "ont file" in log or "FATAL" in log:
        sys.exit(f"bench: {t.name} reported problems on {t.doc}: {t.outputs[1]}")


def ourtool(prog, doc, bindir, work, texenv):
    ext = PROGS[prog][0]
    d = os.path.join(work, prog)
    os.makedirs(d, exist_ok=True)
    dvi = os.path.join(d, doc + ".dvi")
    shutil.copy(os.path.join(work, "docs", doc + ".dvi"), dvi)
    env = userenv(texenv)
    out = os.path.join(d, doc + "." + ext)
    outputs = [out, os.path.join(d, doc + ".err")]
    if prog == "necdrv":
        env["NECPRINTER"] = os.path.join(d, doc + ".prn")
        outputs.append(env["NECPRINTER"])
    t = tool(prog, doc, [os.path.join(bindir, prog), dvi], d, env, outputs, True)
    t.stream = outputs[-1] if prog == "necdrv" else out
    return t


def userenv(texenv):
    """The environment of a user's run: fonts through kpathsea, made in
    texenv's TEXMFVAR when missing."""
    env = dict(texenv)
    for name in ("TEXFONTS", "FONTLIST", "MKTEXPK", "DVIJOBS", "EPSBMAP", "DOTS"):
        env.pop(name, None)
    return env


def pipetool(name, doc, work, texenv):
    d = os.path.join(work, "competitors")
    os.makedirs(d, exist_ok=True)
    dvi = os.path.join(work, "docs", doc + ".dvi")
    out = os.path.join(d, doc + "." + name)
    t = tool(name, doc, competitor(name, dvi, out), d, texenv, [out, out + ".ps"], False)
    if name.startswith("dvipng"):
        t.outputs = []
        t.pngdir = out
        t.cmd = f"mkdir -p '{out}' && " + competitor(name, dvi, out + "/p")
        t.outputs = [out]
    return t


def previewtools(tools, build, work, texenv):
    """dotpreview on epsdrv's stream of the 300-page document (or the first
    document there is): the stream read and counted (--stats), drawn as
    paper into a PDF and into PNG files at 300 dpi, and beside them dvipng
    -D 300 of the same DVI file, the whole letter-size page."""
    eps = [t for t in tools if t.name == "epsdrv"]
    eps = [t for t in eps if t.doc == "plain300"] or eps
    tool_ = os.path.join(build, "tools", "dotpreview")
    if not eps or not os.path.exists(tool_):
        return []
    stream, doc = eps[0].stream, eps[0].doc
    d = os.path.join(work, "preview")
    os.makedirs(d, exist_ok=True)
    pdf, pngs, dvipng = (os.path.join(d, doc + x) for x in (".pdf", "-png", "-dvipng"))
    dvi = os.path.join(work, "docs", doc + ".dvi")
    runs = (("dotpreview-stats", f"'{tool_}' -q --stats '{stream}' > stats.txt", "stats.txt"),
            ("dotpreview-pdf", f"'{tool_}' -q --pdf '{pdf}' '{stream}'", pdf),
            ("dotpreview-png", f"mkdir -p '{pngs}' && '{tool_}' -q '{stream}' '{pngs}'", pngs),
            ("dvipng300", f"mkdir -p '{dvipng}' && dvipng -q -D 300 -T 8.5in,11in "
                          f"-o '{dvipng}/p%d.png' '{dvi}' >/dev/null", dvipng))
    out = []
    for what, cmd, made in runs:
        t = tool(what, doc, cmd, d, userenv(texenv), [os.path.join(d, made)], False)
        if made.endswith(("-png", "-dvipng")):
            t.pngdir = os.path.join(d, made)
        out.append(t)
    return out


def firstprints(build, work, texenv, doc, withpipe):
    """The first print of a short LaTeX article on a new machine: each run
    with a font cache of its own, empty, so that every font is made, by our
    program (its fonts made at once before the first page) and by dvips | gs
    (dvips making them one after the other)."""
    out = []
    for prog in PROGS:
        names = [prog] + ([PROGS[prog][1][0]] if withpipe else [])
        for name in names:
            d = os.path.join(work, "first", name)
            os.makedirs(d, exist_ok=True)
            var = os.path.join(d, "texmf-var")
            env = userenv(dict(texenv, TEXMFVAR=var, VARTEXFONTS=os.path.join(var, "fonts")))
            dvi = os.path.join(d, doc + ".dvi")
            shutil.copy(os.path.join(work, "docs", doc + ".dvi"), dvi)
            if name == prog:
                out_ = os.path.join(d, doc + "." + PROGS[prog][0])
                if prog == "necdrv":
                    env["NECPRINTER"] = out_
                cmd = [os.path.join(build, "programs", prog), dvi]
            else:
                out_ = os.path.join(d, doc + ".out")
                cmd = competitor(name, dvi, out_)
            t = tool("first-" + name, doc, cmd, d, env, [out_, var], False)
            out.append(t)
    return out


STATSLINE = re.compile(r"^page \d+: (\d+) dots, (\d+) not struck, .*?, (\d+) pass(?:es)?, "
                       r"(\d+) paper advances?, (\d+) bytes$")


def pagecosts(preview, stream, printer):
    """What a stream costs the printer, summed over its pages (dotpreview
    --stats): dots struck and not struck, head passes, paper advances."""
    out = subprocess.run([preview, "-q", "--stats", "--printer", printer, stream],
                         stdout=subprocess.PIPE, text=True, check=True).stdout
    total = {"pages": 0, "dots": 0, "unstruck": 0, "passes": 0, "advances": 0, "bytes": 0}
    for line in out.splitlines():
        m = STATSLINE.match(line)
        if not m:
            sys.exit(f"bench: dotpreview --stats said {line!r} of {stream}")
        total["pages"] += 1
        for k, v in zip(("dots", "unstruck", "passes", "advances", "bytes"), m.groups()):
            total[k] += int(v)
    return total


# dotpreview's printer of each program's stream.
PRINTERS = {"tshdrv": "tos", "epsdrv": "eps", "necdrv": "nec"}


def headcosts(tools, build):
    """Both modes of each program on each document: the stream of the timed
    runs (DOTS=printer) and one DOTS=all run beside it, each read by the
    virtual printer. The printer's time, which a user waits for, goes with
    its head passes, not with the program's seconds."""
    preview = os.path.join(build, "tools", "dotpreview")
    if not os.path.exists(preview):
        return []
    rows = []
    for t in tools:
        if not t.ours:
            continue
        alldir = t.cwd + "-all"
        os.makedirs(alldir, exist_ok=True)
        dvi = os.path.join(alldir, t.doc + ".dvi")
        shutil.copy(t.cmd[1], dvi)
        env = dict(t.env, DOTS="all")
        stream = os.path.join(alldir, os.path.basename(t.stream))
        if "NECPRINTER" in env:
            env["NECPRINTER"] = stream
        subprocess.run([t.cmd[0], "-q", dvi], cwd=alldir, env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        for mode, path in (("printer", t.stream), ("all", stream)):
            c = pagecosts(preview, path, PRINTERS[t.name])
            c.update({"tool": t.name, "doc": t.doc, "dots_mode": mode})
            rows.append(c)
        shutil.rmtree(alldir)
    return rows


def summarize(t, pages):
    walls = sorted(s["wall"] for s in t.samples)
    med = statistics.median(walls)
    r = {"tool": t.name, "doc": t.doc, "pages": pages, "runs": len(walls),
         "wall_min": walls[0], "wall_median": med, "wall_max": walls[-1],
         "pages_per_s": pages / med,
         "user": statistics.median(s["user"] for s in t.samples),
         "sys": statistics.median(s["sys"] for s in t.samples),
         "rss_kib": max(s["rss"] for s in t.samples),
         "rss_min_kib": min(s["rss"] for s in t.samples)}
    r.update(t.extra)
    return r


def outbytes(t):
    if hasattr(t, "pngdir"):
        return sum(os.path.getsize(os.path.join(t.pngdir, f)) for f in os.listdir(t.pngdir))
    path = t.stream if t.ours else t.outputs[0]
    return os.path.getsize(path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--docs", default="plain30,plain300,plain900,article300,dense300")
    ap.add_argument("--competitor-docs", default="plain300,article300,dense300",
                    help="documents on which the pipelines also run")
    ap.add_argument("--no-competitors", action="store_true")
    ap.add_argument("--no-strace", action="store_true")
    ap.add_argument("--strace-competitors", action="store_true",
                    help="count the pipelines' system calls too (slow: Ghostscript reads a pipe in tiny pieces)")
    ap.add_argument("--no-preview", action="store_true",
                    help="do not time dotpreview on epsdrv's stream of plain300")
    ap.add_argument("--no-first", action="store_true",
                    help="do not time the first print with a fresh font cache")
    ap.add_argument("--fresh", action="store_true",
                    help="remove every output before each run")
    a = ap.parse_args()

    build = os.path.abspath(a.build)
    work = os.path.join(build, "benchdata")
    docs = a.docs.split(",")
    makedocs(docs + ([] if a.no_first else ["article2"]), os.path.join(work, "docs"))
    # The micro-benchmarks read their fonts from a TEXFONTS layout, so that
    # they time the drawing and not kpathsea; the programs never see it.
    benchfonts.makefonts([os.path.join(work, "docs", d + ".dvi") for d in docs],
                         os.path.join(work, "fonts"),
                         os.path.join(os.path.dirname(SRC), "tests", "data", "makefonts.sh"))
    texenv = dict(os.environ, TEXMFVAR=os.path.join(work, "texmf-var"),
                  VARTEXFONTS=os.path.join(work, "texmf-var", "fonts"))

    runstat = os.path.join(build, "bench", "runstat")
    tools, floors = [], {}
    for doc in docs:
        for prog, (_, rivals) in PROGS.items():
            tools.append(ourtool(prog, doc, os.path.join(build, "programs"), work, texenv))
            if not a.no_competitors and doc in a.competitor_docs.split(","):
                tools += [pipetool(r, doc, work, texenv) for r in rivals]

    for t in tools:
        t.clean()
    # Round 0 is the warm-up (fonts made by mktexpk, files in the page cache).
    for rnd in range(a.runs + 1):
        for t in tools:
            s = t.run(runstat, a.fresh)
            if rnd == 0:
                t.extra["out_bytes"] = outbytes(t)
                if t.ours:
                    with open(t.stream, "rb") as f:
                        floors[(t.name, t.doc)] = f.read()
                    fontproblems(t)
            else:
                t.samples.append(s)
            if t.ours:
                key = (t.name, t.doc)
                fs = floorrun(floors[key], os.path.join(t.cwd, t.doc + ".floor"))
                if rnd > 0:
                    floors.setdefault(("floor",) + key, []).append(fs)
        print(f"bench: round {rnd} of {a.runs} done", file=sys.stderr)

    if not a.no_strace:
        for t in tools:
            if not t.ours and not a.strace_competitors:
                continue
            t.clean()
            calls = straced(t.cmd, t.cwd, t.env, os.path.join(work, "trace.txt"))
            t.extra["syscalls"] = calls

    costs = headcosts(tools, build)
    previews = [] if a.no_preview else previewtools(tools, build, work, texenv)
    firsts = [] if a.no_first else firstprints(build, work, texenv, "article2",
                                                not a.no_competitors)
    # Interleaved, so that a busy moment of the machine falls on all alike;
    # each first print starts from an empty font cache.
    for rnd in range(a.runs if previews or firsts else 0):
        for t in previews + firsts:
            t.samples.append(t.run(runstat, True))
            if rnd == 0:
                t.extra["out_bytes"] = outbytes(t)
        print(f"bench: previews and first prints, round {rnd + 1} of {a.runs} done",
              file=sys.stderr)

    rows = []
    for t in tools + previews + firsts:
        pages = dvipages(os.path.join(work, "docs", t.doc + ".dvi"))
        r = summarize(t, pages)
        if t.ours:
            fl = tool("floor", t.doc, None, None, None, [], False)
            fl.samples = floors[("floor", t.name, t.doc)]
            r["floor_median"] = statistics.median(s["wall"] for s in fl.samples)
            r["floor_min"] = min(s["wall"] for s in fl.samples)
            r["floor_max"] = max(s["wall"] for s in fl.samples)
        rows.append(r)
    for t in tools + previews + firsts:
        t.clean()
        if t.ours and os.path.exists(os.path.join(t.cwd, t.doc + ".floor")):
            os.remove(os.path.join(t.cwd, t.doc + ".floor"))
    report.write(rows, PROGS, work, costs)


if __name__ == "__main__":
    main()
