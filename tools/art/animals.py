"""The seven animal faces (JewelSpawner.JewelSprite 0 to 6, files Sprites/Jewels/1 to 7).

Every animal has its own silhouette feature as well as its own colour and lightness,
so that no two can be confused by colour alone (checked with contact_sheet --cvd):

  file  type  animal    silhouette                          colour
  1     0     lion      scalloped mane all round            orange mane, gold face
  2     1     frog      two eye bumps on top, wide head     green
  3     2     elephant  huge round side ears, trunk below   sky blue
  4     3     pig       pointed ears, big flat snout        pink
  5     4     penguin   tall egg with a feather tuft, beak  dark navy with white face
  6     5     rabbit    two long upright ears               purple
  7     6     cow       horns and sideways ears, muzzle     white with dark patches
"""

import math

from svglib import (OUTLINE, P, Svg, cheek, dark, ellipse_d, eye, gloss, light, mix,
                    rounded_poly_d, shade, smooth_d, sticker)

SIZE = 100

ANIMALS = [
    # (file name, type, animal, main colour)
    ("1", 0, "lion", "#f4862a"),
    ("2", 1, "frog", "#62cc3d"),
    ("3", 2, "elephant", "#8cc8f4"),
    ("4", 3, "pig", "#ff9cc6"),
    ("5", 4, "penguin", "#34467e"),
    ("6", 5, "rabbit", "#9d6ee3"),
    ("7", 6, "cow", "#fbfaf4"),
]


def tube_d(center, half_widths):
    """A closed smooth outline around a centre line with the given half widths."""
    n = len(center)
    left, right = [], []
    for i in range(n):
        x0, y0 = center[max(0, i - 1)]
        x1, y1 = center[min(n - 1, i + 1)]
        dx, dy = x1 - x0, y1 - y0
        d = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / d, dx / d
        w = half_widths[i]
        cx, cy = center[i]
        left.append((cx + nx * w, cy + ny * w))
        right.append((cx - nx * w, cy - ny * w))
    return smooth_d(left + right[::-1], closed=True, tension=0.9)


def mouth_smile(svg, cx, cy, w, h, width=3.0):
    svg.path(P().M(cx - w, cy).Q(cx - w / 2, cy + h, cx, cy).Q(cx + w / 2, cy + h, cx + w, cy),
             fill="none", stroke=OUTLINE, stroke_width=width, stroke_linecap="round",
             stroke_linejoin="round")


