"""Interface pictures of the play scene, shared panels and buttons (480 x 800 design)."""


import icons
from svglib import OUTLINE, P, Svg, dark, gloss, light, polar, rrect_d, star_d

COLORS = {
    "green": ("#8ee85f", "#2fa33a"),
    "orange": ("#ffc94a", "#f07c12"),
    "blue": ("#7fd6ff", "#2a86e0"),
    "red": ("#ff8a97", "#d9304a"),
    "purple": ("#c7a3ff", "#7a4fd6"),
    "gold": ("#fff09a", "#f0a000"),
    "grey": ("#d9dce6", "#8a90a8"),
}


def body(svg, d, top, bottom, y0, y1, outer=8.0, inner=3.0):
    svg.path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=outer, stroke_linejoin="round")
    svg.path(d, fill=svg.lin(0, y0, 0, y1, [(0, top), (1, bottom)]), stroke=OUTLINE,
             stroke_width=inner, stroke_linejoin="round")


# ---- buttons ----

def round_button(svg, size, color, glyph, glyph_scale=None):
    c = size / 2
    r = size / 2 - 6
    top, bot = COLORS[color]
    svg.circle(c, c + 3, r, fill=OUTLINE, stroke=OUTLINE, stroke_width=8)  # drop edge
    svg.circle(c, c, r, fill=OUTLINE, stroke=OUTLINE, stroke_width=8)
    svg.circle(c, c, r, fill=svg.rad(c - r * 0.3, c - r * 0.45, r * 1.6,
                                     [(0, light(top, 0.3)), (0.5, top), (1, bot)]),
               stroke=OUTLINE, stroke_width=3)
    svg.path(P().M(c - r * 0.72, c - r * 0.1).A(r * 0.78, r * 0.78, 0, 0, 1, c + r * 0.5,
                                                 c - r * 0.62),
             fill="none", stroke="#ffffff", stroke_opacity=0.6, stroke_width=size * 0.05,
             stroke_linecap="round")
    glyph(svg, c, c, glyph_scale or size / 110)


def pill(svg, w, h, color, x=0, y=0):
    top, bot = COLORS[color]
    d = rrect_d(x + 5, y + 5, w - 10, h - 12, (h - 12) / 2)
    svg.path(rrect_d(x + 5, y + 9, w - 10, h - 12, (h - 12) / 2), fill=OUTLINE, stroke=OUTLINE,
             stroke_width=8)
    body(svg, d, light(top, 0.15), bot, y + 5, y + h - 7)
    svg.path(rrect_d(x + 16, y + 11, w - 32, (h - 12) * 0.32, (h - 12) * 0.16), fill="#ffffff",
             fill_opacity=0.4)


def wide_button(svg, w, h, color, glyph=None):
    pill(svg, w, h, color)
    if glyph:
        gs = (h - 12) / 90
        glyph(svg, 14 + (h - 12) / 2, h / 2 - 1, gs)


# ---- panels ----

def panel(svg, w, h, ribbon=None, emblem=None, top_margin=40):
    """A cream panel; with a coloured header ribbon across its top when ribbon is given."""
    y0 = top_margin if ribbon else 6
    d = rrect_d(8, y0, w - 16, h - y0 - 10, 34)
    svg.path(rrect_d(8, y0 + 5, w - 16, h - y0 - 10, 34), fill=OUTLINE, stroke=OUTLINE,
             stroke_width=9)
    body(svg, d, "#fffaf0", "#f6dcae", y0, h - 10, 9, 3.4)
    svg.path(rrect_d(22, y0 + 14, w - 44, h - y0 - 38, 24), fill="#ffffff", fill_opacity=0.35,
             stroke="#ffffff", stroke_opacity=0.8, stroke_width=3)
    # corner studs
    for x, y in ((26, y0 + 18), (w - 26, y0 + 18), (26, h - 32), (w - 26, h - 32)):
        svg.circle(x, y, 4, fill="#e8b873", stroke=OUTLINE, stroke_width=1.6)
    if ribbon:
        ribbon_band(svg, 20, 0, w - 40, 84, ribbon)
    if emblem:
        emblem(svg)


