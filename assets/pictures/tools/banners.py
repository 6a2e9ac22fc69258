# Announcement banners: a brass-framed enamel plaque with marquee bulbs, ribbon tails, a crest
# medallion on top showing what was won, and bold outlined lettering. They rise over the table,
# so each plaque is opaque and the lettering carries a dark outline; around them only soft glow,
# sparkles and confetti that fade out well inside the picture's edge.
#
# Banners are 840x280 (shown at 420x140); the level-up banner is 1040x520 (shown at 520x260).
import math
import random
from svgkit import (Doc, save, f, poly, star, rounded_star, circle_d, rrect_d, arc_pt, mix, lighten, darken,
                    BRASS, GOLD, SILVER, metal_lin)
from lettering import letter, measure
from hud import mini_coin, xp_star
from coins import (coin_face, symbol_crown, symbol_star, symbol_wall, symbol_shower, symbol_gift, symbol_gem)
from prizes import token, gem_diamond

CONFETTI = ["#ff4a5a", "#ffd23a", "#3ac8ff", "#5ae06a", "#ff7ad0", "#ffffff", "#a87aff"]


# -- small pieces ------------------------------------------------------------------------------
def sparkle(doc, x, y, s, op=0.95):
    """Four-pointed twinkle with a faint halo."""
    doc.circle(x, y, s * 1.1, doc.rad([(0, "#fff6c0", 0.55 * op), (1, "#fff6c0", 0)]))
    doc.path(star(x, y, s, s * 0.22, 4), "#ffffff", opacity=op)


def bulb(doc, x, y, r, col="#ffe27a"):
    """Marquee lamp set in the frame: a dark socket, a lit glass bead and its glint."""
    doc.circle(x, y, r * 2.4, doc.rad([(0, col, 0.55), (0.5, col, 0.18), (1, col, 0)]))
    doc.circle(x, y + r * 0.2, r * 1.25, "#2a1404", opacity=0.55)
    doc.circle(x, y, r, doc.rad([(0, "#ffffff"), (0.45, lighten(col, 0.35)), (1, darken(col, 0.25))], 0.4, 0.35, 0.7))
    doc.circle(x - r * 0.3, y - r * 0.35, r * 0.3, "#ffffff", opacity=0.85)


def coin_badge(doc, cx, cy, r, sym, rim=GOLD, field="#f0b22c", gold_field=False):
    """One of the table's coin faces, scaled to radius r."""
    s = r / 128.0
    doc.open("translate(%s %s) scale(%s)" % (f(cx - 128 * s), f(cy - 128 * s), f(s)))
    coin_face(doc, rim, field, gold_field, sym)
    doc.close()


def rosette(doc, cx, cy, R, pal=GOLD, points=18):
    """Gold starburst behind a crest, with a dark contact shadow so it reads on the glow."""
    doc.path(rounded_star(cx + R * 0.03, cy + R * 0.07, R, R * 0.82, points, -90, 0.25), "#2a1404", opacity=0.4)
    doc.path(rounded_star(cx, cy, R, R * 0.82, points, -90, 0.25), metal_lin(doc, pal), darken(pal[5], 0.2), 1.5)
    doc.path(rounded_star(cx, cy, R * 0.9, R * 0.76, points, -90, 0.25), None, "#ffffff", 1.2, opacity=0.45)


def glow(doc, cx, cy, rx, ry, col="#ffe27a", op=0.6):
    doc.ellipse(cx, cy, rx, ry, doc.rad([(0, col, op), (0.55, col, op * 0.35), (1, col, 0)]))


def rays(doc, cx, cy, R, n, width_deg, col="#fff6c0", op=0.5, rot=0):
    wedges = []
    for k in range(n):
        a = rot + k * 360.0 / n
        wedges.append(poly([(cx, cy), arc_pt(cx, cy, R, a - width_deg / 2), arc_pt(cx, cy, R, a + width_deg / 2)]))
    doc.path(" ".join(wedges), doc.radu([(0, col, op), (0.6, col, op * 0.45), (1, col, 0)], cx, cy, R))