def lion(svg, base):
    mane_c = "#d9561c"
    face_c = "#ffc74e"
    n = 13
    pts = []
    p = P()
    r_in, r_out = 39.0, 53.0
    for i in range(n):
        a0 = math.radians(-90 + i * 360.0 / n)
        a1 = math.radians(-90 + (i + 1) * 360.0 / n)
        am = (a0 + a1) / 2
        x0, y0 = 50 + r_in * math.cos(a0), 51 + r_in * math.sin(a0)
        x1, y1 = 50 + r_in * math.cos(a1), 51 + r_in * math.sin(a1)
        cx, cy = 50 + r_out * math.cos(am), 51 + r_out * math.sin(am)
        if i == 0:
            p.M(x0, y0)
        p.Q(cx, cy, x1, y1)
        pts.append((x0, y0))
    p.Z()
    mane = shade(svg, mane_c, 50, 51, 46, 40, 36)
    face = shade(svg, face_c, 50, 54, 28, 42, 44)
    ear = face_c
    sticker(svg, [
        ("path", {"d": str(p)}, mane),
        ("circle", {"cx": 29, "cy": 31, "r": 9}, ear),
        ("circle", {"cx": 71, "cy": 31, "r": 9}, ear),
        ("circle", {"cx": 50, "cy": 55, "r": 28}, face),
    ])
    # mane strands
    for i in range(n):
        a = math.radians(-90 + (i + 0.5) * 360.0 / n)
        x0, y0 = 50 + 36 * math.cos(a), 51 + 36 * math.sin(a)
        x1, y1 = 50 + 43 * math.cos(a), 51 + 43 * math.sin(a)
        svg.line(x0, y0, x1, y1, stroke=dark(mane_c, 0.35), stroke_width=2.4,
                 stroke_linecap="round")
    svg.circle(29, 31, 4.2, fill="#ff9f6b")
    svg.circle(71, 31, 4.2, fill="#ff9f6b")
    # re-draw face edge over ears
    svg.circle(50, 55, 28, fill=face, stroke=OUTLINE, stroke_width=3.2)
    gloss(svg, 40, 38, 9, 5, 0.4)
    # muzzle puffs
    svg.ellipse(43.5, 66, 9, 7.5, fill="#fff3d6", stroke=OUTLINE, stroke_width=2.4)
    svg.ellipse(56.5, 66, 9, 7.5, fill="#fff3d6", stroke=OUTLINE, stroke_width=2.4)
    svg.ellipse(50, 64, 6, 4, fill="#fff3d6")
    svg.path(P().M(44, 57.5).Q(50, 54.5, 56, 57.5).Q(53.5, 64, 50, 64.5).Q(46.5, 64, 44, 57.5).Z(),
             fill="#7a3327", stroke=OUTLINE, stroke_width=2.2, stroke_linejoin="round")
    svg.ellipse(48, 57.5, 2.2, 1.2, fill="#ffffff", fill_opacity=0.6)
    eye(svg, 39.5, 48, 5.2)
    eye(svg, 60.5, 48, 5.2)
    svg.path(P().M(34, 40).Q(39, 37, 44, 39.5), fill="none", stroke=dark(face_c, 0.55),
             stroke_width=2.4, stroke_linecap="round")
    svg.path(P().M(66, 40).Q(61, 37, 56, 39.5), fill="none", stroke=dark(face_c, 0.55),
             stroke_width=2.4, stroke_linecap="round")
    cheek(svg, 32, 60, 5, 3)
    cheek(svg, 68, 60, 5, 3)


def frog(svg, base):
    body = shade(svg, base, 50, 58, 44, 36, 40)
    bump = shade(svg, base, 29, 30, 17, 24, 22)
    bump2 = shade(svg, base, 71, 30, 17, 66, 22)
    sticker(svg, [
        ("circle", {"cx": 29, "cy": 30, "r": 17}, bump),
        ("circle", {"cx": 71, "cy": 30, "r": 17}, bump2),
        ("ellipse", {"cx": 50, "cy": 62, "rx": 44, "ry": 29}, body),
    ])
    # belly light and face
    svg.ellipse(50, 72, 30, 14, fill=light(base, 0.55), fill_opacity=0.55)
    # eyes in the bumps
    for x in (29, 71):
        svg.circle(x, 30, 11.5, fill="#ffffff", stroke=OUTLINE, stroke_width=2.4)
        eye(svg, x + 1, 31.5, 6.3)
    gloss(svg, 24, 20, 5, 3, 0.5)
    gloss(svg, 66, 20, 5, 3, 0.5)
    # open smile with tongue
    svg.path(P().M(29, 62).Q(50, 70, 71, 62).Q(64, 84, 50, 84).Q(36, 84, 29, 62).Z(),
             fill="#8c1f3f", stroke=OUTLINE, stroke_width=3, stroke_linejoin="round")
    svg.path(P().M(40, 79).Q(50, 71, 60, 79).Q(56, 83.5, 50, 83.5).Q(44, 83.5, 40, 79).Z(),
             fill="#ff7a98")
    svg.circle(45, 54, 1.8, fill=OUTLINE)
    svg.circle(55, 54, 1.8, fill=OUTLINE)
    cheek(svg, 20, 64, 6, 3.6)
    cheek(svg, 80, 64, 6, 3.6)
    # spots
    svg.circle(14, 52, 3, fill=dark(base, 0.3), fill_opacity=0.7)
    svg.circle(86, 52, 3, fill=dark(base, 0.3), fill_opacity=0.7)
    svg.circle(19, 45, 2, fill=dark(base, 0.3), fill_opacity=0.7)


