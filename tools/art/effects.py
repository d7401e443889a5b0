"""EffectSpawner.EffectPrefabs pictures, the screen glass, the selection marker and the hint.

Animated effects come as numbered frames (name_0 ... name_3), meant to be played in order
over the effect's lifetime; single pictures are meant to be tweened (scale, fade, rotate).
"""

import math
import random

from svglib import OUTLINE, P, Svg, fmt, polar, rrect_d, star_d
from cells import STEEL

FRAMES = 4


def frame_times(n=FRAMES):
    return [(i + 0.5) / n for i in range(n)]


def sparkle(svg, x, y, r, col="#ffffff", op=1.0, rot=-90):
    svg.path(star_d(x, y, r, r * 0.28, 4, rot, r * 0.06), fill=col, fill_opacity=fmt(op))


def rays(svg, cx, cy, r0, r1, n, width_deg, col, op, rot=0.0):
    for i in range(n):
        a = rot + i * 360.0 / n
        p0 = polar(cx, cy, r0, a - width_deg / 2)
        p1 = polar(cx, cy, r1, a)
        p2 = polar(cx, cy, r0, a + width_deg / 2)
        svg.path(P().M(*p0).L(*p1).L(*p2).Z(), fill=col, fill_opacity=fmt(op))


# ---- 0 crash flash ----

def crash(svg, t):
    c = 60
    op = 1 - t * t
    r = 16 + 36 * t
    if t < 0.6:
        svg.circle(c, c, 30 * (1 - t), fill=svg.rad(c, c, 30, [(0, "#ffffff", 1),
                                                               (0.6, "#fff3a0", 0.9),
                                                               (1, "#ffb22e", 0)]))
    svg.circle(c, c, r, fill="none", stroke=OUTLINE, stroke_opacity=fmt(0.5 * op),
               stroke_width=fmt(9 * (1 - t) + 4))
    svg.circle(c, c, r, fill="none", stroke="#ffd23a", stroke_opacity=fmt(op),
               stroke_width=fmt(7 * (1 - t) + 2))
    for i in range(6):
        x, y = polar(c, c, 18 + 38 * t, -90 + i * 60 + 30)
        s = 10 * (1 - t) + 4
        sparkle(svg, x, y, s + 2, OUTLINE, 0.45 * op)
        sparkle(svg, x, y, s, "#fff6b0", op)
        x, y = polar(c, c, 12 + 30 * t, -90 + i * 60)
        svg.circle(x, y, 3.4 * (1 - t) + 1.2, fill="#ff9a2e", fill_opacity=fmt(op))


# ---- 2 blast frames and power marker ----

def blast(svg, t):
    c = 150
    op = 1 if t < 0.6 else 1 - (t - 0.6) / 0.4
    # smoke ring
    for i in range(9):
        x, y = polar(c, c, 60 + 70 * t, i * 40 + 10)
        svg.circle(x, y, 26 + 20 * t, fill="#efe6f2", fill_opacity=fmt(0.85 * op),
                   stroke=OUTLINE, stroke_opacity=fmt(0.35 * op), stroke_width=3)
    # fireball
    r = 70 + 60 * t if t < 0.5 else 130 - 40 * (t - 0.5)
    pts = []
    rnd = random.Random(7)
    for i in range(18):
        rr = r * (1.0 if i % 2 == 0 else 0.78 + 0.06 * rnd.random())
        pts.append(polar(c, c, rr, i * 20 + 40 * t))
    from svglib import smooth_d
    d = smooth_d(pts)
    g = svg.rad(c, c, r, [(0, "#ffffff"), (0.3, "#fff3a0"), (0.65, "#ffb22e"), (1, "#ff5a1f")])
    svg.path(d, fill="none", stroke=OUTLINE, stroke_opacity=fmt(op), stroke_width=9,
             stroke_linejoin="round")
    svg.path(d, fill=g, fill_opacity=fmt(op))
    inner = [polar(c, c, (r * 0.55) * (1 if i % 2 == 0 else 0.8), i * 30 - 20 * t)
             for i in range(12)]
    svg.path(smooth_d(inner), fill="#fffbe0", fill_opacity=fmt(0.9 * op))
    rays(svg, c, c, r * 0.9, r * 1.25 + 10, 8, 10, "#fff3a0", 0.9 * op, 22 + 30 * t)
    for i in range(5):
        x, y = polar(c, c, r + 10 + 20 * t, i * 72 + 15)
        sparkle(svg, x, y, 12, "#ffffff", op)


