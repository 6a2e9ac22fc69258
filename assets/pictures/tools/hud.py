# Play-screen pieces: the bell and its charge ring, tap-bar slots, the level and loading bars, label
# plates, small icons, badges, the notification switch, rating stars, set markers and the ad count-down ring.
import math
from svgkit import (Doc, save, f, poly, star, rounded_star, circle_d, rrect_d, ring_d, arc_pt, sector_d, mix,
                    lighten, darken, BRASS, GOLD, SILVER, metal_lin, rivet)
from lettering import letter
from buttons import round_button, draw_icon


def bell_shape():
    body = "M64 24 Q88 24 90 54 Q92 78 106 88 V92 H22 V88 Q36 78 38 54 Q40 24 64 24 Z"
    return body


def draw_bell(doc, lit=False):
    pal = BRASS if not lit else GOLD
    body = bell_shape()
    doc.open("translate(3 4)")
    doc.path(body, "#000000", opacity=0.35)
    doc.close()
    doc.circle(64, 100, 10, doc.lin([(0, pal[1]), (1, pal[4])]), darken(pal[5], 0.2), 1.5)
    doc.circle(64, 20, 7, None, pal[3], 4)
    doc.path(body, doc.lin([(0, pal[4]), (0.22, pal[1]), (0.38, pal[0]), (0.6, pal[2]), (1, pal[5])], 0, 0, 1, 0),
             darken(pal[5], 0.3), 2)
    doc.rect(18, 86, 92, 12, 6, doc.lin([(0, pal[3]), (0.3, pal[0]), (0.6, pal[2]), (1, pal[5])], 0, 0, 1, 0),
             darken(pal[5], 0.3), 2)
    doc.path("M50 34 Q44 50 44 72", None, "#ffffff", 5, opacity=0.55, extra='stroke-linecap="round"')
    doc.path("M40 62 Q64 70 88 62", None, pal[5], 2, opacity=0.5)


def build_bell():
    for lit in (False, True):
        doc = Doc(128, 128, "bell %s" % ("lit, ready to ring" if lit else "idle"))
        if lit:
            rays = []
            for k in range(16):
                a = k * 22.5
                rays.append(poly([(64, 62), arc_pt(64, 62, 66, a - 6), arc_pt(64, 62, 66, a + 6)]))
            doc.circle(64, 62, 62, doc.radu([(0, "#fff6a0", 0.9), (0.75, "#ffc000", 0.45), (1, "#ff9000", 0)], 64, 62, 62))
            doc.path(" ".join(rays), doc.radu([(0, "#ffffff", 1), (0.7, "#fff0a0", 0.8), (1, "#ffd000", 0)], 64, 62, 66))
        round_button(doc, 64, 62, 54 if not lit else 48, "#b4202e" if not lit else "#f04a2a")
        if lit:
            doc.circle(64, 62, 40, doc.rad([(0, "#fff2a0", 0.8), (1, "#ffd000", 0)]))
        doc.open("translate(64 62) scale(%s) rotate(%d) translate(-64 -62)" % ("0.74" if not lit else "0.7", -12 if lit else 0))
        draw_bell(doc, lit)
        doc.close()
        if lit:
            doc.path("M14 40 Q8 58 14 76 M114 40 Q120 58 114 76", None, "#ffffff", 4, opacity=0.95,
                     extra='stroke-linecap="round"')
        save(doc, "bell_%s.svg" % ("lit" if lit else "idle"),
             "Bell button, %s" % ("lit and glowing: charged, pulsing" if lit else "idle: charging"), "128x128")
    ring_pair(160, "bell_ring", "bell charge ring",
              "Bell charge ring, empty track with marks at each third (the bell sits inside)",
              "160x160, centred on the bell", "Bell charge ring fill (radial fill from the top, clockwise)", 3)


