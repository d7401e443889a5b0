"""Play-scene backgrounds (SetBackground.Background 0 to 3, one per level band), 480 x 800.
The middle, where the board lies, is kept calm; the scenery sits at the top, the sides and
the bottom."""

import random

from home import cloud
from mapscene import bush, flower, leafy, palm, pine, shell, snowflake, starfish, tree
from svglib import OUTLINE, P, Svg, fmt

W, H = 480, 800


def hills(svg, base, amp, color, seed, outline=0.3):
    rnd = random.Random(seed)
    p = P().M(0, H).L(0, base)
    for k in range(4):
        x0 = k * 120
        p.Q(x0 + 60, base - rnd.uniform(amp * 0.5, amp), x0 + 120, base + rnd.uniform(-8, 8))
    p.L(W, H).Z()
    svg.path(p, fill=color, stroke=OUTLINE, stroke_width=3, stroke_opacity=outline)


def calm_middle(svg, col, op):
    svg.rect(0, 0, W, H, fill=svg.rad(240, 430, 300, [(0, col, op), (0.7, col, op * 0.6),
                                                     (1, col, 0)],
                                      transform="translate(240 430) scale(1 1.35) "
                                                "translate(-240 -430)"))


def meadow(svg):
    svg.rect(0, 0, W, H, fill=svg.lin(0, 0, 0, H, [(0, "#7fd6ff"), (0.45, "#d6f4ff"),
                                                   (1, "#e9f9d0")]))
    rnd = random.Random(20)
    for _ in range(4):
        cloud(svg, rnd.uniform(20, 460), rnd.uniform(40, 170), rnd.uniform(0.7, 1.2))
    hills(svg, 300, 60, "#bfe88f", 21, 0.2)
    hills(svg, 360, 40, "#a8e06e", 22, 0.25)
    svg.rect(0, 380, W, H - 380, fill=svg.lin(0, 380, 0, H, [(0, "#a8e06e"), (1, "#86cc52")]))
    calm_middle(svg, "#f6ffe6", 0.55)
    for x, y, s in ((24, 380, 1.0), (456, 396, 1.1), (-6, 760, 1.3), (486, 770, 1.3)):
        tree(svg, x, y, s)
    for x, y in ((60, 780), (420, 790), (140, 792), (330, 786)):
        bush(svg, x, y, 1.1)
    for _ in range(14):
        x = rnd.choice([rnd.uniform(6, 40), rnd.uniform(440, 474), rnd.uniform(40, 440)])
        y = rnd.uniform(730, 795) if 40 < x < 440 else rnd.uniform(420, 790)
        flower(svg, x, y, 1.0, rnd.choice(["#ff6b9a", "#ffffff", "#ffd23a", "#b98cff"]))


def beach(svg):
    svg.rect(0, 0, W, H, fill=svg.lin(0, 0, 0, 230, [(0, "#6fcfff"), (1, "#dff6ff")]))
    rnd = random.Random(30)
    for _ in range(3):
        cloud(svg, rnd.uniform(20, 460), rnd.uniform(40, 150), rnd.uniform(0.7, 1.1))
    svg.circle(390, 110, 40, fill="#fff3a0", stroke="#ffd23a", stroke_width=6)
    svg.rect(0, 230, W, 120, fill=svg.lin(0, 230, 0, 350, [(0, "#3fa9ff"), (1, "#7fd6ff")]))
    for i in range(6):
        y = 250 + i * 16
        x = 40 + (i % 2) * 60
        for k in range(4):
            xx = x + k * 110
            svg.path(P().M(xx, y).Q(xx + 10, y - 6, xx + 20, y).Q(xx + 30, y + 6, xx + 40, y),
                     fill="none", stroke="#ffffff", stroke_width=2.6, stroke_opacity=0.7,
                     stroke_linecap="round")
    shore = P().M(0, 350)
    for k in range(8):
        shore.Q(k * 60 + 30, 340 + (k % 2) * 16, k * 60 + 60, 350)
    shore.L(W, H).L(0, H).Z()
    svg.path(shore, fill=svg.lin(0, 340, 0, H, [(0, "#fff1cf"), (1, "#f5d08a")]),
             stroke="#ffffff", stroke_width=6)
    calm_middle(svg, "#fffaf0", 0.5)
    palm(svg, 22, 470, 1.4)
    palm(svg, 440, 520, 1.2)
    for x, y, fn in ((60, 770, starfish), (420, 780, shell), (150, 790, shell), (330, 774,
                                                                                starfish),
                     (18, 640, shell), (462, 700, starfish)):
        fn(svg, x, y, 1.3)


