"""The level map scene: DataLoader.MapSprite entries 5 to 12, the star marker, the level
pop-up and the long scrolling map background (480 x 11200 px in seven 480 x 1600 tiles, tile
0 at the bottom), with the suggested button position of every level along the road."""

import json
import math
import random

import icons
import ui
from svglib import OUTLINE, P, Svg, dark, fmt, gloss, light, mix, polar, rrect_d, smooth_d, star_d

W, H = 480, 11200
TILE = 1600
TILES = H // TILE
LEVELS = 100
BANDS = [
    # (name, first level, last level, ground top colour, ground bottom colour)
    ("meadow", 1, 24, "#a8e06e", "#8fd25c"),
    ("beach", 25, 49, "#fbe3ad", "#f5d08a"),
    ("jungle", 50, 89, "#48ad68", "#3b9c5b"),
    ("snow", 90, 100, "#f1f5ff", "#dfe7fb"),
]
BUTTONS = [
    # (MapSprite entry, file, ring colour or None for locked, role)
    (5, "button_meadow", "#ff6b6b", "unlocked face, levels 1-24"),
    (6, "button_jungle", "#ffb22e", "unlocked face, levels 51-89 (and 50 with stars)"),
    (7, "button_locked", None, "locked face, levels 1-24 and 50-100"),
    (8, "button_beach", "#3fa9ff", "unlocked face, levels 25-50 (50 without stars)"),
    (9, "button_beach_locked", None, "locked face, levels 25-49"),
    (10, "button_snow", "#9d6ee3", "unlocked face, levels 90-100"),
]


def band_of(level):
    for i, (_n, a, b, _c1, _c2) in enumerate(BANDS):
        if a <= level <= b:
            return i
    return len(BANDS) - 1


# ---- the road and the level positions (y measured from the bottom of the map) ----

Y0, Y1 = 330.0, H - 330.0


def road_x(yb):
    return 240 + 118 * math.sin(2 * math.pi * (yb - Y0) / 1500.0)


def level_positions():
    # equal steps along the road
    ys = [Y0 + i * 2.0 for i in range(int((Y1 - Y0) / 2.0) + 1)]
    arc = [0.0]
    for i in range(1, len(ys)):
        arc.append(arc[-1] + math.hypot(road_x(ys[i]) - road_x(ys[i - 1]), ys[i] - ys[i - 1]))
    total = arc[-1]
    out = []
    j = 0
    for k in range(LEVELS):
        target = total * k / (LEVELS - 1)
        while j < len(arc) - 1 and arc[j + 1] < target:
            j += 1
        yb = ys[j]
        out.append((road_x(yb), yb))
    return out


def band_bounds():
    """Map heights (from the bottom) where each band starts and ends."""
    pos = level_positions()
    edges = [0.0]
    for _n, _a, b, _c1, _c2 in BANDS[:-1]:
        edges.append((pos[b - 1][1] + pos[b][1]) / 2)
    edges.append(float(H))
    return edges