def ribbon_band(svg, x, y, w, h, color):
    top, bot = COLORS[color]
    tail = h * 0.32
    # folded tails behind
    for sx in (-1, 1):
        ex = x if sx < 0 else x + w
        d = P().M(ex - sx * tail * 0.2, y + h * 0.3).L(ex + sx * tail, y + h * 0.3)\
            .L(ex + sx * tail * 0.55, y + h * 0.62).L(ex + sx * tail, y + h * 0.92)\
            .L(ex - sx * tail * 0.2, y + h * 0.92).Z()
        body(svg, d, dark(top, 0.2), dark(bot, 0.3), y + h * 0.3, y + h)
    d = P().M(x + 6, y + 8).Q(x + w / 2, y - 2, x + w - 6, y + 8).L(x + w - 6, y + h - 16)\
        .Q(x + w / 2, y + h - 26, x + 6, y + h - 16).Z()
    body(svg, d, light(top, 0.1), bot, y, y + h - 16)
    svg.path(P().M(x + 20, y + 16).Q(x + w / 2, y + 7, x + w - 20, y + 16), fill="none",
             stroke="#ffffff", stroke_opacity=0.55, stroke_width=5, stroke_linecap="round")


def ribbon(svg, w, h, color):
    ribbon_band(svg, h * 0.34, 4, w - h * 0.68, h - 4, color)


# ---- play scene parts ----

def timebar_frame(svg):
    w, h = 340, 48
    d = rrect_d(30, 8, w - 36, h - 16, (h - 16) / 2)
    body(svg, d, "#5a3f86", "#3b2762", 8, h - 8)
    svg.path(rrect_d(38, 13, w - 52, h - 26, (h - 26) / 2), fill="#24173d")
    icons.clock(svg, 26, h / 2, 0.95)


def timebar_fill(svg):
    w, h = 286, 22
    svg.path(rrect_d(0, 0, w, h, h / 2), fill=svg.lin(0, 0, w, 0, [(0, "#ff5a5a"),
                                                                  (0.3, "#ffd23a"),
                                                                  (1, "#6fe04a")]))
    svg.path(rrect_d(6, 3, w - 12, 6, 3), fill="#ffffff", fill_opacity=0.5)
    svg.path(rrect_d(0, 0, w, h, h / 2), fill="none", stroke=OUTLINE, stroke_opacity=0.35,
             stroke_width=2)


def sphere_frame(svg):
    c, r = 60, 50
    # metal rim with an open middle: the fill picture is drawn behind it
    ring = P().M(c - r - 6, c).A(r + 6, r + 6, 0, 1, 0, c + r + 6, c)\
        .A(r + 6, r + 6, 0, 1, 0, c - r - 6, c).Z().M(c - r + 4, c)\
        .A(r - 4, r - 4, 0, 1, 1, c + r - 4, c).A(r - 4, r - 4, 0, 1, 1, c - r + 4, c).Z()
    svg.circle(c, c, r + 6, fill="none", stroke=OUTLINE, stroke_width=7)
    svg.path(ring, fill=svg.lin(0, c - r, 0, c + r, [(0, "#f3f6ff"), (0.5, "#b7c2d6"),
                                                     (1, "#6f7a96")]), fill_rule="evenodd",
             stroke=OUTLINE, stroke_width=2.4)
    # glass highlights over the liquid
    svg.path(P().M(c - 34, c - 10).A(36, 36, 0, 0, 1, c - 6, c - 38), fill="none",
             stroke="#ffffff", stroke_opacity=0.75, stroke_width=7, stroke_linecap="round")
    svg.circle(c + 26, c + 22, 4, fill="#ffffff", fill_opacity=0.6)
    # lightning emblem at the top of the rim
    d = P().M(c + 2, 0).L(c - 10, 16).L(c - 2, 16).L(c - 6, 28).L(c + 10, 10).L(c + 2, 10)\
        .L(c + 6, 0).Z()
    svg.path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=6, stroke_linejoin="round")
    svg.path(d, fill="#ffd23a", stroke=OUTLINE, stroke_width=2, stroke_linejoin="round")