def power_marker(svg, phase):
    """The marker of a bomb piece: a fizzing ring with sparks, open in the middle."""
    c = 50
    svg.circle(c, c, 44, fill="none", stroke=OUTLINE, stroke_opacity=0.6, stroke_width=10)
    for r, w, col, op in ((44, 7, "#ff7a1f", 0.95), (44, 3, "#ffe066", 1.0)):
        svg.circle(c, c, r, fill="none", stroke=col, stroke_opacity=op, stroke_width=w)
    for i in range(8):
        a = i * 45 + phase * 22.5
        x, y = polar(c, c, 44, a)
        s = 9 if i % 2 == 0 else 5.5
        sparkle(svg, x, y, s + 1.8, "#ff8a2a", 0.9, -90 + phase * 20)
        sparkle(svg, x, y, s, "#fffbe0", 1.0, -90 + phase * 20)
    # fuse spark in the top right corner
    x, y = 80, 16
    svg.circle(x, y, 8, fill=svg.rad(x, y, 9, [(0, "#ffffff"), (0.5, "#ffe066"),
                                                (1, "#ff7a1f", 0)]))


# ---- 5 row lightning overlay, 14 lightning line ----

def bolt_points(x0, x1, y, amp, n, seed):
    rnd = random.Random(seed)
    pts = []
    for i in range(n + 1):
        t = i / n
        dy = 0 if i in (0, n) else rnd.uniform(-amp, amp)
        pts.append((x0 + (x1 - x0) * t, y + dy))
    return pts


def bolt(svg, pts, w, core="#ffffff", glow="#7fd8ff"):
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts)
    svg.path(d, fill="none", stroke=glow, stroke_opacity=0.45, stroke_width=w * 3.2,
             stroke_linecap="round", stroke_linejoin="round")
    svg.path(d, fill="none", stroke=OUTLINE, stroke_width=w * 1.9, stroke_linecap="round",
             stroke_linejoin="round")
    svg.path(d, fill="none", stroke="#ffe94d", stroke_width=w * 1.1, stroke_linecap="round",
             stroke_linejoin="round")
    svg.path(d, fill="none", stroke=core, stroke_width=w * 0.45, stroke_linecap="round",
             stroke_linejoin="round")


def lightning_row(svg):
    # arrows at both ends and a zig-zag bolt between: the piece clears its row
    bolt(svg, bolt_points(16, 84, 50, 9, 6, 5), 4.2)
    for sx in (-1, 1):
        x = 50 + sx * 44
        pts = [(x, 50), (x - sx * 13, 38), (x - sx * 13, 62)]
        d = "M" + " L".join("%s %s" % (fmt(a), fmt(b)) for a, b in pts) + "Z"
        svg.path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=6, stroke_linejoin="round")
        svg.path(d, fill="#ffe94d", stroke=OUTLINE, stroke_width=2.4, stroke_linejoin="round")


def lightning_line(svg, w, h, seed):
    # bolt_points gives (along, across); the line runs down the picture
    pts = [(across, along) for along, across in
           bolt_points(10, h - 10, w / 2, w * 0.22, 18, seed)]
    svg.rect(w * 0.3, 0, w * 0.4, h, fill=svg.lin(0, 0, w, 0, [(0, "#7fd8ff", 0),
                                                                (0.5, "#bff0ff", 0.5),
                                                                (1, "#7fd8ff", 0)]))
    bolt(svg, pts, 10)
    rnd = random.Random(seed + 1)
    for i in range(6):
        y = rnd.uniform(40, h - 40)
        sparkle(svg, w / 2 + rnd.uniform(-w * 0.3, w * 0.3), y, rnd.uniform(7, 12), "#ffffff")


# ---- 6 fire arrow ----

