"""The five items (bar icons, showcase pictures and NewLevelManage.iconSubSprite, all the same
pictures at the resource paths the game names: Items/chuiziS, Items/zhadanS, Items/shandianS,
Items/4, Items/shalouS), the item bar, its slots and count badge, and the aiming marker."""

from svglib import OUTLINE, P, Svg, gloss, polar, rrect_d, star_d

ICON = 160  # native size of an item picture; drawn in a 100 x 100 view


def outlined_path(svg, d, fill, outer=8, inner=3, **kw):
    svg.path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=outer, stroke_linejoin="round",
             stroke_linecap="round", **kw)
    svg.path(d, fill=fill, stroke=OUTLINE, stroke_width=inner, stroke_linejoin="round",
             stroke_linecap="round", **kw)


def hammer(svg):
    # handle from lower left to the head at upper right
    tr = "rotate(-40 50 50)"
    handle = rrect_d(44, 40, 12, 56, 6)
    outlined_path(svg, handle, svg.lin(44, 0, 56, 0, [(0, "#f2b36b"), (1, "#b96a2c")]),
                  transform=tr)
    with svg.g(transform=tr):
        svg.rect(43.5, 78, 13, 16, rx=5, fill="#6b4bd6", stroke=OUTLINE, stroke_width=2.6)
        svg.line(47, 46, 47, 74, stroke="#ffffff", stroke_opacity=0.45, stroke_width=2.4,
                 stroke_linecap="round")
    head = rrect_d(18, 14, 64, 32, 10)
    outlined_path(svg, head, svg.lin(0, 14, 0, 46, [(0, "#ff8f9a"), (0.5, "#ff4d5e"),
                                                    (1, "#c9233a")]), transform=tr)
    with svg.g(transform=tr):
        for x in (27, 73):
            svg.rect(x - 4.5, 12.5, 9, 35, rx=3, fill=svg.lin(0, 12, 0, 47, [(0, "#f3f6ff"),
                                                                             (1, "#9aa6c2")]),
                     stroke=OUTLINE, stroke_width=2.4)
        svg.rect(34, 18, 30, 6, rx=3, fill="#ffffff", fill_opacity=0.55)
    for x, y, s in ((84, 64, 8), (16, 76, 6)):
        svg.path(star_d(x, y, s, s * 0.3, 4, -90, 0.6), fill="#fff3a0", stroke=OUTLINE,
                 stroke_width=1.4)


def bomb(svg):
    # round bomb with a lit fuse, and up/down arrows: it clears a column
    body_c = "#3d3360"
    svg.circle(46, 58, 32, fill=OUTLINE, stroke=OUTLINE, stroke_width=8)
    svg.circle(46, 58, 32, fill=svg.rad(36, 46, 46, [(0, "#8a7fc0"), (0.4, body_c),
                                                     (1, "#1c1533")]),
               stroke=OUTLINE, stroke_width=3)
    gloss(svg, 34, 44, 9, 5, 0.6, -35)
    cap = rrect_d(53, 20, 18, 14, 3)
    outlined_path(svg, cap, "#9aa6c2", 7, 2.6, transform="rotate(35 62 27)")
    svg.path(P().M(66, 22).Q(72, 10, 82, 12), fill="none", stroke=OUTLINE, stroke_width=6,
             stroke_linecap="round")
    svg.path(P().M(66, 22).Q(72, 10, 82, 12), fill="none", stroke="#e8c48a", stroke_width=2.6,
             stroke_linecap="round")
    svg.circle(84, 11, 8, fill=svg.rad(84, 11, 9, [(0, "#ffffff"), (0.45, "#ffe066"),
                                                    (1, "#ff7a1f", 0)]))
    svg.path(star_d(84, 11, 9, 2.5, 4, -90, 0.5), fill="#fff6b0")
    # column arrows on the bomb
    arrows = P().M(46, 34).L(56, 46).L(50, 46).L(50, 70).L(56, 70).L(46, 82).L(36, 70).L(42, 70)\
        .L(42, 46).L(36, 46).Z()
    outlined_path(svg, arrows, "#ffd23a", 6, 2.2)


