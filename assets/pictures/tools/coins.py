# Coin faces (top view) for every coin kind, and the reeded edge strip for the 3D coin's side.
# A face: reeded metal rim, a recessed bevel, an enamel or gold field with a sunburst, a pearl ring
# and an embossed symbol. All faces share a 256-unit square so the renderer can map them alike.
import math
from svgkit import (Doc, save, f, poly, star, rounded_star, circle_d, rrect_d, arc_pt, sector_d, mix, lighten,
                    darken, GOLD, BRASS, SILVER, metal_lin)
from lettering import letter

C = 128.0


def emboss(doc, d, fill, light="#fff6c8", dark="#3a2000", off=2.6, lo=0.85, do=0.55, extra=""):
    """Raised look without filters: a dark copy below-right, a light copy above-left, then the face."""
    doc.open("translate(%s %s)" % (f(off), f(off)))
    doc.path(d, dark, opacity=do, extra=extra)
    doc.close()
    doc.open("translate(%s %s)" % (f(-off * 0.6), f(-off * 0.6)))
    doc.path(d, light, opacity=lo, extra=extra)
    doc.close()
    doc.path(d, fill, extra=extra)


def gold_fill(doc):
    return doc.lin([(0, "#fff2a8"), (0.35, "#ffd24a"), (0.7, "#e5a21e"), (1, "#b8740c")], 0.2, 0, 0.8, 1)


def reeded_rim(doc, pal, r_out=127, r_in=115, n=96):
    doc.circle(C, C, r_out, metal_lin(doc, pal))
    dark, light = [], []
    step = 360.0 / n
    for i in range(n):
        a = i * step
        for lst, off in ((dark, 0), (light, step * 0.5)):
            p1 = arc_pt(C, C, r_out - 1, a + off - step * 0.17)
            p2 = arc_pt(C, C, r_out - 1, a + off + step * 0.17)
            p3 = arc_pt(C, C, r_in + 1, a + off + step * 0.17)
            p4 = arc_pt(C, C, r_in + 1, a + off - step * 0.17)
            lst.append(poly([p1, p2, p3, p4]))
    doc.path(" ".join(dark), pal[5], opacity=0.45)
    doc.path(" ".join(light), pal[0], opacity=0.35)
    # outer lip catches light on the top-left, shade on the bottom-right
    doc.circle(C, C, r_out - 1, None, doc.lin([(0, "#ffffff", 0.9), (0.5, "#ffffff", 0.1), (1, pal[5], 0.8)],
                                                   0.2, 0, 0.8, 1), 2.2)


def coin_base(doc, rim_pal, field_col, gold_field=False, rays=True):
    # thin contact shadow so the face reads on any table colour
    doc.circle(C, C, 127.5, "#1a0e00", opacity=0.5)
    reeded_rim(doc, rim_pal)
    # recessed bevel: dark where the light comes from, bright on the far side
    doc.circle(C, C, 115, doc.lin([(0, rim_pal[5]), (0.5, rim_pal[3]), (1, rim_pal[0])], 0.2, 0, 0.8, 1))
    doc.circle(C, C, 107, doc.rad([(0, lighten(field_col, 0.3)), (0.7, field_col), (1, darken(field_col, 0.3))],
                                  0.42, 0.38, 0.62))
    if rays:
        wedges = []
        for i in range(24):
            a = i * 15
            wedges.append(sector_d(C, C, 0, 106, a, a + 7.5))
        doc.path(" ".join(wedges), "#ffffff", opacity=0.07 if not gold_field else 0.1)
    # inner shading at the top of the field (under the rim's shadow)
    doc.circle(C, C, 106, None, doc.lin([(0, "#000000", 0.45), (0.5, "#000000", 0), (1, "#ffffff", 0.25)],
                                          0.2, 0, 0.8, 1), 3)
    # pearl ring
    dots_d, dots_l = [], []
    for i in range(40):
        x, y = arc_pt(C, C, 97, i * 9)
        dots_d.append(circle_d(x + 0.9, y + 0.9, 2.6))
        dots_l.append(circle_d(x, y, 2.4))
    doc.path(" ".join(dots_d), "#2a1400", opacity=0.45)
    doc.path(" ".join(dots_l), doc.lin([(0, "#fff8d0"), (1, "#e0a020")]) if not gold_field else
             doc.lin([(0, "#fff8d0"), (1, "#c88a12")]))


def coin_gloss(doc):
    doc.path("M%s %s A106 106 0 0 1 %s %s A118 118 0 0 0 %s %s Z" % (
        f(C - 96), f(C - 20), f(C + 30), f(C - 101), f(C - 96), f(C - 20)),
        doc.lin([(0, "#ffffff", 0.45), (1, "#ffffff", 0)], 0, 0, 0.6, 0.6))


# -- symbols ------------------------------------------------------------------------------------
def crown_d():
    pts = [(70, 160), (62, 92), (92, 122), (128, 74), (164, 122), (194, 92), (186, 160)]
    d = poly(pts)
    d += " " + rrect_d(68, 162, 120, 22, 6)
    for (x, y) in ((62, 88), (128, 68), (194, 88)):
        d += " " + circle_d(x, y, 9)
    return d


