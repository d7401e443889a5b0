"""GribManager.CellSprite (cell backgrounds, effect overlays, special piece faces), the hit
animations of the special pieces (NewLevelManage.cellAnimations) and the parts of
FreezeAni.

CellSprite entries and their roles:
  0  background of grid style 0 (levels 1-24, meadow)
  1  overlay 1  / layered piece, 1 layer left (type 102): an open crate, one cracked brace
  2  overlay 2  / layered piece, 2 layers left (type 103): a crate with crossed braces
  3  overlay 3  / layered piece, 3 layers left (type 104): the same with iron corners
  4  lock overlay / layered piece, 4 layers left (type 105): the crate chained and padlocked
  5  ice overlay / ice block of a frozen piece (type 106): translucent ice
  6  background of grid style 6 (levels 25-49, beach) / overlay 6
  7  background of grid style 7 (levels 50-89, jungle) / overlay 7
  8  background of grid style 8 (levels 90-100, snow) / overlay 8
  9  overlay 9: a cobweb
The crates are open frames, so that as overlays they cage the animal under them instead of
hiding it, and the ice is translucent, so that the animal of a frozen piece shows through.
"""

import math
import random

from svglib import OUTLINE, P, Svg, dark, fmt, light, polar, rrect_d, star_d

WOOD = {1: "#f0c383", 2: "#e0a35d", 3: "#cc8644", 4: "#ba7036"}
STEEL = "#b7c2d6"
GOLD = "#ffc933"

TILE_STYLES = {
    # grid style: (name, top colour, bottom colour, motif colour)
    0: ("meadow", "#f6fce6", "#d9efb9", "#9fd071"),
    6: ("beach", "#fff6dd", "#f6dcaa", "#e6b56c"),
    7: ("jungle", "#e4f8f0", "#b9e6d6", "#6fc3a6"),
    8: ("snow", "#f1f2ff", "#d3d7f8", "#9aa3e8"),
}


def outlined(svg, tag, attrs, fill, outer=8.0, inner=3.0, **extra):
    svg.el(tag, **attrs, fill=OUTLINE, stroke=OUTLINE, stroke_width=outer,
           stroke_linejoin="round")
    svg.el(tag, **attrs, fill=fill, stroke=OUTLINE, stroke_width=inner, stroke_linejoin="round",
           **extra)


def plank(svg, cx, cy, length, width, angle, wood, cracked=False):
    d = rrect_d(-length / 2, -width / 2, length, width, 3)
    tr = "translate(%s %s) rotate(%s)" % (fmt(cx), fmt(cy), fmt(angle))
    grad = svg.lin(0, -width / 2, 0, width / 2, [(0, light(wood, 0.3)), (1, dark(wood, 0.15))])
    svg.path(d, transform=tr, fill=OUTLINE, stroke=OUTLINE, stroke_width=7,
             stroke_linejoin="round")
    svg.path(d, transform=tr, fill=grad, stroke=OUTLINE, stroke_width=2.6,
             stroke_linejoin="round")
    with svg.g(transform=tr):
        for x0, x1, y in ((-length * 0.35, -length * 0.1, -width * 0.15),
                          (length * 0.05, length * 0.32, width * 0.18)):
            svg.line(x0, y, x1, y, stroke=dark(wood, 0.35), stroke_width=1.6,
                     stroke_linecap="round")
        if cracked:
            svg.path(P().M(-4, -width / 2).L(1, -1.5).L(-2, 1.5).L(3, width / 2), fill="none",
                     stroke=OUTLINE, stroke_width=2.4, stroke_linejoin="round")


