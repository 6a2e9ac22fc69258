# Screens and panels: the wood-and-brass panel, pop-up frame, title ribbon, row plates, the shop alert,
# coin packs and their buttons, the gift box, start logo, app icon, special-panel key art, the two tileable
# textures, the loading screen, the stand-in ad and store cards, and the free-coin and offer pictures.
import math
import random
from svgkit import (Doc, save, f, poly, star, rounded_star, circle_d, rrect_d, ring_d, arc_pt, sector_d, mix,
                    lighten, darken, BRASS, GOLD, SILVER, metal_lin, rivet)
from lettering import letter
from hud import mini_coin
from buttons import glossy_button
from banners import bulb, sparkle

WOOD = ["#2a140a", "#3c1e10", "#4e2a16", "#64361c", "#7a4524"]


def wood_grain(doc, x, y, w, h, rng, base=WOOD, lines=60, amp=6.0, wrap=None):
    """Streaky grain over a rectangle. With wrap=(W, H) the streaks repeat seamlessly."""
    doc.rect(x, y, w, h, 0, doc.lin([(0, base[2]), (0.5, base[3]), (1, base[2])], 0, 0, 1, 0) if not wrap else base[2])
    for i in range(lines):
        yy = y + rng.uniform(0, h)
        k = rng.choice([1, 2, 3]) if wrap else rng.uniform(0.6, 2.5)
        ph = rng.uniform(0, math.tau)
        a = rng.uniform(0.3, 1.0) * amp
        col = rng.choice([base[0], base[1], base[4], base[3]])
        width = rng.uniform(0.8, 3.5)
        op = rng.uniform(0.18, 0.5)
        pts = []
        steps = 32
        W = wrap[0] if wrap else w
        for s in range(steps + 1):
            t = s / float(steps)
            px = x + t * W
            py = yy + a * math.sin(math.tau * k * t + ph) + a * 0.3 * math.sin(math.tau * 2 * k * t + ph * 1.7)
            pts.append((px, py))
        d = "M" + " L".join("%s %s" % (f(px), f(py)) for px, py in pts)
        offs = [0]
        if wrap:
            offs = [-wrap[1], 0, wrap[1]]
        for o in offs:
            doc.open("translate(0 %s)" % f(o)) if o else None
            doc.path(d, None, col, width, opacity=op)
            doc.close() if o else None


def brass_frame(doc, x, y, w, h, r, t, pal=BRASS):
    """Brass frame band of thickness t; edges stay uniform so the picture 9-slices cleanly."""
    for k, op in ((8, 0.05), (5, 0.08), (2.5, 0.12)):
        doc.rect(x - k, y - k + 6, w + 2 * k, h + 2 * k, r + k, "#000000", opacity=op)
    doc.rect(x, y, w, h, r, doc.lin([(0, pal[0]), (0.2, pal[1]), (0.55, pal[2]), (0.85, pal[3]), (1, pal[4])]))
    doc.rect(x + 1.5, y + 1.5, w - 3, h - 3, r - 1.5, None, doc.lin([(0, "#ffffff", 0.8), (0.5, "#ffffff", 0.15),
                                                                     (1, "#000000", 0.35)]), 2)
    doc.rect(x + t * 0.42, y + t * 0.42, w - t * 0.84, h - t * 0.84, r - t * 0.42, None,
             doc.lin([(0, pal[5], 0.6), (1, pal[0], 0.7)]), 1.6)
    doc.rect(x + t - 3, y + t - 3, w - 2 * t + 6, h - 2 * t + 6, max(4, r - t + 3),
             doc.lin([(0, pal[5]), (1, pal[1])]))


def corner_rivets(doc, x, y, w, h, inset, r=6):
    for cx, cy in ((x + inset, y + inset), (x + w - inset, y + inset), (x + inset, y + h - inset),
                   (x + w - inset, y + h - inset)):
        rivet(doc, cx, cy, r)


def build_panel_wood():
    W, H = 600, 800
    doc = Doc(W, H, "wood panel with brass frame")
    brass_frame(doc, 10, 8, 580, 780, 44, 30)
    # wood field
    rng = random.Random(7)
    doc.note("wood field")
    doc.raw('<path d="%s" fill="%s"/>' % (rrect_d(40, 38, 520, 720, 18), WOOD[2]))
    doc.open()
    # grain, clipped by drawing it inside the rounded field's straight middle and patching corners
    wood_grain_field(doc, 40, 38, 520, 720, 18, rng)
    doc.close()
    # inner shadow along the top and sides; glass sheen at the top
    doc.rect(40, 38, 520, 60, 18, doc.lin([(0, "#000000", 0.55), (1, "#000000", 0)]))
    doc.rect(40, 38, 520, 720, 18, None, "#000000", 3, opacity=0.5)
    doc.rect(40, 700, 520, 58, 18, doc.lin([(0, "#000000", 0), (1, "#000000", 0.35)]))
    corner_rivets(doc, 10, 8, 580, 780, 22, 7)
    save(doc, "panel_wood.svg", "Panel background: dark wood inside a brass frame; 9-slice margins 60 on every side",
         "600x800 (stretchable)")


def wood_grain_field(doc, x, y, w, h, r, rng):
    """Grain streaks inside a rounded rectangle: streak ends are kept inside the corner radius."""
    for i in range(70):
        yy = y + 4 + rng.uniform(0, h - 8)
        inset = r if (yy < y + r or yy > y + h - r) else 2
        k = rng.uniform(0.6, 2.2)
        ph = rng.uniform(0, math.tau)
        a = rng.uniform(1, 5)
        col = rng.choice([WOOD[0], WOOD[1], WOOD[4], WOOD[3]])
        pts = []
        for s in range(25):
            t = s / 24.0
            px = x + inset + t * (w - 2 * inset)
            py = yy + a * math.sin(math.tau * k * t + ph)
            py = min(max(py, y + 3), y + h - 3)
            pts.append((px, py))
        d = "M" + " L".join("%s %s" % (f(px), f(py)) for px, py in pts)
        doc.path(d, None, col, rng.uniform(0.8, 3.2), opacity=rng.uniform(0.2, 0.5))
    # plank seams
    for sx in (x + w / 3.0, x + 2 * w / 3.0):
        doc.path("M%s %s V%s" % (f(sx), f(y + 2), f(y + h - 2)), None, "#140a04", 3, opacity=0.6)
        doc.path("M%s %s V%s" % (f(sx + 2.5), f(y + 2), f(y + h - 2)), None, WOOD[4], 1.2, opacity=0.5)


def build_popup():
    W, H = 520, 360
    doc = Doc(W, H, "pop-up frame")
    brass_frame(doc, 8, 6, 504, 344, 36, 24, GOLD)
    doc.rect(32, 30, 456, 296, 16, doc.lin([(0, "#1a2a5a"), (0.5, "#10204a"), (1, "#0a1230")]))
    doc.rect(32, 30, 456, 296, 16, doc.rad([(0, "#3a64c0", 0.45), (1, "#3a64c0", 0)], 0.5, 0.35, 0.6))
    doc.rect(32, 30, 456, 40, 16, doc.lin([(0, "#000000", 0.5), (1, "#000000", 0)]))
    doc.rect(32, 30, 456, 296, 16, None, "#000000", 2.5, opacity=0.6)
    corner_rivets(doc, 8, 6, 504, 344, 18, 5.5)
    save(doc, "popup_frame.svg", "Pop-up frame: gold frame around a deep blue glass field; 9-slice margins 48",
         "520x360 (stretchable)")