def soft_rays(doc, cx, cy, R, n, width_deg, col, op, rot=0, layers=6):
    """Rays with soft sides: each ray is a stack of narrowing faint wedges, all fading outward."""
    fade = doc.radu([(0, col, 1), (0.5, col, 0.9), (0.8, col, 0.5), (1, col, 0)], cx, cy, R)
    for j in range(layers):
        wd = width_deg * (1 - j / float(layers))
        wedges = []
        for k in range(n):
            a = rot + k * 360.0 / n
            wedges.append(poly([(cx, cy), arc_pt(cx, cy, R, a - wd / 2), arc_pt(cx, cy, R, a + wd / 2)]))
        doc.path(" ".join(wedges), fade, opacity=op / layers * (1 + 0.25 * j))


def sunburst(doc, c, glow_r, glow_stops, ray_r, n, widths, ops):
    """A glow disc and two sets of soft gold rays, the thin ones between the wide ones; centred in a square."""
    doc.circle(c, c, glow_r, doc.radu(glow_stops, c, c, glow_r))
    soft_rays(doc, c, c, ray_r[0], n, widths[0], "#ffe680", ops[0], rot=-90)
    soft_rays(doc, c, c, ray_r[1], n, widths[1], "#fff8d8", ops[1], rot=-90 + 180.0 / n)


def confetti(doc, rng, boxes, count, size=(6, 13)):
    """Paper flecks scattered inside the given boxes (x, y, w, h), each tilted its own way."""
    for _ in range(count):
        x, y, w, h = rng.choice(boxes)
        px, py = x + rng.uniform(0, w), y + rng.uniform(0, h)
        col = rng.choice(CONFETTI)
        s = rng.uniform(*size)
        ang = rng.uniform(0, 180)
        doc.open("translate(%s %s) rotate(%s)" % (f(px), f(py), f(ang)))
        if rng.random() < 0.3:
            doc.circle(0, 0, s * 0.32, col, "#2a1404", 0.8)
        else:
            doc.rect(-s / 2, -s * 0.22, s, s * 0.44, s * 0.08, col, "#2a1404", 0.8)
            doc.rect(-s / 2, -s * 0.22, s, s * 0.14, 0, "#ffffff", opacity=0.4)
        doc.close()


def times_medallion(doc, cx, cy, r, col, text):
    """Enamel disc in a brass ring with "x2" / "x3" lettering."""
    doc.circle(cx + r * 0.04, cy + r * 0.1, r * 1.02, "#2a1404", opacity=0.45)
    doc.circle(cx, cy, r, doc.lin([(0, BRASS[0]), (0.3, BRASS[1]), (0.6, BRASS[3]), (1, BRASS[5])], 0.2, 0, 0.8, 1))
    doc.circle(cx, cy, r - 1.5, None, doc.lin([(0, "#ffffff", 0.8), (0.5, "#ffffff", 0), (1, "#000000", 0.3)]), 2)
    ri = r * 0.82
    doc.circle(cx, cy, ri + 2, doc.lin([(0, BRASS[5]), (1, BRASS[1])], 0.2, 0, 0.8, 1))
    doc.circle(cx, cy, ri, doc.rad([(0, lighten(col, 0.45)), (0.6, col), (1, darken(col, 0.4))], 0.45, 0.35, 0.7))
    letter(doc, text, cx, cy + r * 0.06, r * 0.78, "#ffffff", "#ffd34a", darken(col, 0.75), sw=2.7, outline_w=1.4)
    doc.ellipse(cx, cy - ri * 0.5, ri * 0.7, ri * 0.36, doc.lin([(0, "#ffffff", 0.5), (1, "#ffffff", 0.02)]))


def up_arrow_d(cx, cy, s):
    """Chunky upward arrow about 2s wide and 2.2s tall, centred on (cx, cy)."""
    return poly([(cx, cy - s * 1.1), (cx + s, cy - s * 0.05), (cx + s * 0.42, cy - s * 0.05), (cx + s * 0.42, cy + s * 1.1),
                 (cx - s * 0.42, cy + s * 1.1), (cx - s * 0.42, cy - s * 0.05), (cx - s, cy - s * 0.05)])


