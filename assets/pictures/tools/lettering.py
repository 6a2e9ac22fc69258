# Bold rounded arcade lettering drawn as stroked paths, since SVG text never reaches nanosvg.
# Glyphs live on a 10-unit cap height (y down); each is (advance width, path data).
from svgkit import f

GLYPHS = {
    "A": (6, "M0 10 L3 0 L6 10 M1.1 6.6 H4.9"),
    "B": (6, "M0 5 H3.3 Q6 5 6 7.5 Q6 10 3.3 10 H0 V0 H3 Q5.6 0 5.6 2.5 Q5.6 5 3 5"),
    "C": (6, "M6 2 Q5.4 0 3 0 Q0 0 0 3 V7 Q0 10 3 10 Q5.4 10 6 8"),
    "D": (6, "M0 0 V10 H2.6 Q6 10 6 6.5 V3.5 Q6 0 2.6 0 Z"),
    "E": (5.5, "M5.5 0 H0 V10 H5.5 M0 5 H4.4"),
    "F": (5.5, "M5.5 0 H0 V10 M0 5 H4.4"),
    "G": (6, "M6 2 Q5.4 0 3 0 Q0 0 0 3 V7 Q0 10 3 10 Q6 10 6 7 V5.6 H3.4"),
    "H": (6, "M0 0 V10 M6 0 V10 M0 5 H6"),
    "I": (0, "M0 0 V10"),
    "J": (5, "M5 0 V7 Q5 10 2.5 10 Q0 10 0 7.6"),
    "K": (6, "M0 0 V10 M6 0 L0.4 6 M2.2 4.2 L6 10"),
    "L": (5.2, "M0 0 V10 H5.2"),
    "M": (7.4, "M0 10 V0 L3.7 6.2 L7.4 0 V10"),
    "N": (6, "M0 10 V0 L6 10 V0"),
    "O": (6.2, "M3.1 0 Q6.2 0 6.2 3 V7 Q6.2 10 3.1 10 Q0 10 0 7 V3 Q0 0 3.1 0 Z"),
    "P": (6, "M0 10 V0 H3.2 Q6 0 6 2.8 Q6 5.6 3.2 5.6 H0"),
    "Q": (6.2, "M3.1 0 Q6.2 0 6.2 3 V7 Q6.2 10 3.1 10 Q0 10 0 7 V3 Q0 0 3.1 0 Z M3.9 7.2 L6.4 10.4"),
    "R": (6, "M0 10 V0 H3.2 Q6 0 6 2.8 Q6 5.6 3.2 5.6 H0 M3.2 5.6 L6 10"),
    "S": (6, "M5.8 1.7 Q5 0 3 0 Q0.2 0 0.2 2.6 Q0.2 4.4 3 5 Q6 5.6 6 7.5 Q6 10 3 10 Q0.8 10 0 8.2"),
    "T": (6, "M0 0 H6 M3 0 V10"),
    "U": (6, "M0 0 V7 Q0 10 3 10 Q6 10 6 7 V0"),
    "V": (6.4, "M0 0 L3.2 10 L6.4 0"),
    "W": (8, "M0 0 L2 10 L4 3.6 L6 10 L8 0"),
    "X": (6, "M0 0 L6 10 M6 0 L0 10"),
    "Y": (6.4, "M0 0 L3.2 5.2 L6.4 0 M3.2 5.2 V10"),
    "Z": (6, "M0.2 0 H6 L0 10 H6"),
    "0": (5.8, "M2.9 0 Q5.8 0 5.8 3 V7 Q5.8 10 2.9 10 Q0 10 0 7 V3 Q0 0 2.9 0 Z"),
    "1": (3.4, "M0.2 2.4 L3.2 0 V10"),
    "2": (6, "M0.4 2.4 Q0.9 0 3 0 Q5.7 0 5.7 2.8 Q5.7 4.6 3.6 6.2 L0 10 H6"),
    "3": (6, "M0.3 1.6 Q1 0 3 0 Q5.6 0 5.6 2.5 Q5.6 4.8 2.7 4.8 Q6 4.8 6 7.4 Q6 10 3 10 Q0.8 10 0 8.4"),
    "4": (6.2, "M4.6 10 V0 L0 6.9 H6.2"),
    "5": (6, "M5.6 0 H0.9 L0.5 4.6 Q1.4 3.8 3 3.8 Q6 3.8 6 6.9 Q6 10 3 10 Q0.8 10 0 8.4"),
    "6": (6, "M5.4 1.2 Q4.6 0 3 0 Q0 0 0 4.6 V7 Q0 10 3 10 Q6 10 6 7 Q6 4.2 3 4.2 Q0.6 4.2 0 6"),
    "7": (6, "M0 0 H6 L2.2 10"),
    "8": (6, "M3 4.8 Q0.4 4.8 0.4 2.4 Q0.4 0 3 0 Q5.6 0 5.6 2.4 Q5.6 4.8 3 4.8 Q0 4.8 0 7.4 Q0 10 3 10 Q6 10 6 7.4 "
               "Q6 4.8 3 4.8 Z"),
    "9": (6, "M0.6 8.8 Q1.4 10 3 10 Q6 10 6 5.4 V3 Q6 0 3 0 Q0 0 0 3 Q0 5.8 3 5.8 Q5.4 5.8 6 4"),
    "!": (0, "M0 0 V6.4 M0 9.7 V10"),
    "+": (5.6, "M0 5 H5.6 M2.8 2.2 V7.8"),
    "-": (4, "M0 5 H4"),
    # small multiplication cross on the lower part of the cap height, for "x2", "x3"
    "x": (4.6, "M0 3.8 L4.6 10 M4.6 3.8 L0 10"),
    " ": (2.2, ""),
}