def smoothstep(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def bezier(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                 for a, b, c, d in zip(p0, p1, p2, p3))


def sy(yb):
    """Map height from the bottom to SVG y."""
    return H - yb


# ---- scenery pieces (coordinates in SVG space of the whole map) ----

def tree(svg, x, y, s, leaf="#5cbf3a"):
    svg.path(rrect_d(x - 6 * s, y - 20 * s, 12 * s, 28 * s, 4 * s), fill="#a8622c",
             stroke=OUTLINE, stroke_width=3)
    blobs = [(x, y - 44 * s, 26 * s), (x - 20 * s, y - 30 * s, 18 * s), (x + 20 * s, y - 30 * s,
                                                                         18 * s)]
    for bx, by, r in blobs:
        svg.circle(bx, by, r, fill=OUTLINE, stroke=OUTLINE, stroke_width=6)
    for bx, by, r in blobs:
        svg.circle(bx, by, r, fill=svg.rad(bx - r * 0.3, by - r * 0.4, r * 1.5,
                                           [(0, light(leaf, 0.35)), (1, dark(leaf, 0.2))]))
    svg.circle(x - 8 * s, y - 52 * s, 5 * s, fill="#ffffff", fill_opacity=0.35)


def bush(svg, x, y, s, col="#4fb36c"):
    pts = [(x - 22 * s, y), (x - 18 * s, y - 14 * s), (x - 6 * s, y - 20 * s),
           (x + 8 * s, y - 18 * s), (x + 20 * s, y - 10 * s), (x + 22 * s, y)]
    d = smooth_d(pts, closed=True)
    svg.path(d, fill=col, stroke=OUTLINE, stroke_width=3)
    svg.circle(x - 6 * s, y - 12 * s, 3 * s, fill="#ffffff", fill_opacity=0.3)


def flower(svg, x, y, s, col):
    for a in range(0, 360, 72):
        px, py = polar(x, y, 5 * s, a)
        svg.circle(px, py, 4 * s, fill=col, stroke=OUTLINE, stroke_width=1.6)
    svg.circle(x, y, 3.2 * s, fill="#ffd23a", stroke=OUTLINE, stroke_width=1.4)


def rock(svg, x, y, s, col="#b7bccb"):
    d = smooth_d([(x - 20 * s, y), (x - 16 * s, y - 14 * s), (x, y - 20 * s), (x + 16 * s, y - 12 * s),
                  (x + 20 * s, y)])
    svg.path(d, fill=col, stroke=OUTLINE, stroke_width=3)
    svg.path(P().M(x - 8 * s, y - 13 * s).Q(x, y - 17 * s, x + 8 * s, y - 11 * s), fill="none",
             stroke="#ffffff", stroke_opacity=0.5, stroke_width=2.4, stroke_linecap="round")


def palm(svg, x, y, s):
    trunk = P().M(x - 5 * s, y).Q(x - 2 * s, y - 40 * s, x + 10 * s, y - 70 * s)\
        .L(x + 18 * s, y - 68 * s).Q(x + 6 * s, y - 40 * s, x + 6 * s, y).Z()
    svg.path(trunk, fill="#c98a4a", stroke=OUTLINE, stroke_width=3)
    for i in range(4):
        yy = y - 14 * s - i * 14 * s
        svg.line(x - 3 * s + i * 2.5 * s, yy, x + 6 * s + i * 2.5 * s, yy - 2 * s,
                 stroke=OUTLINE, stroke_width=1.6, stroke_opacity=0.5)
    tx, ty = x + 14 * s, y - 70 * s
    for a in (-160, -120, -60, -20, 30, 150):
        ex, ey = polar(tx, ty, 40 * s, a)
        mx, my = polar(tx, ty, 26 * s, a - 18)
        d = P().M(tx, ty).Q(mx, my - 8 * s, ex, ey + 8 * s).Q(mx + 4 * s, my + 6 * s, tx, ty).Z()
        svg.path(d, fill="#3fbf5a", stroke=OUTLINE, stroke_width=2.6, stroke_linejoin="round")
    for dx in (-4, 4):
        svg.circle(tx + dx * s, ty + 5 * s, 5 * s, fill="#8a5a2a", stroke=OUTLINE,
                   stroke_width=1.6)


def starfish(svg, x, y, s):
    svg.path(star_d(x, y, 12 * s, 5 * s, 5, -90, 2 * s), fill="#ff8a5c", stroke=OUTLINE,
             stroke_width=2.4)


def shell(svg, x, y, s):
    d = P().M(x - 10 * s, y).Q(x, y - 18 * s, x + 10 * s, y).Z()
    svg.path(d, fill="#ffb8c6", stroke=OUTLINE, stroke_width=2.2, stroke_linejoin="round")
    for dx in (-4, 0, 4):
        svg.line(x, y - 1 * s, x + dx * s, y - 11 * s, stroke=OUTLINE, stroke_width=1.2,
                 stroke_opacity=0.6)


def leafy(svg, x, y, s, col="#2f9a55"):
    for a in (-150, -110, -70, -30):
        ex, ey = polar(x, y, 46 * s, a)
        mx, my = polar(x, y, 24 * s, a)
        nx, ny = math.cos(math.radians(a + 90)) * 12 * s, math.sin(math.radians(a + 90)) * 12 * s
        d = P().M(x, y).Q(mx + nx, my + ny, ex, ey).Q(mx - nx, my - ny, x, y).Z()
        svg.path(d, fill=col, stroke=OUTLINE, stroke_width=2.8, stroke_linejoin="round")
        svg.line(x, y, (x + ex) / 2 + (ex - x) * 0.3, (y + ey) / 2 + (ey - y) * 0.3,
                 stroke=light(col, 0.4), stroke_width=1.8, stroke_linecap="round")


def jungle_flower(svg, x, y, s):
    for a in range(0, 360, 60):
        px, py = polar(x, y, 7 * s, a)
        svg.ellipse(px, py, 6 * s, 4 * s, fill="#ff4d7a", stroke=OUTLINE, stroke_width=1.6,
                    transform="rotate(%s %s %s)" % (fmt(a), fmt(px), fmt(py)))
    svg.circle(x, y, 4 * s, fill="#ffe066", stroke=OUTLINE, stroke_width=1.4)


def pine(svg, x, y, s):
    svg.rect(x - 5 * s, y - 14 * s, 10 * s, 16 * s, fill="#8a5a2a", stroke=OUTLINE, stroke_width=2.6)
    for i, (w, top) in enumerate(((30, 40), (24, 62), (17, 80))):
        base = y - 12 * s - i * 20 * s
        d = P().M(x - w * s, base).L(x, base - top * s * 0.8 + i * 8 * s).L(x + w * s, base).Z()
        svg.path(d, fill="#3f9a6a", stroke=OUTLINE, stroke_width=2.8, stroke_linejoin="round")
        svg.path(P().M(x - w * s * 0.6, base - 6 * s).Q(x, base - 14 * s, x + w * s * 0.6,
                                                        base - 6 * s),
                 fill="none", stroke="#ffffff", stroke_width=4 * s, stroke_linecap="round")
    svg.path(star_d(x, y - 82 * s, 6 * s, 2.6 * s, 5, -90, 0.6), fill="#ffd23a", stroke=OUTLINE,
             stroke_width=1.4)


def snowman(svg, x, y, s):
    for cy, r in ((y - 16 * s, 17 * s), (y - 42 * s, 12 * s)):
        svg.circle(x, cy, r, fill="#ffffff", stroke=OUTLINE, stroke_width=3)
    svg.circle(x - 4 * s, y - 45 * s, 1.8 * s, fill=OUTLINE)
    svg.circle(x + 4 * s, y - 45 * s, 1.8 * s, fill=OUTLINE)
    svg.path(P().M(x, y - 41 * s).L(x + 10 * s, y - 39 * s).L(x, y - 38 * s).Z(), fill="#ff9a2e")
    svg.rect(x - 13 * s, y - 32 * s, 26 * s, 5 * s, rx=2.5 * s, fill="#ff4d5e", stroke=OUTLINE,
             stroke_width=1.8)


def snowflake(svg, x, y, s):
    for a in (0, 60, 120):
        x0, y0 = polar(x, y, 8 * s, a)
        x1, y1 = polar(x, y, 8 * s, a + 180)
        svg.line(x0, y0, x1, y1, stroke="#ffffff", stroke_width=2.4, stroke_linecap="round")


def grass(svg, x, y, s, col):
    svg.path(P().M(x - 8 * s, y).Q(x - 6 * s, y - 8 * s, x - 10 * s, y - 14 * s).Q(x - 2 * s, y - 8 * s,
                                                                               x, y - 16 * s)
             .Q(x + 2 * s, y - 8 * s, x + 10 * s, y - 13 * s).Q(x + 6 * s, y - 6 * s, x + 8 * s, y)
             .Z(), fill=col, stroke=OUTLINE, stroke_width=1.6, stroke_opacity=0.6,
             stroke_linejoin="round")


# ---- the map ----

def scenery_items(pos):
    """Decorations of the whole map: (y_top, y_bottom, draw function), in SVG space."""
    rnd = random.Random(2025)
    edges = band_bounds()
    items = []
    road_pts = [(road_x(yb), sy(yb)) for yb in range(0, H + 1, 20)]

    def far_from_road(x, y, r):
        yb = H - y
        return abs(x - road_x(yb)) > 64 + r

    river = [bezier(*river_points(edges), t / 100) for t in range(101)]

    def far_from_river(x, y, r):
        return all(math.hypot(x - rx, y - ry) > 40 + r for rx, ry in river)

    for b, (name, _a, _l, top, bottom) in enumerate(BANDS):
        y_lo, y_hi = edges[b], edges[b + 1]
        count = int((y_hi - y_lo) / 1600 * (64 if name == "jungle" else 46))
        tries = 0
        placed = 0
        while placed < count and tries < count * 30:
            tries += 1
            x = rnd.uniform(12, W - 12)
            yb = rnd.uniform(y_lo + 40, y_hi - 20)
            y = sy(yb)
            kind = rnd.random()
            if name == "meadow":
                if kind < 0.28:
                    s = rnd.uniform(0.8, 1.15)
                    r, top_h, fn = 40 * s, 72 * s, (lambda sv, x=x, y=y, s=s: tree(sv, x, y, s))
                elif kind < 0.5:
                    s = rnd.uniform(0.8, 1.2)
                    r, top_h, fn = 24 * s, 22 * s, (lambda sv, x=x, y=y, s=s: bush(sv, x, y, s))
                elif kind < 0.8:
                    s = rnd.uniform(0.8, 1.2)
                    col = rnd.choice(["#ff6b9a", "#ffffff", "#ffd23a", "#b98cff"])
                    r, top_h, fn = 10 * s, 10 * s, (lambda sv, x=x, y=y, s=s, c=col:
                                                    flower(sv, x, y, s, c))
                elif kind < 0.9:
                    s = rnd.uniform(0.7, 1.1)
                    r, top_h, fn = 22 * s, 22 * s, (lambda sv, x=x, y=y, s=s: rock(sv, x, y, s))
                else:
                    s = rnd.uniform(0.9, 1.3)
                    r, top_h, fn = 12 * s, 16 * s, (lambda sv, x=x, y=y, s=s:
                                                    grass(sv, x, y, s, "#6fc04a"))
            elif name == "beach":
                if x > 360:
                    continue  # the sea
                if kind < 0.3:
                    s = rnd.uniform(0.8, 1.1)
                    r, top_h, fn = 46 * s, 110 * s, (lambda sv, x=x, y=y, s=s: palm(sv, x, y, s))
                elif kind < 0.55:
                    s = rnd.uniform(0.8, 1.3)
                    r, top_h, fn = 14 * s, 14 * s, (lambda sv, x=x, y=y, s=s:
                                                    starfish(sv, x, y, s))
                elif kind < 0.8:
                    s = rnd.uniform(0.8, 1.3)
                    r, top_h, fn = 12 * s, 18 * s, (lambda sv, x=x, y=y, s=s: shell(sv, x, y, s))
                else:
                    s = rnd.uniform(0.7, 1.0)
                    r, top_h, fn = 22 * s, 22 * s, (lambda sv, x=x, y=y, s=s:
                                                    rock(sv, x, y, s, "#d9c7a6"))
            elif name == "jungle":
                if kind < 0.5:
                    s = rnd.uniform(0.9, 1.5)
                    r, top_h, fn = 46 * s, 50 * s, (lambda sv, x=x, y=y, s=s,
                                                    c=rnd.choice(["#2f9a55", "#38b064",
                                                                  "#2a8a70"]):
                                                    leafy(sv, x, y, s, c))
                elif kind < 0.62:
                    s = rnd.uniform(1.0, 1.3)
                    r, top_h, fn = 42 * s, 72 * s, (lambda sv, x=x, y=y, s=s:
                                                    tree(sv, x, y, s, "#1f8a5a"))
                elif kind < 0.8:
                    s = rnd.uniform(0.8, 1.2)
                    r, top_h, fn = 14 * s, 14 * s, (lambda sv, x=x, y=y, s=s:
                                                    jungle_flower(sv, x, y, s))
                else:
                    s = rnd.uniform(0.8, 1.2)
                    r, top_h, fn = 22 * s, 22 * s, (lambda sv, x=x, y=y, s=s:
                                                    rock(sv, x, y, s, "#8fa39a"))
            else:
                if kind < 0.45:
                    s = rnd.uniform(0.8, 1.2)
                    r, top_h, fn = 32 * s, 90 * s, (lambda sv, x=x, y=y, s=s: pine(sv, x, y, s))
                elif kind < 0.55:
                    s = rnd.uniform(0.9, 1.1)
                    r, top_h, fn = 20 * s, 60 * s, (lambda sv, x=x, y=y, s=s:
                                                    snowman(sv, x, y, s))
                elif kind < 0.8:
                    s = rnd.uniform(0.8, 1.3)
                    r, top_h, fn = 10 * s, 10 * s, (lambda sv, x=x, y=y, s=s:
                                                    snowflake(sv, x, y, s))
                else:
                    s = rnd.uniform(0.7, 1.1)
                    r, top_h, fn = 22 * s, 22 * s, (lambda sv, x=x, y=y, s=s:
                                                    rock(sv, x, y, s, "#cfe0f5"))
            if not far_from_road(x, y, r) or not far_from_river(x, y - r * 0.5, r) \
                    or x - r < -10 or x + r > W + 10:
                continue
            if any(math.hypot(x - px, y - py) < 60 for px, py in pos_svg(pos)):
                continue
            items.append((y - top_h - 10, y + 14, y, fn))
            placed += 1
    items.sort(key=lambda it: it[2])  # lower on the screen drawn later (in front)
    return items


def river_points(edges):
    """Control points of the river across the middle of the jungle band (SVG space)."""
    river_y = (sy(edges[2]) + sy(edges[3])) / 2
    return [(-10, river_y + 40), (120, river_y - 40), (300, river_y + 90), (W + 10, river_y - 10)]


def pos_svg(pos):
    return [(x, sy(yb)) for x, yb in pos]


def ground_colour(yb, edges, blend=140.0):
    """The ground colour at map height yb: each band shades from its bottom colour to its
    top colour, and neighbouring bands blend over 2 x blend px around their border."""
    def band_colour(b, y):
        lo, hi = edges[b], edges[b + 1]
        t = min(1.0, max(0.0, (y - lo) / max(1.0, hi - lo)))
        return mix(BANDS[b][4], BANDS[b][3], t)
    b = 0
    while b < len(BANDS) - 1 and yb >= edges[b + 1]:
        b += 1
    c = band_colour(b, yb)
    if b + 1 < len(BANDS) and yb > edges[b + 1] - blend:
        t = (yb - (edges[b + 1] - blend)) / (2 * blend)
        c = mix(c, band_colour(b + 1, edges[b + 1]), smoothstep(t) * 0.5)
    if b > 0 and yb < edges[b] + blend:
        t = (yb - (edges[b] - blend)) / (2 * blend)
        c = mix(band_colour(b - 1, edges[b]), c, 0.5 + smoothstep(t) * 0.5)
    return c


def ground(svg, edges, y0):
    """A gradient for one tile (nanosvg has 256 colour steps per gradient, so one gradient
    over the whole map would band)."""
    stops = []
    for i in range(0, TILE + 1, 40):
        stops.append((i / TILE, ground_colour(H - (y0 + i), edges)))
    return svg.lin(0, y0, 0, y0 + TILE, stops)


def map_tile(k, pos, items, edges):
    y0 = H - (k + 1) * TILE
    svg = Svg(W, TILE, (0, y0, W, TILE))
    svg.rect(0, y0, W, TILE, fill=ground(svg, edges, y0))
    # soft texture: big pale patches
    rnd = random.Random(100 + k)
    for _ in range(10):
        x = rnd.uniform(0, W)
        y = rnd.uniform(y0, y0 + TILE)
        svg.ellipse(x, y, rnd.uniform(60, 140), rnd.uniform(20, 50), fill="#ffffff",
                    fill_opacity=0.12)
    # the sea along the beach band, the river in the jungle, the frozen lake in the snow
    b_lo, b_hi = sy(edges[1]), sy(edges[2])
    sea = P()
    steps = 36
    for i in range(steps + 1):
        t = i / steps
        y = b_hi + 40 + (b_lo - b_hi - 80) * t
        e = smoothstep(t / 0.1) * smoothstep((1 - t) / 0.1)
        x = W + 12 - (W + 12 - 388 - 18 * math.sin(t * 14)) * e
        (sea.M if i == 0 else sea.L)(x, y)
    sea.Z()
    svg.path(sea, fill=svg.lin(360, 0, W, 0, [(0, "#7fd6ff"), (1, "#3fa9ff")]), stroke="#ffffff",
             stroke_width=8, stroke_linejoin="round")
    for i in range(10):
        y = b_hi + 140 + i * (b_lo - b_hi - 280) / 9
        svg.path(P().M(414, y).Q(424, y - 8, 434, y).Q(444, y + 8, 454, y), fill="none", stroke="#ffffff", stroke_width=3,
                 stroke_linecap="round", stroke_opacity=0.8)
    rv = river_points(edges)
    river = P().M(*rv[0]).C(*rv[1], *rv[2], *rv[3])
    svg.path(river, fill="none", stroke=OUTLINE, stroke_opacity=0.3, stroke_width=66)
    svg.path(river, fill="none", stroke="#5ec8ff", stroke_width=56)
    svg.path(P().M(rv[0][0], rv[0][1] - 6).C(rv[1][0], rv[1][1] - 6, rv[2][0], rv[2][1] - 6,
                                               rv[3][0], rv[3][1] - 6),
             fill="none", stroke="#bff0ff", stroke_width=8, stroke_opacity=0.7)
    s_lo, s_hi = sy(edges[3]), sy(edges[4])
    svg.ellipse(96, (s_lo + s_hi) / 2 + 120, 80, 34, fill="#cfeaff", stroke="#ffffff",
                stroke_width=5)
    # pond in the meadow
    m_lo, m_hi = sy(edges[0]), sy(edges[1])
    svg.ellipse(380, m_hi + 700, 70, 30, fill="#7fd6ff", stroke="#ffffff", stroke_width=5)
    # road
    road = P()
    for i, yb in enumerate(range(0, H + 1, 40)):
        x = road_x(min(max(yb, Y0 - 400), Y1 + 400))
        (road.M if i == 0 else road.L)(x, sy(yb))
    svg.path(road, fill="none", stroke=OUTLINE, stroke_opacity=0.35, stroke_width=70,
             stroke_linejoin="round", stroke_linecap="round")
    svg.path(road, fill="none", stroke="#fff1cf", stroke_width=58, stroke_linejoin="round",
             stroke_linecap="round")
    for yb in range(0, H, 56):
        if not (y0 - 20 < sy(yb) < y0 + TILE + 20):
            continue
        svg.circle(road_x(min(max(yb, Y0 - 400), Y1 + 400)), sy(yb), 5, fill="#e8c890")
    # a wooden bridge where the road crosses the river
    best = min((abs(bezier(*rv, t)[0] - road_x(H - bezier(*rv, t)[1])), t)
               for t in [i / 400 for i in range(401)])
    bx, by = bezier(*rv, best[1])
    bx = road_x(H - by)
    with svg.g(transform="translate(%s %s)" % (fmt(bx), fmt(by))):
        svg.rect(-36, -44, 72, 88, rx=6, fill="#c98a4a", stroke=OUTLINE, stroke_width=3)
        for yy in range(-36, 44, 12):
            svg.line(-34, yy, 34, yy, stroke=OUTLINE, stroke_width=1.6, stroke_opacity=0.5)
        for xx in (-38, 38):
            svg.rect(xx - 4, -48, 8, 96, rx=4, fill="#a8622c", stroke=OUTLINE, stroke_width=2.4)
    # decorations that reach into this tile
    for top, bottom, _y, fn in items:
        if bottom >= y0 and top <= y0 + TILE:
            fn(svg)
    # level spots (the buttons stand on them)
    for x, yb in pos:
        y = sy(yb)
        if y0 - 60 < y < y0 + TILE + 60:
            svg.ellipse(x, y + 30, 44, 14, fill=OUTLINE, fill_opacity=0.18)
    return svg


# ---- buttons, stars, marker, pop-up ----

def level_button(svg, ring):
    c = 50
    svg.ellipse(c, 92, 36, 7, fill=OUTLINE, fill_opacity=0.25)
    svg.circle(c, c + 3, 42, fill=OUTLINE, stroke=OUTLINE, stroke_width=7)
    if ring:
        svg.circle(c, c, 42, fill=svg.rad(c - 14, c - 18, 66, [(0, light(ring, 0.45)),
                                                               (0.55, ring), (1, dark(ring, 0.3))]),
                   stroke=OUTLINE, stroke_width=7)
        svg.circle(c, c, 29, fill=svg.lin(0, 21, 0, 79, [(0, "#ffffff"), (1, "#fff1d6")]),
                   stroke=OUTLINE, stroke_width=3)
        svg.path(P().M(c - 32, c - 10).A(33, 33, 0, 0, 1, c + 14, c - 30), fill="none",
                 stroke="#ffffff", stroke_opacity=0.6, stroke_width=4, stroke_linecap="round")
    else:
        svg.circle(c, c, 42, fill=svg.rad(c - 14, c - 18, 66, [(0, "#e6e8f0"), (0.55, "#b3b8c9"),
                                                               (1, "#7d8399")]),
                   stroke=OUTLINE, stroke_width=7)
        svg.circle(c, c, 29, fill="#9aa0b4", stroke=OUTLINE, stroke_width=3)
        icons.lock(svg, c, c - 2, 0.95)


def level_button_beach_locked(svg):
    level_button(svg, None)
    svg.circle(50, 50, 42, fill="#f5d08a", fill_opacity=0.35)
    icons.lock(svg, 50, 48, 0.95)


def earned_star(svg, crystal=False):
    c = 20
    d = star_d(c, c + 1, 18, 8.6, 5, -90, 1.8)
    svg.path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=5, stroke_linejoin="round")
    if crystal:
        fill = svg.rad(c - 5, c - 6, 26, [(0, "#ffffff"), (0.5, "#a8e4ff"), (1, "#5a8ee8")])
    else:
        fill = svg.rad(c - 5, c - 6, 26, [(0, "#fffbd0"), (0.45, "#ffd23a"), (1, "#f08a00")])
    svg.path(d, fill=fill, stroke=OUTLINE, stroke_width=1.8, stroke_linejoin="round")
    gloss(svg, c - 5, c - 5, 3.6, 1.8, 0.7, -35)


