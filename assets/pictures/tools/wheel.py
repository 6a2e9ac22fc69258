# The spin wheel's pictures: the turning face with its 20 coin segments, the still brass rim with lamps,
# the pin, the SPIN and STOP buttons and the sunburst behind. Segment i is centred i * 18 degrees
# counter-clockwise from 12 o'clock, so the face turned clockwise by i * 18 degrees shows it under the pin.
import os
from svgkit import (Doc, save, f, rounded_star, ring_d, arc_pt, sector_d, lighten, darken, BRASS, GOLD, metal_lin,
                    rivet)
from lettering import letter
from hud import mini_coin
from buttons import glossy_button
from banners import bulb, sparkle, sunburst

VALUES = [5, 10, 5, 15, 5, 20, 10, 5, 50, 5, 10, 5, 15, 5, 25, 10, 5, 100, 5, 10]
STEP = 360.0 / len(VALUES)
# enamel by value, so equal prizes look alike; 50 and 100 get their own treatment
ENAMEL = {5: "#d8283a", 10: "#2a62d2", 15: "#2c9a48", 20: "#f0730f", 25: "#d8358f", 50: "#7a34d0", 100: "#f0b22c"}
SIZE = 520
C = SIZE / 2.0
R_FACE = 246      # the face's own gold edge
R_SEG = 238       # outer end of the enamel segments
R_HUB = 50
R_RIM_IN = 224    # the still rim covers everything from here out


def seg_dir(i):
    """SVG angle (degrees clockwise from +x) of segment i's centre line."""
    return -90.0 - i * STEP


def segment(doc, i, value):
    col = ENAMEL[value]
    a = seg_dir(i)
    d = sector_d(C, C, R_HUB - 4, R_SEG, a - STEP / 2, a + STEP / 2)
    if value == 100:
        fill = doc.radu([(0, "#a86a0c"), (0.35, "#e8a020"), (0.72, "#ffd24a"), (0.9, "#ffe98a"), (1, "#c88a12")],
                        C, C, R_SEG)
    else:
        fill = doc.radu([(0, darken(col, 0.45)), (0.35, darken(col, 0.1)), (0.72, col), (0.9, lighten(col, 0.3)),
                         (1, darken(col, 0.15))], C, C, R_SEG)
    doc.path(d, fill)
    if value in (50, 100):
        # a fan of faint rays inside the special segments
        fan = [sector_d(C, C, R_HUB, R_SEG - 4, a + k * 3.6 - 0.9, a + k * 3.6 + 0.9) for k in (-2, -1, 0, 1, 2)]
        doc.path(" ".join(fan), "#ffffff", opacity=0.16 if value == 50 else 0.28)


def segment_marks(doc, i, value):
    """The value reading outward from the hub, a coin near the rim, a star on the special ones."""
    col = ENAMEL[value]
    a = seg_dir(i)
    text = str(value)
    # every number is centred on the same ring; the long ones shrink to stay clear of the coin
    doc.open("rotate(%s %s %s)" % (f(a), f(C), f(C)))
    if value == 100:
        # the jackpot reads in ruby on its gold field
        letter(doc, text, C + 150, C, 28, "#ff9a8a", "#c8102e", "#3a0008", sw=2.7, outline_w=1.6, max_width=66)
    else:
        letter(doc, text, C + 150, C, 28, "#ffffff", "#ffd34a", darken(col, 0.72), sw=2.7, outline_w=1.6,
               max_width=66)
    doc.close()
    x, y = arc_pt(C, C, 198, a)
    doc.open("rotate(%s %s %s)" % (f(a + 90), f(x), f(y)))
    mini_coin(doc, x, y, 13)
    doc.close()
    if value in (50, 100):
        sx, sy = arc_pt(C, C, 76, a)
        s = 12.5
        doc.open("rotate(%s %s %s)" % (f(a + 90), f(sx), f(sy)))
        doc.path(rounded_star(sx + 1, sy + 2, s, s * 0.45, 5, -90, 0.15), "#000000", opacity=0.35)
        doc.path(rounded_star(sx, sy, s, s * 0.45, 5, -90, 0.15),
                 doc.lin([(0, "#ffffff"), (0.5, "#ffe27a"), (1, "#e0a020")], 0.2, 0, 0.8, 1), "#4a2000", 1.6)
        doc.close()
        for rr, da, ss in ((166, -5.2, 5), (228 - 14, 4.8, 4.2)):
            px, py = arc_pt(C, C, rr, a + da)
            sparkle(doc, px, py, ss)