def build_ribbon():
    W, H = 440, 100
    doc = Doc(W, H, "title ribbon")
    red, dark = "#d42a34", "#7a0a14"
    doc.path("M4 34 H70 V92 H4 L22 63 Z", dark)
    doc.path("M436 34 H370 V92 H436 L418 63 Z", dark)
    doc.path("M52 80 L70 92 V80 Z M388 80 L370 92 V80 Z", "#3a0008")
    doc.rect(48, 12, 344, 70, 10, "#000000", opacity=0.25)
    doc.rect(52, 6, 336, 74, 8, doc.lin([(0, lighten(red, 0.35)), (0.5, red), (1, darken(red, 0.3))]))
    doc.rect(52, 6, 336, 74, 8, None, BRASS[1], 3)
    doc.path("M60 16 H380", None, "#ffffff", 3, opacity=0.35)
    doc.path("M58 72 H382", None, "#000000", 2, opacity=0.25)
    for x in (66, 374):
        doc.circle(x, 43, 4, BRASS[1], BRASS[4], 1)
    save(doc, "title_ribbon.svg", "Title ribbon for panel headings (title drawn by the game)", "440x100")


def build_rows():
    for pressed in (False, True):
        doc = Doc(540, 110, "row plate%s" % (" (pressed)" if pressed else ""))
        dy = 2 if pressed else 0
        doc.rect(6, 10, 528, 96, 22, "#000000", opacity=0.3 if not pressed else 0.15)
        doc.rect(4, 4 + dy, 532, 96, 22, doc.lin([(0, BRASS[0]), (0.4, BRASS[2]), (1, BRASS[4])]))
        doc.rect(10, 10 + dy, 520, 84, 17, doc.lin([(0, "#5a3018"), (1, "#2e160a")] if not pressed else
                                                    [(0, "#3a1e10"), (1, "#22100a")]))
        doc.rect(16, 13 + dy, 508, 30, 14, doc.lin([(0, "#ffffff", 0.18 if not pressed else 0.06), (1, "#ffffff", 0)]))
        # icon socket on the left
        doc.circle(62, 52 + dy, 36, doc.lin([(0, BRASS[5]), (1, BRASS[1])], 0.2, 0, 0.8, 1))
        doc.circle(62, 52 + dy, 33, doc.rad([(0, "#3a2a1e"), (1, "#120a06")], 0.5, 0.4, 0.6))
        save(doc, "row_plate%s.svg" % ("_pressed" if pressed else ""),
             "Row plate for menu items and coin packs: wood with brass rim and a round icon socket at (62,52) r33%s" % (
                 ", pressed" if pressed else ""), "540x110")
    # prize row: four hexagonal sockets for the tokens, labels below each by the game
    doc = Doc(560, 132, "prize row")
    doc.rect(6, 10, 548, 118, 24, "#000000", opacity=0.3)
    doc.rect(4, 4, 552, 120, 24, doc.lin([(0, BRASS[0]), (0.4, BRASS[2]), (1, BRASS[4])]))
    doc.rect(10, 10, 540, 108, 19, doc.lin([(0, "#4e2a16"), (1, "#2a140a")]))
    doc.rect(16, 13, 528, 30, 14, doc.lin([(0, "#ffffff", 0.14), (1, "#ffffff", 0)]))
    from prizes import rounded_hex
    for k in range(4):
        cx = 80 + k * 112
        doc.path(rounded_hex(cx, 60, 44), doc.lin([(0, "#120a06"), (1, "#5a3a24")], 0.2, 0, 0.8, 1))
        doc.path(rounded_hex(cx, 61, 40), doc.rad([(0, "#3a2a1e"), (1, "#160c08")], 0.5, 0.4, 0.6))
    doc.rect(470, 30, 70, 60, 12, "#000000", opacity=0.3)
    save(doc, "prize_row.svg", "Prize panel row: four token sockets at x = 80,192,304,416 (y 60), marker area at the right",
         "560x132")
    doc = Doc(112, 112, "prize slot")
    from prizes import rounded_hex as rh
    doc.path(rh(56, 57, 52), doc.lin([(0, "#120a06"), (1, "#7a5234")], 0.2, 0, 0.8, 1))
    doc.path(rh(56, 58, 47), doc.rad([(0, "#3a2a1e"), (1, "#140a06")], 0.5, 0.4, 0.6))
    doc.path(rh(56, 58, 47), None, "#000000", 2, opacity=0.4)
    save(doc, "prize_slot.svg", "Empty prize socket (a piece not held yet)", "112x112")
    doc = Doc(124, 124, "prize selection highlight")
    doc.path(rh(62, 62, 60) + " " + rh(62, 62, 50).replace("M", "M"), doc.radu(
        [(0, "#fff6a0", 0), (0.75, "#fff6a0", 0.2), (0.85, "#ffd23a", 1), (1, "#ff9a00", 0)], 62, 62, 62))
    doc.path(rh(62, 62, 55), None, "#fff6a0", 4)
    doc.path(rh(62, 62, 55), None, "#ffffff", 1.5, opacity=0.9)
    save(doc, "prize_select.svg", "Selection highlight around the chosen prize piece", "124x124")


def build_shop_alert():
    doc = Doc(480, 320, "shop alert: out of coins")
    doc.ellipse(240, 170, 230, 150, doc.rad([(0, "#ffe680", 0.6), (0.6, "#ffb000", 0.15), (1, "#ffb000", 0)]))
    rays = []
    for k in range(18):
        a = k * 20
        rays.append(poly([(240, 170), arc_pt(240, 170, 220, a - 4), arc_pt(240, 170, 220, a + 4)]))
    doc.path(" ".join(rays), doc.radu([(0, "#fff6c0", 0.5), (1, "#fff6c0", 0)], 240, 170, 220))
    doc.ellipse(240, 282, 130, 18, doc.rad([(0, "#000000", 0.5), (1, "#000000", 0)]))
    # an empty, slumped coin bag, its mouth open
    bag = "M150 270 Q120 250 132 200 Q146 150 200 132 L280 132 Q334 150 348 200 Q360 250 330 270 Z"
    doc.path(bag, doc.rad([(0, "#c88a4a"), (0.7, "#8a5424"), (1, "#5a3010")], 0.42, 0.35, 0.7), "#2a1406", 3)
    doc.path("M196 136 Q240 110 284 136 Q240 150 196 136 Z", "#1a0c04")
    doc.path("M190 130 Q176 112 196 104 Q240 120 284 104 Q304 112 290 130 Q240 146 190 130 Z",
             doc.lin([(0, "#d8a060"), (1, "#8a5424")]), "#2a1406", 2.5)
    doc.path("M204 150 Q240 162 276 150", None, "#e0b070", 6, opacity=0.8, extra='stroke-linecap="round"')
    doc.path("M204 150 Q240 162 276 150", None, "#5a3010", 2)
    doc.path("M160 220 Q170 180 196 168", None, "#ffffff", 6, opacity=0.25, extra='stroke-linecap="round"')
    # a lone coin and the sign
    mini_coin(doc, 372, 250, 24)
    doc.circle(356, 92, 46, "#000000", opacity=0.3)
    doc.circle(352, 86, 46, "#ffffff")
    doc.circle(352, 86, 40, doc.rad([(0, "#ff8a6a"), (0.7, "#e01a2a"), (1, "#8a0a14")], 0.45, 0.35, 0.7))
    letter(doc, "!", 352, 86, 50, "#ffffff", "#ffe0e0", "#5a0010", sw=3.4, outline_w=1.2)
    doc.ellipse(352, 62, 26, 12, doc.lin([(0, "#ffffff", 0.5), (1, "#ffffff", 0)]))
    save(doc, "shop_alert.svg", "Shop alert picture: an empty coin bag and a warning sign (message drawn by the game)",
         "480x320")