def elephant(svg, base):
    ear_c = mix(base, "#6aa5dc", 0.5)
    head = shade(svg, base, 50, 47, 29, 42, 36)
    trunk = str(P().M(43, 57).C(43, 68, 42.5, 80, 47.5, 86).C(52, 91.5, 60.5, 90.5, 63.5, 85.5)
                .C(65, 83, 63.5, 79.5, 60.5, 79.5).C(58.5, 79.5, 57.5, 82, 55.5, 82)
                .C(53.5, 82, 56, 72, 57, 57).Z())
    sticker(svg, [
        ("ellipse", {"cx": 20, "cy": 46, "rx": 18, "ry": 25}, shade(svg, ear_c, 20, 46, 24)),
        ("ellipse", {"cx": 80, "cy": 46, "rx": 18, "ry": 25}, shade(svg, ear_c, 80, 46, 24)),
        ("circle", {"cx": 50, "cy": 46, "r": 28}, head),
        ("path", {"d": trunk}, head),
    ])
    svg.ellipse(21, 47, 10.5, 16, fill="#ffb1cf", stroke=dark("#ffb1cf", 0.25), stroke_width=1.6)
    svg.ellipse(79, 47, 10.5, 16, fill="#ffb1cf", stroke=dark("#ffb1cf", 0.25), stroke_width=1.6)
    # head again over the ears' inner line, then trunk on top
    svg.circle(50, 46, 28, fill=head, stroke=OUTLINE, stroke_width=3.2)
    svg.path(trunk, fill=head, stroke=OUTLINE, stroke_width=3.2, stroke_linejoin="round")
    svg.ellipse(50, 58, 7.3, 5, fill=head)  # hide the seam where the trunk joins
    for y, x0, x1 in ((68, 44.5, 55.5), (74, 44.5, 55), (80, 46, 54.5)):
        svg.path(P().M(x0, y).Q((x0 + x1) / 2, y + 2.2, x1, y - 0.5), fill="none",
                 stroke=dark(base, 0.4), stroke_width=1.8, stroke_linecap="round")
    gloss(svg, 40, 30, 9, 5, 0.45)
    eye(svg, 39, 45, 5.2)
    eye(svg, 61, 45, 5.2)
    cheek(svg, 33, 55, 4.6, 2.8)
    cheek(svg, 67, 55, 4.6, 2.8)
    # hair
    for dx, tilt in ((-4, -8), (0, 0), (4, 8)):
        svg.path(P().M(50 + dx, 19).Q(50 + dx + tilt * 0.2, 13, 50 + dx + tilt * 0.5, 10),
                 fill="none", stroke=OUTLINE, stroke_width=2.6, stroke_linecap="round")


def pig(svg, base):
    head = shade(svg, base, 50, 56, 37, 40, 42)
    ear_l = rounded_poly_d([(19, 9), (12, 44), (42, 29)], 4)
    ear_r = rounded_poly_d([(81, 9), (88, 44), (58, 29)], 4)
    sticker(svg, [
        ("path", {"d": ear_l}, shade(svg, base, 22, 28, 20)),
        ("path", {"d": ear_r}, shade(svg, base, 78, 28, 20)),
        ("ellipse", {"cx": 50, "cy": 57, "rx": 39, "ry": 34}, head),
    ])
    svg.path(rounded_poly_d([(21, 16), (17, 37), (34, 29)], 3), fill="#f06a9f", fill_opacity=0.8)
    svg.path(rounded_poly_d([(79, 16), (83, 37), (66, 29)], 3), fill="#f06a9f", fill_opacity=0.8)
    svg.ellipse(50, 57, 39, 34, fill=head, stroke=OUTLINE, stroke_width=3.2)
    gloss(svg, 36, 35, 10, 5.5, 0.45)
    snout = svg.rad(46, 60, 20, [(0, "#ffc0da"), (0.6, "#f77fb0"), (1, "#e0639a")])
    svg.ellipse(50, 66, 17, 12, fill=snout, stroke=OUTLINE, stroke_width=3.2)
    svg.ellipse(44, 66.5, 3, 4.6, fill="#8a2350")
    svg.ellipse(56, 66.5, 3, 4.6, fill="#8a2350")
    svg.ellipse(45, 60.5, 5, 2, fill="#ffffff", fill_opacity=0.5)
    eye(svg, 36.5, 48, 5.2)
    eye(svg, 63.5, 48, 5.2)
    cheek(svg, 25, 64, 5.5, 3.3, "#ff4f86", 0.5)
    cheek(svg, 75, 64, 5.5, 3.3, "#ff4f86", 0.5)
    mouth_smile(svg, 50, 82, 5, 2.5, 2.4)