def chain(svg, x0, y0, x1, y1, links=9):
    ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
    for i in range(links):
        t = (i + 0.5) / links
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        tr = "translate(%s %s) rotate(%s)" % (fmt(x), fmt(y), fmt(ang))
        if i % 2 == 0:
            svg.ellipse(0, 0, 6.2, 4.2, transform=tr, fill="none", stroke=OUTLINE,
                        stroke_width=5.6)
            svg.ellipse(0, 0, 6.2, 4.2, transform=tr, fill="none", stroke=STEEL,
                        stroke_width=2.4)
        else:
            svg.rect(-6, -1.8, 12, 3.6, rx=1.8, transform=tr, fill=light(STEEL, 0.3),
                     stroke=OUTLINE, stroke_width=1.8)


def padlock(svg, cx, cy, s=1.0):
    w, h = 26 * s, 21 * s
    shackle = P().M(cx - 8 * s, cy).V(cy - 8 * s).A(8 * s, 8 * s, 0, 0, 1, cx + 8 * s, cy - 8 * s)\
        .V(cy)
    svg.path(shackle, fill="none", stroke=OUTLINE, stroke_width=9 * s, stroke_linecap="round")
    svg.path(shackle, fill="none", stroke=STEEL, stroke_width=4 * s, stroke_linecap="round")
    body = rrect_d(cx - w / 2, cy - 2 * s, w, h, 5 * s)
    g = svg.lin(cx, cy - 2 * s, cx, cy + h, [(0, "#fff09a"), (0.5, GOLD), (1, "#e08a00")])
    svg.path(body, fill=OUTLINE, stroke=OUTLINE, stroke_width=7 * s, stroke_linejoin="round")
    svg.path(body, fill=g, stroke=OUTLINE, stroke_width=2.6 * s, stroke_linejoin="round")
    svg.circle(cx, cy + 6 * s, 3.2 * s, fill=OUTLINE)
    svg.path(P().M(cx - 1.8 * s, cy + 7 * s).L(cx + 1.8 * s, cy + 7 * s).L(cx + 1 * s, cy + 13 * s)
             .L(cx - 1 * s, cy + 13 * s).Z(), fill=OUTLINE)
    svg.rect(cx - w / 2 + 3 * s, cy + 0.5 * s, w * 0.3, 3 * s, rx=1.5 * s, fill="#ffffff",
             fill_opacity=0.6)


def corner_bracket(svg, cx, cy, sx, sy):
    """An L-shaped iron plate at a corner; sx, sy = +1/-1 point into the crate."""
    pts = [(cx, cy), (cx + sx * 22, cy), (cx + sx * 22, cy + sy * 9), (cx + sx * 9, cy + sy * 9),
           (cx + sx * 9, cy + sy * 22), (cx, cy + sy * 22)]
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts) + "Z"
    svg.path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=6, stroke_linejoin="round")
    svg.path(d, fill=svg.lin(cx, cy, cx + sx * 22, cy + sy * 22,
                             [(0, light(STEEL, 0.4)), (1, dark(STEEL, 0.2))]),
             stroke=OUTLINE, stroke_width=2.2, stroke_linejoin="round")
    svg.circle(cx + sx * 5, cy + sy * 5, 2, fill=OUTLINE)
    svg.circle(cx + sx * 16, cy + sy * 4.5, 1.6, fill=OUTLINE)
    svg.circle(cx + sx * 4.5, cy + sy * 16, 1.6, fill=OUTLINE)