def sphere_fill(svg):
    c, r = 48, 48
    svg.circle(c, c, r, fill=svg.lin(0, 0, 0, 96, [(0, "#ff9ce0"), (0.5, "#b46bff"),
                                                   (1, "#6a3fd6")]))
    svg.path(P().M(0, 30).Q(24, 22, 48, 30).Q(72, 38, 96, 30), fill="none", stroke="#ffffff",
             stroke_opacity=0.45, stroke_width=4)
    for x, y, rr in ((30, 60, 5), (60, 72, 3.5), (66, 46, 4.5), (40, 80, 3), (24, 44, 2.5)):
        svg.circle(x, y, rr, fill="#ffffff", fill_opacity=0.35, stroke="#ffffff",
                   stroke_opacity=0.7, stroke_width=1.2)


def goal_panel(svg):
    w, h = 470, 130
    d = rrect_d(6, 6, w - 12, h - 14, 28)
    svg.path(rrect_d(6, 11, w - 12, h - 14, 28), fill=OUTLINE, stroke=OUTLINE, stroke_width=8)
    body(svg, d, "#b98cff", "#7a4fd6", 6, h - 8)
    svg.path(rrect_d(16, 16, w - 32, h - 36, 20), fill="#2b1a3a", fill_opacity=0.18,
             stroke="#ffffff", stroke_opacity=0.35, stroke_width=2.5)


def goal_slot(svg):
    w, h = 90, 110
    d = rrect_d(5, 5, w - 10, 80, 18)
    body(svg, d, "#fffaf0", "#f3d6a8", 5, 85, 7, 2.6)
    svg.path(rrect_d(11, 11, w - 22, 68, 13), fill="none", stroke="#ffffff", stroke_opacity=0.8,
             stroke_width=2)
    # counter plate under the icon (the counter text goes here)
    d = rrect_d(9, 76, w - 18, 28, 14)
    body(svg, d, "#5a3f86", "#3b2762", 76, 104, 6, 2.4)


def goal_done(svg):
    svg.circle(22, 22, 17, fill=OUTLINE, stroke=OUTLINE, stroke_width=8)
    svg.circle(22, 22, 17, fill=svg.rad(17, 15, 26, [(0, "#b6f57f"), (1, "#2fa33a")]),
               stroke=OUTLINE, stroke_width=2.6)
    icons.check(svg, 22, 23, 0.62)


def counter_panel(svg, w, h, color, glyph):
    pill(svg, w, h, color)
    d = rrect_d(h * 0.62, 13, w - h * 0.62 - 14, h - 30, (h - 30) / 2)
    svg.path(d, fill="#2b1a3a", fill_opacity=0.28)
    svg.circle(h / 2, h / 2 - 2, h / 2 - 6, fill=OUTLINE)
    svg.circle(h / 2, h / 2 - 2, h / 2 - 9, fill="#fff6e3")
    glyph(svg, h / 2, h / 2 - 2, (h - 20) / 60)


def classic_banner(svg):
    w, h = 440, 120
    ribbon_band(svg, 40, 14, w - 80, 96, "purple")
    for x, y, s in ((70, 30, 10), (w - 70, 30, 10), (w / 2, 104, 8)):
        svg.path(star_d(x, y, s, s * 0.45, 5, -90, 1), fill="#ffd23a", stroke=OUTLINE,
                 stroke_width=2)