def penguin(svg, base):
    body = shade(svg, base, 50, 54, 40, 38, 36)
    tuft = P().M(40, 19).Q(36, 7, 43, 1.5).Q(46, 9, 50, 11).Q(53, 2, 61, 2).Q(58, 11, 60, 19).Z()
    sticker(svg, [
        ("path", {"d": str(tuft)}, body),
        ("ellipse", {"cx": 50, "cy": 54, "rx": 39, "ry": 41}, body),
    ])
    svg.path(P().M(44, 15).Q(42, 9, 44, 5.5), fill="none", stroke=light(base, 0.35),
             stroke_width=2, stroke_linecap="round")
    svg.path(P().M(53, 13).Q(55, 7, 58, 5), fill="none", stroke=light(base, 0.35),
             stroke_width=2, stroke_linecap="round")
    gloss(svg, 33, 28, 9, 5, 0.35)
    face = svg.rad(44, 50, 40, [(0, "#ffffff"), (0.7, "#f1f4ff"), (1, "#c9d3f0")])
    svg.path(P().M(50, 37).C(40, 25, 16, 33, 18, 56).C(20, 75, 40, 86, 50, 89)
             .C(60, 86, 80, 75, 82, 56).C(84, 33, 60, 25, 50, 37).Z(),
             fill=face, stroke=OUTLINE, stroke_width=2.6, stroke_linejoin="round")
    eye(svg, 38, 53, 5.4)
    eye(svg, 62, 53, 5.4)
    beak = svg.lin(50, 60, 50, 76, [(0, "#ffc14a"), (1, "#f28a12")])
    svg.path(P().M(40, 62).Q(50, 57, 60, 62).Q(55, 74, 50, 77).Q(45, 74, 40, 62).Z(),
             fill=beak, stroke=OUTLINE, stroke_width=2.8, stroke_linejoin="round")
    svg.path(P().M(42.5, 64.5).Q(50, 67, 57.5, 64.5), fill="none", stroke=OUTLINE,
             stroke_width=1.6, stroke_linecap="round")
    cheek(svg, 28, 66, 5.5, 3.3, "#ff6f91", 0.6)
    cheek(svg, 72, 66, 5.5, 3.3, "#ff6f91", 0.6)


def rabbit(svg, base):
    head = shade(svg, base, 50, 64, 30, 42, 52)
    ear_l = ellipse_d(0, 0, 10, 23)
    sticker(svg, [
        ("path", {"d": ear_l, "transform": "translate(35 26) rotate(-13)"},
         shade(svg, base, 35, 26, 22)),
        ("path", {"d": ear_l, "transform": "translate(65 26) rotate(13)"},
         shade(svg, base, 65, 26, 22)),
        ("circle", {"cx": 50, "cy": 64, "r": 30}, head),
    ])
    svg.ellipse(0, 0, 5, 16, fill="#ffb8dc", transform="translate(35.5 27) rotate(-13)")
    svg.ellipse(0, 0, 5, 16, fill="#ffb8dc", transform="translate(64.5 27) rotate(13)")
    svg.circle(50, 64, 30, fill=head, stroke=OUTLINE, stroke_width=3.2)
    gloss(svg, 40, 46, 9, 5, 0.45)
    # muzzle
    svg.ellipse(44.5, 74, 7.5, 6.2, fill="#f4eaff", stroke=OUTLINE, stroke_width=2.2)
    svg.ellipse(55.5, 74, 7.5, 6.2, fill="#f4eaff", stroke=OUTLINE, stroke_width=2.2)
    svg.rect(46.5, 78.5, 7, 7, rx=1.5, fill="#ffffff", stroke=OUTLINE, stroke_width=1.8)
    svg.line(50, 78.5, 50, 85.5, stroke=OUTLINE, stroke_width=1.2)
    svg.ellipse(50, 72, 6, 4, fill="#f4eaff")
    svg.path(P().M(46, 67.5).Q(50, 65.5, 54, 67.5).Q(52, 71.5, 50, 71.5).Q(48, 71.5, 46, 67.5).Z(),
             fill="#ff5c9d", stroke=OUTLINE, stroke_width=1.8, stroke_linejoin="round")
    eye(svg, 39, 60, 5.2)
    eye(svg, 61, 60, 5.2)
    cheek(svg, 31, 71, 4.6, 2.8, "#ff7ab8", 0.65)
    cheek(svg, 69, 71, 4.6, 2.8, "#ff7ab8", 0.65)


