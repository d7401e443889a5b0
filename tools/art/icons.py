"""Small white-on-outline glyphs for buttons and panels, drawn around (cx, cy) at scale s
(s = 1 fills about 60 x 60)."""

import math

from svglib import OUTLINE, P, dark, fmt, light, polar, rrect_d, star_d

WHITE = "#ffffff"


def glyph(svg, d, s, fill=WHITE, outer=7.0, inner=2.4, **kw):
    svg.path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=outer * s, stroke_linejoin="round",
             stroke_linecap="round", **kw)
    svg.path(d, fill=fill, stroke=OUTLINE, stroke_width=inner * s, stroke_linejoin="round",
             stroke_linecap="round", **kw)


def line_glyph(svg, d, s, width=9.0, col=WHITE):
    svg.path(d, fill="none", stroke=OUTLINE, stroke_width=(width + 6) * s, stroke_linecap="round",
             stroke_linejoin="round")
    svg.path(d, fill="none", stroke=col, stroke_width=width * s, stroke_linecap="round",
             stroke_linejoin="round")


def play(svg, cx, cy, s=1.0):
    d = P().M(cx - 14 * s, cy - 22 * s).L(cx + 22 * s, cy).L(cx - 14 * s, cy + 22 * s).Z()
    glyph(svg, d, s)


def next_(svg, cx, cy, s=1.0):
    d = P().M(cx - 24 * s, cy - 8 * s).L(cx, cy - 8 * s).L(cx, cy - 22 * s).L(cx + 24 * s, cy)\
        .L(cx, cy + 22 * s).L(cx, cy + 8 * s).L(cx - 24 * s, cy + 8 * s).Z()
    glyph(svg, d, s)


def retry(svg, cx, cy, s=1.0):
    """A clockwise circular arrow."""
    r = 20 * s
    a0, a1 = 170, 440  # from the left, clockwise round to the upper right
    x0, y0 = polar(cx, cy, r, a0)
    x1, y1 = polar(cx, cy, r, a1)
    line_glyph(svg, P().M(x0, y0).A(r, r, 0, 1, 1, x1, y1), s, 7)
    t = math.radians(a1)
    dx, dy = -math.sin(t), math.cos(t)  # direction of travel at the end
    nx, ny = math.cos(t), math.sin(t)
    tip = (x1 + dx * 11 * s, y1 + dy * 11 * s)
    b0 = (x1 + nx * 9 * s - dx * 1 * s, y1 + ny * 9 * s - dy * 1 * s)
    b1 = (x1 - nx * 9 * s - dx * 1 * s, y1 - ny * 9 * s - dy * 1 * s)
    glyph(svg, P().M(*tip).L(*b0).L(*b1).Z(), s)


def home(svg, cx, cy, s=1.0):
    d = P().M(cx, cy - 24 * s).L(cx + 24 * s, cy - 2 * s).L(cx + 17 * s, cy - 2 * s)\
        .L(cx + 17 * s, cy + 20 * s).L(cx + 5 * s, cy + 20 * s).L(cx + 5 * s, cy + 7 * s)\
        .L(cx - 5 * s, cy + 7 * s).L(cx - 5 * s, cy + 20 * s).L(cx - 17 * s, cy + 20 * s)\
        .L(cx - 17 * s, cy - 2 * s).L(cx - 24 * s, cy - 2 * s).Z()
    glyph(svg, d, s)


def close(svg, cx, cy, s=1.0):
    k = 15 * s
    d = P().M(cx - k, cy - k).L(cx + k, cy + k).M(cx + k, cy - k).L(cx - k, cy + k)
    line_glyph(svg, d, s, 10)


def pause(svg, cx, cy, s=1.0):
    for dx in (-9, 9):
        glyph(svg, rrect_d(cx + dx * s - 6 * s, cy - 19 * s, 12 * s, 38 * s, 4 * s), s)


def gear(svg, cx, cy, s=1.0, hole="#3d7fd9"):
    """A cog of eight teeth with a round hole, for the settings button."""
    teeth, r_out, r_in = 8, 23 * s, 17 * s
    d = P()
    for i in range(teeth):
        a = 360.0 / teeth * i
        for k, (r, da) in enumerate(((r_in, -14), (r_out, -8), (r_out, 8), (r_in, 14))):
            x, y = polar(cx, cy, r, a + da)
            d = d.M(x, y) if i == 0 and k == 0 else d.L(x, y)
    glyph(svg, d.Z(), s)
    svg.circle(cx, cy, 7.5 * s, fill=hole, stroke=OUTLINE, stroke_width=2.4 * s)