def ring_pair(size, name, title, track_desc, track_size, fill_desc, marks,
              fill_cols=("#ffe45a", "#ffa21a", "#ff6a1a")):
    """A count-down or charge ring: a brass track with marks and a glowing fill of the same geometry.
    The game crops the fill radially; both pictures share their centre and radii."""
    c = size / 2.0
    s = size / 160.0
    doc = Doc(size, size, title + " track")
    doc.path(ring_d(c, c, 64 * s, 79 * s), doc.lin([(0, BRASS[1]), (0.5, BRASS[3]), (1, BRASS[5])], 0.2, 0, 0.8, 1),
             extra='fill-rule="evenodd"')
    doc.path(ring_d(c, c, 66.5 * s, 76.5 * s), doc.lin([(0, "#100804"), (1, "#3a2418")], 0.2, 0, 0.8, 1),
             extra='fill-rule="evenodd"')
    for k in range(marks):
        x1, y1 = arc_pt(c, c, 66 * s, -90 + k * 360.0 / marks)
        x2, y2 = arc_pt(c, c, 77 * s, -90 + k * 360.0 / marks)
        doc.path("M%s %s L%s %s" % (f(x1), f(y1), f(x2), f(y2)), None, BRASS[1], 2.5 * s)
    save(doc, name + "_track.svg", track_desc, track_size)
    doc = Doc(size, size, title + " fill")
    doc.path(ring_d(c, c, 67 * s, 76 * s), doc.linu([(0, fill_cols[0]), (0.5, fill_cols[1]), (1, fill_cols[2])], 0,
                                                     4 * s, 0, size - 4 * s), extra='fill-rule="evenodd"')
    doc.path(ring_d(c, c, 72 * s, 75 * s), "#ffffff", opacity=0.4, extra='fill-rule="evenodd"')
    save(doc, name + "_fill.svg", fill_desc, "%dx%d" % (size, size))


def build_tap_slots():
    for free in (True, False):
        doc = Doc(48, 48, "tap bar slot %s" % ("free" if free else "used"))
        doc.circle(24, 25.5, 22.5, "#000000", opacity=0.3)
        doc.circle(24, 24, 22, doc.lin([(0, BRASS[0]), (0.5, BRASS[2]), (1, BRASS[4])], 0.2, 0, 0.8, 1))
        doc.circle(24, 24, 18, doc.lin([(0, BRASS[5]), (1, BRASS[1])], 0.2, 0, 0.8, 1))
        if free:
            doc.circle(24, 24, 16.5, doc.rad([(0, "#fffbe0"), (0.35, "#ffe25a"), (0.8, "#f0a010"), (1, "#a86008")],
                                             0.45, 0.42, 0.6))
            doc.path(star(24, 25, 8.5, 3.8), "#c07a0c", opacity=0.6)
            doc.circle(24, 24, 16.5, doc.rad([(0.6, "#ffffff", 0), (1, "#ffffff", 0.3)]))
        else:
            doc.circle(24, 24, 16.5, doc.rad([(0, "#5a4a3a"), (0.7, "#2a2018"), (1, "#140e0a")], 0.5, 0.6, 0.6))
            doc.path(star(24, 25, 8.5, 3.8), "#000000", opacity=0.3)
        doc.ellipse(24, 15, 10, 5.5, doc.lin([(0, "#ffffff", 0.7 if free else 0.3), (1, "#ffffff", 0)]))
        save(doc, "tapslot_%s.svg" % ("free" if free else "used"),
             "Tap bar slot, %s" % ("free: a lit coin lamp" if free else "used: a dark lamp"), "48x48")


def bar_frame(doc, w, h):
    """Brass capsule with a dark track; the track sits at (10, 9), (w - 20) x (h - 20)."""
    for k, op in ((3, 0.1), (1.5, 0.16)):
        doc.rect(2 - k, 4 - k * 0.5, w - 4 + 2 * k, h - 6 + k, (h - 6) / 2.0 + k, "#000000", opacity=op)
    doc.rect(2, 2, w - 4, h - 6, (h - 6) / 2.0,
             doc.lin([(0, BRASS[0]), (0.35, BRASS[1]), (0.7, BRASS[3]), (1, BRASS[5])]))
    doc.rect(3, 3, w - 6, h - 8, (h - 8) / 2.0, None, doc.lin([(0, "#ffffff", 0.7), (1, "#000000", 0.3)]), 1.5)
    doc.rect(9, 8, w - 18, h - 18, (h - 18) / 2.0, doc.lin([(0, BRASS[5]), (1, BRASS[1])]))
    doc.rect(10, 9, w - 20, h - 20, (h - 20) / 2.0, doc.lin([(0, "#0a0604"), (0.5, "#24160e"), (1, "#3a2618")]))
    doc.rect(14, 10, w - 28, 8, 4, "#000000", opacity=0.35)