def dividers(doc):
    lines = []
    for i in range(len(VALUES)):
        b = seg_dir(i) + STEP / 2
        x1, y1 = arc_pt(C, C, R_HUB - 2, b)
        x2, y2 = arc_pt(C, C, R_SEG + 1, b)
        lines.append("M%s %s L%s %s" % (f(x1), f(y1), f(x2), f(y2)))
    d = " ".join(lines)
    doc.stroke(d, "#3a1a00", 8, cap="butt")
    doc.stroke(d, doc.radu([(0, GOLD[3]), (0.5, GOLD[1]), (1, GOLD[2])], C, C, R_SEG), 4.6, cap="butt")
    doc.stroke(d, "#fff7c8", 1.2, opacity=0.8, cap="butt")
    # brass studs where the dividers meet the face's edge
    for i in range(len(VALUES)):
        x, y = arc_pt(C, C, 215, seg_dir(i) + STEP / 2)
        doc.circle(x, y, 6.5, "#3a1a00", opacity=0.6)
        doc.circle(x, y, 5.2, doc.radu([(0, GOLD[0]), (0.6, GOLD[2]), (1, GOLD[4])], x - 1.5, y - 1.5, 6))


def hub(doc):
    doc.circle(C, C, R_HUB + 6, "#000000", opacity=0.35)
    doc.circle(C, C, R_HUB + 2, "#3a1a00")
    # rings of brass: lit evenly all round, so the hub looks the same at any angle
    doc.circle(C, C, R_HUB, doc.radu([(0, BRASS[4]), (0.75, BRASS[2]), (0.9, BRASS[0]), (1, BRASS[3])], C, C, R_HUB))
    doc.circle(C, C, R_HUB * 0.78, doc.radu([(0, BRASS[1]), (0.8, BRASS[3]), (1, BRASS[5])], C, C, R_HUB * 0.78))
    doc.circle(C, C, R_HUB * 0.7, doc.radu([(0, GOLD[0]), (0.55, GOLD[1]), (1, GOLD[3])], C, C, R_HUB * 0.7))
    for k in range(8):
        x, y = arc_pt(C, C, R_HUB * 0.88, k * 45 + 22.5)
        doc.circle(x, y, 3.4, "#3a1a00", opacity=0.5)
        doc.circle(x, y, 2.8, doc.radu([(0, "#fff7c8"), (1, BRASS[3])], x - 0.8, y - 0.8, 3.2))
    sd = rounded_star(C, C + 1, R_HUB * 0.5, R_HUB * 0.22, 5, -90, 0.15)
    doc.path(rounded_star(C + 1.5, C + 3, R_HUB * 0.5, R_HUB * 0.22, 5, -90, 0.15), "#3a1a00", opacity=0.5)
    doc.path(sd, doc.radu([(0, "#ffffff"), (0.5, GOLD[1]), (1, GOLD[3])], C, C, R_HUB * 0.5), "#6a3a00", 1.4)