# -- the plaque --------------------------------------------------------------------------------
def plaque(doc, x, y, w, h, col, frame=BRASS, bulb_col="#ffe27a", field_grad=None, bulb_cols=None, tail_col=None,
           r=26, t=15, tail=76):
    """Ribbon tails, a shadow, the brass frame with its lamps and the enamel field. Returns the field box."""
    tc = tail_col or darken(col, 0.22)
    edge = darken(col, 0.72)
    ty0, ty1 = y + h * 0.3, y + h + 16
    tm = (ty0 + ty1) / 2
    for side in (-1, 1):
        # the tail tucks behind the plaque; its far end is cut in a V
        if side < 0:
            inner, outer = x + 44, x - tail
            notch = outer + 30
        else:
            inner, outer = x + w - 44, x + w + tail
            notch = outer - 30
        pts = [(inner, ty0), (outer, ty0), (notch, tm), (outer, ty1), (inner, ty1)]
        doc.open("translate(3 6)")
        doc.path(poly(pts), "#000000", opacity=0.3)
        doc.close()
        doc.path(poly(pts), doc.lin([(0, lighten(tc, 0.15)), (0.5, tc), (1, darken(tc, 0.35))]), edge, 2.5,
                 extra='stroke-linejoin="round"')
        # stitched gold trim along the tail's edges
        a, b = min(inner, outer + side * -8), max(inner, outer + side * -8)
        for yy in (ty0 + 7, ty1 - 7):
            doc.path("M%s %s H%s" % (f(a), f(yy), f(b)), None, frame[1], 2.2, opacity=0.85,
                     extra='stroke-dasharray="7 5"')
        # the fold where the tail turns under the plaque
        fx = x + 14 if side < 0 else x + w - 14
        doc.path(poly([(fx, y + h - 4), (inner, y + h - 4), (inner, ty1)]), darken(tc, 0.55), edge, 1.5,
                 extra='stroke-linejoin="round"')
    # soft drop shadow under the plaque
    for k, op in ((7, 0.07), (4.5, 0.1), (2, 0.16)):
        doc.rect(x - k, y + 7 - k * 0.4, w + 2 * k, h + k, r + k, "#000000", opacity=op)
    # frame
    doc.rect(x, y, w, h, r, doc.lin([(0, frame[0]), (0.2, frame[1]), (0.55, frame[2]), (0.85, frame[3]), (1, frame[4])]),
             darken(frame[5], 0.3), 2)
    doc.rect(x + 2, y + 2, w - 4, h - 4, r - 2, None, doc.lin([(0, "#ffffff", 0.8), (0.5, "#ffffff", 0.15),
                                                               (1, "#000000", 0.35)]), 2)
    fx, fy, fw, fh = x + t, y + t, w - 2 * t, h - 2 * t
    fr = max(6, r - t + 4)
    doc.rect(fx - 3, fy - 3, fw + 6, fh + 6, fr + 3, doc.lin([(0, frame[5]), (1, frame[1])]))
    # enamel field: lit from above, a warm bloom in the middle, glass sheen on the upper half
    doc.rect(fx, fy, fw, fh, fr, field_grad or doc.lin([(0, lighten(col, 0.28)), (0.45, col), (1, darken(col, 0.4))]))
    doc.rect(fx, fy, fw, fh, fr, doc.rad([(0, lighten(col, 0.5), 0.55), (1, lighten(col, 0.5), 0)], 0.5, 0.55, 0.55))
    doc.rect(fx, fy, fw, fh * 0.3, fr, doc.lin([(0, "#000000", 0.4), (1, "#000000", 0)]))
    doc.rect(fx + fr * 0.5, fy + 4, fw - fr, fh * 0.42, fh * 0.2, doc.lin([(0, "#ffffff", 0.3), (1, "#ffffff", 0.02)]))
    doc.rect(fx, fy, fw, fh, fr, None, "#000000", 2.5, opacity=0.55)
    # marquee lamps in the frame band, evenly along the top and bottom
    n = int((w - 2 * r) // 44)
    step = (w - 2 * r) / float(n)
    cols = bulb_cols or [bulb_col]
    for i in range(n + 1):
        bx = x + r + i * step
        for j, by in enumerate((y + t / 2.0, y + h - t / 2.0)):
            bulb(doc, bx, by, t * 0.3, cols[(i + j) % len(cols)])
    for by in (y + h * 0.5,):
        for bx in (x + t / 2.0, x + w - t / 2.0):
            bulb(doc, bx, by, t * 0.3, cols[0])
    return fx, fy, fw, fh


def fit(text, max_h, max_w, sw=2.6, outline_w=1.7):
    """Scale (units per glyph unit) so the line, outline included, fits max_w; and its ink width."""
    k = max_h / 10.0
    full = (measure(text, sw) + 2 * outline_w) * k
    if full > max_w:
        k *= max_w / full
    return k, measure(text, sw) * k


def words(doc, text, cx, cy, max_h, max_w, col, sw=2.6, outline_w=1.7):
    """Banner lettering: white-to-gold faces with a deep outline in the plaque's own colour."""
    k, _ = fit(text, max_h, max_w, sw, outline_w)
    letter(doc, text, cx, cy, k * 10, "#ffffff", "#ffc21a", darken(col, 0.78), sw=sw, outline_w=outline_w)


def flank_stars(doc, cx, cy, text_w, field_w, s):
    """Two small gold stars beside short words so the plaque does not look empty."""
    room = (field_w - text_w) / 2.0
    if room < s * 3.2:
        return
    for side in (-1, 1):
        x = cx + side * (text_w / 2.0 + room * 0.5)
        doc.path(rounded_star(x + 1.5, cy + 3, s, s * 0.45, 5, -90, 0.15), "#000000", opacity=0.35)
        doc.path(rounded_star(x, cy, s, s * 0.45, 5, -90, 0.15), doc.lin([(0, "#fff6a0"), (0.5, "#ffc81a"),
                                                                          (1, "#d07008")], 0.2, 0, 0.8, 1),
                 "#4a2000", 2)
        doc.path(rounded_star(x, cy - s * 0.05, s * 0.55, s * 0.25, 5, -90, 0.15), "#ffffff", opacity=0.35)


# -- the crests ---------------------------------------------------------------------------------
def crest_coin(sym, rim=GOLD, field="#f0b22c", gold_field=False):
    def draw(doc, cx, cy, r, col):
        rosette(doc, cx, cy, r * 1.16)
        coin_badge(doc, cx, cy, r, sym, rim, field, gold_field)
    return draw


def crest_times(n):
    def draw(doc, cx, cy, r, col):
        rosette(doc, cx, cy, r * 1.16)
        # coins peeking out behind the badge
        for o in (-1, 1):
            mini_coin(doc, cx + o * r * 1.12, cy + r * 0.3, r * 0.44)
        times_medallion(doc, cx, cy + r * 0.05, r * 0.86, col, "x%d" % n)
    return draw


def crest_party(doc, cx, cy, r, col):
    rosette(doc, cx, cy, r * 1.16)
    for ox, oy, rr in ((-0.78, 0.2, 0.5), (0.78, 0.2, 0.5), (-0.35, -0.35, 0.55), (0.35, -0.35, 0.55)):
        mini_coin(doc, cx + ox * r, cy + oy * r, rr * r)
    mini_coin(doc, cx, cy + r * 0.12, r * 0.7)
    # streamers curling sideways out of the pile
    for side, c in ((-1, "#ff4a5a"), (1, "#3ac8ff")):
        x0, y0 = cx + side * r * 0.9, cy - r * 0.1
        d = "M%s %s q%s -26 %s -14 q%s 14 %s -8 q%s -20 %s -2" % (
            f(x0), f(y0), f(side * 22), f(side * 40), f(side * 18), f(side * 40), f(side * 18), f(side * 34))
        doc.stroke(d, "#2a1404", 9)
        doc.stroke(d, c, 5.5)
        doc.stroke(d, "#ffffff", 1.5, opacity=0.5)


def crest_xp(doc, cx, cy, r, col):
    rosette(doc, cx, cy, r * 1.16)
    doc.circle(cx, cy, r, doc.lin([(0, BRASS[0]), (0.5, BRASS[2]), (1, BRASS[5])], 0.2, 0, 0.8, 1), "#2a1404", 1.5)
    doc.circle(cx, cy, r * 0.84, doc.rad([(0, "#5ab8ff"), (0.7, "#1a62c8"), (1, "#0a2a70")], 0.45, 0.35, 0.7))
    xp_star(doc, cx, cy + r * 0.04, r * 0.76)
    letter(doc, "XP", cx, cy + r * 0.1, r * 0.4, "#ffffff", "#d8f0ff", "#0a2050", sw=2.6, outline_w=1.3, shadow=False)
    doc.ellipse(cx, cy - r * 0.5, r * 0.55, r * 0.26, doc.lin([(0, "#ffffff", 0.45), (1, "#ffffff", 0)]))


def crest_prize(doc, cx, cy, r, col):
    rosette(doc, cx, cy, r * 1.16)
    token(doc, cx, cy, "#d8358f", gem_diamond, r / 62.0)


# -- the banners --------------------------------------------------------------------------------
BANNERS = [
    # file, words, field colour, crest, description
    ("banner_coin", "NICE!", "#f0730f", crest_coin(symbol_crown, field="#f0b22c", gold_field=True),
     "a coin was won: orange plaque, the gold crown coin"),
    ("banner_double", "DOUBLE!", "#2a56d0", crest_times(2), "two coins in a row: blue plaque, x2 badge"),
    ("banner_triple", "TRIPLE!", "#7a34d0", crest_times(3), "three coins in a row: violet plaque, x3 badge"),
    ("banner_party", "COIN PARTY!", "#d8358f", crest_party, "a run of coins: pink-to-orange plaque, coin pile, "
                                                          "streamers and confetti"),
    ("banner_bonuscoin", "BONUS COIN!", "#c8202e", crest_coin(symbol_star, field="#d3283a"),
     "bonus coin: ruby plaque, the ruby star coin"),
    ("banner_walls", "SIDE WALLS!", "#2c9a48", crest_coin(symbol_wall, field="#2c9a48"),
     "side walls raised: green plaque, the castle-wall coin"),
    ("banner_shower", "COIN SHOWER!", "#1a96d0", crest_coin(symbol_shower, field="#2a8ad6"),
     "coin shower: sky-blue plaque, the raining-cloud coin"),
    ("banner_giant", "GIANT COIN!", "#22307a", crest_coin(symbol_gem, rim=SILVER, field="#e9a826", gold_field=True),
     "giant coin: navy plaque in a silver frame, the diamond coin"),
    ("banner_gift", "GIFT!", "#c02a80", crest_coin(symbol_gift, field="#d8358f"),
     "gift coin: magenta plaque, the gift-box coin"),
    ("banner_xp", "BONUS XP!", "#119a86", crest_xp, "bonus XP: teal plaque, the blue XP star"),
    ("banner_prize", "PRIZE!", "#9a1a4a", crest_prize, "prize piece: wine plaque, a diamond prize token"),
]


def build_banner(name, text, col, crest, desc):
    W, H = 840, 280
    doc = Doc(W, H, "banner " + text)
    rng = random.Random(name)
    glow(doc, 420, 150, 410, 128, "#ffd84a", 0.42)
    glow(doc, 420, 70, 150, 66, "#fff2a0", 0.75)
    party = name == "banner_party"
    frame = SILVER if name == "banner_giant" else BRASS
    grad = None
    if party:
        grad = doc.lin([(0, "#e0308a"), (0.35, "#f04a5a"), (0.7, "#f0780f"), (1, "#e8a010")], 0, 0, 1, 0.3)
    bulbs = ["#ffe27a", "#ff6a5a", "#7ad8ff", "#8aff7a"] if party else None
    fx, fy, fw, fh = plaque(doc, 90, 104, 660, 150, col, frame, field_grad=grad, bulb_cols=bulbs,
                            tail_col=darken("#e0308a", 0.15) if party else None)
    if party:
        confetti(doc, rng, [(10, 16, 300, 80), (530, 16, 300, 80), (6, 150, 70, 110), (764, 150, 70, 110)], 46)
    cy = fy + fh / 2 + 4
    k, w = fit(text, 68, fw - 56)
    crest(doc, 420, 66, 52, col)
    flank_stars(doc, 420, cy, w + 3.4 * k * 2, fw, 20)
    # the lettering goes on top of the crest's foot so nothing covers a letter
    words(doc, text, 420, cy, 68, fw - 56, col)
    for x, y, s in ((300, 40, 11), (552, 50, 9), (336, 88, 6), (512, 16, 7), (70, 118, 9), (776, 124, 8)):
        sparkle(doc, x, y, s)
    save(doc, name + ".svg", "Announcement banner \"%s\" (%s)" % (text, desc), "840x280 (shown at 420x140)")


def build_levelup():
    W, H = 1040, 520
    doc = Doc(W, H, "banner LEVEL UP!")
    rng = random.Random("levelup")
    col = "#c8202e"
    glow(doc, 520, 290, 510, 220, "#ffd84a", 0.5)
    rays(doc, 520, 200, 196, 24, 7, "#fff6c0", 0.75, rot=-90)
    rays(doc, 520, 200, 170, 24, 4, "#ffffff", 0.5, rot=-82.5)
    confetti(doc, rng, [(20, 30, 330, 220), (690, 30, 330, 220), (30, 440, 980, 60)], 90, (8, 17))
    fx, fy, fw, fh = plaque(doc, 130, 268, 780, 180, col, GOLD, bulb_cols=["#ffe27a", "#ff6a5a", "#ffffff", "#7ad8ff"],
                            r=30, t=17, tail=90)
    # rosette crest: gold burst, brass ring, blue enamel, a star and a green arrow rising through it
    cx, cy, R = 520, 160, 96
    doc.circle(cx, cy, R * 1.5, doc.rad([(0, "#fff6c0", 0.9), (0.5, "#ffd84a", 0.45), (1, "#ffd84a", 0)]))
    rosette(doc, cx, cy, R * 1.24, GOLD, 24)
    doc.circle(cx, cy, R, doc.lin([(0, BRASS[0]), (0.3, BRASS[1]), (0.6, BRASS[3]), (1, BRASS[5])], 0.2, 0, 0.8, 1),
               "#2a1404", 2)
    doc.circle(cx, cy, R - 2, None, doc.lin([(0, "#ffffff", 0.8), (0.5, "#ffffff", 0), (1, "#000000", 0.3)]), 2.5)
    doc.circle(cx, cy, R * 0.84 + 3, doc.lin([(0, BRASS[5]), (1, BRASS[1])], 0.2, 0, 0.8, 1))
    doc.circle(cx, cy, R * 0.84, doc.rad([(0, "#5ab8ff"), (0.65, "#1a62c8"), (1, "#0a2a70")], 0.45, 0.35, 0.7))
    wedges = []
    for k in range(16):
        a = k * 22.5
        wedges.append(poly([(cx, cy), arc_pt(cx, cy, R * 0.83, a - 5), arc_pt(cx, cy, R * 0.83, a + 5)]))
    doc.path(" ".join(wedges), "#ffffff", opacity=0.1)
    sd = rounded_star(cx, cy + 4, R * 0.72, R * 0.33, 5, -90, 0.12)
    doc.path(rounded_star(cx + 3, cy + 9, R * 0.72, R * 0.33, 5, -90, 0.12), "#000000", opacity=0.35)
    doc.path(sd, doc.lin([(0, "#fff6a0"), (0.45, "#ffc81a"), (1, "#e07a08")], 0.2, 0, 0.8, 1), "#5a2a00", 3)
    for k in range(5):
        a = -90 + k * 72
        doc.path(poly([(cx, cy + 4), arc_pt(cx, cy + 4, R * 0.62, a), arc_pt(cx, cy + 4, R * 0.28, a - 36)]), "#ffffff",
                 opacity=0.25)
    ad = up_arrow_d(cx, cy + 10, R * 0.34)
    doc.open("translate(3 5)")
    doc.path(ad, "#000000", opacity=0.4)
    doc.close()
    doc.path(ad, doc.lin([(0, "#c8ff9a"), (0.45, "#4cd62a"), (1, "#138a16")]), "#0a3a0a", 4,
             extra='stroke-linejoin="round"')
    doc.path(up_arrow_d(cx - 2, cy + 4, R * 0.2), "#ffffff", opacity=0.3)
    doc.ellipse(cx, cy - R * 0.5, R * 0.56, R * 0.24, doc.lin([(0, "#ffffff", 0.5), (1, "#ffffff", 0)]))
    # coins bursting from behind the crest
    for x, y, r in ((330, 200, 34), (710, 200, 34), (390, 112, 24), (650, 112, 24), (260, 262, 22), (780, 262, 22)):
        mini_coin(doc, x, y, r)
    # the words
    tcy = fy + fh / 2 + 1
    k, w = fit("LEVEL UP!", 86, fw - 70, sw=2.7)
    flank_stars(doc, 520, tcy, w + 3.4 * k * 2, fw, 28)
    words(doc, "LEVEL UP!", 520, tcy, 86, fw - 70, col, sw=2.7)
    # coins and stars below the ribbon
    for x, y, r in ((200, 468, 26), (840, 468, 26), (330, 482, 18), (710, 482, 18), (520, 486, 20)):
        mini_coin(doc, x, y, r)
    for x, y, s in ((300, 70, 16), (760, 60, 14), (410, 36, 10), (640, 28, 11), (100, 250, 13), (950, 240, 12),
                    (430, 478, 10), (610, 474, 11), (120, 420, 10), (930, 418, 10)):
        sparkle(doc, x, y, s)
    save(doc, "banner_levelup.svg", "Level-up banner: LEVEL UP! on a red-and-gold plaque under a rosette with a rising "
                                    "arrow, rays, coins and confetti", "1040x520 (shown at 520x260)")


def build_levelup_glow():
    S = 400
    c = S / 2.0
    doc = Doc(S, S, "level-up glow")
    sunburst(doc, c, 198, [(0, "#fff6c0", 0.85), (0.3, "#ffd84a", 0.5), (0.65, "#ffb000", 0.16), (1, "#ffb000", 0)],
             (196, 150), 12, (16, 9), (0.8, 0.7))
    # a soft gold star at the heart of the burst, and a white-hot core
    doc.path(rounded_star(c, c, 96, 52, 8, -90, 0.2), doc.radu([(0, "#fff6c0", 0.7), (0.6, "#ffd84a", 0.35),
                                                                 (1, "#ffc000", 0)], c, c, 96))
    doc.circle(c, c, 64, doc.radu([(0, "#ffffff", 0.95), (0.45, "#fff6c0", 0.6), (1, "#fff6c0", 0)], c, c, 64))
    for x, y, s in ((86, 96, 11), (318, 112, 9), (300, 300, 12), (104, 296, 8), (200, 40, 8), (364, 214, 7),
                    (38, 206, 7)):
        sparkle(doc, x, y, s)
    save(doc, "levelup_glow.svg", "Level-up glow: a radiant golden star burst (grows behind the level-up banner); "
                                  "transparent background", "400x400")


def build():
    for b in BANNERS:
        build_banner(*b)
    build_levelup()
    build_levelup_glow()


if __name__ == "__main__":
    build()