def fire_arrow(svg):
    w, h = 240, 80
    cy = h / 2
    # flames behind the arrow head (pointing +x)
    for i, (col, op, k) in enumerate((("#ff5a1f", 0.85, 1.0), ("#ffb22e", 0.95, 0.72),
                                      ("#fff3a0", 1.0, 0.42))):
        top = cy - 24 * k
        bot = cy + 24 * k
        svg.path(P().M(168, top).C(120, top - 6 * k, 60, cy - 10 * k, 8, cy)
                 .C(60, cy + 10 * k, 120, bot + 6 * k, 168, bot).Z(), fill=col, fill_opacity=op)
    # shaft and head
    svg.path(P().M(120, cy).L(200, cy), stroke=OUTLINE, stroke_width=12, stroke_linecap="round")
    svg.path(P().M(120, cy).L(200, cy), stroke="#c77a3a", stroke_width=6, stroke_linecap="round")
    head = P().M(232, cy).L(196, cy - 18).L(204, cy).L(196, cy + 18).Z()
    svg.path(head, fill=OUTLINE, stroke=OUTLINE, stroke_width=7, stroke_linejoin="round")
    svg.path(head, fill=svg.lin(196, cy - 18, 232, cy + 18, [(0, "#fff7c2"), (1, "#ffb22e")]),
             stroke=OUTLINE, stroke_width=2.4, stroke_linejoin="round")
    for x in (40, 80):
        sparkle(svg, x, cy - 18, 6, "#fff3a0")


# ---- 7 clock marker ----

def clock_badge(svg, cx, cy, r):
    for sx in (-1, 1):
        x, y = polar(cx, cy, r * 0.95, -90 + sx * 40)
        svg.circle(x, y, r * 0.32, fill="#ff5c6c", stroke=OUTLINE, stroke_width=2.6)
    svg.circle(cx, cy, r, fill=OUTLINE, stroke=OUTLINE, stroke_width=6)
    svg.circle(cx, cy, r, fill=svg.rad(cx - r * 0.3, cy - r * 0.3, r * 1.5,
                                       [(0, "#ff9aa5"), (0.5, "#ff4d5e"), (1, "#c9233a")]),
               stroke=OUTLINE, stroke_width=2.6)
    svg.circle(cx, cy, r * 0.72, fill="#ffffff", stroke=OUTLINE, stroke_width=2)
    for i in range(12):
        a = i * 30
        p0 = polar(cx, cy, r * 0.6, a)
        p1 = polar(cx, cy, r * (0.5 if i % 3 else 0.44), a)
        svg.line(p0[0], p0[1], p1[0], p1[1], stroke=OUTLINE, stroke_width=1.6 if i % 3 else 2.4,
                 stroke_linecap="round")
    svg.line(cx, cy, cx, cy - r * 0.45, stroke=OUTLINE, stroke_width=2.8, stroke_linecap="round")
    svg.line(cx, cy, cx + r * 0.32, cy + r * 0.1, stroke=OUTLINE, stroke_width=2.8,
             stroke_linecap="round")
    svg.circle(cx, cy, 2.4, fill="#ff4d5e", stroke=OUTLINE, stroke_width=1.2)


def clock_marker(svg):
    # badge in the lower right corner of the piece, plus a "+" for the time bonus
    clock_badge(svg, 76, 76, 17)
    svg.path(P().M(86, 52).H(98).M(92, 46).V(58), stroke=OUTLINE, stroke_width=7,
             stroke_linecap="round")
    svg.path(P().M(86, 52).H(98).M(92, 46).V(58), stroke="#52d273", stroke_width=3.4,
             stroke_linecap="round")


# ---- 8 star win burst, 12 mini star, 17 new-item sparkle ----

def star_burst(svg):
    c = 100
    svg.circle(c, c, 96, fill=svg.rad(c, c, 98, [(0, "#fffbe0", 0.95), (0.35, "#ffe066", 0.6),
                                                 (1, "#ffb22e", 0)]))
    rays(svg, c, c, 20, 98, 12, 14, "#ffd23a", 0.8, 0)
    rays(svg, c, c, 20, 80, 12, 8, "#ffffff", 0.8, 15)
    from pieces import star_piece
    star_piece(svg, c, c + 3, 56, face=False)
    for a in range(0, 360, 72):
        x, y = polar(c, c, 78, a + 36)
        sparkle(svg, x, y, 9)


def mini_star(svg):
    from pieces import star_piece
    svg.circle(24, 24, 23, fill=svg.rad(24, 24, 24, [(0, "#fffbe0", 0.9), (1, "#ffe066", 0)]))
    star_piece(svg, 24, 25.5, 18, face=False)