def build_face():
    doc = Doc(SIZE, SIZE, "spin wheel face, 20 segments")
    doc.note("segment i is centred i*18 degrees counter-clockwise from 12 o'clock; values " +
             ",".join(str(v) for v in VALUES))
    doc.circle(C, C, R_FACE + 2, "#2a1404")
    doc.circle(C, C, R_FACE, doc.radu([(0, GOLD[4]), (0.94, GOLD[3]), (0.97, GOLD[1]), (1, GOLD[4])], C, C, R_FACE))
    for i, v in enumerate(VALUES):
        segment(doc, i, v)
    # the enamel's glaze: a faint bright ring and a darker band near the hub, the same all round
    doc.path(ring_d(C, C, R_HUB, R_SEG), doc.radu([(0, "#000000", 0.35), (0.4, "#000000", 0), (0.78, "#ffffff", 0),
                                                   (0.86, "#ffffff", 0.16), (0.94, "#ffffff", 0)], C, C, R_SEG),
             extra='fill-rule="evenodd"')
    doc.path(ring_d(C, C, R_SEG, R_SEG + 2.5), "#3a1a00", extra='fill-rule="evenodd"')
    dividers(doc)
    for i, v in enumerate(VALUES):
        segment_marks(doc, i, v)
    hub(doc)
    save(doc, "wheel_face.svg", "Spin wheel face: 20 enamel segments of 18 degrees with their coin values, gold "
                                "dividers and a brass hub; segment i centred i*18 degrees counter-clockwise from the "
                                "top (values in tools/wheel_values.txt); turns about its centre", "520x520")


def build_rim():
    doc = Doc(SIZE, SIZE, "spin wheel rim with marquee lamps")
    ro, ri = 257, R_RIM_IN
    # shadow of the ring on the face just inside it, and around it on the backdrop
    doc.path(ring_d(C, C, ri - 8, ri + 1), doc.radu([(0.9, "#000000", 0), (1, "#000000", 0.45)], C, C, ri + 1),
             extra='fill-rule="evenodd"')
    doc.path(ring_d(C, C, ro - 2, ro + 3), "#000000", opacity=0.25, extra='fill-rule="evenodd"')
    doc.path(ring_d(C, C, ri, ro), metal_lin(doc, BRASS), darken(BRASS[5], 0.3), 2, extra='fill-rule="evenodd"')
    doc.circle(C, C, ro - 2, None, doc.lin([(0, "#ffffff", 0.8), (0.5, "#ffffff", 0.1), (1, "#000000", 0.35)],
                                           0.2, 0, 0.8, 1), 2.5)
    doc.circle(C, C, ri + 2, None, doc.lin([(0, "#000000", 0.45), (0.5, "#000000", 0), (1, "#ffffff", 0.6)],
                                           0.2, 0, 0.8, 1), 2.5)
    # the lamp channel, sunk into the middle of the band
    doc.path(ring_d(C, C, 233, 248), doc.lin([(0, BRASS[5]), (0.5, BRASS[4]), (1, BRASS[1])], 0.2, 0, 0.8, 1),
             extra='fill-rule="evenodd"')
    doc.path(ring_d(C, C, 235, 246), doc.lin([(0, "#1a0c04"), (1, "#3a2210")], 0.2, 0, 0.8, 1),
             extra='fill-rule="evenodd"')
    n = 40
    for k in range(n):
        x, y = arc_pt(C, C, 240.5, -90 + k * 360.0 / n)
        bulb(doc, x, y, 5.2, "#ffe27a" if k % 2 == 0 else "#fff4d8")
    # four brass rivets hold the ring to the cabinet
    for deg in (-135, -45, 45, 135):
        x, y = arc_pt(C, C, 228.6, deg)
        rivet(doc, x, y, 3.2)
    save(doc, "wheel_rim.svg", "Spin wheel rim drawn over the turning face (not turned): thick brass ring, inner "
                               "edge at radius 224, with 40 marquee lamps; transparent inside", "520x520")