# ---------------------------------------------------------------- coin packs
def coin_side(doc, cx, cy, rx, ry, h):
    """A coin lying flat seen at an angle: edge band and top ellipse."""
    doc.path("M%s %s A%s %s 0 0 0 %s %s V%s A%s %s 0 0 1 %s %s Z" % (
        f(cx - rx), f(cy), f(rx), f(ry), f(cx + rx), f(cy), f(cy - h), f(rx), f(ry), f(cx - rx), f(cy - h)),
        doc.lin([(0, "#8a5006"), (0.3, "#f0b020"), (0.6, "#c07a0a"), (1, "#6a3a04")], 0, 0, 1, 0))
    doc.ellipse(cx, cy - h, rx, ry, doc.lin([(0, "#fff4b0"), (0.5, "#ffd03a"), (1, "#d08a10")], 0.2, 0, 0.8, 1),
                "#8a5006", 1)
    doc.ellipse(cx, cy - h, rx * 0.72, ry * 0.7, None, "#c08010", 1.5, opacity=0.8)


def stack(doc, cx, base, n, rx=26, ry=9, h=7):
    for k in range(n):
        coin_side(doc, cx, base - k * h, rx, ry, h)


def pack_pile(doc):
    doc.ellipse(90, 132, 76, 12, doc.rad([(0, "#000000", 0.5), (1, "#000000", 0)]))
    stack(doc, 60, 130, 4)
    stack(doc, 116, 132, 6)
    stack(doc, 88, 138, 2)
    mini_coin(doc, 140, 120, 16)


def pack_bag(doc):
    doc.ellipse(90, 134, 70, 12, doc.rad([(0, "#000000", 0.5), (1, "#000000", 0)]))
    bag = "M48 132 Q24 112 36 78 Q48 52 74 44 H106 Q132 52 144 78 Q156 112 132 132 Z"
    doc.path(bag, doc.rad([(0, "#d89a5a"), (0.7, "#9a5e2a"), (1, "#5a3010")], 0.4, 0.35, 0.7), "#2a1406", 2.5)
    doc.path("M70 44 Q60 26 76 22 Q90 30 104 22 Q120 26 110 44 Z", doc.lin([(0, "#d8a060"), (1, "#8a5424")]),
             "#2a1406", 2)
    doc.rect(66, 40, 48, 9, 4, "#c8202e", "#4a0008", 1.5)
    doc.circle(90, 92, 24, doc.lin([(0, "#fff4b0"), (1, "#d08a10")], 0.2, 0, 0.8, 1), "#6a3a04", 2)
    doc.path(star(90, 93, 14, 6), "#a86a0c")
    doc.path("M50 96 Q52 70 70 58", None, "#ffffff", 5, opacity=0.3, extra='stroke-linecap="round"')
    stack(doc, 148, 136, 3, 18, 6, 5)
    mini_coin(doc, 30, 124, 13)


def pack_chest(doc):
    doc.ellipse(90, 138, 82, 12, doc.rad([(0, "#000000", 0.5), (1, "#000000", 0)]))
    # lid, open, behind
    doc.path("M26 66 Q26 24 90 24 Q154 24 154 66 Z", doc.lin([(0, "#8a4a1e"), (1, "#4a2208")]), "#1a0a02", 2.5)
    doc.path("M40 62 Q40 36 90 36 Q140 36 140 62 Z", "#2a1206")
    doc.ellipse(90, 66, 62, 20, doc.rad([(0, "#fff8c0"), (0.5, "#ffd03a"), (1, "#c07a0a")]))
    for x, y in ((60, 62), (80, 56), (104, 58), (122, 64), (92, 68), (70, 70), (112, 72)):
        doc.ellipse(x, y, 12, 5, doc.lin([(0, "#fff4b0"), (1, "#d08a10")]), "#8a5006", 1)
    doc.path(star(86, 42, 8, 3.2, 4), "#ffffff", opacity=0.9)
    doc.path(star(128, 50, 6, 2.4, 4), "#ffffff", opacity=0.9)
    body = rrect_d(26, 70, 128, 64, 6)
    doc.path(body, doc.lin([(0, "#a85a24"), (1, "#5a2a0c")]), "#1a0a02", 2.5)
    for x in (26, 140):
        doc.rect(x, 70, 14, 64, 2, metal_lin(doc, GOLD), "#5a3004", 1.5)
    doc.rect(26, 70, 128, 12, 2, metal_lin(doc, GOLD), "#5a3004", 1.5)
    doc.rect(78, 84, 24, 28, 4, metal_lin(doc, GOLD), "#5a3004", 1.5)
    doc.circle(90, 95, 4, "#2a1406")
    doc.path("M88 95 V104", None, "#2a1406", 3)


def pack_vault(doc):
    doc.ellipse(90, 140, 80, 10, doc.rad([(0, "#000000", 0.5), (1, "#000000", 0)]))
    doc.rect(22, 14, 136, 124, 12, doc.lin([(0, "#8a96a8"), (0.5, "#5a6676"), (1, "#2a3240")], 0.2, 0, 0.8, 1),
             "#10141a", 2.5)
    doc.rect(32, 24, 116, 104, 8, doc.lin([(0, "#3a4454"), (1, "#9aa6b6")], 0.2, 0, 0.8, 1))
    doc.rect(35, 27, 110, 98, 6, doc.lin([(0, "#c3ccd6"), (0.5, "#8a96a8"), (1, "#5a6676")], 0.2, 0, 0.8, 1))
    doc.circle(90, 76, 30, doc.lin([(0, "#e8eef4"), (1, "#5a6676")], 0.2, 0, 0.8, 1), "#10141a", 2)
    doc.circle(90, 76, 22, doc.lin([(0, "#3a4454"), (1, "#c3ccd6")], 0.2, 0, 0.8, 1))
    for k in range(12):
        x1, y1 = arc_pt(90, 76, 28, k * 30)
        x2, y2 = arc_pt(90, 76, 24, k * 30)
        doc.path("M%s %s L%s %s" % (f(x1), f(y1), f(x2), f(y2)), None, "#10141a", 1.5)
    doc.stroke("M90 76 L90 58 M90 76 L106 84 M90 76 L74 84", "#2a3240", 6)
    doc.stroke("M90 76 L90 58 M90 76 L106 84 M90 76 L74 84", "#d8e0ea", 3)
    doc.circle(90, 76, 6, metal_lin(doc, GOLD), "#5a3004", 1.2)
    for y in (40, 112):
        doc.rect(148, y - 8, 10, 16, 2, "#3a4454", "#10141a", 1.5)
    doc.path("M40 34 L70 30", None, "#ffffff", 4, opacity=0.5, extra='stroke-linecap="round"')
    stack(doc, 38, 146, 4, 20, 7, 6)
    stack(doc, 146, 148, 5, 20, 7, 6)
    mini_coin(doc, 92, 134, 15)