def bar_fill(doc, w, h, cols, edge, gloss_h):
    """Glossy capsule fill with light diagonal stripes, w x h at the origin."""
    doc.rect(0, 0, w, h, h / 2.0, doc.lin([(0, cols[0]), (0.45, cols[1]), (1, cols[2])]))
    doc.rect(8, 3, w - 16, gloss_h, gloss_h / 2.0, doc.lin([(0, "#ffffff", 0.7), (1, "#ffffff", 0.1)]))
    stripes = []
    for k in range(-2, int(math.ceil(w / 16.0)) + 3):
        x = k * 16
        stripes.append(poly([(x, h), (x + 8, h), (x + 18, 0), (x + 10, 0)]))
    doc.open(None, 0.12)
    doc.path(" ".join(stripes), "#ffffff")
    doc.close()
    doc.rect(0.5, 0.5, w - 1, h - 1, h / 2.0 - 0.5, None, edge, 1)


def build_level_bar():
    doc = Doc(400, 48, "level bar frame")
    bar_frame(doc, 400, 48)
    save(doc, "levelbar_frame.svg",
         "Level bar frame: brass capsule with a dark track; the fill goes at (10,9) size 380x28", "400x48")
    doc = Doc(380, 28, "level bar fill")
    bar_fill(doc, 380, 28, ("#b8ff7a", "#4cd62a", "#1a8a16"), "#0a5a0a", 9)
    save(doc, "levelbar_fill.svg", "Level bar fill: glossy green with light stripes (cropped by the fill amount)", "380x28")


def build_loading_bar():
    doc = Doc(440, 56, "loading bar frame")
    bar_frame(doc, 440, 56)
    save(doc, "loading_bar_frame.svg", "Loading bar frame: brass capsule with a dark track at (10,9) size 420x36",
         "440x56")
    # the fill shares the frame's size and sits in its track, so both draw into the same rectangle
    doc = Doc(440, 56, "loading bar fill")
    doc.open("translate(10 9)")
    bar_fill(doc, 420, 36, ("#fff3a0", "#ffb41a", "#d8600a"), "#6a2a00", 12)
    doc.close()
    save(doc, "loading_bar_fill.svg", "Loading bar fill: glossy gold with light stripes in the frame's track (same "
                                      "size as the frame; cropped horizontally by the progress)", "440x56")


def build_ad_ring():
    ring_pair(140, "ad_video_ring", "ad video count-down ring",
              "Stand-in video ad count-down ring, empty track with marks at each quarter", "140x140",
              "Stand-in video ad count-down ring fill (radial fill from the top, clockwise)", 4,
              ("#ffe45a", "#ff8a1a", "#e0365a"))


def plate(doc, x, y, w, h, socket=True):
    r = h / 2
    for k, op in ((3, 0.1), (1.5, 0.16)):
        doc.rect(x - k, y + 3 - k * 0.5, w + 2 * k, h + k, r + k, "#000000", opacity=op)
    doc.rect(x, y, w, h, r, doc.lin([(0, BRASS[0]), (0.35, BRASS[1]), (0.7, BRASS[3]), (1, BRASS[5])]))
    doc.rect(x + 5, y + 5, w - 10, h - 10, r - 5, doc.lin([(0, BRASS[5]), (1, BRASS[1])]))
    doc.rect(x + 6, y + 6, w - 12, h - 12, r - 6, doc.lin([(0, "#0c0806"), (0.6, "#2a1a12"), (1, "#3e2a1c")]))
    doc.rect(x + r * 0.6, y + 8, w - r * 1.2, (h - 16) * 0.4, (h - 16) * 0.2,
             doc.lin([(0, "#ffffff", 0.16), (1, "#ffffff", 0.02)]))
    if socket:
        cx, cy = x + r, y + r
        doc.circle(cx, cy, r - 2, doc.lin([(0, BRASS[0]), (0.5, BRASS[2]), (1, BRASS[4])], 0.2, 0, 0.8, 1))
        doc.circle(cx, cy, r - 7, doc.lin([(0, BRASS[5]), (1, BRASS[1])], 0.2, 0, 0.8, 1))
        doc.circle(cx, cy, r - 8, doc.rad([(0, "#3a2a1e"), (1, "#140c08")], 0.5, 0.4, 0.6))


