"""A tiny SVG writer that emits only what SDL_image's nanosvg draws.

Rules it enforces (see tools/art/README.md):
- every document has width and height in pixels (the game's native sprite size);
- gradients use gradientUnits="userSpaceOnUse" with absolute coordinates and are
  written in <defs> before any shape (nanosvg ignores a gradient defined after use);
- no <text>, <filter>, <mask>, <clipPath>, <use>, <style> or class attributes;
- fill-opacity and stroke-opacity are never put on a gradient paint (nanosvg ignores them
  there): they become the element's opacity;
- numbers are rounded so that the output is small and byte-for-byte deterministic.
"""

import math

OUTLINE = "#2b1a3a"  # the one outline colour of every sprite


def fmt(v):
    """Formats a number with at most two decimals and no trailing zeros."""
    if isinstance(v, str):
        return v
    r = round(float(v), 2)
    if r == 0:
        r = 0.0  # no "-0"
    s = ("%.2f" % r).rstrip("0").rstrip(".")
    return s if s not in ("", "-") else "0"


def _attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        if name == "xlink-href":
            name = "xlink:href"
        out.append('%s="%s"' % (name, fmt(v)))
    return (" " + " ".join(out)) if out else ""


# ---- colours ----

def rgb(hexstr):
    h = hexstr.lstrip("#")
    if len(h) == 3:
        h = "".join(c * 2 for c in h)
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in t)


def mix(a, b, t):
    """Mixes colour a towards colour b by t (0 = a, 1 = b)."""
    ca, cb = rgb(a), rgb(b)
    return hexc(tuple(ca[i] + (cb[i] - ca[i]) * t for i in range(3)))


def light(c, t):
    return mix(c, "#ffffff", t)


def dark(c, t):
    return mix(c, "#1a0f2e", t)


# ---- path building ----

class P:
    """Path data builder: P().M(0, 0).L(10, 0).Z()."""

    def __init__(self):
        self.parts = []

    def _add(self, cmd, *nums):
        self.parts.append(cmd + " ".join(fmt(n) for n in nums))
        return self

    def M(self, x, y): return self._add("M", x, y)
    def L(self, x, y): return self._add("L", x, y)
    def H(self, x): return self._add("H", x)
    def V(self, y): return self._add("V", y)
    def Q(self, cx, cy, x, y): return self._add("Q", cx, cy, x, y)
    def C(self, c1x, c1y, c2x, c2y, x, y): return self._add("C", c1x, c1y, c2x, c2y, x, y)

    def A(self, rx, ry, rot, large, sweep, x, y):
        return self._add("A", rx, ry, rot, int(large), int(sweep), x, y)

    def Z(self):
        self.parts.append("Z")
        return self

    def __str__(self):
        return "".join(self.parts)


def poly_d(points, closed=True):
    p = P()
    for i, (x, y) in enumerate(points):
        (p.M if i == 0 else p.L)(x, y)
    if closed:
        p.Z()
    return str(p)


def smooth_d(points, closed=True, tension=1.0):
    """A smooth curve through points (Catmull-Rom turned into cubic Beziers)."""
    n = len(points)
    p = P().M(*points[0])
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = points[(i - 1) % n] if closed or i > 0 else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else p2
        k = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        p.C(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if closed:
        p.Z()
    return str(p)


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return str(P().M(x + r, y).H(x + w - r).A(r, r, 0, 0, 1, x + w, y + r).V(y + h - r)
               .A(r, r, 0, 0, 1, x + w - r, y + h).H(x + r).A(r, r, 0, 0, 1, x, y + h - r)
               .V(y + r).A(r, r, 0, 0, 1, x + r, y).Z())


def circle_d(cx, cy, r):
    return str(P().M(cx - r, cy).A(r, r, 0, 1, 0, cx + r, cy).A(r, r, 0, 1, 0, cx - r, cy).Z())


def ellipse_d(cx, cy, rx, ry):
    return str(P().M(cx - rx, cy).A(rx, ry, 0, 1, 0, cx + rx, cy).A(rx, ry, 0, 1, 0, cx - rx, cy)
               .Z())


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_poly_d(points, radius):
    """A closed polygon with rounded corners (quadratic corner curves)."""
    n = len(points)
    p = P()
    for i in range(n):
        x0, y0 = points[i - 1]
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % n]
        d1 = math.hypot(x0 - x1, y0 - y1)
        d2 = math.hypot(x2 - x1, y2 - y1)
        r1 = min(radius, d1 / 2) / d1 if d1 else 0
        r2 = min(radius, d2 / 2) / d2 if d2 else 0
        a = (x1 + (x0 - x1) * r1, y1 + (y0 - y1) * r1)
        b = (x1 + (x2 - x1) * r2, y1 + (y2 - y1) * r2)
        if i == 0:
            p.M(*a)
        else:
            p.L(*a)
        p.Q(x1, y1, *b)
    p.Z()
    return str(p)


def star_d(cx, cy, r_out, r_in, n=5, rot=-90, round_=0):
    pts = star_points(cx, cy, r_out, r_in, n, rot)
    return rounded_poly_d(pts, round_) if round_ else poly_d(pts)


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return (cx + r * math.cos(a), cy + r * math.sin(a))


# ---- the document ----

