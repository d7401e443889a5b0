"""The magic piece, the star piece, the flying star and the two goal icons."""

import math

from svglib import OUTLINE, P, Svg, eye, gloss, star_d

RAINBOW = ["#ff4d5e", "#ff9a2e", "#ffd93b", "#52d273", "#3fa9ff", "#a066ff"]


def swirl_wedges(svg, cx, cy, r, colors, twist=70, rot=0.0):
    n = len(colors)
    steps = 8

    def boundary(k):
        pts = []
        for s in range(steps + 1):
            t = s / steps
            a = math.radians(rot + k * 360.0 / n + twist * t)
            pts.append((cx + r * t * math.cos(a), cy + r * t * math.sin(a)))
        return pts

    for k in range(n):
        b0, b1 = boundary(k), boundary(k + 1)
        p = P().M(cx, cy)
        for x, y in b0[1:]:
            p.L(x, y)
        p.A(r, r, 0, 0, 1, *b1[-1])
        for x, y in reversed(b1[1:-1]):
            p.L(x, y)
        p.Z()
        svg.path(p, fill=colors[k])


def magic(svg):
    cx, cy, r = 50, 50, 41
    svg.circle(cx, cy, r, fill=OUTLINE, stroke=OUTLINE, stroke_width=9)
    swirl_wedges(svg, cx, cy, r, RAINBOW, twist=80, rot=-100)
    # shading over the swirl: light top-left, dark rim
    svg.circle(cx, cy, r, fill=svg.rad(38, 34, 62, [(0, "#ffffff", 0.55), (0.45, "#ffffff", 0.0),
                                                    (0.8, "#2b1a3a", 0.0),
                                                    (1, "#2b1a3a", 0.45)]))
    svg.circle(cx, cy, r, fill="none", stroke=OUTLINE, stroke_width=3.2)
    # glowing core
    svg.circle(cx, cy, 15, fill=svg.rad(cx, cy, 16, [(0, "#ffffff"), (0.55, "#fff6c9"),
                                                     (1, "#fff6c9", 0)]))
    svg.path(star_d(cx, cy, 15, 4.2, 4, -90, 1.2), fill="#ffffff", stroke="#fff3a8",
             stroke_width=1.2)
    gloss(svg, 35, 28, 12, 6, 0.55, -30)
    for (x, y, s) in ((70, 30, 5.5), (27, 66, 4), (68, 70, 3.5)):
        svg.path(star_d(x, y, s, s * 0.3, 4, -90, 0.6), fill="#ffffff", fill_opacity=0.9)


def star_piece(svg, cx=50, cy=53, r=47, face=True):
    outer = star_d(cx, cy, r, r * 0.5, 5, -90, r * 0.13)
    k = max(0.45, r / 47.0)  # line widths follow the size, a little bolder when small
    svg.path(outer, fill=OUTLINE, stroke=OUTLINE, stroke_width=9 * k, stroke_linejoin="round")
    gold = svg.rad(cx - r * 0.25, cy - r * 0.35, r * 1.35, [(0, "#fff7b0"), (0.4, "#ffd23a"),
                                                           (1, "#f08a00")])
    svg.path(outer, fill=gold, stroke=OUTLINE, stroke_width=3.2 * k, stroke_linejoin="round")
    # bevel: a lighter inner star
    inner = star_d(cx, cy + r * 0.02, r * 0.7, r * 0.35, 5, -90, r * 0.1)
    svg.path(inner, fill="#ffe566", fill_opacity=0.75)
    gloss(svg, cx - r * 0.28, cy - r * 0.3, r * 0.2, r * 0.1, 0.6, -35)
    if face:
        eye(svg, cx - r * 0.19, cy - r * 0.02, r * 0.1)
        eye(svg, cx + r * 0.19, cy - r * 0.02, r * 0.1)
        svg.path(P().M(cx - r * 0.13, cy + r * 0.16).Q(cx, cy + r * 0.3, cx + r * 0.13,
                                                        cy + r * 0.16),
                 fill="none", stroke=OUTLINE, stroke_width=2.6, stroke_linecap="round")
        svg.ellipse(cx - r * 0.36, cy + r * 0.14, r * 0.09, r * 0.055, fill="#ff7a59",
                    fill_opacity=0.6)
        svg.ellipse(cx + r * 0.36, cy + r * 0.14, r * 0.09, r * 0.055, fill="#ff7a59",
                    fill_opacity=0.6)


def flying_star(svg):
    # a trail of light towards the lower left, then the star
    trail = svg.lin(8, 92, 62, 38, [(0, "#fff3a0", 0), (0.6, "#ffe45c", 0.55),
                                     (1, "#fffbe0", 0.9)])
    svg.path(P().M(6, 94).L(48, 40).Q(64, 38, 66, 52).L(10, 96).Z(), fill=trail)
    for (x, y, s) in ((22, 70, 5), (12, 84, 3.5), (34, 80, 3)):
        svg.path(star_d(x, y, s, s * 0.3, 4, -90, 0.5), fill="#ffffff", fill_opacity=0.9)
    star_piece(svg, 62, 40, 32, face=False)


def goal_frozen(svg):
    """The frozen-pieces goal icon: an ice cube with a paw frozen inside."""
    from cells import ice_block
    ice_block(svg, 100, strong=True)
    paw = "#7a5ab8"
    svg.ellipse(50, 60, 13, 11, fill=paw, fill_opacity=0.8)
    for x, y in ((35, 44), (45, 38), (55, 38), (65, 44)):
        svg.ellipse(x, y, 5.2, 6.2, fill=paw, fill_opacity=0.8)
    gloss(svg, 30, 26, 12, 5, 0.6, -30)


def goal_layered(svg):
    """The layered-pieces goal icon: a crate with four layer pips."""
    from cells import crate
    crate(svg, 4, icon=True)


def build(out):
    s = Svg(100, 100)
    magic(s)
    out("Sprites/Jewels/magic.svg", s)
    s = Svg(100, 100)
    star_piece(s)
    out("Sprites/Jewels/star.svg", s)
    s = Svg(100, 100)
    flying_star(s)
    out("Sprites/Jewels/star_flying.svg", s)
    s = Svg(100, 100)
    goal_layered(s)
    out("Sprites/Jewels/goal_layered.svg", s)
    s = Svg(100, 100)
    goal_frozen(s)
    out("Sprites/Jewels/goal_frozen.svg", s)