def mini_coin(doc, cx, cy, r):
    doc.circle(cx + r * 0.06, cy + r * 0.12, r, "#000000", opacity=0.35)
    doc.circle(cx, cy, r, doc.lin([(0, "#fff4b0"), (0.4, "#ffd03a"), (1, "#b8700a")], 0.2, 0, 0.8, 1))
    teeth = []
    for k in range(36):
        a = k * 10
        teeth.append(poly([arc_pt(cx, cy, r, a - 2.5), arc_pt(cx, cy, r, a + 2.5), arc_pt(cx, cy, r * 0.88, a + 2.5),
                           arc_pt(cx, cy, r * 0.88, a - 2.5)]))
    doc.path(" ".join(teeth), "#8a5006", opacity=0.35)
    doc.circle(cx, cy, r * 0.8, doc.lin([(0, "#b8700a"), (1, "#fff0a0")], 0.2, 0, 0.8, 1))
    doc.circle(cx, cy, r * 0.72, doc.rad([(0, "#ffe680"), (1, "#e8a020")], 0.4, 0.35, 0.7))
    doc.path(star(cx, cy + r * 0.04, r * 0.48, r * 0.2), "#b8700a", opacity=0.85)
    doc.path(star(cx - r * 0.03, cy, r * 0.46, r * 0.19), "#ffe066")
    doc.ellipse(cx - r * 0.25, cy - r * 0.42, r * 0.4, r * 0.18, "#ffffff", opacity=0.55)


def xp_star(doc, cx, cy, R):
    doc.path(rounded_star(cx + R * 0.05, cy + R * 0.1, R, R * 0.48, 5, -90, 0.15), "#000000", opacity=0.35)
    doc.path(rounded_star(cx, cy, R, R * 0.48, 5, -90, 0.15), doc.lin([(0, "#a8e8ff"), (0.5, "#2a9ae8"), (1, "#1a4ab0")],
                                                                       0.2, 0, 0.8, 1), "#0a2050", R * 0.06)
    doc.path(rounded_star(cx, cy - R * 0.05, R * 0.62, R * 0.3, 5, -90, 0.15), "#ffffff", opacity=0.18)