def new_item_sparkle(svg):
    c = 160
    svg.circle(c, c, 156, fill=svg.rad(c, c, 158, [(0, "#ffffff", 0.9), (0.3, "#fff3a0", 0.55),
                                                   (1, "#ffd23a", 0)]))
    rays(svg, c, c, 30, 156, 16, 9, "#fff6b8", 0.7, 0)
    rays(svg, c, c, 30, 120, 16, 5, "#ffffff", 0.8, 11.25)
    rnd = random.Random(17)
    for i in range(10):
        a = i * 36 + rnd.uniform(-8, 8)
        x, y = polar(c, c, rnd.uniform(80, 140), a)
        sparkle(svg, x, y, rnd.uniform(8, 16))


# ---- 9 ice break, 10 lock break ----

def ice_break(svg, t):
    c = 70
    op = 1 if t < 0.55 else max(0, 1 - (t - 0.55) / 0.45)
    rnd = random.Random(9)
    svg.circle(c, c, 30 + 30 * t, fill="#e6f8ff", fill_opacity=fmt(0.6 * (1 - t)))
    for i in range(10):
        a = i * 36 + rnd.uniform(-10, 10)
        dist = 12 + rnd.uniform(36, 56) * t
        x, y = polar(c, c, dist, a)
        y += 30 * t * t
        s = rnd.uniform(9, 15)
        rot = a + 200 * t * (1 if i % 2 else -1)
        tr = "translate(%s %s) rotate(%s)" % (fmt(x), fmt(y), fmt(rot))
        with svg.g(transform=tr, opacity=fmt(op)):
            d = P().M(0, -s).L(s * 0.62, s * 0.45).L(-s * 0.5, s * 0.7).Z()
            svg.path(d, fill="#c6f0ff", stroke=OUTLINE, stroke_width=2.4, stroke_linejoin="round")
            svg.path(P().M(0, -s * 0.6).L(s * 0.25, s * 0.25), fill="none", stroke="#ffffff",
                     stroke_width=1.8, stroke_linecap="round")
    for i in range(4):
        x, y = polar(c, c, 20 + 40 * t, i * 90 + 45)
        sparkle(svg, x, y, 8 * (1 - t) + 3, "#ffffff", op)


def lock_break(svg, t):
    c = 70
    op = 1 if t < 0.55 else max(0, 1 - (t - 0.55) / 0.45)
    rnd = random.Random(10)
    # the padlock springs open and drops
    with svg.g(transform="translate(0 %s)" % fmt(24 * t * t), opacity=fmt(op)):
        shackle_lift = 10 * min(1, t * 3)
        with svg.g(transform="rotate(%s 70 70)" % fmt(-18 * t)):
            svg.path(P().M(61, 62).V(52 - shackle_lift).A(9, 9, 0, 0, 1, 79, 52 - shackle_lift)
                     .V(58 - shackle_lift), fill="none", stroke=OUTLINE, stroke_width=9,
                     stroke_linecap="round")
            svg.path(P().M(61, 62).V(52 - shackle_lift).A(9, 9, 0, 0, 1, 79, 52 - shackle_lift)
                     .V(58 - shackle_lift), fill="none", stroke=STEEL, stroke_width=4,
                     stroke_linecap="round")
            body = rrect_d(56, 60, 28, 22, 5)
            svg.path(body, fill=OUTLINE, stroke=OUTLINE, stroke_width=7, stroke_linejoin="round")
            svg.path(body, fill=svg.lin(0, 60, 0, 82, [(0, "#fff09a"), (0.5, "#ffc933"),
                                                        (1, "#e08a00")]),
                     stroke=OUTLINE, stroke_width=2.6)
            svg.circle(70, 69, 3.2, fill=OUTLINE)
    for i in range(8):
        a = i * 45 + rnd.uniform(-12, 12)
        x, y = polar(c, c, 16 + rnd.uniform(34, 52) * t, a)
        y += 30 * t * t
        tr = "translate(%s %s) rotate(%s)" % (fmt(x), fmt(y), fmt(a + 180 * t))
        with svg.g(transform=tr, opacity=fmt(op)):
            svg.ellipse(0, 0, 7, 4.6, fill="none", stroke=OUTLINE, stroke_width=6)
            svg.ellipse(0, 0, 7, 4.6, fill="none", stroke=STEEL, stroke_width=2.8)
    for i in range(4):
        x, y = polar(c, c, 24 + 30 * t, i * 90)
        sparkle(svg, x, y, 9 * (1 - t) + 3, "#ffe066", op)


# ---- 11 beam ----

