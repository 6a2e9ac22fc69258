# Prize pieces: ten themed sets of four tokens, each set framed in its own colour, the set cards the
# collect pop-up shows and the prize help's three steps. Piece art is drawn around (0, 0) within
# about +-36 units and placed on a 128-unit hexagonal token.
import math
from svgkit import (Doc, save, f, poly, star, rounded_star, circle_d, rrect_d, arc_pt, sector_d, heart_d, mix,
                    lighten, darken, gear_d, GOLD, BRASS, metal_lin)
from lettering import letter


def glossy(doc, col, k=0.5):
    return doc.rad([(0, lighten(col, k)), (0.55, col), (1, darken(col, 0.35))], 0.38, 0.32, 0.72)


def vlin(doc, top, bot):
    return doc.lin([(0, top), (1, bot)])


def hl(doc, cx, cy, rx, ry, op=0.8):
    doc.ellipse(cx, cy, rx, ry, "#ffffff", opacity=op)


def ink(doc, d, fill, outline="#2a1a10", w=2.2):
    doc.path(d, fill, outline, w, extra='stroke-linejoin="round"')


# ---------------------------------------------------------------- set 1: gems
def gem_diamond(doc):
    outline = poly([(-30, -8), (-17, -24), (17, -24), (30, -8), (0, 30)])
    fac = [
        (poly([(-30, -8), (-17, -24), (-9, -8)]), "#8fe9ff"), (poly([(-17, -24), (0, -24), (-9, -8)]), "#e2fcff"),
        (poly([(0, -24), (17, -24), (9, -8)]), "#b6f3ff"), (poly([(0, -24), (9, -8), (-9, -8)]), "#ffffff"),
        (poly([(17, -24), (30, -8), (9, -8)]), "#5fd0f0"), (poly([(-30, -8), (-9, -8), (0, 30)]), "#3cb6e6"),
        (poly([(-9, -8), (9, -8), (0, 30)]), "#a6ecff"), (poly([(9, -8), (30, -8), (0, 30)]), "#1f8fc8")]
    for d, c in fac:
        doc.path(d, c)
    doc.path(outline, None, "#0b4d78", 2.4, extra='stroke-linejoin="round"')
    doc.stroke("M-20 -18 L-15 -22", "#ffffff", 2.5)


def gem_emerald(doc):
    o = poly([(-14, -30), (14, -30), (26, -18), (26, 18), (14, 30), (-14, 30), (-26, 18), (-26, -18)])
    i = poly([(-8, -18), (8, -18), (14, -11), (14, 11), (8, 18), (-8, 18), (-14, 11), (-14, -11)])
    doc.path(o, "#0f7a3a")
    doc.path(poly([(-14, -30), (14, -30), (8, -18), (-8, -18)]), "#6fe39a")
    doc.path(poly([(-26, -18), (-14, -30), (-8, -18), (-14, -11)]), "#3fcf78")
    doc.path(poly([(-26, -18), (-14, -11), (-14, 11), (-26, 18)]), "#1faa56")
    doc.path(poly([(26, -18), (14, -11), (14, 11), (26, 18)]), "#0c6a32")
    doc.path(poly([(26, 18), (14, 30), (8, 18), (14, 11)]), "#0a5a2a")
    doc.path(poly([(-14, 30), (14, 30), (8, 18), (-8, 18)]), "#0d6e34")
    doc.path(i, doc.lin([(0, "#8ff0b4"), (1, "#1a9a4e")], 0, 0, 1, 1))
    doc.path(o, None, "#06401e", 2.4, extra='stroke-linejoin="round"')
    doc.stroke("M-5 -12 L4 -12", "#ffffff", 2.5, opacity=0.9)


def gem_ruby_heart(doc):
    d = heart_d(0, 0, 31)
    doc.path(d, glossy(doc, "#e01838", 0.55))
    doc.path(heart_d(0, 1, 17), "#ff6a80", opacity=0.55)
    doc.path(d, None, "#6a0414", 2.4)
    hl(doc, -14, -14, 6, 4, 0.85)


def gem_amethyst(doc):
    doc.circle(0, 0, 30, glossy(doc, "#9a40e0", 0.45))
    pts = [arc_pt(0, 0, 30, a) for a in range(-90, 270, 45)]
    inner = [arc_pt(0, 0, 15, a + 22.5) for a in range(-90, 270, 45)]
    for k in range(8):
        c = "#ffffff" if k % 2 == 0 else "#3a0a6a"
        doc.path(poly([pts[k], inner[k], pts[(k + 1) % 8]]), c, opacity=0.18)
    doc.path(poly(inner), doc.lin([(0, "#e6c0ff"), (1, "#8a2ad0")], 0, 0, 1, 1))
    doc.circle(0, 0, 30, None, "#3a0a6a", 2.4)
    hl(doc, -9, -9, 5, 3, 0.9)


# ---------------------------------------------------------------- set 2: fruit
def fruit_cherries(doc):
    doc.stroke("M-12 10 Q-8 -14 6 -28 M14 12 Q10 -10 6 -28", "#3d7a1a", 3.2)
    doc.path("M6 -28 Q18 -34 26 -24 Q16 -20 6 -28 Z", vlin(doc, "#8be04a", "#3a8a1a"), "#1f4a0a", 1.5)
    for x, y in ((-12, 14), (14, 16)):
        doc.circle(x, y, 14, glossy(doc, "#e0142a"), "#5a0010", 2.2)
        hl(doc, x - 5, y - 5, 4, 3, 0.9)