def build_packs():
    packs = [("pack_pile", pack_pile, "Coin pack icon 1 (120 coins): a small pile"),
             ("pack_bag", pack_bag, "Coin pack icon 2 (450 coins): a coin bag"),
             ("pack_chest", pack_chest, "Coin pack icon 3 (1050 coins): an open treasure chest"),
             ("pack_vault", pack_vault, "Coin pack icon 4 (1800 coins): a vault")]
    for name, fn, desc in packs:
        doc = Doc(180, 150, desc)
        fn(doc)
        save(doc, name + ".svg", desc, "180x150")
    for pressed in (False, True):
        doc = Doc(540, 150, "coin pack button%s" % (" (pressed)" if pressed else ""))
        dy = 3 if pressed else 0
        doc.rect(8, 14, 524, 130, 26, "#000000", opacity=0.3 if not pressed else 0.15)
        doc.rect(6, 6 + dy, 528, 132, 26, doc.lin([(0, GOLD[0]), (0.35, GOLD[2]), (1, GOLD[4])]))
        doc.rect(13, 13 + dy, 514, 118, 20, doc.lin([(0, "#fff6e0"), (1, "#f0d8a8")] if not pressed else
                                                     [(0, "#e8dcc0"), (1, "#d8c090")]))
        doc.rect(13, 13 + dy, 514, 118, 20, None, "#8a5a1a", 2, opacity=0.6)
        doc.rect(22, 18 + dy, 190, 108, 16, doc.rad([(0, "#ffffff"), (1, "#ffe0a0")]))
        doc.rect(20, 16 + dy, 500, 40, 16, doc.lin([(0, "#ffffff", 0.6), (1, "#ffffff", 0)]))
        doc.open("translate(0 %s)" % f(dy))
        glossy_button(doc, 344, 40, 168, 66, "#35b336", pressed)
        doc.close()
        save(doc, "pack_button%s.svg" % ("_pressed" if pressed else ""),
             "Coin pack button: cream card, icon area at the left (22,18 190x108), green price pill at (344,40)%s" % (
                 ", pressed" if pressed else ""), "540x150")


def build_gift():
    doc = Doc(200, 200, "daily reward gift box")
    doc.circle(100, 104, 96, doc.rad([(0, "#fff2a0", 0.8), (0.6, "#ffc000", 0.25), (1, "#ffc000", 0)]))
    for x, y, s in ((30, 40, 9), (170, 52, 7), (160, 150, 6), (36, 150, 6)):
        doc.path(star(x, y, s, s * 0.35, 4), "#ffffff", opacity=0.95)
    doc.ellipse(100, 180, 70, 10, doc.rad([(0, "#000000", 0.5), (1, "#000000", 0)]))
    # box front and side
    doc.path("M36 96 H140 V178 H36 Z", doc.lin([(0, "#e8384a"), (1, "#9a1020")]), "#3a0008", 2.5)
    doc.path("M140 96 L168 84 V164 L140 178 Z", doc.lin([(0, "#b81a2c"), (1, "#6a0812")]), "#3a0008", 2.5)
    doc.path("M78 96 H98 V178 H78 Z", metal_lin(doc, GOLD))
    doc.path("M150 92 L158 88 V168 L150 172 Z", metal_lin(doc, GOLD))
    # lid
    doc.path("M28 76 H148 V100 H28 Z", doc.lin([(0, "#ff5a6a"), (1, "#c8202e")]), "#3a0008", 2.5)
    doc.path("M148 76 L176 64 V86 L148 100 Z", doc.lin([(0, "#d8283a"), (1, "#8a0a18")]), "#3a0008", 2.5)
    doc.path("M28 76 L56 64 H176 L148 76 Z", doc.lin([(0, "#ff8a8a"), (1, "#e8384a")]), "#3a0008", 2.5)
    doc.path("M76 76 H100 V100 H76 Z", metal_lin(doc, GOLD))
    doc.path("M76 76 L104 64 H128 L100 76 Z", doc.lin([(0, "#fff4b0"), (1, "#e0a020")]))
    # bow
    bow = ("M102 68 C80 30 50 38 60 58 C66 70 90 70 102 68 Z M102 68 C124 30 156 36 146 58 C140 70 114 70 102 68 Z")
    doc.path(bow, doc.lin([(0, "#fff4b0"), (0.5, "#f0b020"), (1, "#b8700a")]), "#5a3004", 2.5)
    doc.circle(102, 66, 9, metal_lin(doc, GOLD), "#5a3004", 2)
    doc.path("M42 104 V170", None, "#ffffff", 5, opacity=0.25, extra='stroke-linecap="round"')
    save(doc, "gift_box.svg", "Daily reward gift box with glow", "200x200")


def build_key_art():
    doc = Doc(220, 220, "coins key")
    doc.circle(110, 110, 104, doc.rad([(0, "#fff2a0", 0.7), (0.6, "#ffc000", 0.2), (1, "#ffc000", 0)]))
    doc.open("rotate(-35 110 110)")
    kd = (circle_d(110, 62, 40) + " " + circle_d(110, 62, 18, True) + " " + rrect_d(100, 96, 20, 100, 6) + " "
          + rrect_d(118, 150, 26, 14, 3) + " " + rrect_d(118, 174, 20, 14, 3))
    doc.open("translate(4 6)")
    doc.path(kd, "#000000", opacity=0.35)
    doc.close()
    doc.path(kd, doc.lin([(0, "#fff4b0"), (0.35, "#ffd03a"), (0.7, "#e09a18"), (1, "#a86a0c")], 0, 0, 1, 0), "#5a3004",
             3)
    doc.circle(110, 62, 30, None, "#ffe680", 3, opacity=0.7)
    doc.path(star(110, 62, 10, 4, 4), "#ffffff", opacity=0.9)
    doc.path("M104 104 V186", None, "#ffffff", 4, opacity=0.4, extra='stroke-linecap="round"')
    doc.close()
    mini_coin(doc, 52, 170, 22)
    mini_coin(doc, 176, 64, 18)
    save(doc, "special_key.svg", "Golden coins key for the special panel", "220x220")