def build_pin():
    W, H = 80, 110
    doc = Doc(W, H, "spin wheel pin")
    cx, cy = 40, 36
    # a round head with full shoulders narrowing to a point that faces down into the wheel
    shape = "M11 36 A29 29 0 0 1 69 36 C69 60 53 80 40 104 C27 80 11 60 11 36 Z"

    def inlay(k, dy, fill):
        doc.open("translate(%s %s) scale(%s) translate(%s %s)" % (f(cx), f(cy + dy), f(k), f(-cx), f(-cy)))
        doc.path(shape, fill)
        doc.close()
    doc.open("translate(2.5 4)")
    doc.path(shape, "#000000", opacity=0.4)
    doc.close()
    doc.path(shape, metal_lin(doc, BRASS, 0, 0, 1, 0.6), darken(BRASS[5], 0.3), 2.2, extra='stroke-linejoin="round"')
    doc.path(shape, None, doc.lin([(0, "#ffffff", 0.75), (0.5, "#ffffff", 0), (1, "#000000", 0.3)]), 1.2)
    # red enamel inlay in a sunk brass bed
    inlay(0.76, 2.5, doc.lin([(0, BRASS[5]), (1, BRASS[1])], 0.2, 0, 0.8, 1))
    inlay(0.71, 2.8, doc.rad([(0, "#ff8a6a"), (0.55, "#e01a2a"), (1, "#8a0a14")], 0.4, 0.3, 0.7))
    doc.ellipse(cx - 5, cy - 12, 14, 6.5, doc.lin([(0, "#ffffff", 0.65), (1, "#ffffff", 0)]))
    doc.path("M%s %s Q%s %s %s %s" % (f(cx + 13), f(cy + 20), f(cx + 8), f(cy + 36), f(cx + 2), f(cy + 52)), None,
             "#ffffff", 2.4, opacity=0.4, extra='stroke-linecap="round"')
    rivet(doc, cx, cy + 1, 8)
    save(doc, "wheel_pin.svg", "Spin wheel pin over the top of the wheel, tip pointing down at (40,104): brass "
                               "pointer with a red enamel inlay and a rivet", "80x110")


def wheel_button(name, text, col, pressed=False, dim=False, desc=""):
    W, H = 260, 110
    doc = Doc(W, H, "spin wheel %s button" % name)
    x, y, w, h = 6, 4, 248, 94
    glossy_button(doc, x, y, w, h, col, pressed, r=h / 2.0)
    lip = h * 0.1
    cy = (y + lip * 0.8 + y + h - 2.5) / 2 + 1 if pressed else y + (h - lip) / 2 + 1
    hl = "#e8e0e0" if dim else "#ffffff"
    lo = "#b8aaa8" if dim else "#ffe38a"
    letter(doc, text, W / 2, cy, 44, hl, lo, darken(col, 0.7), sw=2.9, outline_w=1.6)
    if dim:
        # a pane of smoke over the whole button: braking has begun, the button no longer answers
        doc.rect(x, y, w, h, h / 2.0, "#302828", opacity=0.22)
    fn = "wheel_btn_%s.svg" % name
    save(doc, fn, desc, "260x110")


def build_buttons():
    green, red = "#35b336", "#e02f36"
    wheel_button("spin", "SPIN", green, desc="Spin wheel start button: round-ended green enamel with SPIN")
    wheel_button("spin_pressed", "SPIN", green, True, desc="Spin wheel start button, pressed")
    wheel_button("stop", "STOP", red, desc="Spin wheel stop button: round-ended red enamel with STOP")
    wheel_button("stop_pressed", "STOP", red, True, desc="Spin wheel stop button, pressed")
    wheel_button("stop_lit", "STOP", "#a8545a", True, True,
                 desc="Spin wheel stop button once braking has begun: sunk, dimmed greyish red, STOP kept")


def build_rays():
    S = 700
    c = S / 2.0
    doc = Doc(S, S, "sunburst behind the spin wheel")
    sunburst(doc, c, 340, [(0, "#fff2a0", 0.55), (0.45, "#ffd84a", 0.3), (0.8, "#ffb000", 0.08), (1, "#ffb000", 0)],
             (346, 300), 16, (13, 6), (0.75, 0.5))
    save(doc, "wheel_rays.svg", "Sunburst of soft golden rays behind the spin wheel (turned slowly by the game); "
                                "transparent background", "700x700")


def write_values():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wheel_values.txt")
    with open(path, "w") as fh:
        fh.write(",".join(str(v) for v in VALUES) + "\n")


def build():
    build_face()
    build_rim()
    build_pin()
    build_buttons()
    build_rays()
    write_values()


if __name__ == "__main__":
    build()