def lightning(svg):
    # a bolt with left/right arrows: it clears a row
    arrows = P().M(4, 60).L(18, 48).L(18, 55).L(82, 55).L(82, 48).L(96, 60).L(82, 72).L(82, 65)\
        .L(18, 65).L(18, 72).Z()
    outlined_path(svg, arrows, svg.lin(0, 48, 0, 72, [(0, "#9fe2ff"), (1, "#3fa9ff")]), 7, 2.4)
    boltp = P().M(58, 4).L(26, 52).L(46, 52).L(36, 96).L(76, 40).L(54, 40).L(68, 4).Z()
    outlined_path(svg, boltp, svg.lin(30, 4, 70, 96, [(0, "#fff7b0"), (0.5, "#ffd23a"),
                                                      (1, "#ff9a1f")]), 8, 3)
    svg.path(P().M(58, 10).L(36, 46), fill="none", stroke="#ffffff", stroke_opacity=0.7,
             stroke_width=3, stroke_linecap="round")


def rocket(svg):
    tr = "rotate(40 50 50)"
    with svg.g(transform=tr):
        # flame
        svg.path(P().M(40, 78).Q(50, 112, 60, 78).Z(), fill="#ff7a1f", stroke=OUTLINE,
                 stroke_width=3, stroke_linejoin="round")
        svg.path(P().M(44, 78).Q(50, 100, 56, 78).Z(), fill="#ffe066")
        # fins
        for sx in (-1, 1):
            fin = P().M(50 + sx * 12, 56).L(50 + sx * 26, 76).L(50 + sx * 24, 84)\
                .L(50 + sx * 10, 76).Z()
            outlined_path(svg, fin, "#3fa9ff", 7, 2.6)
    body = P().M(50, 4).C(66, 16, 68, 44, 64, 78).L(36, 78).C(32, 44, 34, 16, 50, 4).Z()
    outlined_path(svg, body, svg.lin(34, 0, 68, 0, [(0, "#ffffff"), (0.6, "#e9ecf7"),
                                                    (1, "#aeb7d6")]), 8, 3, transform=tr)
    with svg.g(transform=tr):
        svg.path(P().M(50, 4).C(60, 11, 64, 20, 65, 26).L(35, 26).C(36, 20, 40, 11, 50, 4).Z(),
                 fill="#ff4d5e", stroke=OUTLINE, stroke_width=2.6, stroke_linejoin="round")
        svg.circle(50, 44, 10, fill=OUTLINE)
        svg.circle(50, 44, 7.5, fill=svg.rad(47, 41, 10, [(0, "#d6f3ff"), (1, "#3fa9ff")]))
        svg.circle(47.5, 41.5, 2.5, fill="#ffffff")
        svg.rect(36, 66, 28, 7, fill="#ff4d5e", stroke=OUTLINE, stroke_width=2.2)
    for x, y, s in ((16, 20, 7), (84, 82, 6)):
        svg.path(star_d(x, y, s, s * 0.3, 4, -90, 0.6), fill="#fff3a0", stroke=OUTLINE,
                 stroke_width=1.4)


def hourglass(svg):
    wood = svg.lin(0, 0, 0, 100, [(0, "#e0a35d"), (1, "#a8622c")])
    glass_d = P().M(30, 18).L(70, 18).C(70, 40, 54, 44, 54, 50).C(54, 56, 70, 60, 70, 82)\
        .L(30, 82).C(30, 60, 46, 56, 46, 50).C(46, 44, 30, 40, 30, 18).Z()
    svg.path(glass_d, fill=OUTLINE, stroke=OUTLINE, stroke_width=8, stroke_linejoin="round")
    svg.path(glass_d, fill="#dff6ff", stroke=OUTLINE, stroke_width=2.6, stroke_linejoin="round")
    # sand: a little left on top, a heap below, a falling thread
    svg.path(P().M(38, 34).L(62, 34).C(60, 41, 52, 44, 50, 50).C(48, 44, 40, 41, 38, 34).Z(),
             fill="#ffc94a")
    svg.path(P().M(33, 80).C(36, 66, 46, 62, 50, 62).C(54, 62, 64, 66, 67, 80).Z(),
             fill="#ffc94a")
    svg.line(50, 50, 50, 66, stroke="#ffc94a", stroke_width=2.4)
    svg.path(P().M(35, 22).C(35, 34, 42, 40, 45, 44), fill="none", stroke="#ffffff",
             stroke_opacity=0.8, stroke_width=3, stroke_linecap="round")
    for y in (8, 82):
        d = rrect_d(18, y, 64, 11, 5)
        svg.path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=7, stroke_linejoin="round")
        svg.path(d, fill=wood, stroke=OUTLINE, stroke_width=2.6)
        svg.rect(24, y + 2.5, 30, 3, rx=1.5, fill="#ffffff", fill_opacity=0.45)
    for x in (22, 78):
        svg.rect(x - 3, 18, 6, 64, rx=3, fill=wood, stroke=OUTLINE, stroke_width=2.4)
    svg.path(star_d(82, 40, 7, 2, 4, -90, 0.5), fill="#fff3a0", stroke=OUTLINE, stroke_width=1.4)


