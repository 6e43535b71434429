"""The fonts the benchmark documents use, made by METAFONT in each program's
mode and placed where each program looks for them: FONTDIR/<dpi>/<name>.pk,
with <dpi> worked out as the programs do (the font's magnification snapped to
the nearest standard magnification, times the program's base magnification,
then the integer nearest to a fifth of it)."""
import os
import subprocess
import sys

# program: (base magnification number, METAFONT mode of tests/data/makefonts.sh)
MODES = {"tshdrv": (833, "tshdrv"), "epsdrv": (1200, "epson"), "necdrv": (1800, "nechi")}


def stdtable():
    t = [1.2 ** (k / 2.0) for k in range(-16, 17)]
    t += [1.25 * 1.2 ** (k / 2.0) for k in range(-14, 19)]
    t += [0.71999999 * 1.2 ** (k / 2.0) for k in range(-16, 17)]
    return sorted(t)


TABLE = stdtable()


def magnum(mag):
    return int(mag * 1000.0 + 0.5)


def stdmag(m):
    """The member nearest to magnification number m (midpoints go up)."""
    for n in range(1, len(TABLE)):
        v = magnum(TABLE[n])
        if m < v:
            w = magnum((TABLE[n - 1] + TABLE[n]) / 2)
            return TABLE[n - 1] if w > m else TABLE[n]
        if m == v:
            return TABLE[n]
    return TABLE[-1]


def fontdpi(m):
    q = (m + 3.0) / 5.0
    return int(q) - 1 if int(q) == q else int(q)


def postamble(path):
    """The DVI file's bytes and the offset of its postamble (post_post q[4]
    i[1] and at least four 223 bytes end the file)."""
    with open(path, "rb") as f:
        data = f.read()
    q = len(data) - 1
    while data[q] == 223:
        q -= 1
    return data, int.from_bytes(data[q - 4:q], "big")


def fontdefs(path):
    """(name, scaled size, design size) of every font defined in the postamble."""
    data, post = postamble(path)
    p = post + 29
    out = []
    while 243 <= data[p] <= 246:
        k = data[p] - 242
        p += 1 + k + 4
        s = int.from_bytes(data[p:p + 4], "big")
        d = int.from_bytes(data[p + 4:p + 8], "big")
        a, ln = data[p + 8], data[p + 9]
        name = data[p + 10 + a:p + 10 + a + ln].decode()
        p += 10 + a + ln
        out.append((name, s, d))
    return out


def jobs(dvis):
    lines = set()
    for dvi in dvis:
        for name, s, d in fontdefs(dvi):
            f = stdmag(int(s / d * 1000.0 + 0.5))
            for base, mode in MODES.values():
                dpi = fontdpi(int(base * f + 0.5))
                lines.add(f"{dpi} {mode} {f!r} {name}")
    return sorted(lines)


def makefonts(dvis, fontdir, script):
    os.makedirs(fontdir, exist_ok=True)
    joblist = os.path.join(fontdir, "jobs.txt")
    with open(joblist, "w") as f:
        f.write("\n".join(jobs(dvis)) + "\n")
    if subprocess.run(["bash", script, fontdir, joblist], stdout=subprocess.DEVNULL).returncode:
        sys.exit("bench: making the fonts failed")
