"""Home and loading scenes: the title art (the words ZOO SWAP drawn as stroked paths, no
text), the two mode buttons, and the backgrounds of the home and loading scenes."""

import random

import animals
import icons
import ui
from svglib import OUTLINE, P, Svg, dark, fmt, light, polar, star_d

# Letter skeletons in a 100-high box: (advance width, path data). They are drawn as thick
# round strokes, so the letters come out bubbly.
LETTERS = {
    "Z": (80, "M12 14 H68 L12 86 H68"),
    "O": (84, "M42 12 C74 12 74 88 42 88 C10 88 10 12 42 12 Z"),
    "S": (78, "M64 24 C56 6 14 8 16 30 C18 50 62 46 62 68 C62 92 18 94 12 76"),
    "W": (100, "M8 14 L28 86 L50 40 L72 86 L92 14"),
    "A": (84, "M10 86 L42 12 L74 86 M24 62 H60"),
    "P": (74, "M16 88 V14 H42 C72 14 72 56 42 56 H16"),
}
LETTER_COLORS = ["#ff8a2e", "#62cc3d", "#3fa9ff", "#ff6fb1", "#9d6ee3", "#ffd23a", "#ff4d5e"]


def word(svg, text, x, y, scale, colors, stroke=24.0, tilt=4.0):
    """Draws text letter by letter at (x, y) (top left), each letter slightly tilted."""
    cx = x
    placed = []
    for i, ch in enumerate(text):
        adv, d = LETTERS[ch]
        rot = tilt if i % 2 == 0 else -tilt
        tr = "translate(%s %s) scale(%s) rotate(%s %s 50)" % (fmt(cx), fmt(y), fmt(scale),
                                                           fmt(rot), fmt(adv / 2))
        placed.append((tr, d, colors[i % len(colors)], adv))
        cx += adv * scale * 0.92
    # three passes so that neighbouring letters share one outline
    for tr, d, _c, _a in placed:
        svg.path(d, transform=tr, fill="none", stroke=OUTLINE, stroke_width=stroke + 14,
                 stroke_linecap="round", stroke_linejoin="round")
    for tr, d, c, adv in placed:
        g = svg.lin(0, 0, 0, 100, [(0, light(c, 0.35)), (0.55, c), (1, dark(c, 0.2))])
        svg.path(d, transform=tr, fill="none", stroke=g, stroke_width=stroke,
                 stroke_linecap="round", stroke_linejoin="round")
    for tr, d, _c, _a in placed:
        svg.path(d, transform=tr + " translate(-3 -4)", fill="none", stroke="#ffffff",
                 stroke_opacity=0.45, stroke_width=stroke * 0.22, stroke_linecap="round",
                 stroke_linejoin="round")
    return cx


def title(svg):
    w, h = 460, 300
    # sunburst behind
    c = (w / 2, 140)
    for i in range(14):
        a = i * 360 / 14
        p0 = polar(c[0], c[1], 30, a - 4)
        p1 = polar(c[0], c[1], 170, a - 8)
        p2 = polar(c[0], c[1], 170, a + 8)
        p3 = polar(c[0], c[1], 30, a + 4)
        svg.path(P().M(*p0).L(*p1).L(*p2).L(*p3).Z(), fill="#fff3a0", fill_opacity=0.45)
    # ZOO on the first line, SWAP on the second
    word(svg, "ZOO", 92, 18, 1.1, LETTER_COLORS[:3])
    word(svg, "SWAP", 44, 146, 1.08, LETTER_COLORS[3:])
    # animals peeking at the sides
    for (animal, base, x, y, s, rot) in (("lion", "#f4862a", -6, 40, 0.95, -12),
                                         ("frog", "#62cc3d", 366, 54, 0.9, 12),
                                         ("pig", "#ff9cc6", 372, 196, 0.82, 8)):
        with svg.g(transform="translate(%s %s) rotate(%s 50 50) scale(%s)" % (
                fmt(x), fmt(y), fmt(rot), fmt(s))):
            animals.DRAW[animal](svg, base)
    for x, y, r in ((70, 170, 12), (300, 26, 10), (250, 280, 9), (20, 270, 8)):
        svg.path(star_d(x, y, r, r * 0.42, 5, -90, 1.2), fill="#ffd23a", stroke=OUTLINE,
                 stroke_width=2.4)


def mode_button(svg, color, glyph):
    """A mode button: the glyph in a round badge at the left; the scene writes the mode's
    name on the free right part of the pill."""
    w, h = 320, 120
    ui.pill(svg, w, h, color)
    svg.circle(60, 55, 38, fill=OUTLINE)
    svg.circle(60, 55, 34, fill="#fff6e3")
    glyph(svg, 60, 55, 1.0)