def crate(svg, layers, icon=False):
    wood = WOOD[layers]
    frame = rrect_d(6, 6, 88, 88, 11) + rrect_d(19, 19, 62, 62, 4)
    # interior: a wash, so the crate reads as a box yet shows what is under it
    svg.rect(18, 18, 64, 64, rx=4, fill=dark(wood, 0.3 if icon else 0.45),
             fill_opacity=1.0 if icon else 0.4)
    for i in range(1, 4):
        y = 19 + i * 62 / 4
        svg.line(19, y, 81, y, stroke=dark(wood, 0.5), stroke_width=1.4,
                 stroke_opacity=0.5 if icon else 0.35)
    # braces
    if layers >= 2:
        plank(svg, 50, 50, 78, 13, 45, wood)
    plank(svg, 50, 50, 78, 13, -45, wood, cracked=(layers == 1))
    # frame on top of the brace ends
    g = svg.lin(0, 6, 0, 94, [(0, light(wood, 0.35)), (0.5, wood), (1, dark(wood, 0.2))])
    svg.path(rrect_d(6, 6, 88, 88, 11), fill="none", stroke=OUTLINE, stroke_width=8)
    svg.path(frame, fill=g, fill_rule="evenodd", stroke=OUTLINE, stroke_width=2.8,
             stroke_linejoin="round")
    # grain and nails on the frame bars
    gc = dark(wood, 0.38)
    for x0, y0, x1, y1 in ((24, 11, 44, 11), (56, 14, 76, 14), (26, 89, 46, 89), (54, 86, 72, 86),
                           (11, 28, 11, 46), (14, 56, 14, 72), (89, 30, 89, 48), (86, 56, 86, 74)):
        svg.line(x0, y0, x1, y1, stroke=gc, stroke_width=1.5, stroke_linecap="round")
    for x, y in ((12.5, 12.5), (87.5, 12.5), (12.5, 87.5), (87.5, 87.5)):
        svg.circle(x, y, 2.1, fill=OUTLINE)
    svg.path(P().M(11, 16).Q(11, 11, 16, 11).L(40, 11), fill="none", stroke="#ffffff",
             stroke_opacity=0.55, stroke_width=2.2, stroke_linecap="round")
    if layers >= 3:
        corner_bracket(svg, 6.5, 6.5, 1, 1)
        corner_bracket(svg, 93.5, 6.5, -1, 1)
        corner_bracket(svg, 6.5, 93.5, 1, -1)
        corner_bracket(svg, 93.5, 93.5, -1, -1)
    if layers >= 4:
        chain(svg, 14, 14, 86, 86, 9)
        chain(svg, 86, 14, 14, 86, 9)
        padlock(svg, 50, 52, 1.05)
    # layer pips along the bottom bar: one per layer left
    n = layers
    for i in range(n):
        x = 50 + (i - (n - 1) / 2) * 10
        svg.circle(x, 88, 3.6, fill=OUTLINE)
        svg.circle(x, 88, 2.3, fill="#fff4c2")


def ice_block(svg, size=100, strong=False):
    k = 1.25 if strong else 1.0
    body = rrect_d(5, 5, 90, 90, 17)
    svg.path(body, fill="none", stroke=OUTLINE, stroke_width=7.5, stroke_linejoin="round")
    g = svg.lin(10, 8, 90, 92, [(0, "#f2fdff", min(1, 0.85 * k)), (0.45, "#b2e9ff", 0.42 * k),
                                (1, "#63bff0", min(1, 0.7 * k))])
    svg.path(body, fill=g, stroke="#dff7ff", stroke_width=2.4, stroke_linejoin="round")
    # facets
    svg.path(P().M(95, 60).L(95, 78).Q(95, 95, 78, 95).L(60, 95).Z(), fill="#2f8fd8",
             fill_opacity=0.28)
    svg.path(P().M(5, 40).L(5, 22).Q(5, 5, 22, 5).L(40, 5).Z(), fill="#ffffff", fill_opacity=0.5)
    svg.path(rrect_d(12, 12, 76, 76, 11), fill="none", stroke="#ffffff", stroke_opacity=0.7,
             stroke_width=2.2)
    # shine streaks
    svg.path(P().M(20, 46).L(46, 20).L(54, 20).L(20, 54).Z(), fill="#ffffff", fill_opacity=0.55)
    svg.path(P().M(20, 62).L(62, 20).L(66, 20).L(20, 66).Z(), fill="#ffffff", fill_opacity=0.4)
    svg.path(P().M(60, 82).L(82, 60).L(82, 66).L(66, 82).Z(), fill="#ffffff", fill_opacity=0.35)
    # frost at the corners
    for x, y, r in ((12, 82, 3), (17, 88, 2.2), (86, 14, 2.6), (80, 10, 1.8), (90, 22, 1.6)):
        svg.circle(x, y, r, fill="#ffffff", fill_opacity=0.9)
    svg.path(star_d(76, 26, 6, 1.6, 4, -90, 0.4), fill="#ffffff")
    svg.path(body, fill="none", stroke=OUTLINE, stroke_width=2.6, stroke_linejoin="round")