def measure(s, sw=2.4, gap=1.0):
    """Width of a string in glyph units, stroke width included."""
    w = 0
    for ch in s:
        w += GLYPHS[ch][0] + sw + gap
    return w - gap


def glyph_paths(s, sw=2.4, gap=1.0):
    """One path string for the whole line, starting at x = sw/2 (so the ink begins at 0)."""
    x = sw / 2
    parts = []
    for ch in s:
        adv, d = GLYPHS[ch]
        if d:
            parts.append(_shift(d, x))
        x += adv + sw + gap
    return " ".join(parts)


def _shift(d, dx):
    """Move absolute path data right by dx (only M L H Q C commands with absolute coordinates)."""
    out = []
    toks = d.replace(",", " ").split()
    cmd = None
    idx = 0
    for t in toks:
        if t[0].isalpha():
            cmd = t[0]
            rest = t[1:]
            out.append(cmd)
            idx = 0
            if not rest:
                continue
            t = rest
        v = float(t)
        if cmd == "H" or (cmd in "MLQC" and idx % 2 == 0):
            v += dx
        out.append(f(v))
        idx += 1
    return " ".join(out).replace("M ", "M").replace("L ", "L").replace("H ", "H").replace("V ", "V").replace(
        "Q ", "Q").replace("C ", "C")


def letter(doc, s, cx, cy, height, fill_top="#ffffff", fill_bot="#ffd34a", outline="#3a1a00", sw=2.4,
           outline_w=1.7, shadow=True, gloss=True, max_width=None):
    """Draw a centred line of lettering. (cx, cy) is the centre of the cap height."""
    k = height / 10.0
    w = measure(s, sw) * k
    if max_width and w > max_width:
        k *= max_width / w
        w = max_width
    d = glyph_paths(s, sw)
    x0 = cx - w / 2
    y0 = cy - 5 * k
    tf = "translate(%s %s) scale(%s)" % (f(x0), f(y0), f(k))
    grad = doc.linu([(0, fill_top), (0.45, mix_safe(fill_top, fill_bot)), (1, fill_bot)], 0, -1, 0, 11)
    doc.open(tf)
    if shadow:
        doc.open("translate(0.25 0.9)")
        doc.stroke(d, "#000000", sw + outline_w * 2 + 0.4, opacity=0.35)
        doc.close()
    doc.stroke(d, outline, sw + outline_w * 2)
    doc.stroke(d, grad, sw)
    if gloss:
        doc.open("translate(-0.15 -0.35)")
        doc.stroke(d, "#ffffff", sw * 0.28, opacity=0.45)
        doc.close()
    doc.close()
    return w


def mix_safe(a, b):
    from svgkit import mix
    return mix(a, b, 0.35)