def build_logo():
    doc = Doc(560, 300, "start screen logo")
    doc.ellipse(280, 150, 276, 146, doc.rad([(0, "#ffe680", 0.45), (0.7, "#ffb000", 0.1), (1, "#ffb000", 0)]))
    brass_frame(doc, 40, 26, 480, 214, 40, 20, GOLD)
    doc.rect(60, 46, 440, 174, 22, doc.lin([(0, "#4a1a0a"), (1, "#22080a")]))
    doc.rect(60, 46, 440, 174, 22, doc.rad([(0, "#c8402a", 0.5), (1, "#c8402a", 0)], 0.5, 0.4, 0.6))
    letter(doc, "BRASS", 280, 100, 66, "#fffbe0", "#f2a416", "#3a1200", sw=2.7, outline_w=1.5)
    # the tide: two waves under the word
    wave = "M70 196 Q110 164 150 186 T230 186 T310 186 T390 186 T490 180 V220 H70 Z"
    doc.path(wave, doc.lin([(0, "#5ad0ff"), (1, "#0a4a9a")]))
    doc.path("M70 196 Q110 164 150 186 T230 186 T310 186 T390 186 T490 180", None, "#ffffff", 4, opacity=0.8,
             extra='stroke-linecap="round"')
    doc.rect(60, 46, 440, 174, 22, None, "#000000", 3, opacity=0.5)
    letter(doc, "TIDE", 280, 170, 54, "#ffffff", "#7ad8ff", "#06204a", sw=2.7, outline_w=1.5)
    for x, y, r in ((44, 232, 30), (516, 236, 26), (500, 40, 20), (64, 36, 18)):
        mini_coin(doc, x, y, r)
    for x, y, s in ((130, 60, 8), (440, 70, 7), (200, 226, 6)):
        doc.path(star(x, y, s, s * 0.3, 4), "#ffffff", opacity=0.95)
    save(doc, "start_logo.svg", "Start screen logo: BRASS TIDE on a brass plaque with a wave and coins", "560x300")


def build_app_icon():
    doc = Doc(256, 256, "app icon")
    doc.rect(0, 0, 256, 256, 56, doc.lin([(0, "#6a3a1e"), (1, "#2a1208")]))
    rng = random.Random(3)
    for i in range(18):
        y = rng.uniform(20, 236)
        doc.path("M24 %s Q128 %s 232 %s" % (f(y), f(y + rng.uniform(-8, 8)), f(y + rng.uniform(-4, 4))), None,
                 rng.choice(WOOD), rng.uniform(1, 3), opacity=0.35)
    doc.rect(8, 8, 240, 240, 48, None, doc.lin([(0, BRASS[0]), (0.5, BRASS[2]), (1, BRASS[4])]), 10)
    doc.circle(128, 120, 100, doc.rad([(0, "#ffe680", 0.7), (1, "#ffb000", 0)]))
    from coins import coin_face, symbol_crown
    doc.open("translate(40 28) scale(0.6875)")
    coin_face(doc, GOLD, "#f0b22c", True, symbol_crown)
    doc.close()
    wave = "M8 200 Q48 172 88 194 T168 196 T248 190 V200 A48 48 0 0 1 200 248 H56 A48 48 0 0 1 8 200 Z"
    doc.path(wave, doc.lin([(0, "#5ad0ff"), (1, "#0a4a9a")]))
    doc.path("M8 200 Q48 172 88 194 T168 196 T248 190", None, "#ffffff", 5, opacity=0.85, extra='stroke-linecap="round"')
    doc.rect(8, 8, 240, 240, 48, None, "#000000", 2, opacity=0.35)
    save(doc, "app_icon.svg", "App icon: a gold crown coin over a wave on wood and brass", "256x256")


def build_textures():
    # table bed: deep teal lacquer with a fine diamond lattice and gold pinstripes; tiles both ways
    doc = Doc(512, 512, "table bed texture (tileable)")
    doc.rect(0, 0, 512, 512, 0, "#0c4a52")
    rng = random.Random(11)
    for i in range(14):
        x, y, r = rng.uniform(0, 512), rng.uniform(0, 512), rng.uniform(60, 160)
        col = rng.choice(["#16626a", "#083a42", "#12565e"])
        for ox in (-512, 0, 512):
            for oy in (-512, 0, 512):
                if -r < x + ox < 512 + r and -r < y + oy < 512 + r:
                    doc.circle(x + ox, y + oy, r, doc.rad([(0, col, 0.5), (1, col, 0)]))
    lat = []
    for k in range(-8, 9):
        o = k * 64
        lat.append("M%s 0 L%s 512" % (f(o), f(o + 512)))
        lat.append("M%s 0 L%s 512" % (f(o + 512), f(o)))
    doc.path(" ".join(lat), None, "#3ac8c8", 1.2, opacity=0.12)
    dots = []
    for i in range(8):
        for j in range(8):
            dots.append(circle_d(i * 64, j * 64, 2.2))
            dots.append(circle_d(i * 64 + 32, j * 64 + 32, 1.4))
    doc.path(" ".join(dots), "#e8c060", opacity=0.35)
    for y in (0, 256, 512):
        doc.path("M0 %s H512" % f(y), None, "#e8c060", 1.6, opacity=0.18)
    save(doc, "tex_table_bed.svg", "Table bed texture: teal lacquer, faint lattice and gold pins (tiles both ways)",
         "512x512 texture")
    doc = Doc(512, 512, "cabinet wood texture (tileable)")
    wood_grain(doc, 0, 0, 512, 512, random.Random(5), lines=110, amp=7, wrap=(512, 512))
    # plank seams every 128 units keep the repeat invisible
    for y in (0, 128, 256, 384, 512):
        doc.path("M0 %s H512" % f(y), None, "#140a04", 3, opacity=0.55)
        doc.path("M0 %s H512" % f(y + 2.5), None, WOOD[4], 1.2, opacity=0.45)
    save(doc, "tex_cabinet_wood.svg", "Cabinet wood texture: dark walnut planks (tiles both ways)", "512x512 texture")


# ---------------------------------------------------------------- loading screen
def frame_lamps(doc, x, y, w, h, r, t, step=52, cols=("#ffe27a", "#fff4d8")):
    """Marquee lamps along the middle of a frame band, evenly spaced on each straight edge."""
    k = 0
    top, bottom, left, right = y + t / 2.0, y + h - t / 2.0, x + t / 2.0, x + w - t / 2.0
    for x0, y0, x1, y1 in ((x + r, top, x + w - r, top), (x + r, bottom, x + w - r, bottom),
                           (left, y + r, left, y + h - r), (right, y + r, right, y + h - r)):
        length = math.hypot(x1 - x0, y1 - y0)
        n = max(1, int(round(length / step)))
        for i in range(n + 1):
            u = i / float(n)
            bulb(doc, x0 + (x1 - x0) * u, y0 + (y1 - y0) * u, t * 0.17, cols[k % len(cols)])
            k += 1


