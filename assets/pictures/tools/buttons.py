# Buttons: glossy rounded buttons in four colours and three sizes (normal and pressed), the round
# close button, and round brass-ringed icon buttons. Labels are left to the game's fonts.
import math
from svgkit import (Doc, save, f, poly, star, circle_d, rrect_d, arc_pt, sector_d, gear_d, heart_d, mix, lighten,
                    darken, BRASS, GOLD)

COLOURS = {
    "green": "#35b336",
    "orange": "#f5881c",
    "blue": "#2a78d8",
    "red": "#e02f36",
}
SIZES = {"large": (280, 96), "medium": (200, 72), "small": (140, 56)}


def shadow_rrect(doc, x, y, w, h, r, dy, strength=0.3):
    for k, op in ((5, 0.06), (3, 0.1), (1.5, 0.14)):
        doc.rect(x - k, y + dy - k * 0.5, w + 2 * k, h + k, r + k, "#000000", opacity=op * strength / 0.3)


def glossy_button(doc, x, y, w, h, col, pressed=False, r=None):
    """Enamel button in a brass edge; r sets the corner radius (h / 2 gives round ends)."""
    r = h * 0.34 if r is None else r
    lip = h * 0.1
    if not pressed:
        shadow_rrect(doc, x, y + 2, w, h, r, 3)
    else:
        shadow_rrect(doc, x, y + 2, w, h, r, 1, 0.18)
    edge = darken(col, 0.62)
    doc.rect(x - 1.5, y - 1.5, w + 3, h + 3, r + 1.5, doc.lin([(0, BRASS[0]), (0.4, BRASS[2]), (1, BRASS[4])]))
    doc.rect(x, y, w, h, r, edge)
    if pressed:
        top = y + lip * 0.8
        doc.rect(x + 2.5, top, w - 5, h - 2.5 - (top - y), r - 2, doc.lin([(0, darken(col, 0.15)), (0.55, darken(col, 0.05)),
                                                                           (1, lighten(col, 0.12))]))
        doc.rect(x + 2.5, top, w - 5, (h - lip) * 0.3, r - 2, doc.lin([(0, "#000000", 0.25), (1, "#000000", 0)]))
        gy = top + 4
    else:
        doc.rect(x + 2.5, y + 2.5, w - 5, h - 5, r - 2, darken(col, 0.32))
        doc.rect(x + 2.5, y + 2.5, w - 5, h - 5 - lip, r - 2, doc.lin([(0, lighten(col, 0.42)), (0.5, col),
                                                                        (1, darken(col, 0.08))]))
        gy = y + 5
    # gloss band on the upper half, and a rim light along the bottom of the face
    doc.rect(x + r * 0.35, gy, w - r * 0.7, (h - lip) * 0.42, (h - lip) * 0.21,
             doc.lin([(0, "#ffffff", 0.6 if not pressed else 0.3), (1, "#ffffff", 0.04)]))
    face_b = (y + h - 2.5 - lip) if not pressed else (y + h - 2.5)
    doc.path("M%s %s H%s" % (f(x + r), f(face_b - 3), f(x + w - r)), None, lighten(col, 0.5), 2, opacity=0.45,
             extra='stroke-linecap="round"')


def build_rect_buttons():
    for cname, col in COLOURS.items():
        for sname, (w, h) in SIZES.items():
            for pressed in (False, True):
                doc = Doc(w, h, "%s %s button%s" % (sname, cname, " (pressed)" if pressed else ""))
                glossy_button(doc, 4, 2, w - 8, h - 10, col, pressed)
                nm = "btn_%s_%s%s.svg" % (cname, sname, "_pressed" if pressed else "")
                use = {"green": "play, collect, yes, sell", "orange": "shop, buy", "blue": "menu, settings items",
                       "red": "close, no"}[cname]
                save(doc, nm, "%s %s button%s, label drawn by the game (%s)" % (
                    sname.capitalize(), cname, ", pressed" if pressed else "", use))


# ---------------------------------------------------------------- icons
# Each icon is a list of ("fill", d) or ("stroke", d, width) drawn in a +-26 unit box.
def ic_gear():
    return [("fill", gear_d(0, 0, 26, 19, 8, hole=8.5, tw=0.52), "evenodd")]


def speaker():
    return ("fill", "M-24 -8 H-14 L0 -20 Q3 -21 3 -18 V18 Q3 21 0 20 L-14 8 H-24 Q-26 8 -26 6 V-6 Q-26 -8 -24 -8 Z")


def ic_sound_on():
    return [speaker(), ("stroke", "M10 -8 Q15 0 10 8", 4.5), ("stroke", "M16 -15 Q26 0 16 15", 4.5)]


def ic_sound_off():
    return [speaker(), ("stroke", "M10 -8 L24 8 M24 -8 L10 8", 5)]