def star_marker(svg):
    # a pin with a star on top; its point (45, 108) marks the button
    pin = P().M(45, 108).C(34, 88, 14, 72, 14, 50).A(31, 31, 0, 1, 1, 76, 50)\
        .C(76, 72, 56, 88, 45, 108).Z()
    svg.path(pin, fill=OUTLINE, stroke=OUTLINE, stroke_width=8, stroke_linejoin="round")
    svg.path(pin, fill=svg.rad(36, 36, 60, [(0, "#ff9ac8"), (0.5, "#ff4d8a"), (1, "#c9235a")]),
             stroke=OUTLINE, stroke_width=3, stroke_linejoin="round")
    svg.circle(45, 50, 22, fill="#fff6e3", stroke=OUTLINE, stroke_width=2.6)
    d = star_d(45, 52, 17, 8, 5, -90, 1.6)
    svg.path(d, fill=svg.rad(40, 44, 22, [(0, "#fffbd0"), (0.5, "#ffd23a"), (1, "#f08a00")]),
             stroke=OUTLINE, stroke_width=2.4, stroke_linejoin="round")
    gloss(svg, 30, 30, 7, 3.5, 0.6, -40)


def popup_emblem(w):
    def emblem(svg):
        # three star sockets along the top of the body, under the scene's 84 px star
        # images (centres 90 px apart, the middle one raised); the goals, the clock and
        # the star rule are written on the body below them
        for i, dx in enumerate((-90, 0, 90)):
            y = 140 if i != 1 else 126
            svg.circle(w / 2 + dx, y, 40, fill="#ffffff", fill_opacity=0.5, stroke="#e8b873",
                       stroke_width=3)
    return emblem