def fruit_lemon(doc):
    d = "M-32 0 Q-26 -22 0 -24 Q26 -22 32 0 Q26 22 0 24 Q-26 22 -32 0 Z"
    doc.open("rotate(-20)")
    doc.path(d, glossy(doc, "#ffd21a", 0.6), "#7a5a00", 2.2)
    doc.stroke("M-32 0 L-36 -2 M32 0 L36 2", "#7a5a00", 3)
    hl(doc, -10, -12, 9, 4, 0.7)
    doc.close()
    doc.path("M-4 -22 Q4 -36 18 -32 Q10 -22 -4 -22 Z", vlin(doc, "#8be04a", "#3a8a1a"), "#1f4a0a", 1.5)


def fruit_watermelon(doc):
    doc.path("M-34 -8 A34 34 0 0 0 34 -8 Z", "#2f8a2a", "#123d10", 2.2)
    doc.path("M-29 -8 A29 29 0 0 0 29 -8 Z", "#dff5c0")
    doc.path("M-25 -8 A25 25 0 0 0 25 -8 Z", glossy(doc, "#f0303e", 0.4))
    seeds = [(-12, 0), (0, 4), (12, 0), (-6, 11), (6, 11)]
    for x, y in seeds:
        doc.ellipse(x, y, 2.2, 3.4, "#2a0a0a")
    doc.path("M-34 -8 H34", None, "#123d10", 2.2)
    doc.path("M-22 -5 H10", None, "#ffffff", 2, opacity=0.5, extra='stroke-linecap="round"')


def fruit_strawberry(doc):
    d = "M0 32 Q-30 10 -28 -8 Q-26 -22 0 -20 Q26 -22 28 -8 Q30 10 0 32 Z"
    doc.path(d, glossy(doc, "#ee2035", 0.45), "#5a0010", 2.2)
    for x, y in ((-14, -8), (0, -6), (14, -8), (-8, 4), (8, 4), (0, 15), (-18, 3), (18, 3), (-4, 23), (5, 23)):
        doc.ellipse(x, y, 1.6, 2.4, "#ffe680")
    leaves = "M0 -20 L-18 -30 L-8 -20 L-16 -14 L0 -18 L16 -14 L8 -20 L18 -30 Z"
    doc.path(leaves, vlin(doc, "#8be04a", "#2a7a1a"), "#1f4a0a", 1.6, extra='stroke-linejoin="round"')
    doc.stroke("M0 -20 L2 -32", "#2a6a12", 3)
    hl(doc, -12, -10, 5, 3, 0.6)


# ---------------------------------------------------------------- set 3: weather
def wx_sun(doc):
    rays = []
    for k in range(12):
        a = k * 30
        rays.append(poly([arc_pt(0, 0, 34, a), arc_pt(0, 0, 20, a + 11), arc_pt(0, 0, 20, a - 11)]))
    doc.path(" ".join(rays), vlin(doc, "#ffe066", "#ff8a1a"), "#8a3a00", 1.6, extra='stroke-linejoin="round"')
    doc.circle(0, 0, 20, glossy(doc, "#ffc21a", 0.6), "#8a3a00", 2)
    doc.circle(-7, -3, 2.4, "#6a2a00")
    doc.circle(7, -3, 2.4, "#6a2a00")
    doc.stroke("M-8 6 Q0 12 8 6", "#6a2a00", 2.4)


def cloud(cx, cy, s):
    return ("M%s %s A%s %s 0 0 1 %s %s A%s %s 0 0 1 %s %s A%s %s 0 0 1 %s %s Z" % (
        f(cx - 30 * s), f(cy + 10 * s), f(13 * s), f(13 * s), f(cx - 18 * s), f(cy - 10 * s),
        f(18 * s), f(18 * s), f(cx + 16 * s), f(cy - 14 * s), f(15 * s), f(15 * s), f(cx + 30 * s), f(cy + 10 * s)))


def wx_rain(doc):
    doc.path(cloud(0, -6, 1.05), vlin(doc, "#ffffff", "#b9cfe6"), "#3a5a80", 2.2)
    for x in (-16, 0, 16):
        doc.path("M%s 14 Q%s 22 %s 26 A5 5 0 1 0 %s 26 Q%s 22 %s 14 Z" % (
            f(x), f(x - 4), f(x - 4), f(x + 4), f(x + 4), f(x)), vlin(doc, "#8fd8ff", "#1f7ad0"), "#0a3a70", 1.4)


def wx_bolt(doc):
    d = poly([(6, -34), (-20, 4), (-2, 4), (-10, 34), (20, -6), (2, -6), (12, -34)])
    doc.path(d, doc.lin([(0, "#fff6a0"), (0.5, "#ffd21a"), (1, "#ff8a00")], 0, 0, 1, 1), "#6a3000", 2.4,
             extra='stroke-linejoin="round"')
    doc.stroke("M4 -28 L-12 0", "#ffffff", 2.2, opacity=0.8)


def wx_rainbow(doc):
    cols = ["#f03040", "#ff9a1a", "#ffe030", "#3ec850", "#2a8ae0", "#8a4ad8"]
    for k, c in enumerate(cols):
        r = 32 - k * 4.4
        doc.path("M%s 10 A%s %s 0 0 1 %s 10" % (f(-r), f(r), f(r), f(r)), None, c, 4.6)
    doc.path(cloud(-22, 12, 0.5), "#ffffff", "#3a5a80", 1.6)
    doc.path(cloud(22, 12, 0.5), "#ffffff", "#3a5a80", 1.6)


# ---------------------------------------------------------------- set 4: garden
def gd_clover(doc):
    doc.stroke("M0 4 Q6 22 14 34", "#2a6a12", 4)
    for a in (0, 90, 180, 270):
        doc.open("rotate(%d)" % (a + 45))
        doc.path(heart_d(0, -14, 13).replace("", ""), glossy(doc, "#3fbf3a", 0.45), "#135a10", 2)
        doc.close()
    doc.circle(0, 0, 4, "#8be04a")