def level_mode_button(svg):
    mode_button(svg, "green", icons.map_)


def classic_mode_button(svg):
    mode_button(svg, "orange", icons.infinity)


def sky_scene(svg, sky_top, sky_bottom, hill_colors, seed, sun=True):
    w, h = 480, 800
    svg.rect(0, 0, w, h, fill=svg.lin(0, 0, 0, h, [(0, sky_top), (1, sky_bottom)]))
    rnd = random.Random(seed)
    if sun:
        for i in range(16):
            a = i * 22.5
            p0 = polar(240, 250, 40, a - 3)
            p1 = polar(240, 250, 560, a - 6)
            p2 = polar(240, 250, 560, a + 6)
            p3 = polar(240, 250, 40, a + 3)
            svg.path(P().M(*p0).L(*p1).L(*p2).L(*p3).Z(), fill="#ffffff", fill_opacity=0.12)
    for _ in range(6):
        x, y = rnd.uniform(0, w), rnd.uniform(60, 380)
        cloud(svg, x, y, rnd.uniform(0.7, 1.3))
    for i, col in enumerate(hill_colors):
        base = 560 + i * 80
        pts = P().M(0, h)
        pts.L(0, base)
        for k in range(5):
            x0 = k * 120
            pts.Q(x0 + 60, base - rnd.uniform(40, 100), x0 + 120, base + rnd.uniform(-10, 10))
        pts.L(w, h).Z()
        svg.path(pts, fill=col, stroke=OUTLINE, stroke_width=3, stroke_opacity=0.35)


def cloud(svg, x, y, s):
    blobs = [(x, y, 26 * s), (x - 26 * s, y + 8 * s, 18 * s), (x + 28 * s, y + 6 * s, 20 * s)]
    for bx, by, r in blobs:
        svg.circle(bx, by, r, fill="#ffffff", fill_opacity=0.85)
    svg.rect(x - 44 * s, y + 6 * s, 92 * s, 20 * s, rx=10 * s, fill="#ffffff", fill_opacity=0.85)


def home_background(svg):
    sky_scene(svg, "#7fd6ff", "#d9f4ff", ["#8fd25c", "#6fc04a", "#5cb23a"], 11)
    rnd = random.Random(12)
    from mapscene import tree, flower
    for x in (30, 110, 380, 450):
        tree(svg, x, 690 + rnd.uniform(-20, 20), 1.1)
    for _ in range(18):
        flower(svg, rnd.uniform(10, 470), rnd.uniform(700, 790), 1.0,
               rnd.choice(["#ff6b9a", "#ffffff", "#ffd23a", "#b98cff"]))


def loading_background(svg):
    w, h = 480, 800
    svg.rect(0, 0, w, h, fill=svg.lin(0, 0, 0, h, [(0, "#8a5ae6"), (1, "#ff8ac8")]))
    for i in range(20):
        a = i * 18
        p0 = polar(240, 330, 30, a - 2.5)
        p1 = polar(240, 330, 600, a - 5)
        p2 = polar(240, 330, 600, a + 5)
        p3 = polar(240, 330, 30, a + 2.5)
        svg.path(P().M(*p0).L(*p1).L(*p2).L(*p3).Z(), fill="#ffffff", fill_opacity=0.1)
    rnd = random.Random(13)
    for _ in range(26):
        x, y, r = rnd.uniform(10, 470), rnd.uniform(10, 790), rnd.uniform(4, 10)
        svg.path(star_d(x, y, r, r * 0.3, 4, -90, 0.6), fill="#ffffff", fill_opacity=0.8)
    # a parade of animal faces along the bottom
    names = ["lion", "frog", "elephant", "pig", "penguin", "rabbit", "cow"]
    bases = dict((a, b) for _n, _t, a, b in animals.ANIMALS)
    for i, name in enumerate(names):
        x = 8 + i * 66
        y = 690 + (12 if i % 2 else 0)
        with svg.g(transform="translate(%s %s) scale(0.66)" % (fmt(x), fmt(y))):
            animals.DRAW[name](svg, bases[name])


def build(out):
    s = Svg(460, 300)
    title(s)
    out("Sprites/Home/title.svg", s)
    s = Svg(320, 120)
    level_mode_button(s)
    out("Sprites/Home/btn_level_mode.svg", s)
    s = Svg(320, 120)
    classic_mode_button(s)
    out("Sprites/Home/btn_classic_mode.svg", s)
    s = Svg(480, 800)
    home_background(s)
    out("Sprites/Backgrounds/home.svg", s)
    s = Svg(480, 800)
    loading_background(s)
    out("Sprites/Backgrounds/loading.svg", s)