def build(out):
    for entry, name, ring, _role in BUTTONS:
        s = Svg(100, 100)
        if name == "button_beach_locked":
            level_button_beach_locked(s)
        else:
            level_button(s, ring)
        out("Sprites/Map/%s.svg" % name, s)
    s = Svg(40, 40)
    earned_star(s)
    out("Sprites/Map/star_earned.svg", s)
    s = Svg(40, 40)
    earned_star(s, crystal=True)
    out("Sprites/Map/star_earned_snow.svg", s)
    s = Svg(90, 112)
    star_marker(s)
    out("Sprites/Map/star_marker.svg", s)
    s = Svg(420, 560)
    ui.panel(s, 420, 560, "orange", popup_emblem(420))
    out("Sprites/Map/popup_panel.svg", s)
    s = Svg(100, 100)
    ui.gold_star(s, 50, 44)
    out("Sprites/Map/popup_star_on.svg", s)
    s = Svg(100, 100)
    ui.empty_star(s, 50, 44)
    out("Sprites/Map/popup_star_off.svg", s)

    pos = level_positions()
    edges = band_bounds()
    items = scenery_items(pos)
    for k in range(TILES):
        out("Sprites/Map/Background/map_%02d.svg" % k, map_tile(k, pos, items, edges))
    info = {
        "note": "Generated by tools/art; see assets/README.md. Pixels, x from the left and y "
                "from the bottom of the whole map (480 x %d px = 4.8 x %g world units at 100 "
                "px per unit); tile k covers y from k*%d to (k+1)*%d." % (H, H / 100, TILE, TILE),
        "width": W, "height": H, "tile_height": TILE,
        "tiles": ["Sprites/Map/Background/map_%02d" % k for k in range(TILES)],
        "bands": [{"name": n, "levels": [a, b], "y_from": round(edges[i]),
                   "y_to": round(edges[i + 1])} for i, (n, a, b, _c, _d) in enumerate(BANDS)],
        "levels": [{"level": i + 1, "x": round(x, 1), "y": round(yb, 1)}
                   for i, (x, yb) in enumerate(pos)],
    }
    out("Sprites/Map/level_positions.json", json.dumps(info, indent=1) + "\n")