ITEMS = [
    # (file, item, bar index, drawing)
    ("chuiziS", "hammer", 0, hammer),
    ("zhadanS", "column bomb", 1, bomb),
    ("shandianS", "row lightning", 2, lightning),
    ("4", "rocket", 3, rocket),
    ("shalouS", "hourglass", 4, hourglass),
]


def item_slot(svg):
    d = rrect_d(4, 4, 82, 82, 20)
    svg.path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=7, stroke_linejoin="round")
    svg.path(d, fill=svg.lin(0, 4, 0, 86, [(0, "#fff7e6"), (1, "#f3d6a8")]), stroke=OUTLINE,
             stroke_width=2.6)
    svg.path(rrect_d(10, 10, 70, 70, 15), fill="none", stroke="#ffffff", stroke_opacity=0.8,
             stroke_width=2.4)


def count_badge(svg):
    svg.circle(20, 20, 16, fill=OUTLINE, stroke=OUTLINE, stroke_width=6)
    svg.circle(20, 20, 16, fill=svg.rad(16, 14, 22, [(0, "#ff9aa5"), (1, "#e62e4a")]),
               stroke=OUTLINE, stroke_width=2.4)
    gloss(svg, 15, 12, 6, 3, 0.5, -30)


def item_bar(svg):
    w, h = 470, 110
    d = rrect_d(5, 8, w - 10, h - 14, 30)
    svg.path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=8, stroke_linejoin="round")
    svg.path(d, fill=svg.lin(0, 8, 0, h - 6, [(0, "#b98cff"), (1, "#7a4fd6")]), stroke=OUTLINE,
             stroke_width=3)
    svg.path(rrect_d(13, 15, w - 26, h - 30, 24), fill="none", stroke="#ffffff",
             stroke_opacity=0.4, stroke_width=3)
    svg.rect(40, 16, w - 80, 10, rx=5, fill="#ffffff", fill_opacity=0.25)


def red_tab(svg):
    c = 55
    svg.circle(c, c, 44, fill="#ff2a3d", fill_opacity=0.15, stroke=OUTLINE, stroke_width=9)
    svg.circle(c, c, 44, fill="none", stroke="#ff4d5e", stroke_width=4.5)
    svg.circle(c, c, 26, fill="none", stroke=OUTLINE, stroke_width=7)
    svg.circle(c, c, 26, fill="none", stroke="#ffffff", stroke_width=3)
    for a in (0, 90, 180, 270):
        x0, y0 = polar(c, c, 34, a)
        x1, y1 = polar(c, c, 54, a)
        svg.line(x0, y0, x1, y1, stroke=OUTLINE, stroke_width=9, stroke_linecap="round")
        svg.line(x0, y0, x1, y1, stroke="#ff4d5e", stroke_width=4.5, stroke_linecap="round")
    svg.circle(c, c, 5, fill="#ff4d5e", stroke=OUTLINE, stroke_width=2.4)


def build(out):
    for name, _item, _idx, fn in ITEMS:
        s = Svg(ICON, ICON, (0, 0, 100, 100))
        fn(s)
        out("Items/%s.svg" % name, s)
    s = Svg(90, 90)
    item_slot(s)
    out("Sprites/UI/Items/item_slot.svg", s)
    s = Svg(40, 40)
    count_badge(s)
    out("Sprites/UI/Items/count_badge.svg", s)
    s = Svg(470, 110)
    item_bar(s)
    out("Sprites/UI/Items/item_bar.svg", s)
    s = Svg(110, 110)
    red_tab(s)
    out("Sprites/UI/Items/red_tab.svg", s)