def tile(svg, style):
    _name, top, bottom, motif = TILE_STYLES[style]
    g = svg.lin(0, 2, 0, 98, [(0, top), (1, bottom)])
    svg.path(rrect_d(2, 2, 96, 96, 14), fill=g, fill_opacity=0.93)
    svg.path(rrect_d(2, 2, 96, 96, 14), fill="none", stroke=dark(bottom, 0.25),
             stroke_opacity=0.55, stroke_width=2)
    svg.path(rrect_d(6.5, 6.5, 87, 87, 10), fill="none", stroke="#ffffff", stroke_opacity=0.75,
             stroke_width=2.2)
    svg.path(P().M(10, 88).Q(50, 95, 90, 88), fill="none", stroke=dark(bottom, 0.2),
             stroke_opacity=0.25, stroke_width=3, stroke_linecap="round")
    op = 0.45
    if style == 0:  # clover
        for a in (-90, 30, 150):
            x, y = polar(84, 84, 3.2, a)
            svg.circle(x, y, 3, fill=motif, fill_opacity=op)
        svg.circle(16, 18, 1.8, fill=motif, fill_opacity=op)
    elif style == 6:  # sand specks and a tiny shell
        for x, y in ((18, 22), (26, 16), (80, 78)):
            svg.circle(x, y, 1.6, fill=motif, fill_opacity=op)
        svg.path(P().M(78, 90).Q(84, 76, 90, 90).Z(), fill=motif, fill_opacity=op)
    elif style == 7:  # leaf
        svg.path(P().M(76, 90).Q(78, 76, 92, 76).Q(90, 90, 76, 90).Z(), fill=motif,
                 fill_opacity=op)
        svg.circle(16, 18, 1.8, fill=motif, fill_opacity=op)
    elif style == 8:  # snowflake
        for a in (0, 60, 120):
            x0, y0 = polar(84, 84, 6, a)
            x1, y1 = polar(84, 84, 6, a + 180)
            svg.line(x0, y0, x1, y1, stroke=motif, stroke_opacity=op + 0.1, stroke_width=1.8,
                     stroke_linecap="round")
        svg.circle(16, 18, 1.8, fill=motif, fill_opacity=op)


def cobweb(svg):
    cx, cy = 50, 50
    spokes = [polar(cx, cy, 60, a) for a in range(-90, 270, 45)]
    clip = [(min(97, max(3, x)), min(97, max(3, y))) for x, y in spokes]
    rings = [16, 29, 42]
    lines = []
    for x, y in clip:
        lines.append(str(P().M(cx, cy).L(x, y)))
    for r in rings:
        p = P()
        pts = []
        for a in range(-90, 270, 45):
            rr = r * (1.0 if a % 90 else 1.25)
            pts.append(polar(cx, cy, rr, a))
        p.M(*pts[0])
        for i in range(1, len(pts) + 1):
            a, b = pts[i - 1], pts[i % len(pts)]
            mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
            sx, sy = mx + (cx - mx) * 0.18, my + (cy - my) * 0.18
            p.Q(sx, sy, *b)
        lines.append(str(p))
    for d in lines:
        svg.path(d, fill="none", stroke=OUTLINE, stroke_opacity=0.55, stroke_width=3.4,
                 stroke_linecap="round", stroke_linejoin="round")
    for d in lines:
        svg.path(d, fill="none", stroke="#ffffff", stroke_width=1.6, stroke_linecap="round",
                 stroke_linejoin="round")
    # a little spider
    svg.line(76, 3, 76, 70, stroke=OUTLINE, stroke_width=1.2)
    for sx in (-1, 1):
        for dy in (-3, 0, 3):
            svg.path(P().M(76, 74 + dy).Q(76 + sx * 6, 70 + dy, 76 + sx * 9, 76 + dy * 1.6),
                     fill="none", stroke=OUTLINE, stroke_width=1.6, stroke_linecap="round")
    svg.circle(76, 75, 5, fill="#3b2a4d", stroke=OUTLINE, stroke_width=1.6)
    svg.circle(74.3, 74, 1.2, fill="#ffffff")
    svg.circle(77.7, 74, 1.2, fill="#ffffff")