def gd_daisy(doc):
    for k in range(12):
        doc.open("rotate(%d)" % (k * 30))
        doc.ellipse(0, -20, 6.5, 14, vlin(doc, "#ffffff", "#e6e6f0"), "#7a7a90", 1.4)
        doc.close()
    doc.circle(0, 0, 11, glossy(doc, "#ffc21a", 0.5), "#8a4a00", 2)
    hl(doc, -3, -4, 3, 2, 0.8)


def gd_mushroom(doc):
    doc.path("M-10 2 Q-12 28 -4 30 H4 Q12 28 10 2 Z", vlin(doc, "#fff6e6", "#e6cfa8"), "#6a4a2a", 2)
    cap = "M-34 4 Q-32 -30 0 -30 Q32 -30 34 4 Q0 12 -34 4 Z"
    doc.path(cap, glossy(doc, "#e8202e", 0.4), "#5a0010", 2.2)
    for x, y, r in ((-16, -12, 6), (8, -20, 5), (18, -4, 4.5), (-2, -6, 3.5)):
        doc.circle(x, y, r, "#ffffff")
    hl(doc, -20, -18, 5, 3, 0.5)


def gd_ladybug(doc):
    doc.circle(0, -20, 10, "#1a1a22")
    doc.stroke("M-4 -28 Q-10 -36 -14 -34 M4 -28 Q10 -36 14 -34", "#1a1a22", 2)
    doc.ellipse(0, 4, 26, 28, glossy(doc, "#e8202e", 0.4), "#3a0008", 2.2)
    doc.path("M0 -24 V32", None, "#1a1a22", 2.4)
    for x, y, r in ((-12, -6, 5), (12, -6, 5), (-14, 12, 4.5), (14, 12, 4.5), (-6, 24, 3.5), (6, 24, 3.5)):
        doc.circle(x, y, r, "#1a1a22")
    hl(doc, -12, -12, 5, 3, 0.6)


# ---------------------------------------------------------------- set 5: sea shells
def sea_scallop(doc):
    ribs = []
    pts = []
    for k in range(9):
        a = 200 + k * 17.5
        pts.append(arc_pt(0, 14, 40, a))
    d = "M0 28 " + " ".join("L%s %s" % (f(x), f(y)) for x, y in pts[:1])
    for k in range(1, 9):
        x0, y0 = pts[k - 1]
        x1, y1 = pts[k]
        mx, my = arc_pt(0, 14, 46, 200 + (k - 0.5) * 17.5)
        d += " Q%s %s %s %s" % (f(mx), f(my), f(x1), f(y1))
    d += " Z"
    doc.path(d, doc.rad([(0, "#fff2e0"), (0.6, "#ffb38a"), (1, "#e86a4a")], 0.5, 0.9, 0.9), "#7a2a1a", 2.2,
             extra='stroke-linejoin="round"')
    for k in range(1, 8):
        x, y = pts[k]
        ribs.append("M0 28 L%s %s" % (f(x * 0.9), f(14 + (y - 14) * 0.9)))
    doc.path(" ".join(ribs), None, "#c8503a", 1.6, opacity=0.8)
    doc.path("M-10 26 L-14 34 H14 L10 26 Z", "#ffb38a", "#7a2a1a", 2)


def sea_starfish(doc):
    d = rounded_star(0, 2, 36, 15, 5, -90, 0.3)
    doc.path(d, glossy(doc, "#ff8a3a", 0.45), "#7a2a00", 2.2)
    for k in range(5):
        a = -90 + k * 72
        for rr in (10, 18, 26):
            x, y = arc_pt(0, 2, rr, a)
            doc.circle(x, y, 2, "#ffe0b0")


def sea_oyster(doc):
    doc.path("M-32 4 Q-30 -28 0 -28 Q30 -28 32 4 Z", vlin(doc, "#c8b8e0", "#7a6a9a"), "#2a2040", 2)
    doc.path("M-30 0 Q-26 -20 0 -22 Q26 -20 30 0 Z", doc.lin([(0, "#fff0ff"), (1, "#d8c0e8")]))
    doc.path("M-34 2 Q-30 30 0 30 Q30 30 34 2 Q0 10 -34 2 Z", vlin(doc, "#a898c8", "#5a4a7a"), "#2a2040", 2)
    doc.circle(0, -4, 12, doc.rad([(0, "#ffffff"), (0.6, "#f4e8f8"), (1, "#c8b0d8")], 0.35, 0.3, 0.7), "#7a6a9a", 1.4)
    hl(doc, -4, -8, 4, 3, 0.95)


def sea_snail(doc):
    doc.path("M-34 26 Q-34 14 -18 14 H26 Q34 14 34 22 Q34 28 26 28 H-30 Q-34 28 -34 26 Z",
             vlin(doc, "#ffe0b0", "#d89a5a"), "#6a3a10", 2)
    doc.circle(2, -2, 24, glossy(doc, "#e8a04a", 0.45), "#6a3a10", 2.2)
    sp = "M2 -2"
    for k in range(1, 40):
        t = k / 39.0
        a = t * 720
        r = 2 + t * 19
        x, y = arc_pt(2, -2, r, a - 90)
        sp += " L%s %s" % (f(x), f(y))
    doc.stroke(sp, "#7a3a0a", 2.6)
    doc.stroke("M-30 14 Q-34 0 -28 -6 M-30 14 Q-24 2 -20 -2", "#6a3a10", 2)
    doc.circle(-28, -7, 2.4, "#6a3a10")
    doc.circle(-20, -3, 2.4, "#6a3a10")