def ic_gift():
    return [("fill", rrect_d(-21, -4, 42, 28, 3) + " " + rrect_d(-25, -14, 50, 11, 3)),
            ("fill", "M0 -14 C-6 -30 -22 -28 -18 -19 C-15 -13 -6 -14 0 -14 Z M0 -14 C6 -30 22 -28 18 -19 "
                     "C15 -13 6 -14 0 -14 Z"),
            ("cut", "M-3.5 -14 H3.5 V24 H-3.5 Z")]


def ic_wheel():
    d = circle_d(0, 2, 23) + " " + circle_d(0, 2, 17, True)
    sp = []
    for k in range(8):
        x, y = arc_pt(0, 2, 17, k * 45 + 22.5)
        sp.append("M0 2 L%s %s" % (f(x), f(y)))
    return [("fill", d, "evenodd"), ("stroke", " ".join(sp), 3.4), ("fill", circle_d(0, 2, 5)),
            ("fill", "M-7 -26 H7 L0 -14 Z")]


def ic_cart():
    return [("stroke", "M-26 -20 H-18 L-12 10 H18", 4.5),
            ("fill", "M-16 -14 H25 Q27 -14 26.5 -12 L22 3 Q21.5 5 19.5 5 H-12 Z"),
            ("fill", circle_d(-8, 19, 5) + " " + circle_d(15, 19, 5))]


def ic_back():
    return [("stroke", "M20 0 H-16 M-4 -14 L-19 0 L-4 14", 7.5)]


def ic_help():
    return [("stroke", "M-9 -11 Q-9 -23 0 -23 Q10 -23 10 -13 Q10 -6 3 -3 Q0 -1 0 5", 6.5),
            ("fill", circle_d(0, 17, 4.6))]


def ic_menu():
    return [("stroke", "M-19 -14 H19 M-19 0 H19 M-19 14 H19", 6.5)]


def ic_video():
    return [("fill", rrect_d(-26, -18, 52, 36, 8) + " " + poly([(-7, -10), (11, 0), (-7, 10)])[:-1].replace("M", "M") +
             " Z", "evenodd")]


def ic_games():
    pad = "M-14 -14 H14 Q26 -14 28 4 Q29 20 20 20 Q14 20 10 10 H-10 Q-14 20 -20 20 Q-29 20 -28 4 Q-26 -14 -14 -14 Z"
    holes = (" M-17 -5 H-13 V-9 H-9 V-5 H-5 V-1 H-9 V3 H-13 V-1 H-17 Z " + circle_d(10, -5, 3, True) + " "
             + circle_d(17, 1, 3, True))
    return [("fill", pad + holes, "evenodd")]


def ic_trophy():
    return [("fill", "M-16 -24 H16 V-6 Q16 10 0 12 Q-16 10 -16 -6 Z M-4 11 H4 V18 H-4 Z " + rrect_d(-13, 18, 26, 7, 2)),
            ("stroke", "M-16 -18 H-24 Q-24 -2 -12 2 M16 -18 H24 Q24 -2 12 2", 4)]


def ic_share():
    return [("stroke", "M-14 0 L14 -14 M-14 0 L14 14", 4),
            ("fill", circle_d(-14, 0, 8) + " " + circle_d(14, -14, 8) + " " + circle_d(14, 14, 8))]


def ic_key():
    return [("fill", circle_d(-12, -8, 14) + " " + circle_d(-12, -8, 6, True), "evenodd"),
            ("stroke", "M-2 2 L22 24 M14 16 L20 10 M19 21 L25 15", 6)]


def ic_info():
    return [("fill", circle_d(0, -18, 5)), ("stroke", "M-6 -4 H1 V20 M-7 20 H9", 6.5)]


def ic_close():
    return [("stroke", "M-15 -15 L15 15 M15 -15 L-15 15", 8.5)]


def ic_coins():
    return [("fill", circle_d(7, 7, 19)), ("cut", circle_d(7, 7, 13) + " " + circle_d(7, 7, 10.5, True)),
            ("cut", circle_d(-9, -8, 19.5) + " " + circle_d(-9, -8, 16, True)), ("fill", circle_d(-9, -8, 16)),
            ("cut", star(-9, -8, 9, 4))]


def ic_bell():
    return [("fill", "M0 -24 Q16 -24 17 -4 Q18 10 24 14 V18 H-24 V14 Q-18 10 -17 -4 Q-16 -24 0 -24 Z "
                     + circle_d(0, 21, 5)), ("fill", circle_d(0, -25, 3.5))]


def ic_heart():
    return [("fill", heart_d(0, 1, 24))]


def ic_star():
    return [("fill", star(0, 1, 26, 11))]