def beam(svg):
    w, h = 160, 48
    cy = h / 2
    svg.path(P().M(4, cy).Q(80, cy - 16, 140, cy - 14).L(140, cy + 14).Q(80, cy + 16, 4, cy).Z(),
             fill=svg.lin(0, 0, 150, 0, [(0, "#b98cff", 0), (0.7, "#d6b8ff", 0.7),
                                         (1, "#ffffff", 0.95)]))
    svg.path(P().M(20, cy).Q(90, cy - 7, 140, cy - 6).L(140, cy + 6).Q(90, cy + 7, 20, cy).Z(),
             fill=svg.lin(0, 0, 150, 0, [(0, "#ffffff", 0), (1, "#ffffff", 1)]))
    svg.circle(138, cy, 17, fill=svg.rad(138, cy, 20, [(0, "#ffffff"), (0.5, "#f0e4ff"),
                                                        (1, "#b98cff", 0)]))
    sparkle(svg, 138, cy, 16, "#ffffff")
    for x, y, s in ((60, cy - 9, 4), (95, cy + 9, 5), (30, cy + 4, 3)):
        sparkle(svg, x, y, s, "#ffffff", 0.9)


# ---- 13 bomb flash ----

def bomb_flash(svg, t):
    c = 100
    op = 1 - t * t
    r = 30 + 66 * t
    svg.circle(c, c, r, fill=svg.rad(c, c, r, [(0, "#ffffff", op), (0.5, "#fff3a0", 0.8 * op),
                                               (1, "#ff9a2e", 0)]))
    rays(svg, c, c, r * 0.3, r * 1.05, 10, 12, "#ffffff", 0.85 * op, 18 * t)
    svg.circle(c, c, r * 0.9, fill="none", stroke="#ffffff", stroke_opacity=fmt(op),
               stroke_width=fmt(8 * (1 - t) + 2))


# ---- 15 board renewal ----

def renewal(svg):
    w, h = 720, 920
    cx, cy = w / 2, h / 2
    svg.rect(0, 0, w, h, rx=40, fill=svg.rad(cx, cy, 520, [(0, "#ffffff", 0.0),
                                                          (0.6, "#d9c2ff", 0.25),
                                                          (1, "#a66bff", 0.5)]))
    # swirl arms
    cols = ["#ffd93b", "#52d273", "#3fa9ff", "#ff6fb1"]
    for k in range(4):
        pts = []
        for i in range(40):
            t = i / 39
            a = math.radians(k * 90 + 260 * t)
            r = 40 + 380 * t
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a) * 1.2))
        d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts)
        svg.path(d, fill="none", stroke=cols[k], stroke_opacity=0.55, stroke_width=26,
                 stroke_linecap="round", stroke_linejoin="round")
        svg.path(d, fill="none", stroke="#ffffff", stroke_opacity=0.8, stroke_width=8,
                 stroke_linecap="round", stroke_linejoin="round")
    rnd = random.Random(15)
    for i in range(36):
        sparkle(svg, rnd.uniform(40, w - 40), rnd.uniform(40, h - 40), rnd.uniform(8, 20))
    # hourglass emblem in the middle
    from items import hourglass
    with svg.g(transform="translate(%s %s) scale(1.3)" % (fmt(cx - 65), fmt(cy - 65))):
        hourglass(svg)


# ---- screen glass, selector, hint ----

def vignette(svg):
    w, h = 480, 800
    g = svg.rad(240, 400, 300, [(0, "#ff2a3d", 0), (0.62, "#ff2a3d", 0), (0.85, "#ff2a3d", 0.28),
                                (1, "#d0102a", 0.6)],
                transform="translate(240 400) scale(1 1.667) translate(-240 -400)")
    svg.rect(0, 0, w, h, fill=g)
    # a few bright cracks of light at the corners
    for (x, y, a) in ((0, 0, 45), (480, 0, 135), (0, 800, -45), (480, 800, -135)):
        for da in (-12, 0, 12):
            x1, y1 = polar(x, y, 90, a + da)
            svg.line(x, y, x1, y1, stroke="#ffd0d6", stroke_opacity=0.5, stroke_width=3,
                     stroke_linecap="round")