# ---------------------------------------------------------------- set 6: space
def sp_planet(doc):
    doc.path("M-36 8 Q0 -14 36 -8", None, "#ffd9a0", 6, opacity=0.9, extra='stroke-linecap="round"')
    doc.circle(0, 0, 22, glossy(doc, "#f07a3a", 0.45), "#5a2000", 2)
    doc.path("M-20 -6 Q0 -2 20 -10 M-21 4 Q0 8 21 0", None, "#c8501a", 3, opacity=0.6)
    doc.path("M-36 8 Q0 28 36 -8", None, "#ffd9a0", 6, extra='stroke-linecap="round"')
    doc.path("M-36 8 Q0 28 36 -8", None, "#b8702a", 1.5)
    hl(doc, -8, -10, 6, 4, 0.5)


def sp_rocket(doc):
    doc.open("rotate(35)")
    doc.path("M-8 18 Q0 40 8 18 Z", doc.lin([(0, "#ffe066"), (1, "#ff5a1a")]))
    doc.path("M-12 4 L-22 20 L-10 16 Z M12 4 L22 20 L10 16 Z", "#e0283a", "#4a0010", 1.8, extra='stroke-linejoin="round"')
    doc.path("M0 -34 Q14 -20 12 16 H-12 Q-14 -20 0 -34 Z", doc.lin([(0, "#ffffff"), (0.6, "#d0d8e4"), (1, "#8a96a8")],
                                                                         0, 0, 1, 0), "#2a3040", 2)
    doc.circle(0, -8, 6.5, glossy(doc, "#3aa0f0", 0.6), "#2a3040", 1.8)
    doc.path("M-12 16 H12", None, "#e0283a", 4)
    doc.close()


def sp_moon(doc):
    doc.path("M6 -32 A32 32 0 1 0 30 14 A24 24 0 1 1 6 -32 Z", glossy(doc, "#ffe680", 0.5), "#7a5a00", 2.2)
    doc.circle(-12, 8, 3.5, "#e8c040")
    doc.circle(-4, 20, 2.5, "#e8c040")
    for x, y, s in ((20, -18, 7), (28, 2, 4.5), (10, -2, 3.5)):
        doc.path(star(x, y, s, s * 0.42, 4, -90), "#ffffff")


def sp_ufo(doc):
    doc.path("M-30 22 L-20 34 M30 22 L20 34", None, "#ffe066", 3, opacity=0.8)
    doc.path("M-14 -2 A14 16 0 0 1 14 -2 Z", doc.lin([(0, "#d8f8ff", 0.95), (1, "#5ac8f0", 0.9)]), "#1a3a5a", 2)
    doc.ellipse(0, 6, 34, 12, doc.lin([(0, "#e8eef4"), (0.5, "#a8b4c4"), (1, "#5a6676")]), "#1a2430", 2)
    doc.ellipse(0, 3, 22, 5, "#ffffff", opacity=0.35)
    for x in (-20, -7, 7, 20):
        doc.circle(x, 9, 3, "#ffe066", "#8a5a00", 1)
    hl(doc, -5, -7, 4, 3, 0.8)


# ---------------------------------------------------------------- set 7: card suits
def suit_spade(doc):
    d = ("M0 -32 C-10 -18 -30 -8 -30 6 C-30 18 -16 22 -4 14 L-10 32 H10 L4 14 C16 22 30 18 30 6 "
         "C30 -8 10 -18 0 -32 Z")
    doc.path(d, glossy(doc, "#3a3a4a", 0.45), "#0a0a10", 2.2, extra='stroke-linejoin="round"')
    hl(doc, -14, -2, 5, 3.5, 0.5)


def suit_heart(doc):
    doc.path(heart_d(0, 0, 31), glossy(doc, "#e0182e", 0.5), "#5a0010", 2.2)
    hl(doc, -14, -14, 5, 3.5, 0.7)


def suit_diamond(doc):
    d = "M0 -34 Q10 -14 26 0 Q10 14 0 34 Q-10 14 -26 0 Q-10 -14 0 -34 Z"
    doc.path(d, glossy(doc, "#e8283a", 0.5), "#5a0010", 2.2)
    hl(doc, -7, -10, 4, 3, 0.7)


def suit_club(doc):
    d = circle_d(0, -16, 13) + " " + circle_d(-15, 6, 13) + " " + circle_d(15, 6, 13)
    doc.path("M-4 6 L-10 32 H10 L4 6 Z", "#2a2a36", "#0a0a10", 2)
    doc.path(d, "#0a0a10", opacity=1)
    doc.path(circle_d(0, -16, 11.6) + " " + circle_d(-15, 6, 11.6) + " " + circle_d(15, 6, 11.6),
             glossy(doc, "#3a3a4a", 0.45))
    doc.circle(0, 0, 8, "#3a3a4a")
    hl(doc, -4, -21, 4, 3, 0.5)


# ---------------------------------------------------------------- set 8: music
def mu_note(doc):
    flag = "M4 -34 H10 C12 -22 30 -18 26 4 C24 -6 18 -12 10 -14 V20 H4 Z"
    doc.path(flag, doc.lin([(0, "#9a7af8"), (1, "#3a1a9a")], 0, 0, 1, 1), "#140a30", 2.2, extra='stroke-linejoin="round"')
    doc.ellipse(-4, 20, 13, 10, glossy(doc, "#6a4ae0", 0.45), "#140a30", 2.2, extra='transform="rotate(-20 -4 20)"')
    hl(doc, -8, 16, 4, 2.5, 0.7)
    doc.stroke("M6 -28 V8", "#ffffff", 1.6, opacity=0.5)


def mu_notes(doc):
    doc.path("M-14 -22 L20 -30 V-20 L-14 -12 Z", "#1a1a2a")
    doc.stroke("M-14 -22 V18 M20 -30 V10", "#1a1a2a", 4.5)
    for x, y in ((-22, 20), (12, 12)):
        doc.ellipse(x, y, 11, 8.5, glossy(doc, "#e0489a", 0.45), "#1a1a2a", 2.2,
                    extra='transform="rotate(-20 %s %s)"' % (f(x), f(y)))
        hl(doc, x - 4, y - 3, 3.5, 2, 0.7)