ICONS = {
    "settings": (ic_gear, "#4d6a8a", "settings gear"),
    "sound_on": (ic_sound_on, "#2a86d8", "sound on"),
    "sound_off": (ic_sound_off, "#6a7a8a", "sound off"),
    "prize": (ic_gift, "#9a3cc8", "prize box (opens the prize panel)"),
    "wheel": (ic_wheel, "#f07a12", "spin wheel"),
    "shop": (ic_cart, "#2f9d3a", "shop cart"),
    "back": (ic_back, "#d8303a", "back arrow"),
    "help": (ic_help, "#2a9ad0", "help"),
    "menu": (ic_menu, "#4d6a8a", "menu"),
    "video": (ic_video, "#e0365a", "watch a video for free coins"),
    "games": (ic_games, "#5a48d0", "more games"),
    "trophy": (ic_trophy, "#d89a1c", "leaderboard"),
    "share": (ic_share, "#2a62c8", "share / social page"),
    "key": (ic_key, "#b8781a", "coins key (special panel)"),
    "info": (ic_info, "#2a86d8", "information"),
    "coins": (ic_coins, "#d89a1c", "free coins"),
    "notify": (ic_bell, "#e0782a", "notifications"),
    "rate": (ic_star, "#e8a012", "rate the game"),
}


def draw_icon(doc, parts, fill="#ffffff", shade="#dfe8f2", shadow="#000000", shadow_op=0.35, dy=2.5):
    grad = doc.linu([(0, fill), (1, shade)], 0, -26, 0, 26)
    for pass_ in ("shadow", "main"):
        if pass_ == "shadow":
            doc.open("translate(0 %s)" % f(dy), shadow_op)
        for p in parts:
            kind, d = p[0], p[1]
            col = shadow if pass_ == "shadow" else grad
            if kind == "fill":
                rule = ' fill-rule="%s"' % p[2] if len(p) > 2 else ""
                doc.path(d, col, extra=rule.strip())
            elif kind == "stroke":
                doc.stroke(d, col, p[2])
            elif kind == "cut" and pass_ == "main":
                doc.path(d, shadow, opacity=0.3)
        if pass_ == "shadow":
            doc.close()


def round_button(doc, cx, cy, r, col, pressed=False):
    # shadow
    if not pressed:
        for k, op in ((4, 0.07), (2.5, 0.1), (1, 0.16)):
            doc.circle(cx, cy + 4, r + k, "#000000", opacity=op)
    else:
        doc.circle(cx, cy + 2, r + 1.5, "#000000", opacity=0.18)
    # brass ring
    doc.circle(cx, cy, r, doc.lin([(0, BRASS[0]), (0.3, BRASS[1]), (0.6, BRASS[3]), (1, BRASS[5])], 0.2, 0, 0.8, 1))
    doc.circle(cx, cy, r - 1, None, doc.lin([(0, "#ffffff", 0.8), (0.5, "#ffffff", 0), (1, "#000000", 0.3)]), 1.5)
    ri = r * 0.8
    doc.circle(cx, cy, ri + 1.5, doc.lin([(0, BRASS[5]), (1, BRASS[1])], 0.2, 0, 0.8, 1))
    if pressed:
        doc.circle(cx, cy, ri, doc.rad([(0, col), (0.7, darken(col, 0.2)), (1, darken(col, 0.5))], 0.5, 0.55, 0.6))
        doc.circle(cx, cy, ri, doc.lin([(0, "#000000", 0.35), (0.5, "#000000", 0)]))
    else:
        doc.circle(cx, cy, ri, doc.rad([(0, lighten(col, 0.45)), (0.6, col), (1, darken(col, 0.35))], 0.45, 0.35, 0.7))
        doc.ellipse(cx, cy - ri * 0.45, ri * 0.72, ri * 0.42, doc.lin([(0, "#ffffff", 0.55), (1, "#ffffff", 0.02)]))


def build_round_buttons():
    for key, (fn, col, desc) in ICONS.items():
        for pressed in (False, True):
            doc = Doc(96, 96, "round %s button%s" % (desc, " (pressed)" if pressed else ""))
            round_button(doc, 48, 46, 42, col, pressed)
            doc.open("translate(48 %s) scale(0.92)" % f(47 if pressed else 45))
            draw_icon(doc, fn(), shade="#d8e2ee" if not pressed else "#b8c4d2")
            doc.close()
            save(doc, "rbtn_%s%s.svg" % (key, "_pressed" if pressed else ""),
                 "Round icon button: %s%s" % (desc, ", pressed" if pressed else ""))
    # the close button: red, bigger cross
    for pressed in (False, True):
        doc = Doc(80, 80, "close button%s" % (" (pressed)" if pressed else ""))
        round_button(doc, 40, 38, 35, COLOURS["red"], pressed)
        doc.open("translate(40 %s) scale(0.8)" % f(39 if pressed else 37))
        draw_icon(doc, ic_close())
        doc.close()
        save(doc, "btn_close%s.svg" % ("_pressed" if pressed else ""), "Round red close button (X)%s" % (
            ", pressed" if pressed else ""))


def build():
    build_rect_buttons()
    build_round_buttons()


if __name__ == "__main__":
    build()