def slider_frame(svg):
    w, h = 330, 40
    d = rrect_d(6, 8, w - 44, h - 16, (h - 16) / 2)
    body(svg, d, "#5a3f86", "#3b2762", 8, h - 8, 7, 2.6)
    svg.path(rrect_d(12, 13, w - 56, h - 26, (h - 26) / 2), fill="#24173d")
    # target flag at the end
    x = w - 26
    svg.path(P().M(x, 36).V(4), stroke=OUTLINE, stroke_width=6, stroke_linecap="round")
    svg.path(P().M(x, 36).V(4), stroke="#c77a3a", stroke_width=2.6, stroke_linecap="round")
    d = P().M(x + 1, 4).L(x + 22, 10).L(x + 1, 17).Z()
    svg.path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=5, stroke_linejoin="round")
    svg.path(d, fill="#ff4d5e", stroke=OUTLINE, stroke_width=1.6, stroke_linejoin="round")


def slider_fill(svg):
    w, h = 274, 14
    svg.path(rrect_d(0, 0, w, h, h / 2), fill=svg.lin(0, 0, w, 0, [(0, "#ffb22e"),
                                                                  (1, "#ffe94d")]))
    svg.path(rrect_d(4, 2, w - 8, 4, 2), fill="#ffffff", fill_opacity=0.55)


def slider_handle(svg):
    icons.star(svg, 20, 21, 0.7)


def icon_frame(svg, color, badge):
    d = rrect_d(8, 8, 84, 84, 22)
    svg.path(rrect_d(8, 12, 84, 84, 22), fill=OUTLINE, stroke=OUTLINE, stroke_width=8)
    top, bot = COLORS[color]
    body(svg, d, top, bot, 8, 92, 8, 3)
    svg.path(rrect_d(16, 16, 68, 68, 16), fill="#fffaf0", stroke=OUTLINE, stroke_width=2.4)
    badge(svg)


def bonus_frame(svg):
    def badge(s):
        s.circle(80, 80, 17, fill=OUTLINE, stroke=OUTLINE, stroke_width=6)
        s.circle(80, 80, 17, fill="#ff4d5e", stroke=OUTLINE, stroke_width=2.2)
        icons.times_two(s, 80, 79, 0.62, "#ffffff")
    icon_frame(svg, "gold", badge)


def award_frame(svg):
    def badge(s):
        icons.gift(s, 80, 82, 0.55)
    icon_frame(svg, "green", badge)


# ---- result panels ----

def gold_star(svg, c=60, r=52):
    d = star_d(c, c + 3, r, r * 0.48, 5, -90, r * 0.12)
    svg.path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=10, stroke_linejoin="round")
    svg.path(d, fill=svg.rad(c - 14, c - 16, r * 1.4, [(0, "#fffbd0"), (0.4, "#ffd23a"),
                                                       (1, "#f08a00")]),
             stroke=OUTLINE, stroke_width=3.4, stroke_linejoin="round")
    svg.path(star_d(c, c + 4, r * 0.66, r * 0.32, 5, -90, r * 0.08), fill="#ffe566",
             fill_opacity=0.8)
    gloss(svg, c - r * 0.3, c - r * 0.28, r * 0.2, r * 0.1, 0.7, -35)


def empty_star(svg, c=60, r=52):
    d = star_d(c, c + 3, r, r * 0.48, 5, -90, r * 0.12)
    svg.path(d, fill="#3b2762", fill_opacity=0.55, stroke=OUTLINE, stroke_width=6,
             stroke_linejoin="round")
    svg.path(star_d(c, c + 6, r * 0.8, r * 0.38, 5, -90, r * 0.1), fill="#24173d",
             fill_opacity=0.5)


def win_rays(svg):
    c = 210
    for i in range(16):
        a = i * 22.5
        p0 = polar(c, c, 10, a - 6)
        p1 = polar(c, c, 206, a - 5)
        p2 = polar(c, c, 206, a + 5)
        p3 = polar(c, c, 10, a + 6)
        svg.path(P().M(*p0).L(*p1).L(*p2).L(*p3).Z(),
                 fill="#fff3a0" if i % 2 == 0 else "#ffd23a", fill_opacity=0.5)
    svg.circle(c, c, 206, fill=svg.rad(c, c, 206, [(0, "#fffbe0", 0.8), (0.5, "#fffbe0", 0.2),
                                                   (1, "#fffbe0", 0)]))