def mu_drum(doc):
    doc.stroke("M-26 -34 L-4 -14 M26 -34 L4 -14", "#c88a4a", 4)
    doc.circle(-27, -35, 4, "#f0d0a0", "#6a3a10", 1.4)
    doc.circle(27, -35, 4, "#f0d0a0", "#6a3a10", 1.4)
    doc.path("M-30 -8 V20 Q0 34 30 20 V-8 Z", doc.lin([(0, "#f03040"), (0.5, "#ff6a6a"), (1, "#a0101e")], 0, 0, 1, 0),
             "#4a0008", 2.2)
    doc.path("M-30 -2 L-15 24 L0 -2 L15 24 L30 -2", None, "#ffe066", 2.4, extra='stroke-linejoin="round"')
    doc.ellipse(0, -8, 30, 10, vlin(doc, "#ffffff", "#e0d8c8"), "#4a3a2a", 2.2)
    doc.path("M-30 20 Q0 34 30 20", None, "#ffd040", 4)


def mu_mic(doc):
    doc.path("M-18 2 Q-18 22 0 22 Q18 22 18 2", None, "#5a6270", 3.5, extra='stroke-linecap="round"')
    doc.stroke("M0 22 V32 M-10 33 H10", "#5a6270", 4)
    doc.rect(-12, -32, 24, 40, 12, doc.lin([(0, "#e8eef4"), (0.5, "#9aa6b6"), (1, "#5a6676")], 0, 0, 1, 0), "#1a2430", 2)
    grid = "M-10 -24 H10 M-12 -18 H12 M-12 -12 H12 M-12 -6 H12 M-10 0 H10"
    doc.path(grid, None, "#3a4454", 1.3, opacity=0.7)
    doc.rect(-12, 0, 24, 8, 3, "#9a40e0", "#1a2430", 1.6)
    hl(doc, -5, -24, 3, 5, 0.7)


# ---------------------------------------------------------------- set 9: sweets
def sw_lollipop(doc):
    doc.stroke("M0 10 L0 36", "#f4ece0", 5)
    doc.circle(0, -8, 24, "#ffffff", "#6a1040", 2.2)
    sw = ""
    for k in range(6):
        a0 = k * 60
        p1 = arc_pt(0, -8, 23, a0)
        p2 = arc_pt(0, -8, 23, a0 + 30)
        sw += "M0 -8 Q%s %s %s %s A23 23 0 0 1 %s %s Q%s %s 0 -8 Z " % (
            f(arc_pt(0, -8, 16, a0 - 20)[0]), f(arc_pt(0, -8, 16, a0 - 20)[1]), f(p1[0]), f(p1[1]), f(p2[0]),
            f(p2[1]), f(arc_pt(0, -8, 12, a0 + 5)[0]), f(arc_pt(0, -8, 12, a0 + 5)[1]))
    doc.path(sw, "#f0308a")
    doc.circle(0, -8, 24, doc.rad([(0, "#ffffff", 0.55), (0.5, "#ffffff", 0), (1, "#000000", 0.15)], 0.35, 0.3, 0.7),
               "#6a1040", 2.2)


def sw_candy(doc):
    doc.path("M-18 0 L-36 -14 L-32 0 L-36 14 Z M18 0 L36 -14 L32 0 L36 14 Z", vlin(doc, "#ffe066", "#f0a01a"),
             "#6a3a00", 2, extra='stroke-linejoin="round"')
    doc.ellipse(0, 0, 20, 15, glossy(doc, "#ffb81a", 0.5), "#6a3a00", 2.2)
    doc.path("M-10 -13 Q-2 0 -10 13 M2 -15 Q10 0 2 15", None, "#f0308a", 4)
    hl(doc, -6, -7, 5, 2.5, 0.8)


def sw_cupcake(doc):
    doc.path("M-22 4 L-16 32 H16 L22 4 Z", doc.lin([(0, "#7fd0f0"), (1, "#2a8ac8")], 0, 0, 1, 0), "#0a3a5a", 2)
    doc.path("M-10 4 L-8 32 M0 4 V32 M10 4 L8 32", None, "#0a3a5a", 1.4, opacity=0.5)
    doc.path("M-26 6 Q-30 -8 -16 -10 Q-14 -24 0 -22 Q14 -24 16 -10 Q30 -8 26 6 Z", vlin(doc, "#fff0f8", "#f8a8d0"),
             "#7a1a4a", 2)
    for x, y, c in ((-10, -8, "#f03040"), (6, -14, "#ffe030"), (12, -2, "#3ec850"), (-2, 0, "#2a8ae0")):
        doc.rect(x - 3, y - 1.2, 6, 2.4, 1.2, c, extra='transform="rotate(%d %s %s)"' % ((x * 7) % 90 - 45, f(x), f(y)))
    doc.circle(0, -26, 6, glossy(doc, "#e0142a"), "#5a0010", 1.6)
    doc.stroke("M0 -32 Q4 -38 8 -38", "#3d7a1a", 2)


def sw_donut(doc):
    doc.path(circle_d(0, 2, 32) + " " + circle_d(0, 2, 10, True), vlin(doc, "#f0c080", "#b8783a"), "#5a3010", 2,
             extra='fill-rule="evenodd"')
    icing = ("M-28 -2 Q-30 -26 0 -28 Q30 -26 28 -2 Q26 10 18 6 Q14 14 8 8 Q0 16 -8 8 Q-14 14 -18 6 Q-26 10 -28 -2 Z "
             + circle_d(0, 0, 11, True))
    doc.path(icing, vlin(doc, "#ffb0d8", "#f0589a"), "#7a1a4a", 1.8, extra='fill-rule="evenodd"')
    for x, y, c in ((-16, -14, "#ffffff"), (10, -20, "#ffe030"), (18, -6, "#3ec8f0"), (-20, 0, "#3ec850"),
                    (-2, -22, "#f03040")):
        doc.rect(x - 3, y - 1.2, 6, 2.4, 1.2, c, extra='transform="rotate(%d %s %s)"' % ((x * 13) % 90 - 45, f(x), f(y)))
    hl(doc, -14, -20, 6, 2.5, 0.6)