def minus(svg, cx, cy, s=1.0):
    line_glyph(svg, P().M(cx - 16 * s, cy).L(cx + 16 * s, cy), s, 10)


def plus(svg, cx, cy, s=1.0):
    k = 16 * s
    line_glyph(svg, P().M(cx - k, cy).L(cx + k, cy).M(cx, cy - k).L(cx, cy + k), s, 10)


def check(svg, cx, cy, s=1.0, col=WHITE):
    d = P().M(cx - 17 * s, cy + 1 * s).L(cx - 5 * s, cy + 13 * s).L(cx + 18 * s, cy - 13 * s)
    line_glyph(svg, d, s, 10, col)


def note(svg, cx, cy, s=1.0):
    d = P().M(cx - 6 * s, cy + 13 * s).V(cy - 18 * s).L(cx + 17 * s, cy - 22 * s)\
        .V(cy + 8 * s)
    line_glyph(svg, d, s, 6)
    for x, y in ((cx - 13 * s, cy + 14 * s), (cx + 10 * s, cy + 9 * s)):
        svg.ellipse(x, y, 9.5 * s, 7.5 * s, fill=OUTLINE, transform="rotate(-20 %s %s)" % (
            fmt(x), fmt(y)))
        svg.ellipse(x, y, 6.5 * s, 4.8 * s, fill=WHITE, transform="rotate(-20 %s %s)" % (
            fmt(x), fmt(y)))


def speaker(svg, cx, cy, s=1.0, waves=True):
    d = P().M(cx - 22 * s, cy - 8 * s).L(cx - 12 * s, cy - 8 * s).L(cx + 2 * s, cy - 20 * s)\
        .L(cx + 2 * s, cy + 20 * s).L(cx - 12 * s, cy + 8 * s).L(cx - 22 * s, cy + 8 * s).Z()
    glyph(svg, d, s)
    if waves:
        for r in (10, 19):
            x0, y0 = polar(cx + 3 * s, cy, r * s, -45)
            x1, y1 = polar(cx + 3 * s, cy, r * s, 45)
            line_glyph(svg, P().M(x0, y0).A(r * s, r * s, 0, 0, 1, x1, y1), s, 4.5)


def slash(svg, cx, cy, s=1.0):
    d = P().M(cx - 22 * s, cy - 22 * s).L(cx + 22 * s, cy + 22 * s)
    svg.path(d, fill="none", stroke=OUTLINE, stroke_width=14 * s, stroke_linecap="round")
    svg.path(d, fill="none", stroke="#ff4d5e", stroke_width=7 * s, stroke_linecap="round")


def star(svg, cx, cy, s=1.0, col="#ffd23a"):
    d = star_d(cx, cy, 24 * s, 11 * s, 5, -90, 2.5 * s)
    glyph(svg, d, s, fill=svg.lin(cx, cy - 24 * s, cx, cy + 20 * s,
                                  [(0, light(col, 0.5)), (1, dark(col, 0.1))]))


def crown(svg, cx, cy, s=1.0):
    d = P().M(cx - 22 * s, cy + 14 * s).L(cx - 24 * s, cy - 12 * s).L(cx - 11 * s, cy - 1 * s)\
        .L(cx, cy - 20 * s).L(cx + 11 * s, cy - 1 * s).L(cx + 24 * s, cy - 12 * s)\
        .L(cx + 22 * s, cy + 14 * s).Z()
    glyph(svg, d, s, fill=svg.lin(cx, cy - 20 * s, cx, cy + 14 * s,
                                  [(0, "#fff3a0"), (1, "#ffb22e")]))
    for x, y in ((cx - 24 * s, cy - 12 * s), (cx, cy - 20 * s), (cx + 24 * s, cy - 12 * s)):
        svg.circle(x, y, 3.4 * s, fill="#ff6fb1", stroke=OUTLINE, stroke_width=1.8 * s)
    svg.rect(cx - 20 * s, cy + 5 * s, 40 * s, 4 * s, rx=2 * s, fill="#ffffff",
             fill_opacity=0.6)