def jungle(svg):
    svg.rect(0, 0, W, H, fill=svg.lin(0, 0, 0, H, [(0, "#2a8a70"), (0.5, "#48ad68"),
                                                   (1, "#2f8a55")]))
    # light shafts from the canopy
    for x in (90, 220, 360):
        svg.path(P().M(x - 20, 0).L(x + 30, 0).L(x + 120, H).L(x + 10, H).Z(), fill="#fffbd0",
                 fill_opacity=0.1)
    calm_middle(svg, "#dff8e6", 0.45)
    rnd = random.Random(40)
    cols = ["#1f7a4a", "#2f9a55", "#38b064", "#2a8a70"]
    # canopy at the top, bushes of leaves at the sides and the bottom
    # leafy() grows its leaves upwards from the point it is given
    for i in range(7):
        with svg.g(transform="translate(%s -14) rotate(180)" % fmt(i * 80 + rnd.uniform(-10, 10))):
            leafy(svg, 0, 0, 2.4, rnd.choice(cols))
    for y in range(210, 760, 150):
        with svg.g(transform="translate(-10 %d) rotate(90)" % y):
            leafy(svg, 0, 0, 2.2, rnd.choice(cols))
        with svg.g(transform="translate(%d %d) rotate(-90)" % (W + 10, y + 75)):
            leafy(svg, 0, 0, 2.2, rnd.choice(cols))
    for i in range(6):
        leafy(svg, i * 90 + 20, 820, 2.3, rnd.choice(cols))
    # vines hanging from the canopy
    for x in (40, 450):
        p = P().M(x, 0)
        for k in range(6):
            p.Q(x + (14 if k % 2 else -14), 40 + k * 60, x, 70 + k * 60)
        svg.path(p, fill="none", stroke=OUTLINE, stroke_width=7, stroke_linecap="round")
        svg.path(p, fill="none", stroke="#6fc04a", stroke_width=3.5, stroke_linecap="round")
        for k in range(6):
            svg.ellipse(x + 8, 60 + k * 60, 8, 4.5, fill="#6fc04a", stroke=OUTLINE,
                        stroke_width=1.6, transform="rotate(30 %d %d)" % (x + 8, 60 + k * 60))


def snow(svg):
    svg.rect(0, 0, W, H, fill=svg.lin(0, 0, 0, H, [(0, "#3b3f8f"), (0.35, "#8a8ee6"),
                                                   (0.6, "#dfe7fb"), (1, "#f1f5ff")]))
    # aurora
    for k, (col, off) in enumerate((("#7fffd4", 0), ("#b98cff", 40))):
        p = P().M(-20, 120 + off)
        for i in range(5):
            p.Q(i * 120 + 60, 60 + off + (i % 2) * 80, i * 120 + 120, 120 + off)
        svg.path(p, fill="none", stroke=col, stroke_opacity=0.35, stroke_width=40,
                 stroke_linecap="round")
    rnd = random.Random(50)
    for _ in range(30):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, 260), rnd.uniform(1.5, 3.5)
        svg.circle(x, y, r, fill="#ffffff", fill_opacity=0.85)
    svg.circle(400, 90, 30, fill="#fffbe0")
    hills(svg, 330, 90, "#c9d3f5", 51, 0.2)
    hills(svg, 400, 50, "#e6ecff", 52, 0.25)
    svg.rect(0, 420, W, H - 420, fill="#f1f5ff")
    calm_middle(svg, "#ffffff", 0.5)
    for x, y, s in ((20, 470, 1.2), (462, 500, 1.3), (40, 800, 1.4), (446, 806, 1.4)):
        pine(svg, x, y, s)
    for _ in range(22):
        snowflake(svg, rnd.uniform(0, W), rnd.uniform(200, H), rnd.uniform(0.7, 1.4))


PLAY = [(0, "meadow", meadow), (1, "beach", beach), (2, "jungle", jungle), (3, "snow", snow)]


def build(out):
    for idx, _name, fn in PLAY:
        s = Svg(W, H)
        fn(s)
        out("Sprites/Backgrounds/play_%d.svg" % idx, s)