class Svg:
    def __init__(self, width, height, view=None):
        self.width = width
        self.height = height
        self.view = view  # (x, y, w, h) or None for 0 0 width height
        self.defs = []
        self.body = []
        self._stack = [self.body]
        self._n = 0

    # gradients (userSpaceOnUse only: nanosvg draws bounding-box radial gradients flat)
    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else None
            out.append("<stop%s/>" % _attrs({"offset": off, "stop_color": col,
                                              "stop_opacity": op}))
        return "".join(out)

    def lin(self, x1, y1, x2, y2, stops):
        self._n += 1
        gid = "g%d" % self._n
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse"%s>%s'
                         '</linearGradient>' % (gid, _attrs({"x1": x1, "y1": y1, "x2": x2,
                                                              "y2": y2}), self._stops(stops)))
        return "url(#%s)" % gid

    def rad(self, cx, cy, r, stops, transform=None):
        self._n += 1
        gid = "g%d" % self._n
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse"%s>%s'
                         '</radialGradient>' % (gid, _attrs({"cx": cx, "cy": cy, "r": r,
                                                              "gradientTransform": transform}),
                                                self._stops(stops)))
        return "url(#%s)" % gid

    # elements
    def el(self, tag, **kw):
        # nanosvg ignores fill-opacity and stroke-opacity on gradient paints, but honours
        # opacity: move them there
        for paint, op in (("fill", "fill_opacity"), ("stroke", "stroke_opacity")):
            if str(kw.get(paint, "")).startswith("url(") and kw.get(op) is not None:
                o = float(kw.pop(op))
                kw["opacity"] = float(kw.get("opacity", 1.0) or 1.0) * o
        self._stack[-1].append("<%s%s/>" % (tag, _attrs(kw)))

    def path(self, d, **kw):
        self.el("path", d=str(d), **kw)

    def circle(self, cx, cy, r, **kw):
        self.el("circle", cx=cx, cy=cy, r=r, **kw)

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)

    def rect(self, x, y, w, h, rx=None, **kw):
        self.el("rect", x=x, y=y, width=w, height=h, rx=rx, **kw)

    def polygon(self, points, **kw):
        self.el("polygon", points=" ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points), **kw)

    def line(self, x1, y1, x2, y2, **kw):
        self.el("line", x1=x1, y1=y1, x2=x2, y2=y2, **kw)

    def g(self, **kw):
        return _Group(self, kw)

    def tostring(self):
        vx, vy, vw, vh = self.view or (0, 0, self.width, self.height)
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="%s %s %s %s">' % (self.width, self.height, fmt(vx), fmt(vy), fmt(vw),
                                            fmt(vh)))
        defs = ("<defs>" + "".join(self.defs) + "</defs>") if self.defs else ""
        return head + "\n" + defs + ("\n" if defs else "") + "\n".join(self.body) + "\n</svg>\n"


class _Group:
    def __init__(self, svg, kw):
        self.svg = svg
        self.kw = kw
        self.items = []

    def __enter__(self):
        self.svg._stack.append(self.items)
        return self

    def __exit__(self, *exc):
        self.svg._stack.pop()
        self.svg._stack[-1].append("<g%s>%s</g>" % (_attrs(self.kw), "".join(self.items)))
        return False


# ---- recurring cartoon helpers ----

def sticker(svg, parts, outer=9.0, inner=3.2):
    """Draws parts as one sticker: a bold outer outline around their union, then each part
    with its own fill and a thin inner line. parts: list of (tag, attrs dict, fill)."""
    for tag, attrs, _fill in parts:
        svg.el(tag, **attrs, fill=OUTLINE, stroke=OUTLINE, stroke_width=outer,
               stroke_linejoin="round")
    for tag, attrs, fill in parts:
        svg.el(tag, **attrs, fill=fill, stroke=OUTLINE, stroke_width=inner,
               stroke_linejoin="round")


def shade(svg, base, cx, cy, r, hx=None, hy=None):
    """A soft radial shading of base colour: light at (hx, hy), darker towards radius r."""
    hx = cx - r * 0.35 if hx is None else hx
    hy = cy - r * 0.4 if hy is None else hy
    return svg.rad(hx, hy, r * 1.45, [(0, light(base, 0.45)), (0.45, base),
                                        (1, dark(base, 0.28))])


def gloss(svg, cx, cy, rx, ry, op=0.45, rot=-25):
    svg.ellipse(0, 0, rx, ry, fill="#ffffff", fill_opacity=op,
                transform="translate(%s %s) rotate(%s)" % (fmt(cx), fmt(cy), fmt(rot)))


def eye(svg, cx, cy, r=6.0, look=(0.0, 0.0)):
    """A glossy cartoon eye: dark oval with two white catch lights."""
    svg.ellipse(cx, cy, r, r * 1.18, fill="#1f1330")
    svg.circle(cx - r * 0.3 + look[0], cy - r * 0.42 + look[1], r * 0.42, fill="#ffffff")
    svg.circle(cx + r * 0.38 + look[0], cy + r * 0.38 + look[1], r * 0.18, fill="#ffffff")


def cheek(svg, cx, cy, rx=6.0, ry=3.6, color="#ff6f91", op=0.55):
    svg.ellipse(cx, cy, rx, ry, fill=color, fill_opacity=op)