def trophy(svg, cx, cy, s=1.0):
    gold = svg.lin(cx, cy - 22 * s, cx, cy + 22 * s, [(0, "#fff3a0"), (1, "#f0a000")])
    for sx in (-1, 1):
        x = cx + sx * 16 * s
        line_glyph(svg, P().M(x, cy - 14 * s).Q(x + sx * 12 * s, cy - 12 * s, x, cy + 2 * s), s,
                   4, "#ffd23a")
    cup = P().M(cx - 17 * s, cy - 20 * s).H(cx + 17 * s).C(cx + 17 * s, cy + 2 * s, cx + 8 * s,
                                                         cy + 6 * s, cx, cy + 7 * s)\
        .C(cx - 8 * s, cy + 6 * s, cx - 17 * s, cy + 2 * s, cx - 17 * s, cy - 20 * s).Z()
    glyph(svg, cup, s, fill=gold)
    glyph(svg, rrect_d(cx - 4 * s, cy + 6 * s, 8 * s, 9 * s, 2 * s), s, fill=gold)
    glyph(svg, rrect_d(cx - 13 * s, cy + 14 * s, 26 * s, 8 * s, 3 * s), s, fill="#c77a3a")


def clock(svg, cx, cy, s=1.0):
    svg.circle(cx, cy, 22 * s, fill=OUTLINE, stroke=OUTLINE, stroke_width=7 * s)
    svg.circle(cx, cy, 22 * s, fill="#ffffff", stroke=OUTLINE, stroke_width=2.4 * s)
    for i in range(4):
        x0, y0 = polar(cx, cy, 17 * s, i * 90)
        x1, y1 = polar(cx, cy, 13 * s, i * 90)
        svg.line(x0, y0, x1, y1, stroke=OUTLINE, stroke_width=3 * s, stroke_linecap="round")
    svg.path(P().M(cx, cy - 13 * s).V(cy).L(cx + 9 * s, cy + 5 * s), fill="none", stroke=OUTLINE,
             stroke_width=3.6 * s, stroke_linecap="round", stroke_linejoin="round")


def shuffle(svg, cx, cy, s=1.0):
    # two crossing arrows
    for sy in (-1, 1):
        d = P().M(cx - 26 * s, cy + sy * 12 * s).C(cx - 8 * s, cy + sy * 12 * s, cx + 2 * s,
                                                   cy - sy * 12 * s, cx + 16 * s,
                                                   cy - sy * 12 * s)
        line_glyph(svg, d, s, 7)
        hx, hy = cx + 16 * s, cy - sy * 12 * s
        head = P().M(hx + 14 * s, hy).L(hx - 1 * s, hy - 11 * s).L(hx - 1 * s, hy + 11 * s).Z()
        glyph(svg, head, s)


def gift(svg, cx, cy, s=1.0, body="#ff4d5e", ribbon="#ffd23a"):
    glyph(svg, rrect_d(cx - 20 * s, cy - 4 * s, 40 * s, 26 * s, 4 * s), s, fill=body)
    glyph(svg, rrect_d(cx - 24 * s, cy - 14 * s, 48 * s, 12 * s, 4 * s), s,
          fill=light(body, 0.25))
    svg.rect(cx - 5 * s, cy - 14 * s, 10 * s, 36 * s, fill=ribbon, stroke=OUTLINE,
             stroke_width=2 * s)
    for sx in (-1, 1):
        d = P().M(cx, cy - 14 * s).C(cx + sx * 6 * s, cy - 30 * s, cx + sx * 22 * s,
                                     cy - 26 * s, cx, cy - 14 * s).Z()
        glyph(svg, d, s, fill=ribbon, outer=5, inner=2)


def tv(svg, cx, cy, s=1.0):
    for sx in (-1, 1):
        line_glyph(svg, P().M(cx, cy - 18 * s).L(cx + sx * 10 * s, cy - 28 * s), s, 3.5)
    glyph(svg, rrect_d(cx - 26 * s, cy - 18 * s, 52 * s, 38 * s, 8 * s), s, fill="#5ec8ff")
    svg.path(rrect_d(cx - 20 * s, cy - 12 * s, 40 * s, 26 * s, 5 * s), fill="#2a86e0",
             stroke=OUTLINE, stroke_width=2 * s)
    d = P().M(cx - 6 * s, cy - 8 * s).L(cx + 9 * s, cy + 1 * s).L(cx - 6 * s, cy + 10 * s).Z()
    glyph(svg, d, s, outer=4, inner=1.6)