def lose_icon(svg):
    # a sad alarm clock: time is up
    c = 75
    for sx in (-1, 1):
        x, y = polar(c, c + 6, 50, -90 + sx * 42)
        svg.circle(x, y, 15, fill=OUTLINE, stroke=OUTLINE, stroke_width=6)
        svg.circle(x, y, 15, fill="#9aa6c2", stroke=OUTLINE, stroke_width=2.4)
    for sx in (-1, 1):
        svg.line(c + sx * 30, c + 50, c + sx * 40, c + 66, stroke=OUTLINE, stroke_width=9,
                 stroke_linecap="round")
    svg.circle(c, c + 6, 52, fill=OUTLINE, stroke=OUTLINE, stroke_width=8)
    svg.circle(c, c + 6, 52, fill=svg.rad(c - 16, c - 12, 70, [(0, "#c7d0ea"), (1, "#6f7a96")]),
               stroke=OUTLINE, stroke_width=3)
    svg.circle(c, c + 6, 40, fill="#f4f6ff", stroke=OUTLINE, stroke_width=2.4)
    # sad face
    for sx in (-1, 1):
        svg.path(P().M(c + sx * 20, c - 4).Q(c + sx * 14, c - 10, c + sx * 8, c - 6), fill="none",
                 stroke=OUTLINE, stroke_width=3, stroke_linecap="round")
        svg.ellipse(c + sx * 14, c + 4, 4.5, 5.5, fill="#1f1330")
    svg.path(P().M(c - 13, c + 28).Q(c, c + 18, c + 13, c + 28), fill="none", stroke=OUTLINE,
             stroke_width=3.4, stroke_linecap="round")
    svg.path(P().M(c + 22, c + 8).Q(c + 26, c + 16, c + 22, c + 20).Q(c + 18, c + 16, c + 22,
                                                                     c + 8).Z(),
             fill="#7fd6ff", stroke=OUTLINE, stroke_width=1.8)
    gloss(svg, c - 26, c - 24, 10, 5, 0.6, -35)


def award_choice(svg):
    w, h = 160, 190
    d = rrect_d(6, 6, w - 12, h - 14, 26)
    svg.path(rrect_d(6, 11, w - 12, h - 14, 26), fill=OUTLINE, stroke=OUTLINE, stroke_width=8)
    body(svg, d, "#fffaf0", "#f3d6a8", 6, h - 8)
    svg.circle(w / 2, 78, 54, fill=svg.rad(w / 2, 78, 56, [(0, "#fff3a0", 0.9),
                                                          (1, "#fff3a0", 0)]))
    d = rrect_d(18, h - 52, w - 36, 34, 17)
    body(svg, d, "#5a3f86", "#3b2762", h - 52, h - 18, 6, 2.4)


def ad_double(svg):
    svg.circle(40, 40, 34, fill=OUTLINE, stroke=OUTLINE, stroke_width=8)
    svg.circle(40, 40, 34, fill=svg.rad(30, 28, 48, [(0, "#ffb3c0"), (1, "#d9304a")]),
               stroke=OUTLINE, stroke_width=2.6)
    icons.tv(svg, 40, 34, 0.58)
    icons.times_two(svg, 42, 62, 0.5, "#ffd23a")


def shalou_button(svg, use):
    w, h = 220, 86
    pill(svg, w, h, "green" if use else "grey")
    icons.hourglass_small(svg, 44, 40, 0.8)
    if use:
        icons.check(svg, 164, 40, 0.95)
    else:
        icons.close(svg, 164, 40, 0.95)


def ad_icon(svg):
    icons.tv(svg, 65, 62, 1.9)
    for x, y, s in ((18, 22, 9), (114, 26, 7), (110, 98, 6)):
        svg.path(star_d(x, y, s, s * 0.3, 4, -90, 0.5), fill="#fff3a0", stroke=OUTLINE,
                 stroke_width=1.4)


