# Small SVG writing kit for Brass Tide's pictures: documents, gradients, shapes and helpers.
# Everything stays inside what nanosvg (SDL2_image's SVG loader) draws: paths, basic shapes,
# linear/radial gradients, transforms, opacity and strokes. No filters, masks, clips, text or <use>.
#
# nanosvg quirks this kit works around:
#   - bounding-box gradients must use percentages ("0%".."100%"); plain fractions break them;
#   - gradientTransform only works with userSpaceOnUse gradients;
#   - only hex colours (named colours other than a basic few turn grey).
import math
import os


def f(v):
    """Compact number formatting for path data."""
    if isinstance(v, str):
        return v
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pct(v):
    return f(v * 100) + "%"


class Doc:
    """One SVG file: its defs (gradients) and its body, written with a size and a viewBox."""

    def __init__(self, w, h, title, vw=None, vh=None):
        self.w, self.h = w, h
        self.vw, self.vh = (vw or w), (vh or h)
        self.title = title
        self.defs = []
        self.body = []
        self.n = 0
        self.indent = 1

    # -- gradients -------------------------------------------------------------------------
    def _id(self):
        self.n += 1
        return "g%d" % self.n

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            a = ' stop-opacity="%s"' % f(op) if op != 1 else ""
            out.append('<stop offset="%s" stop-color="%s"%s/>' % (f(off), col, a))
        return "".join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        """Bounding-box linear gradient; coordinates are fractions of the shape's box."""
        i = self._id()
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (i, pct(x1), pct(y1), pct(x2), pct(y2), self._stops(stops)))
        return "url(#%s)" % i

    def linu(self, stops, x1, y1, x2, y2, tf=None):
        """User-space linear gradient (coordinates in the drawing's units)."""
        i = self._id()
        t = ' gradientTransform="%s"' % tf if tf else ""
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s'
                         '</linearGradient>' % (i, f(x1), f(y1), f(x2), f(y2), t, self._stops(stops)))
        return "url(#%s)" % i

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5):
        """Bounding-box radial gradient (turns elliptical on non-square shapes)."""
        i = self._id()
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>'
                         % (i, pct(cx), pct(cy), pct(r), self._stops(stops)))
        return "url(#%s)" % i

    def radu(self, stops, cx, cy, r, tf=None):
        i = self._id()
        t = ' gradientTransform="%s"' % tf if tf else ""
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"%s>%s'
                         '</radialGradient>' % (i, f(cx), f(cy), f(r), t, self._stops(stops)))
        return "url(#%s)" % i

    # -- body ------------------------------------------------------------------------------
    def raw(self, s):
        self.body.append("  " * self.indent + s)

    def note(self, s):
        self.raw("<!-- %s -->" % s)

    def open(self, transform=None, opacity=None):
        a = ""
        if transform:
            a += ' transform="%s"' % transform
        if opacity is not None and opacity != 1:
            a += ' opacity="%s"' % f(opacity)
        self.raw("<g%s>" % a)
        self.indent += 1

    def close(self):
        self.indent -= 1
        self.raw("</g>")

    @staticmethod
    def _paint(fill, stroke, sw, opacity, extra):
        a = ' fill="%s"' % (fill if fill else "none")
        if stroke:
            a += ' stroke="%s" stroke-width="%s"' % (stroke, f(sw))
        if opacity is not None and opacity != 1:
            a += ' opacity="%s"' % f(opacity)
        if extra:
            a += " " + extra
        return a

    def path(self, d, fill=None, stroke=None, sw=1, opacity=None, extra=""):
        self.raw('<path d="%s"%s/>' % (d, self._paint(fill, stroke, sw, opacity, extra)))

    def stroke(self, d, color, sw, opacity=None, cap="round", join="round"):
        self.path(d, None, color, sw, opacity, 'stroke-linecap="%s" stroke-linejoin="%s"' % (cap, join))

    def circle(self, cx, cy, r, fill=None, stroke=None, sw=1, opacity=None, extra=""):
        self.raw('<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), self._paint(fill, stroke, sw, opacity, extra)))

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, sw=1, opacity=None, extra=""):
        self.raw('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>'
                 % (f(cx), f(cy), f(rx), f(ry), self._paint(fill, stroke, sw, opacity, extra)))

    def rect(self, x, y, w, h, rx=0, fill=None, stroke=None, sw=1, opacity=None, extra=""):
        r = ' rx="%s" ry="%s"' % (f(rx), f(rx)) if rx else ""
        self.raw('<rect x="%s" y="%s" width="%s" height="%s"%s%s/>'
                 % (f(x), f(y), f(w), f(h), r, self._paint(fill, stroke, sw, opacity, extra)))

    def svg(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n'
                % (f(self.w), f(self.h), f(self.vw), f(self.vh)))
        out = [head, "  <!-- Brass Tide: %s -->\n" % self.title]
        if self.defs:
            out.append("  <defs>\n")
            for d in self.defs:
                out.append("    " + d + "\n")
            out.append("  </defs>\n")
        for b in self.body:
            out.append(b + "\n")
        out.append("</svg>\n")
        return "".join(out)


OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CATALOG = []  # (file name, description, drawn size)


def save(doc, name, desc, size=None):
    CATALOG.append((name, desc, size or "%sx%s" % (f(doc.w), f(doc.h))))
    with open(os.path.join(OUT_DIR, name), "w") as fh:
        fh.write(doc.svg())


# -- colour helpers --------------------------------------------------------------------------
def hex2rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    a, b = hex2rgb(a), hex2rgb(b)
    return rgb2hex(tuple(a[i] + (b[i] - a[i]) * t for i in range(3)))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


# -- path helpers ----------------------------------------------------------------------------
def poly(pts, close=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts)
    return d + (" Z" if close else "")


def star_pts(cx, cy, R, r, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        rr = R if i % 2 == 0 else r
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def star(cx, cy, R, r, n=5, rot=-90):
    return poly(star_pts(cx, cy, R, r, n, rot))


def rounded_star(cx, cy, R, r, n=5, rot=-90, k=0.18):
    """Star with softened tips (quadratic corners)."""
    pts = star_pts(cx, cy, R, r, n, rot)
    m = len(pts)
    d = []
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        a = (p1[0] + (p0[0] - p1[0]) * k, p1[1] + (p0[1] - p1[1]) * k)
        b = (p1[0] + (p2[0] - p1[0]) * k, p1[1] + (p2[1] - p1[1]) * k)
        d.append(("M" if i == 0 else "L") + "%s %s Q%s %s %s %s" % (f(a[0]), f(a[1]), f(p1[0]), f(p1[1]), f(b[0]), f(b[1])))
    return " ".join(d) + " Z"


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s Z"
            % (f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r), f(x + w - r),
               f(y + h), f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r), f(x + r), f(y)))


def circle_d(cx, cy, r, ccw=False):
    s = 0 if ccw else 1
    return "M%s %s A%s %s 0 1 %d %s %s A%s %s 0 1 %d %s %s Z" % (
        f(cx - r), f(cy), f(r), f(r), s, f(cx + r), f(cy), f(r), f(r), s, f(cx - r), f(cy))


def ring_d(cx, cy, r1, r2):
    """Annulus as one even-odd path (use fill-rule evenodd)."""
    return circle_d(cx, cy, r2) + " " + circle_d(cx, cy, r1, True)