def build_loading_bg():
    W, H = 640, 1136
    doc = Doc(W, H, "loading screen background")
    rng = random.Random(17)
    wood_grain(doc, 0, 0, W, H, rng, lines=40, amp=8)  # only its edge shows outside the frame
    fx, fy, fw, fh, fr = 48, 48, W - 96, H - 96, 20
    brass_frame(doc, 14, 14, W - 28, H - 28, 50, 34)
    doc.path(rrect_d(fx, fy, fw, fh, fr), WOOD[1])
    wood_grain_field(doc, fx, fy, fw, fh, fr, rng)
    wood_grain_field(doc, fx, fy, fw, fh, fr, rng)
    # the spotlight: a beam from the top of the cabinet and a warm pool where the logo stands
    beam = doc.lin([(0, "#ffe6a0", 0.34), (0.5, "#ffd070", 0.14), (1, "#ffd070", 0)])
    for k in range(5):
        # stacked, widening copies blur the beam's sides
        top, bot = 44 + k * 14, 120 - k * 26
        doc.path(poly([(W / 2 - top, fy), (W / 2 + top, fy), (fx + fw - bot, 880), (fx + bot, 880)]), beam,
                 opacity=0.3)
    doc.ellipse(W / 2, 470, 300, 270, doc.rad([(0, "#ffd98a", 0.42), (0.5, "#ffb84a", 0.16), (1, "#ffb84a", 0)]))
    doc.ellipse(W / 2, 470, 180, 140, doc.rad([(0, "#fff2c8", 0.28), (1, "#fff2c8", 0)]))
    # darker corners, so the light reads as a light
    doc.rect(fx, fy, fw, 140, fr, doc.lin([(0, "#000000", 0.5), (1, "#000000", 0)]))
    doc.rect(fx, fy + fh - 260, fw, 260, fr, doc.lin([(0, "#000000", 0), (1, "#000000", 0.55)]))
    for side in (0, 1):
        x = fx if side == 0 else fx + fw - 90
        doc.rect(x, fy, 90, fh, fr, doc.lin([(0, "#000000", 0.45 if side == 0 else 0), (1, "#000000", 0 if side == 0
                                                                                         else 0.45)], 0, 0, 1, 0))
    # a gold pinstripe inset in the wood, and the field's edge shadow
    doc.rect(fx + 16, fy + 16, fw - 32, fh - 32, 12, None, GOLD[2], 1.6, opacity=0.35)
    doc.rect(fx + 20, fy + 20, fw - 40, fh - 40, 9, None, GOLD[3], 0.8, opacity=0.25)
    doc.rect(fx, fy, fw, fh, fr, None, "#000000", 3, opacity=0.6)
    frame_lamps(doc, 14, 14, W - 28, H - 28, 64, 34)
    corner_rivets(doc, 14, 14, W - 28, H - 28, 17, 6)
    save(doc, "loading_bg.svg", "Loading screen: the cabinet's dark wood in a brass frame with marquee lamps, a soft "
                                "spotlight on the middle (room for start_logo around y 470)", "640x1136")


# ---------------------------------------------------------------- stand-in ads and store
def glass_field(doc, x, y, w, h, r, col="#2a58ac"):
    """A lighter blue glass pane sunk into a brass bezel: where the game writes its texts."""
    doc.rect(x - 5, y - 5, w + 10, h + 10, r + 5, doc.lin([(0, BRASS[5]), (0.5, BRASS[3]), (1, BRASS[1])]))
    doc.rect(x - 3, y - 3, w + 6, h + 6, r + 3, doc.lin([(0, BRASS[1]), (1, BRASS[4])]))
    doc.rect(x, y, w, h, r, doc.lin([(0, lighten(col, 0.12)), (0.5, col), (1, darken(col, 0.3))]))
    doc.rect(x, y, w, h, r, doc.rad([(0, lighten(col, 0.4), 0.5), (1, lighten(col, 0.4), 0)], 0.5, 0.4, 0.62))
    doc.rect(x, y, w, min(36, h * 0.3), r, doc.lin([(0, "#000000", 0.45), (1, "#000000", 0)]))
    doc.rect(x, y, w, h, r, None, "#000000", 2.5, opacity=0.55)


def enamel_tag(doc, cx, cy, w, h, text, col, rot=0):
    """A small enamel plaque in a brass edge with outlined lettering, like a price tag."""
    doc.open("rotate(%s %s %s)" % (f(rot), f(cx), f(cy)))
    x, y = cx - w / 2.0, cy - h / 2.0
    r = h * 0.28
    for k, op in ((4, 0.1), (2, 0.18)):
        doc.rect(x - k + 2, y - k + 5, w + 2 * k, h + 2 * k, r + k, "#000000", opacity=op)
    doc.rect(x, y, w, h, r, doc.lin([(0, BRASS[0]), (0.35, BRASS[1]), (0.7, BRASS[3]), (1, BRASS[5])]),
             darken(BRASS[5], 0.3), 1.5)
    t = max(4, h * 0.1)
    doc.rect(x + t, y + t, w - 2 * t, h - 2 * t, r - t * 0.6, doc.lin([(0, lighten(col, 0.3)), (0.5, col),
                                                                       (1, darken(col, 0.35))]))
    doc.rect(x + t + 3, y + t + 2, w - 2 * t - 6, (h - 2 * t) * 0.42, (h - 2 * t) * 0.2,
             doc.lin([(0, "#ffffff", 0.45), (1, "#ffffff", 0.03)]))
    letter(doc, text, cx, cy + 1, (h - 2 * t) * 0.56, "#ffffff", "#ffd34a", darken(col, 0.75), sw=2.8, outline_w=1.5,
           max_width=w - 2 * t - 10)
    doc.close()


def wood_card(doc, x, y, w, h, r=40, t=28):
    """Pop-up card: dark wood in a brass frame with corner rivets."""
    brass_frame(doc, x, y, w, h, r, t)
    fx, fy, fw, fh = x + t, y + t, w - 2 * t, h - 2 * t
    fr = max(8, r - t)
    doc.path(rrect_d(fx, fy, fw, fh, fr), WOOD[2])
    wood_grain_field(doc, fx, fy, fw, fh, fr, random.Random(w * 1000 + h))
    doc.rect(fx, fy, fw, 50, fr, doc.lin([(0, "#000000", 0.5), (1, "#000000", 0)]))
    doc.rect(fx, fy, fw, fh, fr, None, "#000000", 3, opacity=0.5)
    frame_lamps(doc, x, y, w, h, r + 26, t, 58)
    corner_rivets(doc, x, y, w, h, t * 0.7, 6)


AD_RED = "#d8283a"


def build_ad_card():
    W, H = 560, 760
    doc = Doc(W, H, "stand-in ad card")
    wood_card(doc, 8, 6, 544, 748)
    glass_field(doc, 64, 112, 432, 552, 18)
    # film sprockets down both sides of the pane: this card stands in for a video or picture ad
    for x in (46, 514):
        for k in range(12):
            doc.rect(x - 6, 150 + k * 42, 12, 20, 3, "#120a06", opacity=0.65)
            doc.rect(x - 6, 150 + k * 42, 12, 4, 2, "#ffffff", opacity=0.08)
    enamel_tag(doc, 110, 64, 116, 64, "AD", AD_RED, -8)
    save(doc, "ad_card.svg", "Stand-in ad card: wood in a brass frame, an enamel AD tag at the top left and a lighter "
                             "glass pane at (64,112) size 432x552 for the game's texts", "560x760")