# ---------------------------------------------------------------- set 10: pirate
def pi_anchor(doc):
    d = ("M0 -22 V28 M-12 -12 H12 M-28 6 Q-26 28 0 30 Q26 28 28 6")
    doc.stroke(d, "#1a1a22", 8)
    doc.stroke(d, doc.lin([(0, "#e8eef4"), (1, "#7a8696")]), 4.5)
    doc.path("M-34 10 L-28 0 L-22 10 Z M34 10 L28 0 L22 10 Z", "#9aa6b6", "#1a1a22", 2, extra='stroke-linejoin="round"')
    doc.circle(0, -27, 7, None, "#1a1a22", 7)
    doc.circle(0, -27, 7, None, "#c3ccd6", 3.5)


def pi_skull(doc):
    doc.path("M-14 34 L14 6 M14 34 L-14 6", None, "#1a1a22", 8, extra='stroke-linecap="round"')
    doc.path("M-14 34 L14 6 M14 34 L-14 6", None, "#f4ece0", 4.5, extra='stroke-linecap="round"')
    d = "M-24 -8 Q-24 -34 0 -34 Q24 -34 24 -8 Q24 4 14 8 V16 H-14 V8 Q-24 4 -24 -8 Z"
    doc.path(d, doc.rad([(0, "#ffffff"), (0.7, "#f0e8d8"), (1, "#c8b8a0")], 0.4, 0.35, 0.7), "#1a1a22", 2.2)
    doc.ellipse(-10, -10, 7, 8, "#1a1a22")
    doc.ellipse(10, -10, 7, 8, "#1a1a22")
    doc.path("M0 -2 L-4 4 H4 Z", "#1a1a22")
    doc.path("M-8 12 V16 M0 12 V16 M8 12 V16", None, "#1a1a22", 2)


def pi_wheel(doc):
    spokes = []
    for k in range(8):
        a = k * 45
        x1, y1 = arc_pt(0, 0, 36, a)
        spokes.append("M0 0 L%s %s" % (f(x1), f(y1)))
    doc.stroke(" ".join(spokes), "#3a1a08", 7)
    doc.stroke(" ".join(spokes), "#c8843a", 3.5)
    for k in range(8):
        x, y = arc_pt(0, 0, 35, k * 45)
        doc.circle(x, y, 4, "#e0a050", "#3a1a08", 1.6)
    doc.path(circle_d(0, 0, 27) + " " + circle_d(0, 0, 20, True), vlin(doc, "#e0a050", "#8a4a1a"), "#3a1a08", 2,
             extra='fill-rule="evenodd"')
    doc.circle(0, 0, 8, doc.lin([(0, "#fff2a8"), (1, "#c8901a")]), "#3a1a08", 2)


def pi_compass(doc):
    doc.circle(0, 0, 32, doc.lin([(0, "#fff2a8"), (0.5, "#e0a830"), (1, "#8a5a10")], 0.2, 0, 0.8, 1), "#3a2000", 2)
    doc.circle(0, 0, 25, doc.rad([(0, "#fffaf0"), (1, "#e8dcc0")]), "#6a4a10", 1.6)
    for k in range(8):
        x1, y1 = arc_pt(0, 0, 25, k * 45)
        x2, y2 = arc_pt(0, 0, 21, k * 45)
        doc.path("M%s %s L%s %s" % (f(x1), f(y1), f(x2), f(y2)), None, "#6a4a10", 1.6)
    doc.path(poly([(0, -22), (6, 0), (-6, 0)]), "#e0283a", "#3a0008", 1.2)
    doc.path(poly([(0, 22), (6, 0), (-6, 0)]), "#3a4454", "#0a0a10", 1.2)
    doc.path(poly([(-22, 0), (0, -5), (22, 0), (0, 5)]), "#b8a888", opacity=0.6)
    doc.circle(0, 0, 3, "#c8901a", "#3a2000", 1)
    hl(doc, -12, -16, 6, 3, 0.5)


SETS = [
    ("Gems", "#d8283c", [gem_diamond, gem_emerald, gem_ruby_heart, gem_amethyst],
     ["diamond", "emerald", "ruby heart", "amethyst"]),
    ("Fruit", "#f0821a", [fruit_cherries, fruit_lemon, fruit_watermelon, fruit_strawberry],
     ["cherries", "lemon", "watermelon slice", "strawberry"]),
    ("Weather", "#e8b414", [wx_sun, wx_rain, wx_bolt, wx_rainbow], ["sun", "rain cloud", "lightning", "rainbow"]),
    ("Garden", "#5fb02a", [gd_clover, gd_daisy, gd_mushroom, gd_ladybug],
     ["four-leaf clover", "daisy", "toadstool", "ladybird"]),
    ("Sea shells", "#15a39c", [sea_scallop, sea_starfish, sea_oyster, sea_snail],
     ["scallop", "starfish", "pearl oyster", "sea snail"]),
    ("Space", "#2a6ee0", [sp_planet, sp_rocket, sp_moon, sp_ufo], ["ringed planet", "rocket", "moon", "flying saucer"]),
    ("Card suits", "#4a3bc4", [suit_spade, suit_heart, suit_diamond, suit_club], ["spade", "heart", "diamond", "club"]),
    ("Music", "#9a3cc8", [mu_note, mu_notes, mu_drum, mu_mic], ["note", "beamed notes", "drum", "microphone"]),
    ("Sweets", "#e8489a", [sw_lollipop, sw_candy, sw_cupcake, sw_donut], ["lollipop", "wrapped sweet", "cupcake", "doughnut"]),
    ("Pirate", "#a0642a", [pi_anchor, pi_skull, pi_wheel, pi_compass],
     ["anchor", "skull and bones", "ship's wheel", "compass"]),
]