# ---- hit animations ----

def _debris_frame(svg, t, pieces, puff=None):
    """Draws flying pieces at animation time t in [0, 1] on a 140 x 140 canvas centred at 70."""
    cx = cy = 70
    if puff:
        r = 18 + 36 * t
        op = 0.9 * (1 - t * t)
        for a in range(0, 360, 60):
            x, y = polar(cx, cy, r * 0.55, a + 20 * t)
            svg.circle(x, y, r * 0.4, fill=puff, fill_opacity=fmt(op), stroke=OUTLINE,
                       stroke_opacity=fmt(0.35 * op), stroke_width=2)
        svg.circle(cx, cy, r * 0.5, fill=puff, fill_opacity=fmt(op))
    for kind, ang, speed, spin, size, col in pieces:
        dist = speed * t
        x, y = polar(cx, cy, 10 + dist, ang)
        y += 38 * t * t  # gravity
        rot = spin * t
        op = 1.0 if t < 0.6 else max(0.0, 1 - (t - 0.6) / 0.4)
        tr = "translate(%s %s) rotate(%s)" % (fmt(x), fmt(y), fmt(rot))
        with svg.g(transform=tr, opacity=fmt(op)):
            if kind == "splinter":
                svg.path(P().M(-size, -size * 0.28).L(size * 0.9, -size * 0.18).L(size, size * 0.1)
                         .L(-size * 0.7, size * 0.3).Z(), fill=col, stroke=OUTLINE,
                         stroke_width=2, stroke_linejoin="round")
            elif kind == "link":
                svg.ellipse(0, 0, size, size * 0.66, fill="none", stroke=OUTLINE,
                            stroke_width=6)
                svg.ellipse(0, 0, size, size * 0.66, fill="none", stroke=col, stroke_width=2.8)
            elif kind == "plate":
                svg.rect(-size, -size * 0.4, size * 2, size * 0.8, rx=1.5, fill=col,
                         stroke=OUTLINE, stroke_width=2.6)
                svg.circle(-size * 0.5, 0, 1.6, fill=OUTLINE)
            elif kind == "shard":
                svg.path(P().M(0, -size).L(size * 0.6, size * 0.5).L(-size * 0.5, size * 0.7).Z(),
                         fill=col, fill_opacity=0.9, stroke=OUTLINE, stroke_width=2.4,
                         stroke_linejoin="round")
                svg.path(P().M(0, -size * 0.6).L(size * 0.2, size * 0.2), fill="none",
                         stroke="#ffffff", stroke_width=1.4)
            elif kind == "spark":
                svg.path(star_d(0, 0, size, size * 0.3, 4, -90, 0.5), fill=col)


def _pieces(seed, n, kinds, sizes, speeds):
    rnd = random.Random(seed)
    out = []
    for i in range(n):
        ang = -90 + (i + rnd.uniform(-0.3, 0.3)) * 360.0 / n
        kind, col = kinds[i % len(kinds)]
        out.append((kind, ang, rnd.uniform(*speeds), rnd.uniform(-260, 260),
                    rnd.uniform(*sizes), col))
    return out