def cow(svg, base):
    horn_c = "#f3d79a"
    head = svg.rad(42, 38, 48, [(0, "#ffffff"), (0.6, base), (1, "#d6d3e0")])
    horn_l = tube_d([(31, 26), (22, 19), (17, 9), (19, 4)], [6, 5, 3.6, 2])
    horn_r = tube_d([(69, 26), (78, 19), (83, 9), (81, 4)], [6, 5, 3.6, 2])
    ear = ellipse_d(0, 0, 12, 7)
    sticker(svg, [
        ("path", {"d": horn_l}, horn_c),
        ("path", {"d": horn_r}, horn_c),
        ("path", {"d": ear, "transform": "translate(14 41) rotate(18)"}, base),
        ("path", {"d": ear, "transform": "translate(86 41) rotate(-18)"}, base),
        ("path", {"d": smooth_d([(50, 17), (73, 22), (80, 44), (76, 70), (50, 93), (24, 70),
                                 (20, 44), (27, 22)])}, head),
    ])
    svg.ellipse(0, 0, 7, 3.6, fill="#ffb8c6", transform="translate(14.5 41.5) rotate(18)")
    svg.ellipse(0, 0, 7, 3.6, fill="#ffb8c6", transform="translate(85.5 41.5) rotate(-18)")
    svg.path(smooth_d([(50, 17), (73, 22), (80, 44), (76, 70), (50, 93), (24, 70), (20, 44),
                       (27, 22)]), fill=head, stroke=OUTLINE, stroke_width=3.2)
    patch = "#3a2b4a"
    svg.path(smooth_d([(28, 28), (40, 23), (44, 33), (37, 44), (27, 41)]), fill=patch)
    svg.path(smooth_d([(60, 37), (70, 31), (76, 42), (71, 52), (62, 49)]), fill=patch)
    svg.path(smooth_d([(54, 22), (62, 21), (60, 28)]), fill=patch)
    gloss(svg, 47, 28, 7, 3.6, 0.6)
    muzzle = svg.rad(44, 68, 30, [(0, "#ffd3dc"), (0.7, "#ffadbf"), (1, "#f08aa3")])
    svg.ellipse(50, 73, 24, 16, fill=muzzle, stroke=OUTLINE, stroke_width=3.2)
    svg.ellipse(41, 72, 3.4, 4.6, fill="#8a2a45")
    svg.ellipse(59, 72, 3.4, 4.6, fill="#8a2a45")
    mouth_smile(svg, 50, 81, 6, 3, 2.2)
    svg.ellipse(44, 65.5, 6, 2.2, fill="#ffffff", fill_opacity=0.55)
    eye(svg, 38.5, 49, 5.2)
    eye(svg, 61.5, 49, 5.2)
    # tuft between the horns
    svg.path(P().M(43, 19).Q(46, 12, 50, 16).Q(54, 11, 57, 19), fill="none", stroke=OUTLINE,
             stroke_width=2.4, stroke_linecap="round", stroke_linejoin="round")


DRAW = {"lion": lion, "frog": frog, "elephant": elephant, "pig": pig, "penguin": penguin,
        "rabbit": rabbit, "cow": cow}


def animal_svg(animal, base, size=SIZE):
    svg = Svg(size, size, (0, 0, SIZE, SIZE))
    DRAW[animal](svg, base)
    return svg


def build(out):
    for name, _type, animal, base in ANIMALS:
        out("Sprites/Jewels/%s.svg" % name, animal_svg(animal, base))