def build_hud():
    doc = Doc(240, 72, "purse label plate")
    plate(doc, 4, 4, 232, 62)
    mini_coin(doc, 35, 35, 21)
    save(doc, "hud_purse.svg", "Purse label plate with its coin in the left socket; the count is drawn to the right",
         "240x72")
    doc = Doc(240, 72, "score label plate")
    plate(doc, 4, 4, 232, 62)
    xp_star(doc, 35, 36, 21)
    save(doc, "hud_score.svg", "Score (XP) label plate with a star in the left socket", "240x72")
    doc = Doc(240, 72, "plain label plate")
    plate(doc, 4, 4, 232, 62, socket=False)
    save(doc, "hud_plate.svg", "Plain label plate (timer, counts)", "240x72")
    # level badge: number drawn by the game in the middle
    doc = Doc(112, 112, "level badge")
    doc.path(rounded_star(57, 60, 54, 40, 12, -90, 0.2), "#000000", opacity=0.3)
    doc.path(rounded_star(56, 56, 54, 40, 12, -90, 0.2), metal_lin(doc, GOLD))
    doc.circle(56, 56, 38, doc.lin([(0, BRASS[5]), (1, BRASS[1])], 0.2, 0, 0.8, 1))
    doc.circle(56, 56, 35, doc.rad([(0, "#5ab8ff"), (0.7, "#1a62c8"), (1, "#0a2a70")], 0.45, 0.35, 0.7))
    doc.ellipse(56, 38, 24, 12, doc.lin([(0, "#ffffff", 0.5), (1, "#ffffff", 0)]))
    save(doc, "hud_level_badge.svg", "Level badge: gold rosette with a blue centre; the level number is drawn on it",
         "112x112")
    # small icons
    doc = Doc(64, 64, "coin icon")
    mini_coin(doc, 31, 31, 28)
    save(doc, "icon_coin.svg", "Coin icon for the purse label, prices and rewards", "64x64 (drawn 24-64)")
    doc = Doc(64, 64, "xp star icon")
    xp_star(doc, 32, 33, 30)
    letter(doc, "XP", 32, 35, 14, "#ffffff", "#d8f0ff", "#0a2050", sw=2.6, outline_w=1.3, shadow=False)
    save(doc, "icon_xp.svg", "Star / XP icon", "64x64")
    doc = Doc(64, 64, "timer icon")
    doc.circle(33, 37, 25, "#000000", opacity=0.3)
    doc.rect(26, 3, 12, 7, 2, metal_lin(doc, SILVER), "#2a3040", 1.5)
    doc.path("M46 12 L52 18", None, "#2a3040", 5, extra='stroke-linecap="round"')
    doc.path("M46 12 L52 18", None, SILVER[2], 2.5, extra='stroke-linecap="round"')
    doc.circle(32, 36, 25, metal_lin(doc, SILVER), "#2a3040", 1.5)
    doc.circle(32, 36, 20, doc.rad([(0, "#ffffff"), (1, "#dfe6ee")]), "#5a6676", 1.5)
    doc.path(sector_d(32, 36, 0, 19, -90, 30), "#ffb020", opacity=0.55)
    for k in range(12):
        x1, y1 = arc_pt(32, 36, 19, k * 30)
        x2, y2 = arc_pt(32, 36, 16 if k % 3 else 14, k * 30)
        doc.path("M%s %s L%s %s" % (f(x1), f(y1), f(x2), f(y2)), None, "#2a3040", 1.6)
    doc.stroke("M32 36 L32 22 M32 36 L41 41", "#c8202e", 3)
    doc.circle(32, 36, 3, "#2a3040")
    doc.ellipse(25, 26, 8, 4, "#ffffff", opacity=0.6)
    save(doc, "icon_timer.svg", "Timer / stopwatch icon (next free coin, daily reward)", "64x64")


def build_badges():
    doc = Doc(64, 64, "free spin badge")
    doc.circle(32, 34, 29, "#000000", opacity=0.3)
    doc.circle(32, 32, 29, "#ffffff")
    doc.circle(32, 32, 25, doc.rad([(0, "#ff7a6a"), (0.7, "#e01a2a"), (1, "#8a0a14")], 0.45, 0.35, 0.7))
    doc.ellipse(32, 20, 16, 8, doc.lin([(0, "#ffffff", 0.6), (1, "#ffffff", 0)]))
    save(doc, "badge_free_spin.svg", "Free-spin count badge (red disc, white ring; the count is drawn on it)", "64x64")
    doc = Doc(48, 48, "check mark")
    doc.circle(24, 26, 21, "#000000", opacity=0.3)
    doc.circle(24, 24, 21, "#ffffff")
    doc.circle(24, 24, 18, doc.rad([(0, "#8af07a"), (0.7, "#28b428"), (1, "#0a6a10")], 0.45, 0.35, 0.7))
    doc.stroke("M14 25 L21 32 L34 16", "#0a4a0a", 7, opacity=0.5)
    doc.stroke("M14 24 L21 31 L34 15", "#ffffff", 5)
    save(doc, "check_mark.svg", "Check mark badge (green disc, white tick)", "48x48")
    doc = Doc(40, 40, "complete-set marker")
    doc.circle(20, 21.5, 17, "#000000", opacity=0.3)
    doc.circle(20, 20, 17, metal_lin(doc, GOLD))
    doc.circle(20, 20, 13.5, doc.rad([(0, "#fff6b0"), (0.7, "#f0b020"), (1, "#a86008")], 0.45, 0.35, 0.7))
    doc.path(star(20, 21, 10, 4.3), "#8a4a00", opacity=0.5)
    doc.path(star(20, 20, 10, 4.3), doc.lin([(0, "#ffffff"), (1, "#ffe680")]))
    save(doc, "mark_complete.svg", "Complete-set marker (gold medal with a star; up to four per prize row)", "40x40")