def build_ad_banner():
    W, H = 640, 100
    doc = Doc(W, H, "stand-in ad banner")
    for k, op in ((4, 0.08), (2, 0.14)):
        doc.rect(4 - k, 6 - k * 0.5, W - 8 + 2 * k, H - 10 + k, 22 + k, "#000000", opacity=op)
    doc.rect(4, 4, W - 8, H - 10, 22, doc.lin([(0, BRASS[0]), (0.2, BRASS[1]), (0.55, BRASS[2]), (0.85, BRASS[3]),
                                               (1, BRASS[4])]), darken(BRASS[5], 0.3), 1.5)
    doc.rect(5.5, 5.5, W - 11, H - 13, 20.5, None, doc.lin([(0, "#ffffff", 0.8), (0.5, "#ffffff", 0.15),
                                                           (1, "#000000", 0.35)]), 2)
    doc.rect(12, 12, W - 24, H - 26, 15, doc.lin([(0, BRASS[5]), (1, BRASS[1])]))
    doc.path(rrect_d(13, 13, W - 26, H - 28, 14), WOOD[2])
    rng = random.Random(21)
    for i in range(14):
        yy = rng.uniform(18, H - 20)
        doc.path("M22 %s Q%s %s %s %s" % (f(yy), f(W / 2), f(yy + rng.uniform(-3, 3)), f(W - 22),
                                          f(yy + rng.uniform(-2, 2))), None, rng.choice(WOOD), rng.uniform(0.8, 2.4),
                 opacity=rng.uniform(0.25, 0.5))
    glass_field(doc, 116, 20, W - 136, H - 42, 10)
    enamel_tag(doc, 62, 45, 84, 58, "AD", AD_RED)
    save(doc, "ad_banner.svg", "Stand-in ad banner strip: brass and wood with an AD tag at the left and a glass pane "
                               "at (116,20) size 504x58 for one line of text", "640x100")


def till(doc, cx, y):
    """A brass cash register, its drawer half open, printing a receipt. Top of the display at y."""
    # the receipt, curling up out of the slot behind the display
    rx = cx - 82
    paper = ("M%s %s L%s %s Q%s %s %s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Q%s %s %s %s Z" % (
        f(rx), f(y + 58), f(rx - 18), f(y - 4), f(rx - 22), f(y - 14), f(rx - 14), f(y - 18), f(rx - 8), f(y - 13),
        f(rx - 2), f(y - 19), f(rx + 4), f(y - 14), f(rx + 10), f(y - 20), f(rx + 16), f(y - 15), f(rx + 22), f(y - 21),
        f(rx + 26), f(y - 14), f(rx + 28), f(y + 26), f(rx + 30), f(y + 58)))
    doc.open("translate(3 4)")
    doc.path(paper, "#000000", opacity=0.3)
    doc.close()
    doc.path(paper, doc.lin([(0, "#ffffff"), (1, "#e8dcc0")], 0, 0, 1, 0), "#6a5a40", 1.5,
             extra='stroke-linejoin="round"')
    for k in range(4):
        yy = y - 4 + k * 10
        doc.path("M%s %s L%s %s" % (f(rx - 8 + k * 0.6), f(yy), f(rx + 16 + k * 0.6), f(yy)), None, "#8a7a60", 2,
                 opacity=0.7, extra='stroke-linecap="round"')
    doc.path("M%s %s L%s %s" % (f(rx - 3), f(y + 36), f(rx + 20), f(y + 36)), None, "#c8202e", 2.5, opacity=0.8,
             extra='stroke-linecap="round"')
    # drawer with coins, then the body with its sloping key bed, then the display on top
    doc.ellipse(cx, y + 166, 124, 10, doc.rad([(0, "#000000", 0.5), (1, "#000000", 0)]))
    doc.rect(cx - 112, y + 124, 224, 38, 6, doc.lin([(0, "#7a4524"), (1, "#3c1e10")]), "#1a0a02", 2)
    doc.rect(cx - 104, y + 130, 208, 14, 4, "#1a0a02", opacity=0.6)
    for k in range(7):
        doc.ellipse(cx - 78 + k * 26, y + 136, 11, 4.5, doc.lin([(0, "#fff4b0"), (1, "#d08a10")]), "#8a5006", 1)
    doc.rect(cx - 18, y + 148, 36, 8, 4, metal_lin(doc, GOLD), "#5a3004", 1)
    body = poly([(cx - 100, y + 126), (cx + 100, y + 126), (cx + 84, y + 52), (cx - 84, y + 52)])
    doc.path(body, doc.lin([(0, GOLD[0]), (0.3, GOLD[2]), (0.7, GOLD[3]), (1, GOLD[4])], 0, 0, 1, 0.4), "#5a3004", 2,
             extra='stroke-linejoin="round"')
    doc.path(poly([(cx - 90, y + 118), (cx + 90, y + 118), (cx + 78, y + 62), (cx - 78, y + 62)]),
             doc.lin([(0, "#3a2210"), (1, "#1a0c04")]))
    cols = ["#ffffff", "#ffffff", "#ffffff", "#ffffff", "#ffffff", "#e8384a"]
    for row in range(3):
        yy = y + 74 + row * 16
        inset = 76 - row * 5
        for k in range(6):
            kx = cx - inset + 16 + k * (2 * inset - 32) / 5.0
            doc.circle(kx + 0.6, yy + 1.6, 5.6, "#000000", opacity=0.5)
            doc.circle(kx, yy, 5.4, doc.lin([(0, "#ffffff"), (1, "#b8aa98")]) if cols[k] == "#ffffff" else
                       doc.lin([(0, "#ff8a8a"), (1, "#a8101e")]), "#2a1406", 1)
    # crank on the right side
    doc.stroke("M%s %s L%s %s L%s %s" % (f(cx + 94), f(y + 100), f(cx + 122), f(y + 92), f(cx + 126), f(y + 66)),
               "#3a2000", 7)
    doc.stroke("M%s %s L%s %s L%s %s" % (f(cx + 94), f(y + 100), f(cx + 122), f(y + 92), f(cx + 126), f(y + 66)),
               metal_lin(doc, BRASS), 4)
    doc.circle(cx + 126, y + 62, 8, doc.rad([(0, "#ff8a8a"), (0.6, "#c8202e"), (1, "#6a0010")], 0.4, 0.35, 0.7),
               "#3a0008", 1.5)
    rivet(doc, cx + 94, y + 100, 4)
    # the display: a brass crown with a dark glass window and a lit coin
    doc.path("M%s %s Q%s %s %s %s H%s Q%s %s %s %s Z" % (
        f(cx - 60), f(y + 54), f(cx - 60), f(y), f(cx), f(y), f(cx), f(cx + 60), f(y), f(cx + 60), f(y + 54)),
        doc.lin([(0, GOLD[0]), (0.4, GOLD[2]), (1, GOLD[4])], 0.2, 0, 0.8, 1), "#5a3004", 2)
    doc.rect(cx - 44, y + 16, 88, 30, 6, doc.lin([(0, "#0a1a14"), (1, "#1a3a2a")]), "#2a1406", 1.5)
    letter(doc, "100", cx + 8, y + 31, 16, "#c8ffb0", "#5ae06a", "#06200a", sw=2.6, outline_w=1.0, shadow=False)
    mini_coin(doc, cx - 28, y + 31, 9)
    doc.rect(cx - 40, y + 18, 80, 8, 4, "#ffffff", opacity=0.12)
    doc.path("M%s %s Q%s %s %s %s" % (f(cx - 50), f(y + 20), f(cx - 48), f(y + 6), f(cx - 20), f(y + 4)), None,
             "#ffffff", 3, opacity=0.55, extra='stroke-linecap="round"')
    doc.path("M%s %s L%s %s" % (f(cx - 88), f(y + 120), f(cx - 78), f(y + 64)), None, "#ffffff", 3, opacity=0.35,
             extra='stroke-linecap="round"')