HIT_ANIMS = [
    # (index = type - 102, name, description, pieces, puff colour)
    (0, "crate_burst", "the last layer: the crate bursts into planks",
     _pieces(102, 10, [("splinter", WOOD[1]), ("splinter", light(WOOD[1], 0.3)),
                       ("spark", "#fff3a0")], (9, 15), (32, 56)), "#fff3dc"),
    (1, "brace_break", "a brace breaks off: splinters",
     _pieces(103, 8, [("splinter", WOOD[2]), ("splinter", WOOD[1])], (8, 13), (26, 48)),
     "#fbe6c4"),
    (2, "iron_off", "the iron corners fall off",
     _pieces(104, 8, [("plate", STEEL), ("splinter", WOOD[3])], (7, 11), (26, 48)), "#e9edf5"),
    (3, "chain_snap", "the chains snap and the lock springs",
     _pieces(105, 10, [("link", STEEL), ("link", light(STEEL, 0.2)), ("spark", "#ffe066")],
             (6, 8), (28, 52)), "#fff6d0"),
    (4, "ice_chip", "chips of ice fly off",
     _pieces(106, 9, [("shard", "#bfeeff"), ("shard", "#e9fbff"), ("spark", "#ffffff")],
             (8, 13), (26, 50)), "#e6f8ff"),
]
HIT_FRAMES = 4


def frost(svg):
    """FreezeAni front layer: frost creeping in from the corners over the animal."""
    for (x, y, a) in ((8, 8, 45), (92, 8, 135), (8, 92, -45), (92, 92, -135)):
        for k, (r, op) in enumerate(((18, 0.55), (11, 0.75))):
            svg.circle(x, y, r, fill="#ffffff", fill_opacity=op)
        for da in (-25, 0, 25):
            x1, y1 = polar(x, y, 26, a + da)
            svg.line(x, y, x1, y1, stroke="#ffffff", stroke_width=2.2, stroke_linecap="round",
                     stroke_opacity=0.85)
    svg.path(rrect_d(9, 9, 82, 82, 14), fill="#bfeaff", fill_opacity=0.18)


def glint(svg, t):
    """FreezeAni shine that sweeps across the ice, frame time t in [0, 1]."""
    x = -20 + 140 * t
    op = math.sin(math.pi * t)
    svg.path(P().M(x - 14, 100).L(x + 8, 0).L(x + 20, 0).L(x - 2, 100).Z(), fill="#ffffff",
             fill_opacity=fmt(0.6 * op))
    svg.path(P().M(x + 8, 100).L(x + 30, 0).L(x + 35, 0).L(x + 13, 100).Z(), fill="#ffffff",
             fill_opacity=fmt(0.45 * op))
    svg.path(star_d(min(86, max(14, x + 14)), 20 + 50 * t, 6, 1.6, 4, -90, 0.4), fill="#ffffff",
             fill_opacity=fmt(op))


def build(out):
    for style in (0, 6, 7, 8):
        s = Svg(100, 100)
        tile(s, style)
        out("Sprites/Cells/%d.svg" % style, s)
    for layers in (1, 2, 3, 4):
        s = Svg(100, 100)
        crate(s, layers)
        out("Sprites/Cells/%d.svg" % layers, s)
    s = Svg(100, 100)
    ice_block(s)
    out("Sprites/Cells/5.svg", s)
    s = Svg(100, 100)
    cobweb(s)
    out("Sprites/Cells/9.svg", s)
    for idx, name, _desc, pieces, puff in HIT_ANIMS:
        for f in range(HIT_FRAMES):
            s = Svg(140, 140)
            _debris_frame(s, (f + 0.6) / (HIT_FRAMES + 0.2), pieces, puff)
            out("Sprites/Cells/Hit/%d_%s_%d.svg" % (idx, name, f), s)
    s = Svg(100, 100)
    frost(s)
    out("Sprites/Cells/FreezeAni/frost.svg", s)
    for f in range(4):
        s = Svg(100, 100)
        glint(s, (f + 0.5) / 4)
        out("Sprites/Cells/FreezeAni/glint_%d.svg" % f, s)