def hexagon(cx, cy, r):
    return poly([arc_pt(cx, cy, r, -90 + k * 60) for k in range(6)])


def rounded_hex(cx, cy, r, k=0.16):
    pts = [arc_pt(cx, cy, r, -90 + i * 60) for i in range(6)]
    d = []
    for i in range(6):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % 6]
        a = (p1[0] + (p0[0] - p1[0]) * k, p1[1] + (p0[1] - p1[1]) * k)
        b = (p1[0] + (p2[0] - p1[0]) * k, p1[1] + (p2[1] - p1[1]) * k)
        d.append(("M" if i == 0 else "L") + "%s %s Q%s %s %s %s" % (f(a[0]), f(a[1]), f(p1[0]), f(p1[1]), f(b[0]),
                                                                    f(b[1])))
    return " ".join(d) + " Z"


def token(doc, cx, cy, col, art, scale=1.0):
    """One prize token: hexagonal frame in the set colour, pale inner face, the piece art."""
    doc.open("translate(%s %s) scale(%s)" % (f(cx), f(cy), f(scale)))
    for k, op in ((4, 0.08), (2.5, 0.12), (1, 0.18)):
        doc.path(rounded_hex(2, 5, 62 + k), "#000000", opacity=op)
    doc.path(rounded_hex(0, 0, 62), doc.lin([(0, lighten(col, 0.55)), (0.45, col), (1, darken(col, 0.45))], 0.2, 0, 0.8, 1))
    doc.path(rounded_hex(0, 0, 61), None, doc.lin([(0, "#ffffff", 0.8), (0.5, "#ffffff", 0), (1, "#000000", 0.4)],
                                                 0.2, 0, 0.8, 1), 2)
    # brass pins at the corners hold the frame
    for k in range(6):
        x, y = arc_pt(0, 0, 55, -90 + k * 60)
        doc.circle(x + 0.6, y + 0.8, 2.6, "#000000", opacity=0.35)
        doc.circle(x, y, 2.4, doc.lin([(0, "#fff2b0"), (1, "#b07a1a")]))
    doc.path(rounded_hex(0, 0, 49), doc.lin([(0, darken(col, 0.5)), (1, lighten(col, 0.4))], 0.2, 0, 0.8, 1))
    doc.path(rounded_hex(0, 0, 46), doc.rad([(0, "#ffffff"), (0.6, lighten(col, 0.82)), (1, lighten(col, 0.55))],
                                            0.45, 0.4, 0.65))
    doc.open("scale(1.05)")
    art(doc)
    doc.close()
    # glass gloss over the face
    doc.path("M-40 -18 Q-30 -42 0 -46 Q28 -44 38 -24 Q0 -34 -40 -18 Z", "#ffffff", opacity=0.35)
    doc.close()


# ---------------------------------------------------------------- the prize help
def help_tile(doc, x, y, w, h, n):
    """One step of the help: a brass-framed pane of the table's teal bed with a numbered medal."""
    for k, op in ((5, 0.08), (2.5, 0.14)):
        doc.rect(x - k + 2, y - k + 4, w + 2 * k, h + 2 * k, 20 + k, "#000000", opacity=op)
    doc.rect(x, y, w, h, 20, doc.lin([(0, BRASS[0]), (0.2, BRASS[1]), (0.55, BRASS[2]), (0.85, BRASS[3]),
                                      (1, BRASS[4])]), darken(BRASS[5], 0.3), 1.5)
    doc.rect(x + 1.5, y + 1.5, w - 3, h - 3, 18.5, None, doc.lin([(0, "#ffffff", 0.8), (0.5, "#ffffff", 0.15),
                                                                 (1, "#000000", 0.35)]), 2)
    doc.rect(x + 8, y + 8, w - 16, h - 16, 13, doc.lin([(0, BRASS[5]), (1, BRASS[1])]))
    doc.rect(x + 9, y + 9, w - 18, h - 18, 12, doc.lin([(0, "#0e5a62"), (0.6, "#0c4a52"), (1, "#083a42")]))
    doc.rect(x + 9, y + 9, w - 18, h - 18, 12, doc.rad([(0, "#2a9aa0", 0.5), (1, "#2a9aa0", 0)], 0.5, 0.45, 0.6))
    doc.rect(x + 9, y + 9, w - 18, 30, 12, doc.lin([(0, "#000000", 0.45), (1, "#000000", 0)]))
    doc.rect(x + 9, y + 9, w - 18, h - 18, 12, None, "#000000", 2, opacity=0.5)
    mx, my = x + 20, y + 20
    doc.circle(mx + 1, my + 2.5, 16, "#000000", opacity=0.35)
    doc.circle(mx, my, 16, doc.lin([(0, GOLD[0]), (0.5, GOLD[2]), (1, GOLD[4])], 0.2, 0, 0.8, 1), "#5a3004", 1.2)
    doc.circle(mx, my, 12.5, doc.rad([(0, "#fff6b0"), (0.7, "#f0b020"), (1, "#a86008")], 0.45, 0.35, 0.7))
    letter(doc, str(n), mx, my + 0.5, 14, "#ffffff", "#ffe9a0", "#4a2000", sw=2.8, outline_w=1.3, shadow=False)


