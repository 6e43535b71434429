"""The benchmark's table: printed, and written as Markdown and JSON, with the
ratios of each program to its floor and to its pipelines and the checks of
the goals (within 2x the floor, the speed-ups over the pipelines, memory and
growth from 300 to 900 pages, the first print with a fresh font cache against
dvips | gs, the preview against dvipng); and the head passes and paper
advances each stream costs the printer, with DOTS=printer and with DOTS=all.
Times are given as min-max over the runs, beside the median."""
import json
import os

# Minimum speed-up of each program over its pipeline through a pipe.
PIPEGOAL = {"tshdrv": ("epson180-pipe", 10), "epsdrv": ("eps9high-pipe", 20),
            "necdrv": ("necp6-pipe", 12)}
PSGOAL = {"tshdrv": "epson180-psfile", "epsdrv": "eps9high-psfile", "necdrv": "necp6-psfile"}


def mb(n):
    return "" if n is None else f"{n / 1e6:.1f}"


def cell(v, fmt):
    return "" if v is None else fmt.format(v)


HEAD = ["document", "program", "pages", "runs", "wall min-max s", "wall median s", "pages/s",
        "user s", "sys s", "peak RSS min-max MiB", "out MB", "syscalls/page",
        "floor min-max s", "x floor", "x pipe", "x PS file"]


def span(lo, hi, fmt):
    if lo is None:
        return ""
    return (fmt + "-" + fmt).format(lo, hi)


def ratios(rows, progs):
    by = {(r["doc"], r["tool"]): r for r in rows}
    for r in rows:
        if r["tool"] not in progs:
            continue
        r["x_floor"] = r["wall_median"] / r["floor_median"]
        pipe = by.get((r["doc"], PIPEGOAL[r["tool"]][0]))
        ps = by.get((r["doc"], PSGOAL[r["tool"]]))
        r["x_pipe"] = pipe["wall_median"] / r["wall_median"] if pipe else None
        r["x_psfile"] = ps["wall_median"] / r["wall_median"] if ps else None
    return by


def line(r):
    sc = r.get("syscalls")
    return [r["doc"], r["tool"], str(r["pages"]), str(r["runs"]),
            span(r["wall_min"], r["wall_max"], "{:.3f}"),
            f"{r['wall_median']:.3f}", f"{r['pages_per_s']:.0f}", f"{r['user']:.3f}",
            f"{r['sys']:.3f}", span(r["rss_min_kib"] / 1024, r["rss_kib"] / 1024, "{:.1f}"),
            mb(r.get("out_bytes")),
            cell(sc / r["pages"] if sc is not None else None, "{:.1f}"),
            span(r.get("floor_min"), r.get("floor_max"), "{:.3f}"),
            cell(r.get("x_floor"), "{:.2f}"),
            cell(r.get("x_pipe"), "{:.1f}"), cell(r.get("x_psfile"), "{:.1f}")]


def checks(rows, by, progs):
    out = []
    for r in rows:
        if r["tool"] not in progs:
            continue
        if r["doc"].endswith("300"):
            out.append((f"{r['tool']} on {r['doc']}: within 2x its floor "
                        f"({r['x_floor']:.2f})", r["x_floor"] <= 2.0))
            goal = PIPEGOAL[r["tool"]]
            if r.get("x_pipe") is not None:
                out.append((f"{r['tool']} on {r['doc']}: >= {goal[1]}x {goal[0]} "
                            f"({r['x_pipe']:.1f})", r["x_pipe"] >= goal[1]))
            if r.get("x_psfile") is not None:
                out.append((f"{r['tool']} on {r['doc']}: >= 5x {PSGOAL[r['tool']]} "
                            f"({r['x_psfile']:.1f})", r["x_psfile"] >= 5))
        if r["doc"] == "plain900":
            out.append((f"{r['tool']} on plain900: peak memory < 8 MiB "
                        f"({r['rss_kib'] / 1024:.1f} MiB)", r["rss_kib"] < 8 * 1024))
            base = by.get(("plain300", r["tool"]))
            if base:
                g = (r["wall_median"] / r["pages"]) / (base["wall_median"] / base["pages"])
                gmin = (r["wall_min"] / r["pages"]) / (base["wall_min"] / base["pages"])
                out.append((f"{r['tool']}: time per page at 900 pages / at 300, medians "
                            f"({g:.3f}; minima {gmin:.3f})", g <= 1.10))
    return out


def faster(by, doc, ours, theirs, goal):
    """Ours against theirs on one document, medians, with the range of the
    ratio from the slowest of ours against the fastest of theirs and back."""
    a, b = by.get((doc, ours)), by.get((doc, theirs))
    if not a or not b:
        return []
    x = b["wall_median"] / a["wall_median"]
    lo, hi = b["wall_min"] / a["wall_max"], b["wall_max"] / a["wall_min"]
    return [(f"{ours} on {doc}: >= {goal}x {theirs} ({x:.1f}, {lo:.1f}-{hi:.1f}; "
             f"{a['wall_min']:.2f}-{a['wall_max']:.2f} s against "
             f"{b['wall_min']:.2f}-{b['wall_max']:.2f} s)", x >= goal)]


def sidebyside(by, progs):
    """The first print with a fresh font cache, and the preview."""
    out = []
    for prog, (_, rivals) in progs.items():
        out += faster(by, "article2", "first-" + prog, "first-" + rivals[0], 4)
    for doc in {d for d, _ in by}:
        out += faster(by, doc, "dotpreview-pdf", "dvipng300", 1)
        out += faster(by, doc, "dotpreview-png", "dvipng300", 1)
    return out


COSTHEAD = ["document", "program", "DOTS", "pages", "head passes/page", "paper advances/page",
            "dots struck/page", "dots not struck/page", "stream MB"]


def costlines(costs):
    """Per page of each stream: the head passes and paper advances it costs
    the printer, the dots that land and the dots it cannot strike."""
    md = ["", "| " + " | ".join(COSTHEAD) + " |", "|" + "---|" * len(COSTHEAD)]
    for c in costs:
        n = max(c["pages"], 1)
        md.append("| " + " | ".join([
            c["doc"], c["tool"], c["dots_mode"], str(c["pages"]), f"{c['passes'] / n:.1f}",
            f"{c['advances'] / n:.1f}", f"{c['dots'] / n:.0f}", f"{c['unstruck'] / n:.0f}",
            mb(c["bytes"])]) + " |")
    return md


def write(rows, progs, work, costs=()):
    by = ratios(rows, progs)
    md = ["| " + " | ".join(HEAD) + " |", "|" + "---|" * len(HEAD)]
    md += ["| " + " | ".join(line(r)) + " |" for r in rows]
    if costs:
        md += costlines(costs)
    goals = checks(rows, by, progs) + sidebyside(by, progs)
    if goals:
        md += ["", "| goal | met |", "|---|---|"]
        md += [f"| {text} | {'yes' if ok else 'NO'} |" for text, ok in goals]
    text = "\n".join(md) + "\n"
    print(text)
    with open(os.path.join(work, "bench-results.md"), "w") as f:
        f.write(text)
    with open(os.path.join(work, "bench-results.json"), "w") as f:
        json.dump({"rows": rows, "goals": [{"goal": t, "met": ok} for t, ok in goals],
                   "head_costs": list(costs)}, f, indent=1)
    print(f"bench: results in {work}/bench-results.md and .json")