def wall_d():
    parts = []
    # crenellated top
    for x in (68, 100, 132, 164):
        parts.append(rrect_d(x, 70, 24, 20, 3))
    rows = [(94, [(64, 40), (108, 40), (152, 40)]),
            (122, [(64, 18), (86, 40), (130, 40), (174, 18)]),
            (150, [(64, 40), (108, 40), (152, 40)])]
    for y, bricks in rows:
        for x, w in bricks:
            parts.append(rrect_d(x, y, w, 24, 3))
    return " ".join(parts)


def cloud_d(cx, cy, s):
    return ("M%s %s A%s %s 0 0 1 %s %s A%s %s 0 0 1 %s %s A%s %s 0 0 1 %s %s A%s %s 0 0 1 %s %s Z" % (
        f(cx - 44 * s), f(cy + 16 * s),
        f(20 * s), f(20 * s), f(cx - 30 * s), f(cy - 16 * s),
        f(28 * s), f(28 * s), f(cx + 18 * s), f(cy - 24 * s),
        f(22 * s), f(22 * s), f(cx + 44 * s), f(cy + 16 * s),
        f(200 * s), f(200 * s), f(cx - 44 * s), f(cy + 16 * s)))


def gift_d():
    box = rrect_d(70, 114, 116, 72, 6)
    lid = rrect_d(62, 94, 132, 24, 6)
    bow = ("M128 94 C112 60 78 64 88 84 C94 96 118 96 128 94 Z "
           "M128 94 C144 60 178 64 168 84 C162 96 138 96 128 94 Z")
    return box + " " + lid + " " + bow


def arrows_coin_d():
    d = circle_d(128, 128, 34)
    for ang in (45, 135, 225, 315):
        a = math.radians(ang)
        ux, uy = math.cos(a), math.sin(a)
        px, py = -uy, ux
        tip = (128 + ux * 82, 128 + uy * 82)
        base = (128 + ux * 58, 128 + uy * 58)
        stem = (128 + ux * 42, 128 + uy * 42)
        pts = [tip, (base[0] + px * 16, base[1] + py * 16), (base[0] + px * 6, base[1] + py * 6),
               (stem[0] + px * 6, stem[1] + py * 6), (stem[0] - px * 6, stem[1] - py * 6),
               (base[0] - px * 6, base[1] - py * 6), (base[0] - px * 16, base[1] - py * 16)]
        d += " " + poly(pts)
    return d


def symbol_crown(doc):
    emboss(doc, crown_d(), gold_fill(doc))
    # jewels on the band
    for x, col in ((98, "#d42a3a"), (128, "#2a7be0"), (158, "#1fa352")):
        doc.circle(x, 173, 6.5, doc.rad([(0, lighten(col, 0.6)), (0.6, col), (1, darken(col, 0.4))], 0.4, 0.35, 0.6))
        doc.circle(x - 2, 171, 1.8, "#ffffff", opacity=0.8)


def symbol_star(doc):
    d = rounded_star(C, C + 4, 64, 28, 5, -90, 0.12)
    emboss(doc, d, gold_fill(doc), off=3)
    # facet highlights: a light and a dark half per arm
    for i in range(5):
        a = -90 + i * 72
        tip = arc_pt(C, C + 4, 56, a)
        left = arc_pt(C, C + 4, 24, a - 36)
        doc.path(poly([(C, C + 4), tip, left]), "#ffffff", opacity=0.22)


def symbol_wall(doc):
    emboss(doc, wall_d(), gold_fill(doc))


def symbol_shower(doc):
    d = cloud_d(128, 104, 1.0)
    emboss(doc, d, doc.lin([(0, "#ffffff"), (1, "#c9dcef")]), light="#ffffff", dark="#0a2a50")
    for (x, y) in ((92, 150), (128, 166), (164, 150)):
        emboss(doc, circle_d(x, y, 13), gold_fill(doc), off=2)
        doc.circle(x, y, 8, None, "#a86a0c", 2, opacity=0.7)


def symbol_gift(doc):
    emboss(doc, gift_d(), gold_fill(doc))
    ribbon = "M120 118 H136 V186 H120 Z M120 96 H136 V118 H120 Z"
    doc.path(ribbon, doc.lin([(0, "#ff6f9d"), (1, "#b8124a")]))
    doc.path("M62 108 H194", None, "#ffffff", 2, opacity=0.35)


def symbol_giant(doc):
    emboss(doc, arrows_coin_d(), gold_fill(doc))
    doc.circle(128, 128, 24, None, "#a86a0c", 3, opacity=0.8)
    doc.path(star(128, 128, 14, 6), "#a86a0c", opacity=0.8)