def build_store_card():
    W, H = 560, 600
    doc = Doc(W, H, "stand-in store card")
    wood_card(doc, 8, 6, 544, 588)
    doc.ellipse(W / 2, 142, 200, 110, doc.rad([(0, "#ffd98a", 0.45), (0.6, "#ffb84a", 0.12), (1, "#ffb84a", 0)]))
    till(doc, W / 2, 58)
    glass_field(doc, 64, 248, 432, 290, 18)
    save(doc, "store_card.svg", "Stand-in store card: wood in a brass frame, a brass till printing a receipt at the "
                                "top and a glass pane at (64,248) size 432x290 for the game's texts", "560x600")


# ---------------------------------------------------------------- free coins and the offer
def coin_heap(doc, cx, base, s=1.0):
    """A small heap of gold coins: stacks of different heights, loose coins leaning in front."""
    doc.ellipse(cx, base + 4 * s, 132 * s, 16 * s, doc.rad([(0, "#000000", 0.5), (1, "#000000", 0)]))
    for dx, db, n in ((-50, -30, 5), (0, -40, 8), (50, -30, 6), (-78, 0, 3), (-26, 4, 4), (26, 4, 3), (78, 0, 2)):
        stack(doc, cx + dx * s, base + db * s, n, 28 * s, 10 * s, 8 * s)
    for dx, dy, r in ((-100, -14, 20), (104, -12, 18), (-50, -6, 16)):
        mini_coin(doc, cx + dx * s, base + dy * s, r * s)


def build_free_coins_art():
    W, H = 320, 240
    doc = Doc(W, H, "free coins: a heap of coins with a gift ribbon")
    doc.ellipse(160, 130, 156, 108, doc.rad([(0, "#ffe680", 0.6), (0.6, "#ffb000", 0.15), (1, "#ffb000", 0)]))
    rays_d = [poly([(160, 130), arc_pt(160, 130, 150, k * 22.5 - 4), arc_pt(160, 130, 150, k * 22.5 + 4)])
              for k in range(16)]
    doc.path(" ".join(rays_d), doc.radu([(0, "#fff6c0", 0.45), (1, "#fff6c0", 0)], 160, 130, 150))
    coin_heap(doc, 160, 206)
    # the ribbon: two tails draping over the heap from a bow on the tallest stack
    knot = (160, 98)
    red, dark = "#e0303e", "#6a0010"
    for side in (-1, 1):
        tail = "M%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(knot[0] - 5 * side), f(knot[1] + 4), f(knot[0] + 30 * side), f(knot[1] + 30), f(knot[0] + 38 * side),
            f(knot[1] + 62), f(knot[0] + 44 * side), f(knot[1] + 86), f(knot[0] + 62 * side), f(knot[1] + 104),
            f(knot[0] + 50 * side), f(knot[1] + 110), f(knot[0] + 32 * side), f(knot[1] + 92), f(knot[0] + 26 * side),
            f(knot[1] + 66), f(knot[0] + 20 * side), f(knot[1] + 34), f(knot[0] + 5 * side), f(knot[1] + 8))
        doc.path(tail, doc.lin([(0, lighten(red, 0.2)), (1, darken(red, 0.3))]), dark, 1.8,
                 extra='stroke-linejoin="round"')
    bow = ("M160 98 C138 62 104 70 114 92 C120 106 146 104 160 98 Z M160 98 C182 62 216 70 206 92 C200 106 174 104 "
           "160 98 Z")
    doc.open("translate(2 4)")
    doc.path(bow, "#000000", opacity=0.3)
    doc.close()
    doc.path(bow, doc.lin([(0, "#ff8a8a"), (0.5, red), (1, "#a8101e")]), dark, 2.2, extra='stroke-linejoin="round"')
    doc.path("M124 88 Q134 76 150 90 M196 88 Q186 76 170 90", None, "#ffffff", 3, opacity=0.4,
             extra='stroke-linecap="round"')
    doc.circle(160, 97, 10, doc.rad([(0, "#ff9a9a"), (0.6, red), (1, "#8a0a14")], 0.4, 0.35, 0.7), dark, 2)
    doc.ellipse(157, 93, 4, 2.5, "#ffffff", opacity=0.6)
    for x, y, sz in ((60, 64, 9), (262, 58, 8), (284, 150, 6), (36, 150, 6), (220, 30, 6)):
        sparkle(doc, x, y, sz)
    save(doc, "free_coins_art.svg",
         "Free coins alert picture: a heap of gold coins tied with a red gift ribbon and bow, with a glow", "320x240")


def build_sale_art():
    W, H = 320, 240
    doc = Doc(W, H, "offer: a burst badge over a coin pile")
    doc.ellipse(160, 140, 156, 100, doc.rad([(0, "#ffe680", 0.55), (0.6, "#ffb000", 0.15), (1, "#ffb000", 0)]))
    coin_heap(doc, 130, 212, 0.9)
    cx, cy, R = 214, 86, 74
    doc.circle(cx, cy, R * 1.25, doc.rad([(0, "#fff6c0", 0.7), (0.5, "#ffd84a", 0.3), (1, "#ffd84a", 0)]))
    doc.open("rotate(-10 %s %s)" % (f(cx), f(cy)))
    doc.path(rounded_star(cx + 3, cy + 6, R, R * 0.8, 16, -90, 0.22), "#000000", opacity=0.35)
    doc.path(rounded_star(cx, cy, R, R * 0.8, 16, -90, 0.22), metal_lin(doc, GOLD), "#5a3004", 2)
    doc.path(rounded_star(cx, cy, R * 0.88, R * 0.7, 16, -90, 0.22), doc.rad([(0, "#ff8a6a"), (0.55, "#e01a2a"),
                                                                             (1, "#8a0a14")], 0.45, 0.35, 0.7))
    doc.path(rounded_star(cx, cy, R * 0.88, R * 0.7, 16, -90, 0.22), None, "#ffe27a", 1.5, opacity=0.8)
    doc.ellipse(cx, cy - R * 0.38, R * 0.52, R * 0.22, doc.lin([(0, "#ffffff", 0.5), (1, "#ffffff", 0)]))
    letter(doc, "OFFER", cx, cy + 2, 26, "#ffffff", "#ffd34a", "#4a0008", sw=2.8, outline_w=1.5, max_width=R * 1.36)
    for side in (-1, 1):
        doc.path(rounded_star(cx + side * 40, cy - 26, 7, 3, 5, -90, 0.15), "#ffe27a", "#5a2000", 1.2)
    doc.close()
    for x, y, sz in ((40, 70, 9), (100, 40, 7), (300, 180, 7), (24, 170, 6)):
        sparkle(doc, x, y, sz)
    save(doc, "sale_art.svg", "Start-time offer picture: a red enamel OFFER burst in a gold edge over a coin pile",
         "320x240")


def build():
    build_panel_wood()
    build_popup()
    build_ribbon()
    build_rows()
    build_shop_alert()
    build_packs()
    build_gift()
    build_key_art()
    build_logo()
    build_app_icon()
    build_textures()
    build_loading_bg()
    build_ad_card()
    build_ad_banner()
    build_store_card()
    build_free_coins_art()
    build_sale_art()


if __name__ == "__main__":
    build()