def ad_token(svg):
    c = 48
    svg.circle(c, c, 44, fill=svg.rad(c, c, 46, [(0, "#fff3a0", 0.9), (1, "#ffd23a", 0)]))
    icons.gift(svg, c, c + 6, 1.2, "#7a4fd6", "#ffd23a")
    svg.circle(c + 24, c + 22, 14, fill=OUTLINE, stroke=OUTLINE, stroke_width=5)
    svg.circle(c + 24, c + 22, 14, fill="#ff4d5e", stroke=OUTLINE, stroke_width=2)
    icons.play(svg, c + 25.5, c + 22, 0.34)


def no_move(svg):
    w, h = 380, 150
    ribbon_band(svg, 40, 24, w - 80, 108, "blue")
    svg.circle(w / 2, 62, 52, fill=OUTLINE, stroke=OUTLINE, stroke_width=8)
    svg.circle(w / 2, 62, 52, fill=svg.rad(w / 2 - 14, 44, 70, [(0, "#fff7c2"), (1, "#ffb22e")]),
               stroke=OUTLINE, stroke_width=3)
    icons.shuffle(svg, w / 2, 62, 1.25)


def dim(svg):
    svg.rect(0, 0, 480, 800, fill="#140a24", fill_opacity=0.6)


def loadbar_frame(svg):
    w, h = 360, 52
    d = rrect_d(6, 6, w - 12, h - 12, (h - 12) / 2)
    body(svg, d, "#fffaf0", "#f3d6a8", 6, h - 6)
    svg.path(rrect_d(14, 13, w - 28, h - 26, (h - 26) / 2), fill="#3b2762")


def loadbar_fill(svg):
    w, h = 332, 26
    svg.path(rrect_d(0, 0, w, h, h / 2), fill=svg.lin(0, 0, 0, h, [(0, "#b6f57f"),
                                                                  (1, "#2fa33a")]))
    for i in range(10):
        x = 12 + i * 34
        svg.path(P().M(x, 0).L(x + 14, 0).L(x + 2, h).L(x - 12, h).Z(), fill="#ffffff",
                 fill_opacity=0.22)
    svg.path(rrect_d(6, 3, w - 12, 6, 3), fill="#ffffff", fill_opacity=0.5)