def symbol_gem(doc):
    # sunburst behind the gem
    rays = []
    for i in range(16):
        a = i * 22.5
        rays.append(poly([arc_pt(C, C, 86, a), arc_pt(C, C, 18, a + 9), arc_pt(C, C, 18, a - 9)]))
    emboss(doc, " ".join(rays), gold_fill(doc), off=2)
    top = [(86, 110), (106, 86), (150, 86), (170, 110)]
    outline = poly([(86, 110), (106, 86), (150, 86), (170, 110), (128, 176)])
    doc.open("translate(3 4)")
    doc.path(outline, "#000000", opacity=0.45)
    doc.close()
    facets = [
        (poly([(86, 110), (106, 86), (116, 110)]), "#8fe9ff"),
        (poly([(106, 86), (128, 86), (116, 110)]), "#d8fbff"),
        (poly([(128, 86), (150, 86), (140, 110)]), "#b6f3ff"),
        (poly([(128, 86), (140, 110), (116, 110)]), "#ffffff"),
        (poly([(150, 86), (170, 110), (140, 110)]), "#5fd0f0"),
        (poly([(86, 110), (116, 110), (128, 176)]), "#3cb6e6"),
        (poly([(116, 110), (140, 110), (128, 176)]), "#9fe8ff"),
        (poly([(140, 110), (170, 110), (128, 176)]), "#1f8fc8"),
    ]
    for d, col in facets:
        doc.path(d, col)
    doc.path(outline, None, "#0b4d78", 2.5, extra='stroke-linejoin="round"')
    doc.path("M100 96 L108 90", None, "#ffffff", 3, opacity=0.9, extra='stroke-linecap="round"')


def symbol_xp(doc, num, col):
    letter(doc, num, C, C - 10, 66, "#ffffff", lighten(col, 0.55), darken(col, 0.65), sw=2.6, outline_w=1.5)
    letter(doc, "XP", C, C + 50, 24, "#fff6c8", "#f2b530", "#4a2a00", sw=2.6, outline_w=1.4)


KINDS = [
    # file, description, rim palette, field colour, gold field, symbol
    ("coin_normal", "Normal coin: gold, embossed crown, reeded rim", GOLD, "#f0b22c", True, symbol_crown),
    ("coin_bonus", "BonusCoin1: ruby enamel, gold star", GOLD, "#d3283a", False, symbol_star),
    ("coin_wall", "CoinWall: green enamel, gold castle wall", GOLD, "#2c9a48", False, symbol_wall),
    ("coin_shower", "CoinShower: sky-blue enamel, cloud raining coins", GOLD, "#2a8ad6", False, symbol_shower),
    ("coin_gift", "CoinGift: magenta enamel, gold gift box", GOLD, "#d8358f", False, symbol_gift),
    ("coin_bonus_giant", "BonusCoinGiant: orange enamel, coin with grow arrows", GOLD, "#f0730f", False,
     symbol_giant),
    ("coin_xp15", "XP15: teal enamel, 15 XP", GOLD, "#119a86", False, lambda d: symbol_xp(d, "15", "#119a86")),
    ("coin_xp30", "XP30: blue enamel, 30 XP", GOLD, "#2a62d2", False, lambda d: symbol_xp(d, "30", "#2a62d2")),
    ("coin_xp50", "XP50: violet enamel, 50 XP", GOLD, "#8538cc", False, lambda d: symbol_xp(d, "50", "#8538cc")),
    ("coin_giant", "GiantCoin: platinum rim, gold field, diamond on a sunburst", SILVER, "#e9a826", True,
     symbol_gem),
]


def coin_face(doc, rim, field, gold_field, sym):
    coin_base(doc, rim, field, gold_field)
    sym(doc)
    coin_gloss(doc)


def build():
    for name, desc, rim, field, gold_field, sym in KINDS:
        doc = Doc(256, 256, desc)
        coin_face(doc, rim, field, gold_field, sym)
        save(doc, name + ".svg", desc + " (top view, square)", "256x256 texture; 48-128 on screen")
    edge_strip(GOLD, "coin_edge.svg", "Reeded edge strip for the gold coin's side (tiles horizontally)")
    edge_strip(SILVER, "coin_edge_silver.svg", "Reeded edge strip for the giant coin's platinum side (tiles horizontally)")


def edge_strip(pal, name, desc):
    doc = Doc(256, 32, desc)
    doc.rect(0, 0, 256, 32, 0, doc.lin([(0, pal[4]), (0.18, pal[1]), (0.5, pal[2]), (0.82, pal[3]), (1, pal[5])]))
    ridges, shades = [], []
    n = 32
    w = 256.0 / n
    for i in range(n):
        x = i * w
        ridges.append("M%s 3 H%s V29 H%s Z" % (f(x + w * 0.18), f(x + w * 0.42), f(x + w * 0.18)))
        shades.append("M%s 3 H%s V29 H%s Z" % (f(x + w * 0.6), f(x + w * 0.92), f(x + w * 0.6)))
    doc.path(" ".join(ridges), pal[0], opacity=0.55)
    doc.path(" ".join(shades), pal[5], opacity=0.45)
    doc.rect(0, 0, 256, 3, 0, pal[1])
    doc.rect(0, 29, 256, 3, 0, pal[5])
    save(doc, name, desc, "256x32 texture")


if __name__ == "__main__":
    build()