def selector(svg):
    s = 110
    svg.path(rrect_d(5, 5, 100, 100, 20), fill="#fff6b0", fill_opacity=0.22, stroke="#ffe066",
             stroke_opacity=0.6, stroke_width=8)
    for (x, y, sx, sy) in ((5, 5, 1, 1), (105, 5, -1, 1), (5, 105, 1, -1), (105, 105, -1, -1)):
        d = P().M(x, y + sy * 30).L(x, y + sy * 12).Q(x, y, x + sx * 12, y).L(x + sx * 30, y)
        svg.path(d, fill="none", stroke=OUTLINE, stroke_width=11, stroke_linecap="round",
                 stroke_linejoin="round")
        svg.path(d, fill="none", stroke="#ffffff", stroke_width=5.5, stroke_linecap="round",
                 stroke_linejoin="round")
    sparkle(svg, 96, 14, 10, "#ffffff")


def board_cursor(svg):
    # The keyboard's place on the board: a thick cyan ring with a dark edge
    # and bright corners, wider than the selector so both show on one slot.
    svg.path(rrect_d(8, 8, 104, 104, 24), fill="none", stroke=OUTLINE, stroke_width=16)
    svg.path(rrect_d(8, 8, 104, 104, 24), fill="none", stroke="#3ee8ff", stroke_width=9)
    for (x, y, sx, sy) in ((8, 8, 1, 1), (112, 8, -1, 1), (8, 112, 1, -1), (112, 112, -1, -1)):
        d = P().M(x, y + sy * 34).L(x, y + sy * 24).Q(x, y, x + sx * 24, y).L(x + sx * 34, y)
        svg.path(d, fill="none", stroke="#ffffff", stroke_width=5, stroke_linecap="round",
                 stroke_linejoin="round")


def hint_glow(svg):
    c = 55
    svg.circle(c, c, 54, fill=svg.rad(c, c, 55, [(0, "#ffffff", 0), (0.7, "#fff6b0", 0.15),
                                                 (0.86, "#ffe066", 0.7), (1, "#ffd23a", 0)]))
    for a in (45, 135, 225, 315):
        x, y = polar(c, c, 47, a)
        sparkle(svg, x, y, 9)


def hint_arrow(svg):
    d = P().M(8, 24).L(40, 24).L(40, 10).L(66, 35).L(40, 60).L(40, 46).L(8, 46).Z()
    svg.path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=8, stroke_linejoin="round")
    svg.path(d, fill=svg.lin(0, 10, 0, 60, [(0, "#fff6b0"), (1, "#ffc21f")]), stroke=OUTLINE,
             stroke_width=2.6, stroke_linejoin="round")
    svg.path(P().M(12, 29).L(44, 29), stroke="#ffffff", stroke_opacity=0.7, stroke_width=3,
             stroke_linecap="round")


def build(out):
    for i, t in enumerate(frame_times()):
        s = Svg(120, 120)
        crash(s, t)
        out("Sprites/Effects/Crash/crash_%d.svg" % i, s)
        s = Svg(300, 300)
        blast(s, t)
        out("Sprites/Effects/Blast/blast_%d.svg" % i, s)
        s = Svg(140, 140)
        ice_break(s, t)
        out("Sprites/Effects/IceBreak/ice_break_%d.svg" % i, s)
        s = Svg(140, 140)
        lock_break(s, t)
        out("Sprites/Effects/LockBreak/lock_break_%d.svg" % i, s)
        s = Svg(200, 200)
        bomb_flash(s, t)
        out("Sprites/Effects/BombFlash/bomb_flash_%d.svg" % i, s)
    for i in range(2):
        s = Svg(100, 100)
        power_marker(s, i)
        out("Sprites/Effects/power_marker_%d.svg" % i, s)
    singles = [
        ("lightning_row", 100, 100, lightning_row),
        ("fire_arrow", 240, 80, fire_arrow),
        ("clock_marker", 100, 100, clock_marker),
        ("star_burst", 200, 200, star_burst),
        ("beam", 160, 48, beam),
        ("mini_star", 48, 48, mini_star),
        ("renewal", 720, 920, renewal),
        ("new_item_sparkle", 320, 320, new_item_sparkle),
        ("glass", 480, 800, vignette),
        ("selector", 110, 110, selector),
        ("board_cursor", 120, 120, board_cursor),
        ("hint_glow", 110, 110, hint_glow),
        ("hint_arrow", 74, 70, hint_arrow),
    ]
    for name, w, h, fn in singles:
        s = Svg(w, h)
        fn(s)
        out("Sprites/Effects/%s.svg" % name, s)
    s = Svg(120, 920)
    lightning_line(s, 120, 920, 14)
    out("Sprites/Effects/lightning_line.svg", s)
