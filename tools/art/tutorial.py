"""Tutorial pictures: the pointing finger, the tap bubble, the two light circles and the
speech bubble of TalkUI."""

from svglib import OUTLINE, P, Svg, rrect_d, smooth_d, star_d


def finger(svg):
    """A white cartoon glove pointing up; the fingertip is at (38, 7)."""
    glove = svg.lin(20, 0, 90, 0, [(0, "#ffffff"), (0.7, "#eef0f8"), (1, "#c9cfe0")])
    parts = [
        rrect_d(29, 3, 19, 62, 9.5),                      # index finger
        rrect_d(45, 40, 17, 30, 8.5),                     # middle (folded)
        rrect_d(58, 45, 16, 28, 8),                       # ring (folded)
        rrect_d(70, 52, 14, 24, 7),                       # little (folded)
        smooth_d([(26, 60), (44, 52), (80, 62), (86, 84), (74, 104), (44, 106), (26, 90)]),
        str(P().M(30, 70).Q(14, 58, 8, 66).Q(6, 74, 20, 86).Q(26, 92, 32, 90).Z()),  # thumb
    ]
    for d in parts:
        svg.path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=8, stroke_linejoin="round")
    for d in parts:
        svg.path(d, fill=glove, stroke=OUTLINE, stroke_width=2.6, stroke_linejoin="round")
    # cuff
    cuff = rrect_d(36, 98, 46, 18, 6)
    svg.path(cuff, fill=OUTLINE, stroke=OUTLINE, stroke_width=7, stroke_linejoin="round")
    svg.path(cuff, fill=svg.lin(0, 98, 0, 116, [(0, "#7fd6ff"), (1, "#2a86e0")]),
             stroke=OUTLINE, stroke_width=2.4)
    svg.line(34, 12, 34, 50, stroke="#ffffff", stroke_width=3, stroke_linecap="round")
    for x0, y0, x1, y1 in ((48, 78, 60, 76), (56, 86, 70, 84)):
        svg.line(x0, y0, x1, y1, stroke=OUTLINE, stroke_width=1.6, stroke_opacity=0.4,
                 stroke_linecap="round")


def bubble(svg):
    c = 60
    svg.circle(c, c, 54, fill="#ffffff", fill_opacity=0.18, stroke="#ffffff", stroke_opacity=0.9,
               stroke_width=6)
    svg.circle(c, c, 54, fill="none", stroke=OUTLINE, stroke_opacity=0.35, stroke_width=2)
    svg.circle(c, c, 36, fill="none", stroke="#fff3a0", stroke_opacity=0.85, stroke_width=5)
    svg.circle(c, c, 18, fill="#ffffff", fill_opacity=0.55)


def light_circle(svg, col):
    c = 80
    svg.circle(c, c, 78, fill=svg.rad(c, c, 78, [(0, col, 0), (0.7, col, 0.05), (0.82, col, 0.6),
                                                 (0.88, "#ffffff", 0.95), (0.94, col, 0.55),
                                                 (1, col, 0)]))
    for a in range(0, 360, 90):
        import math
        x = c + 66 * math.cos(math.radians(a + 45))
        y = c + 66 * math.sin(math.radians(a + 45))
        svg.path(star_d(x, y, 10, 2.8, 4, -90, 0.5), fill="#ffffff")


def speech_bubble(svg):
    w, h = 440, 200
    d = P().M(40, 10).H(w - 40).Q(w - 8, 10, w - 8, 42).V(h - 70).Q(w - 8, h - 38, w - 40, h - 38)\
        .H(120).L(70, h - 4).L(84, h - 38).H(40).Q(8, h - 38, 8, h - 70).V(42).Q(8, 10, 40, 10).Z()
    svg.path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=9, stroke_linejoin="round",
             transform="translate(0 4)")
    svg.path(d, fill=svg.lin(0, 10, 0, h - 38, [(0, "#ffffff"), (1, "#fff1d6")]),
             stroke=OUTLINE, stroke_width=3.4, stroke_linejoin="round")
    svg.path(P().M(40, 24).H(w - 60), fill="none", stroke="#ffd9a0", stroke_opacity=0.6,
             stroke_width=4, stroke_linecap="round")
    svg.path(star_d(w - 30, 30, 10, 3, 4, -90, 0.6), fill="#ffd23a", stroke=OUTLINE,
             stroke_width=1.6)


def build(out):
    s = Svg(92, 120)
    finger(s)
    out("Sprites/Tutorial/finger.svg", s)
    s = Svg(120, 120)
    bubble(s)
    out("Sprites/Tutorial/bubble.svg", s)
    s = Svg(160, 160)
    light_circle(s, "#ffe066")
    out("Sprites/Tutorial/light_circle_1.svg", s)
    s = Svg(160, 160)
    light_circle(s, "#7fe3ff")
    out("Sprites/Tutorial/light_circle_2.svg", s)
    s = Svg(440, 200)
    speech_bubble(s)
    out("Sprites/Tutorial/speech_bubble.svg", s)