def help_fall(doc, cx, cy):
    """A prize token dropping onto the bed among lying coins."""
    from panels import coin_side
    from hud import mini_coin
    for dx, dy in ((-42, 72), (36, 80), (-4, 96), (48, 54), (-50, 104)):
        coin_side(doc, cx + dx, cy + dy, 17, 6, 4)
    # where it will land, and the streaks of its fall
    doc.ellipse(cx + 2, cy + 66, 30, 8, doc.rad([(0, "#000000", 0.55), (1, "#000000", 0)]))
    for dx, top, bot in ((-22, -92, -44), (0, -104, -52), (22, -92, -44)):
        doc.path("M%s %s L%s %s" % (f(cx + dx), f(cy + top), f(cx + dx), f(cy + bot)), None,
                 doc.lin([(0, "#ffffff", 0), (1, "#ffffff", 0.7)]), 4, extra='stroke-linecap="round"')
    doc.open("rotate(-12 %s %s)" % (f(cx), f(cy - 14)))
    token(doc, cx, cy - 14, SETS[0][1], SETS[0][2][0], 0.5)
    doc.close()
    mini_coin(doc, cx + 44, cy + 22, 11)


def help_set(doc, cx, cy):
    """Four pieces of one set, gathered."""
    col, arts = SETS[1][1], SETS[1][2]
    for k, art in enumerate(arts):
        token(doc, cx + (-34 if k % 2 == 0 else 34), cy + (-38 if k < 2 else 38), col, art, 0.5)
    doc.circle(cx + 1, cy + 2, 17, "#000000", opacity=0.3)
    doc.circle(cx, cy, 16, "#ffffff")
    doc.circle(cx, cy, 13.5, doc.rad([(0, "#8af07a"), (0.7, "#28b428"), (1, "#0a6a10")], 0.45, 0.35, 0.7))
    doc.stroke("M%s %s L%s %s L%s %s" % (f(cx - 7), f(cy), f(cx - 2), f(cy + 5), f(cx + 7), f(cy - 6)), "#ffffff", 4)


def help_paid(doc, cx, cy):
    """A set traded for coins: small pieces, a down arrow, a heap of coins."""
    from panels import coin_heap
    from banners import sparkle, up_arrow_d
    col, arts = SETS[2][1], SETS[2][2]
    for k, art in enumerate(arts):
        token(doc, cx - 39 + k * 26, cy - 82 + (6 if k % 2 else 0), col, art, 0.28)
    ad = up_arrow_d(cx, cy - 14, 15)
    doc.open("rotate(180 %s %s)" % (f(cx), f(cy - 14)))
    doc.open("translate(2 -3)")
    doc.path(ad, "#000000", opacity=0.35)
    doc.close()
    doc.path(ad, doc.lin([(0, "#138a16"), (0.55, "#4cd62a"), (1, "#c8ff9a")]), "#0a3a0a", 2.5,
             extra='stroke-linejoin="round"')
    doc.close()
    coin_heap(doc, cx, cy + 86, 0.5)
    for x, y, s in ((cx - 52, cy + 20, 6), (cx + 50, cy + 30, 5), (cx + 38, cy - 30, 5)):
        sparkle(doc, x, y, s)


def build_help_steps():
    W, H = 540, 300
    doc = Doc(W, H, "prize help: three steps")
    from banners import up_arrow_d
    tiles = (10, 190, 370)
    for n, (x, art) in enumerate(zip(tiles, (help_fall, help_set, help_paid)), 1):
        help_tile(doc, x, 8, 160, 282, n)
        art(doc, x + 80, 8 + 141 + 6)
    # gold arrows lead from step to step
    for x in (180, 360):
        d = up_arrow_d(x, 150, 11)
        doc.open("rotate(90 %s 150)" % f(x))
        doc.path(d, metal_lin(doc, GOLD), "#4a2000", 2, extra='stroke-linejoin="round"')
        doc.close()
    save(doc, "help_steps.svg", "Prize help, three steps in brass-framed panes of the table bed: a prize piece falls "
                                "onto the table; the four pieces of a set; a set paid out in coins (captions drawn "
                                "by the game)", "540x300")


def build():
    for s, (theme, col, arts, names) in enumerate(SETS, 1):
        for p, (art, nm) in enumerate(zip(arts, names), 1):
            doc = Doc(128, 128, "prize set %d (%s), piece %d: %s" % (s, theme, p, nm))
            token(doc, 64, 64, col, art)
            save(doc, "prize_%d_%d.svg" % (s, p), "Prize set %d (%s, frame %s), piece %d: %s" % (s, theme, col, p, nm),
                 "128x128 (token on the table and in the panel; shown up to 256)")
        set_card(s, theme, col, arts)
    build_help_steps()


def set_card(s, theme, col, arts):
    doc = Doc(480, 160, "prize set %d card (%s)" % (s, theme))
    for k, op in ((6, 0.08), (3, 0.14), (1, 0.2)):
        doc.rect(8 - k, 12 - k + 3, 464 + 2 * k, 140 + 2 * k, 28 + k, "#000000", opacity=op)
    doc.rect(8, 8, 464, 140, 28, doc.lin([(0, lighten(col, 0.5)), (0.5, col), (1, darken(col, 0.45))]))
    doc.rect(9, 9, 462, 138, 27, None, doc.lin([(0, "#ffffff", 0.7), (1, "#000000", 0.3)]), 2)
    doc.rect(20, 20, 440, 116, 18, doc.lin([(0, darken(col, 0.55)), (1, darken(col, 0.3))]))
    doc.rect(20, 20, 440, 58, 18, "#ffffff", opacity=0.06)
    for k, art in enumerate(arts):
        token(doc, 75 + k * 110, 78, col, art, 0.78)
    save(doc, "prize_set_%d.svg" % s, "Prize set %d (%s) card with its four pieces, for the collect pop-up" % (s, theme))


if __name__ == "__main__":
    build()