def map_(svg, cx, cy, s=1.0):
    d = P().M(cx - 26 * s, cy - 16 * s).L(cx - 9 * s, cy - 22 * s).L(cx + 9 * s, cy - 16 * s)\
        .L(cx + 26 * s, cy - 22 * s).L(cx + 26 * s, cy + 16 * s).L(cx + 9 * s, cy + 22 * s)\
        .L(cx - 9 * s, cy + 16 * s).L(cx - 26 * s, cy + 22 * s).Z()
    glyph(svg, d, s, fill="#fff1cf")
    svg.path(P().M(cx - 9 * s, cy - 22 * s).V(cy + 16 * s).M(cx + 9 * s, cy - 16 * s)
             .V(cy + 22 * s), stroke=OUTLINE, stroke_width=2 * s, stroke_opacity=0.5)
    svg.path(P().M(cx - 20 * s, cy + 10 * s).Q(cx - 8 * s, cy - 6 * s, cx + 2 * s, cy + 4 * s)
             .Q(cx + 10 * s, cy + 12 * s, cx + 16 * s, cy - 4 * s), fill="none",
             stroke="#ff4d5e", stroke_width=3 * s, stroke_linecap="round")
    line_glyph(svg, P().M(cx + 14 * s, cy - 8 * s).L(cx + 20 * s, cy - 2 * s)
               .M(cx + 20 * s, cy - 8 * s).L(cx + 14 * s, cy - 2 * s), s, 2.5, "#ff4d5e")


def infinity(svg, cx, cy, s=1.0):
    d = P().M(cx, cy).C(cx + 8 * s, cy - 12 * s, cx + 24 * s, cy - 12 * s, cx + 24 * s, cy)\
        .C(cx + 24 * s, cy + 12 * s, cx + 8 * s, cy + 12 * s, cx, cy)\
        .C(cx - 8 * s, cy - 12 * s, cx - 24 * s, cy - 12 * s, cx - 24 * s, cy)\
        .C(cx - 24 * s, cy + 12 * s, cx - 8 * s, cy + 12 * s, cx, cy)
    line_glyph(svg, d, s, 7)


def times_two(svg, cx, cy, s=1.0, col="#ffd23a"):
    """The mark "x2" drawn with strokes (no text)."""
    x = P().M(cx - 17 * s, cy - 5 * s).L(cx - 5 * s, cy + 9 * s).M(cx - 5 * s, cy - 5 * s)\
        .L(cx - 17 * s, cy + 9 * s)
    line_glyph(svg, x, s, 4.5, col)
    two = P().M(cx + 2 * s, cy - 7 * s).C(cx + 4 * s, cy - 15 * s, cx + 17 * s, cy - 15 * s,
                                          cx + 17 * s, cy - 7 * s)\
        .C(cx + 17 * s, cy - 1 * s, cx + 6 * s, cy + 5 * s, cx + 2 * s, cy + 11 * s)\
        .L(cx + 18 * s, cy + 11 * s)
    line_glyph(svg, two, s, 4.5, col)


def lock(svg, cx, cy, s=1.0):
    shackle = P().M(cx - 11 * s, cy - 2 * s).V(cy - 11 * s).A(11 * s, 11 * s, 0, 0, 1,
                                                            cx + 11 * s, cy - 11 * s)\
        .V(cy - 2 * s)
    svg.path(shackle, fill="none", stroke=OUTLINE, stroke_width=12 * s, stroke_linecap="round")
    svg.path(shackle, fill="none", stroke="#c9d1e3", stroke_width=6 * s, stroke_linecap="round")
    glyph(svg, rrect_d(cx - 17 * s, cy - 4 * s, 34 * s, 27 * s, 6 * s), s,
          fill=svg.lin(cx, cy - 4 * s, cx, cy + 23 * s, [(0, "#fff09a"), (1, "#e6a000")]))
    svg.circle(cx, cy + 7 * s, 4 * s, fill=OUTLINE)
    svg.rect(cx - 2 * s, cy + 8 * s, 4 * s, 9 * s, rx=1.5 * s, fill=OUTLINE)


def hourglass_small(svg, cx, cy, s=1.0):
    d = P().M(cx - 14 * s, cy - 20 * s).H(cx + 14 * s).C(cx + 14 * s, cy - 6 * s, cx + 3 * s,
                                                       cy - 4 * s, cx + 3 * s, cy)\
        .C(cx + 3 * s, cy + 4 * s, cx + 14 * s, cy + 6 * s, cx + 14 * s, cy + 20 * s)\
        .H(cx - 14 * s).C(cx - 14 * s, cy + 6 * s, cx - 3 * s, cy + 4 * s, cx - 3 * s, cy)\
        .C(cx - 3 * s, cy - 4 * s, cx - 14 * s, cy - 6 * s, cx - 14 * s, cy - 20 * s).Z()
    glyph(svg, d, s, fill="#dff6ff")
    svg.path(P().M(cx - 9 * s, cy + 18 * s).Q(cx, cy + 6 * s, cx + 9 * s, cy + 18 * s).Z(),
             fill="#ffc94a")
    for y in (-22, 20):
        glyph(svg, rrect_d(cx - 18 * s, cy + (y - 2) * s, 36 * s, 6 * s, 3 * s), s,
              fill="#c77a3a", outer=5, inner=2)