def build(out):
    # buttons
    rb = [("btn_play", "green", icons.play), ("btn_next", "green", icons.next_),
          ("btn_retry", "orange", icons.retry), ("btn_home", "blue", icons.home),
          ("btn_resume", "green", icons.play)]
    for name, color, g in rb:
        s = Svg(110, 110)
        round_button(s, 110, color, g)
        out("Sprites/UI/Buttons/%s.svg" % name, s)
    s = Svg(76, 76)
    round_button(s, 76, "red", icons.close, 0.75)
    out("Sprites/UI/Buttons/btn_close.svg", s)
    s = Svg(84, 84)
    round_button(s, 84, "purple", icons.pause, 0.8)
    out("Sprites/UI/Buttons/btn_pause.svg", s)
    s = Svg(76, 76)
    round_button(s, 76, "blue", lambda sv, x, y, k: icons.gear(sv, x, y, k, COLORS["blue"][0]),
                 0.75)
    out("Sprites/UI/Buttons/btn_settings.svg", s)
    for name, g in (("btn_minus", icons.minus), ("btn_plus", icons.plus)):
        s = Svg(60, 60)
        round_button(s, 60, "blue", g, 0.7)
        out("Sprites/UI/Buttons/%s.svg" % name, s)

    def music_off(sv, cx, cy, k):
        icons.note(sv, cx, cy, k)
        icons.slash(sv, cx, cy, k)

    def sound_off(sv, cx, cy, k):
        icons.speaker(sv, cx - 2, cy, k, waves=False)
        icons.slash(sv, cx, cy, k)
    for name, color, g in (("music_on", "blue", icons.note), ("music_off", "grey", music_off),
                           ("sound_on", "blue", lambda sv, x, y, k: icons.speaker(sv, x - 3, y,
                                                                                   k)),
                           ("sound_off", "grey", sound_off)):
        s = Svg(90, 90)
        round_button(s, 90, color, g, 0.8)
        out("Sprites/UI/Buttons/%s.svg" % name, s)
    for color in ("green", "orange", "blue"):
        s = Svg(260, 90)
        wide_button(s, 260, 90, color)
        out("Sprites/UI/Buttons/btn_wide_%s.svg" % color, s)

    # panels and ribbons
    for name, w, h in (("panel_large", 440, 600), ("panel_medium", 420, 440),
                       ("panel_small", 400, 280)):
        s = Svg(w, h)
        panel(s, w, h)
        out("Sprites/UI/Panels/%s.svg" % name, s)
    for color in ("green", "red", "blue", "gold", "purple"):
        s = Svg(380, 96)
        ribbon(s, 380, 96, color)
        out("Sprites/UI/Panels/ribbon_%s.svg" % color, s)
    roles = [("pause_panel", 420, 460, "blue"), ("win_panel", 440, 580, "gold"),
             ("lose_panel", 440, 520, "purple"), ("award_panel", 440, 480, "green"),
             ("shalou_panel", 420, 420, "blue"), ("ad_panel", 420, 420, "orange")]
    for name, w, h, color in roles:
        s = Svg(w, h)
        panel(s, w, h, color)
        out("Sprites/UI/Panels/%s.svg" % name, s)
    s = Svg(480, 800)
    dim(s)
    out("Sprites/UI/Common/dim.svg", s)

    # play scene
    singles = [
        ("timebar_frame", 340, 48, timebar_frame), ("timebar_fill", 286, 22, timebar_fill),
        ("sphere_frame", 120, 124, sphere_frame), ("sphere_fill", 96, 96, sphere_fill),
        ("goal_panel", 470, 130, goal_panel), ("goal_slot", 90, 110, goal_slot),
        ("goal_done", 44, 44, goal_done), ("classic_banner", 440, 120, classic_banner),
        ("target_slider_frame", 330, 40, slider_frame),
        ("target_slider_fill", 274, 14, slider_fill),
        ("target_slider_handle", 40, 40, slider_handle),
        ("bonus_frame", 100, 104, bonus_frame), ("award_frame", 100, 104, award_frame),
        ("win_star_gold", 120, 120, gold_star), ("win_star_empty", 120, 120, empty_star),
        ("win_rays", 420, 420, win_rays), ("lose_icon", 150, 150, lose_icon),
        ("award_choice", 160, 190, award_choice), ("ad_double", 80, 80, ad_double),
        ("btn_use_shalou", 220, 86, lambda sv: shalou_button(sv, True)),
        ("btn_dont_use_shalou", 220, 86, lambda sv: shalou_button(sv, False)),
        ("ad_icon", 130, 120, ad_icon), ("ad_token", 96, 96, ad_token),
        ("no_move", 380, 150, no_move),
    ]
    for name, w, h, fn in singles:
        s = Svg(w, h)
        fn(s)
        out("Sprites/UI/Play/%s.svg" % name, s)
    for name, w, h, color, g in (("score_panel", 220, 70, "orange", icons.star),
                                 ("best_panel", 220, 70, "purple", icons.crown),
                                 ("level_badge", 170, 70, "blue", icons.map_)):
        s = Svg(w, h)
        counter_panel(s, w, h, color, g)
        out("Sprites/UI/Play/%s.svg" % name, s)
    s = Svg(360, 52)
    loadbar_frame(s)
    out("Sprites/UI/Loading/loadbar_frame.svg", s)
    s = Svg(332, 26)
    loadbar_fill(s)
    out("Sprites/UI/Loading/loadbar_fill.svg", s)