def build_switch():
    for on in (True, False):
        doc = Doc(128, 60, "notification switch %s" % ("on" if on else "off"))
        doc.rect(3, 6, 122, 52, 26, "#000000", opacity=0.25)
        doc.rect(2, 2, 124, 52, 26, doc.lin([(0, BRASS[0]), (0.5, BRASS[2]), (1, BRASS[4])]))
        track = ("#36c22e", "#0a6a10") if on else ("#6a727e", "#2a3038")
        doc.rect(7, 7, 114, 42, 21, doc.lin([(0, darken(track[0], 0.35)), (0.4, track[0]), (1, lighten(track[0], 0.15))]))
        doc.rect(10, 8, 108, 10, 5, "#000000", opacity=0.25)
        # No lettering: the game writes "ON" / "OFF" over the track in the player's language.
        kx = 100 if on else 28
        doc.circle(kx + 1, 31, 21, "#000000", opacity=0.35)
        doc.circle(kx, 28, 21, metal_lin(doc, SILVER if not on else GOLD))
        doc.circle(kx, 28, 16, doc.rad([(0, "#ffffff"), (1, "#c8d0da" if not on else "#f0c040")], 0.4, 0.35, 0.7))
        doc.ellipse(kx - 4, 20, 9, 5, "#ffffff", opacity=0.7)
        save(doc, "switch_%s.svg" % ("on" if on else "off"), "Notification switch, %s" % ("on" if on else "off"),
             "128x60")


def star_pic(doc, cx, cy, R, full=True):
    d = rounded_star(cx, cy, R, R * 0.5, 5, -90, 0.12)
    doc.path(rounded_star(cx + R * 0.04, cy + R * 0.1, R, R * 0.5, 5, -90, 0.12), "#000000", opacity=0.3)
    if full:
        doc.path(d, doc.lin([(0, "#fff6a0"), (0.45, "#ffc81a"), (1, "#e07a08")], 0.2, 0, 0.8, 1), "#7a3a00", R * 0.07)
        for k in range(5):
            a = -90 + k * 72
            doc.path(poly([(cx, cy), arc_pt(cx, cy, R * 0.85, a), arc_pt(cx, cy, R * 0.4, a - 36)]), "#ffffff",
                     opacity=0.25)
    else:
        doc.path(d, doc.lin([(0, "#2a2220"), (1, "#5a4c44")], 0.2, 0, 0.8, 1), "#140c08", R * 0.07)
        doc.path(rounded_star(cx, cy + R * 0.04, R * 0.7, R * 0.35, 5, -90, 0.12), "#000000", opacity=0.3)


def build_stars():
    for full in (True, False):
        doc = Doc(64, 64, "rating star %s" % ("full" if full else "empty"))
        star_pic(doc, 32, 34, 29, full)
        save(doc, "star_%s.svg" % ("full" if full else "empty"), "Rating star, %s" % ("full" if full else "empty"),
             "64x64")
    doc = Doc(400, 80, "five star rating row")
    for k in range(5):
        star_pic(doc, 40 + k * 80, 42, 35, True)
    save(doc, "rating_row.svg", "Five-star rating row for the rating prompt", "400x80")


def build():
    build_bell()
    build_tap_slots()
    build_level_bar()
    build_loading_bar()
    build_ad_ring()
    build_hud()
    build_badges()
    build_switch()
    build_stars()


if __name__ == "__main__":
    build()