def arc_pt(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def sector_d(cx, cy, r1, r2, a1, a2):
    """Ring sector between radii r1 < r2 and angles a1 < a2 (degrees, clockwise from +x)."""
    large = 1 if (a2 - a1) > 180 else 0
    p1 = arc_pt(cx, cy, r2, a1)
    p2 = arc_pt(cx, cy, r2, a2)
    if r1 <= 0:
        return "M%s %s L%s %s A%s %s 0 %d 1 %s %s Z" % (f(cx), f(cy), f(p1[0]), f(p1[1]), f(r2), f(r2), large,
                                                         f(p2[0]), f(p2[1]))
    p3 = arc_pt(cx, cy, r1, a2)
    p4 = arc_pt(cx, cy, r1, a1)
    return "M%s %s A%s %s 0 %d 1 %s %s L%s %s A%s %s 0 %d 0 %s %s Z" % (
        f(p1[0]), f(p1[1]), f(r2), f(r2), large, f(p2[0]), f(p2[1]), f(p3[0]), f(p3[1]), f(r1), f(r1), large,
        f(p4[0]), f(p4[1]))


def gear_d(cx, cy, R, r, teeth, hole=0, tw=0.5):
    pts = []
    step = 360.0 / teeth
    for i in range(teeth):
        a = i * step
        for da, rr in ((-step * tw / 2 - step * 0.08, r), (-step * tw / 2 + step * 0.04, R),
                       (step * tw / 2 - step * 0.04, R), (step * tw / 2 + step * 0.08, r)):
            pts.append(arc_pt(cx, cy, rr, a + da))
    d = poly(pts)
    if hole:
        d += " " + circle_d(cx, cy, hole, True)
    return d


def heart_d(cx, cy, s):
    """Heart of width about 2s, centred on (cx, cy)."""
    return ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(cx), f(cy + s * 0.95),
        f(cx - s * 0.35), f(cy + s * 0.6), f(cx - s), f(cy + s * 0.2), f(cx - s), f(cy - s * 0.3),
        f(cx - s), f(cy - s * 0.85), f(cx - s * 0.25), f(cy - s * 1.0), f(cx), f(cy - s * 0.45),
        f(cx + s * 0.25), f(cy - s * 1.0), f(cx + s), f(cy - s * 0.85), f(cx + s), f(cy - s * 0.3),
        f(cx + s), f(cy + s * 0.2), f(cx + s * 0.35), f(cy + s * 0.6), f(cx), f(cy + s * 0.95)))


# -- shared looks ----------------------------------------------------------------------------
GOLD = ["#fff7c8", "#ffe27a", "#f6c53a", "#d89a1c", "#a86a0c", "#6e4005"]
BRASS = ["#fbeab0", "#e9c66a", "#c99a3c", "#9a6d22", "#664514", "#3e290b"]
SILVER = ["#ffffff", "#e8eef4", "#c3ccd6", "#98a3b0", "#6b7684", "#434b56"]


def metal_lin(doc, pal, x1=0.15, y1=0, x2=0.85, y2=1):
    return doc.lin([(0, pal[0]), (0.25, pal[1]), (0.5, pal[2]), (0.75, pal[3]), (1, pal[4])], x1, y1, x2, y2)


def soft_shadow(doc, shape_fn, steps=4, spread=2.0, opacity=0.28):
    """Fake a blurred drop shadow by stacking grown, faint copies of a shape.
    shape_fn(grow, opacity) draws one copy grown by `grow` units."""
    for i in range(steps, 0, -1):
        shape_fn(spread * i, opacity / steps * 1.15)
    shape_fn(0, opacity * 0.6)


def gloss_ellipse(doc, cx, cy, rx, ry, opacity=0.55):
    doc.ellipse(cx, cy, rx, ry, doc.rad([(0, "#ffffff", opacity), (1, "#ffffff", 0)]))


def rivet(doc, cx, cy, r, pal=BRASS):
    doc.circle(cx + r * 0.15, cy + r * 0.3, r * 1.1, "#000000", opacity=0.35)
    doc.circle(cx, cy, r, doc.lin([(0, pal[0]), (0.5, pal[2]), (1, pal[4])], 0.2, 0, 0.8, 1))
    doc.circle(cx, cy, r * 0.72, doc.lin([(0, pal[4]), (0.5, pal[2]), (1, pal[1])], 0.2, 0, 0.8, 1))
    doc.circle(cx - r * 0.3, cy - r * 0.3, r * 0.28, "#ffffff", opacity=0.7)
