"""Every picture of the pack, by name: the ones the game names and the studio art ("ui/...").

render(name) draws the picture called name, or raises KeyError for a name it does not know, so
that a table entry without a drawing stops the build instead of leaving a hole in the pack.
"""
import math
import re

import cairo

import donuts
import games
import items
from draw import (FONT, INK, ball, button, canvas, circle, darker, fill_outline, fit_text_size, heart,
                  hexc, lighter, pill, poly, rgba, round_button, rounded_rect, soft_shadow, star,
                  text, vgrad)

W, H = 680, 1024

THEMES = {
    "home": ("#ffd1e3", "#fff0d9", "#ff8fb1"),
    "select": ("#c8f3e5", "#f4fff9", "#4db6ac"),
    "machine": ("#fff1d6", "#ffe0b8", "#e6a96b"),
    "pack": ("#e6dcff", "#fff0fa", "#b39ddb"),
    "show": ("#fff3c4", "#ffe1ec", "#ffb74d"),
    "apps": ("#bfe6ff", "#eaf6ff", "#4fc3f7"),
    "policy": ("#f7f7f7", "#ffffff", "#bdbdbd"),
    "logo": ("#ff9ec0", "#ffd9a8", "#ff6f9f"),
}


def background(theme):
    top, bottom, accent = (hexc(c) for c in THEMES[theme])
    surface, ctx = canvas(W, H)
    ctx.set_source(vgrad(0, H, top, bottom))
    ctx.paint()
    if theme in ("machine", "show", "pack"):
        # tiles on the wall and a counter at the bottom
        for x in range(0, W, 68):
            for y in range(0, 700, 68):
                rounded_rect(ctx, x + 3, y + 3, 62, 62, 8)
                ctx.set_source_rgba(1, 1, 1, 0.35)
                ctx.fill()
        ctx.rectangle(0, 700, W, H - 700)
        ctx.set_source(vgrad(700, H, lighter(accent, 0.2), darker(accent, 0.15)))
        ctx.fill()
        ctx.rectangle(0, 690, W, 22)
        rgba(ctx, darker(accent, 0.3))
        ctx.fill()
    else:
        for i in range(26):
            x = (i * 137) % W
            y = (i * 211) % H
            r = 20 + (i * 7) % 45
            circle(ctx, x, y, r)
            ctx.set_source_rgba(1, 1, 1, 0.22)
            ctx.fill()
        # Stripes along the bottom, but not behind the app wall, whose last row of names
        # scrolls down to the bottom edge.
        if theme != "apps":
            for k in range(0, W + 60, 60):
                ctx.rectangle(k, H - 60, 30, 60)
            rgba(ctx, accent, 0.35)
            ctx.fill()
    return surface


def logo_picture(w, h, subtitle=None, theme="logo"):
    surface, ctx = canvas(w, h)
    if theme:
        ctx.set_source_surface(background(theme), (w - W) / 2, (h - H) / 2)
        ctx.paint()
    d = donuts.ring(1, "golden_plain")
    g = donuts.glaze(1, 1)
    s = donuts.decoration(1)
    scale = min(w, h) / 560.0
    ctx.save()
    ctx.translate(w / 2 - 140 * scale, h / 2 - 250 * scale)
    ctx.scale(scale, scale)
    for layer in (d, g, s):
        ctx.set_source_surface(layer, 0, 0)
        ctx.paint()
    ctx.restore()
    # A full-screen logo is shown with the cover scale, which keeps only the middle 576 of its
    # 680 units across on a 1080 x 1920 window: its text stays within that part.
    width = w * 576.0 / 680.0 * 0.9 if theme else w * 0.86
    size = fit_text_size(ctx, "Donut Maker", 82 * scale, width)
    text(ctx, "Donut Maker", w / 2, h / 2 + 110 * scale, size, color=hexc("#fff6e0"),
         line=hexc("#c2185b"), width=size * 0.17)
    if subtitle:
        text(ctx, subtitle, w / 2, h / 2 + 190 * scale, 36 * scale, color=(1, 1, 1),
             line=hexc("#c2185b"))
    return surface


def title_picture():
    surface, ctx = canvas(560, 230)
    text(ctx, "Donut", 280, 70, 96, color=hexc("#fff6e0"), line=hexc("#c2185b"), width=16)
    text(ctx, "Maker", 280, 170, 96, color=hexc("#ffd23f"), line=hexc("#c2185b"), width=16)
    for x, y, k in ((40, 60, 1), (520, 150, 3)):
        ring = donuts.ring(1, "golden_plain")
        ctx.save()
        ctx.translate(x - 35, y - 35)
        ctx.scale(0.25, 0.25)
        for layer in (ring, donuts.glaze(1, k), donuts.decoration(k)):
            ctx.set_source_surface(layer, 0, 0)
            ctx.paint()
        ctx.restore()
    return surface


def panel(w, h, color, title=None):
    surface, ctx = canvas(w, h)
    c = hexc(color)
    rounded_rect(ctx, 6, 10, w - 12, h - 14, 34)
    ctx.set_source_rgba(0, 0, 0, 0.2)
    ctx.fill()
    rounded_rect(ctx, 4, 4, w - 8, h - 14, 32)
    fill_outline(ctx, vgrad(0, h, lighter(c, 0.55), lighter(c, 0.25)), width=5)
    rounded_rect(ctx, 22, 22 + (60 if title else 0), w - 44, h - 58 - (60 if title else 0), 22)
    fill_outline(ctx, (1, 1, 1), line=lighter(c, 0.1), width=3)
    if title:
        pill(ctx, w * 0.2, 12, w * 0.6, 64, c)
        size = fit_text_size(ctx, title, 34, w * 0.5)
        text(ctx, title, w / 2, 40, size)
    return surface


def machine_station(n):
    """The four stations: dough mixer, mold press, fryer and glazing table, 250 x 230.

    The name stands on a band at the top: the tapping hand hangs down and to the right from the
    station's centre, and the half-made donut carried along the belt rests on the centre, so both
    leave the top band free."""
    w, h = 250, 230
    surface, ctx = canvas(w, h)
    colors = ["#4fc3f7", "#ba68c8", "#ff8a65", "#81c784"]
    names = ["Dough", "Mold", "Fry", "Decorate"]
    c = hexc(colors[n - 1])
    soft_shadow(ctx, w / 2, h - 12, w * 0.45, 12)
    rounded_rect(ctx, 14, 4, w - 28, h - 24, 26)
    fill_outline(ctx, vgrad(4, h, lighter(c, 0.35), c), width=5)
    rounded_rect(ctx, 40, 90, w - 80, 100, 18)
    fill_outline(ctx, hexc("#e3f2fd"), width=4)
    cx, cy = w / 2, 140
    if n == 1:
        ctx.save()
        ctx.translate(cx, cy + 18)
        ctx.scale(62, 24)
        circle(ctx, 0, 0, 1)
        ctx.restore()
        fill_outline(ctx, hexc("#cfd8dc"), width=4)
        ball(ctx, cx, cy + 4, 26, hexc("#f3ddb0"))
        ctx.set_line_width(8)
        rgba(ctx, INK)
        ctx.move_to(cx, 96)
        ctx.line_to(cx, cy - 14)
        ctx.stroke()
    elif n == 2:
        rounded_rect(ctx, cx - 50, 96, 100, 30, 8)
        fill_outline(ctx, hexc("#9e9e9e"), width=4)
        star(ctx, cx, cy + 22, 30, hexc("#f8e9c6"), width=4)
    elif n == 3:
        rounded_rect(ctx, cx - 70, cy - 10, 140, 50, 16)
        fill_outline(ctx, hexc("#ffca28"), width=4)
        for k in range(-2, 3):
            circle(ctx, cx + k * 24, cy + 6 + (k % 2) * 8, 7)
            ctx.set_source_rgba(1, 1, 1, 0.8)
            ctx.fill()
    else:
        for k, col in enumerate(("#f58fb6", "#6b3f2a", "#9ccc65")):
            circle(ctx, cx - 50 + k * 50, cy + 8, 20)
            fill_outline(ctx, hexc(col), width=4)
    pill(ctx, 30, 18, w - 60, 52, darker(c, 0.15), width=4)
    text(ctx, names[n - 1], w / 2, 41, 28)
    return surface


# The machine's layout on its 680 x 1024 canvas (y up), shared with studio.py: the four stations
# in making order, the belt that joins them and the shelf where the finished donuts wait.
MACHINE_STATIONS = {1: (210, 630), 2: (470, 630), 3: (470, 400), 4: (210, 400)}
MACHINE_SHELF_Y = 230
MACHINE_BELT_BOX = (0, 150, 680, 770)  # x0, y0, x1, y1 of the belt picture on the canvas


def machine_belt():
    """The machine housing with the belt from station to station and the finishing shelf."""
    x0, y0, x1, y1 = MACHINE_BELT_BOX
    w, h = x1 - x0, y1 - y0
    surface, ctx = canvas(w, h)

    def at(x, y):  # canvas units (y up) to picture pixels (y down)
        return x - x0, y1 - y

    # housing: one steel body behind the four stations, on feet
    hx, hy = at(92, 752)
    soft_shadow(ctx, w / 2, at(0, 268)[1], 260, 14)
    for fx in (130, 550):
        px, py = at(fx, 290)
        rounded_rect(ctx, px - 22, py - 6, 44, 28, 8)
        fill_outline(ctx, hexc("#546e7a"), width=4)
    rounded_rect(ctx, hx, hy, 496, 752 - 282, 40)
    fill_outline(ctx, vgrad(hy, hy + 470, hexc("#e3f2fd"), hexc("#b0bec5")), width=6)
    rounded_rect(ctx, hx + 14, hy + 14, 496 - 28, 470 - 28, 30)
    ctx.set_line_width(3)
    ctx.set_source_rgba(1, 1, 1, 0.7)
    ctx.stroke()
    for bx, by in ((108, 736), (572, 736), (108, 298), (572, 298)):
        px, py = at(bx, by)
        ball(ctx, px, py, 7, hexc("#90a4ae"), width=2)

    def belt(points, width=58):
        ctx.new_path()
        ctx.move_to(*at(*points[0]))
        for p in points[1:]:
            ctx.line_to(*at(*p))
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_line_width(width + 8)
        rgba(ctx, INK)
        ctx.stroke_preserve()
        ctx.set_line_width(width)
        rgba(ctx, hexc("#607d8b"))
        ctx.stroke_preserve()
        ctx.set_line_width(width - 22)
        rgba(ctx, hexc("#78909c"))
        ctx.stroke()

    def chevron(x, y, dx, dy, size=15):
        px, py = at(x, y)
        ux, uy = dx, -dy  # picture space
        nx, ny = -uy, ux
        ctx.new_path()
        ctx.move_to(px - ux * size + nx * size, py - uy * size + ny * size)
        ctx.line_to(px + ux * size * 0.6, py + uy * size * 0.6)
        ctx.line_to(px - ux * size - nx * size, py - uy * size - ny * size)
        ctx.set_line_width(8)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        rgba(ctx, hexc("#ffd54f"))
        ctx.stroke()

    s = MACHINE_STATIONS
    shelf = MACHINE_SHELF_Y
    # the belt: 1 -> 2 -> 3 -> 4, then down the chute to the shelf
    belt([s[1], s[2], s[3], s[4], (s[4][0], shelf - 20)])
    chevron(340, s[1][1], 1, 0)
    chevron(s[2][0], 515, 0, -1)
    chevron(340, s[3][1], -1, 0)
    chevron(s[4][0], 290, 0, -1)
    # the shelf the finished donuts wait on, and the belt that takes them away to the right
    px, py = at(40, shelf - 40)
    rounded_rect(ctx, px, py, 300, 26, 12)
    fill_outline(ctx, vgrad(py, py + 26, hexc("#ffe0b2"), hexc("#d7a86e")), width=4)
    px, py = at(352, shelf - 40)
    rounded_rect(ctx, px, py, 210, 26, 13)
    fill_outline(ctx, vgrad(py, py + 26, hexc("#90a4ae"), hexc("#546e7a")), width=4)
    for x in range(372, 520, 30):
        cx, cy = at(x, shelf - 53)
        circle(ctx, cx, cy, 6)
        fill_outline(ctx, hexc("#cfd8dc"), width=2)
    chevron(540, shelf - 53, 1, 0, 10)
    # the lamp's socket in the middle of the machine and its name plate on top
    px, py = at(340, 515)
    circle(ctx, px, py, 26)
    fill_outline(ctx, hexc("#546e7a"), width=4)
    px, py = at(232, 766)
    rounded_rect(ctx, px, py, 216, 36, 18)
    fill_outline(ctx, hexc("#ff8fb1"), width=4)
    text(ctx, "Donut Machine", px + 108, py + 18, 22)
    return surface


def marker(kind, value, d=58):
    """A small round marker of the machine showing an ingredient: with a padlock for the shapes
    and glazes (shown while they are locked), plain for the toppings (shown while open)."""
    surface, ctx = canvas(d, d)
    circle(ctx, d / 2, d / 2, d / 2 - 3)
    fill_outline(ctx, (1, 1, 1), width=3)
    mini = items.mini_donut(kind, value, d - 12)
    ctx.set_source_surface(mini, 6, 6)
    ctx.paint()
    if kind in ("xingzhuang", "jiang"):
        lock = items.padlock(26, 30)
        ctx.set_source_surface(lock, d - 27, d - 31)
        ctx.paint()
    return surface


def marker_board(w=540, h=120):
    """The machine's recipe board: locked shapes and glazes above, open toppings below."""
    surface, ctx = canvas(w, h)
    rounded_rect(ctx, 4, 4, w - 8, h - 8, 22)
    fill_outline(ctx, vgrad(0, h, hexc("#fff8e1"), hexc("#ffe0b2")), width=4)
    ctx.move_to(16, h / 2)
    ctx.line_to(w - 16, h / 2)
    ctx.set_line_width(2)
    ctx.set_source_rgba(0.29, 0.17, 0.11, 0.3)
    ctx.stroke()
    return surface


def bowl(w=300, h=200):
    surface, ctx = canvas(w, h)
    soft_shadow(ctx, w / 2, h - 14, w * 0.4, 12)
    ctx.new_path()
    ctx.move_to(10, 60)
    ctx.curve_to(20, h, w - 20, h, w - 10, 60)
    ctx.close_path()
    fill_outline(ctx, vgrad(40, h, hexc("#e1f5fe"), hexc("#81d4fa")), width=5)
    ctx.save()
    ctx.translate(w / 2, 60)
    ctx.scale(w / 2 - 10, 26)
    circle(ctx, 0, 0, 1)
    ctx.restore()
    fill_outline(ctx, hexc("#b3e5fc"), width=5)
    return surface


def heap(color, w=200, h=90):
    surface, ctx = canvas(w, h)
    ctx.new_path()
    ctx.move_to(10, h - 10)
    ctx.curve_to(40, 10, w - 40, 10, w - 10, h - 10)
    ctx.close_path()
    fill_outline(ctx, hexc(color), width=3)
    return surface


def puddle(color, w=200, h=70):
    surface, ctx = canvas(w, h)
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(w / 2 - 6, h / 2 - 6)
    circle(ctx, 0, 0, 1)
    ctx.restore()
    fill_outline(ctx, hexc(color), width=3)
    return surface


def light(color, d=50):
    surface, ctx = canvas(d, d)
    ball(ctx, d / 2, d / 2, d / 2 - 4, hexc(color), width=4)
    return surface


def knob(w=80, h=80):
    surface, ctx = canvas(w, h)
    ball(ctx, w / 2, h / 2, w / 2 - 6, hexc("#ff7043"), width=4)
    return surface


def slot_marker(w=80, h=80):
    surface, ctx = canvas(w, h)
    circle(ctx, w / 2, h / 2, w / 2 - 6)
    ctx.set_line_width(5)
    ctx.set_dash([8, 6])
    ctx.set_source_rgba(0.29, 0.17, 0.11, 0.6)
    ctx.stroke()
    return surface


def oil_ripple(d=224):
    """Rings of hot oil around the ring in the fryer; they turn over with it."""
    surface, ctx = canvas(d, d)
    for r, a in ((d / 2 - 4, 0.35), (d / 2 - 16, 0.55)):
        circle(ctx, d / 2, d / 2, r)
        ctx.set_line_width(6)
        ctx.set_source_rgba(1.0, 0.93, 0.55, a)
        ctx.stroke()
    return surface


def resized(picture, size):
    """`picture` drawn again at size x size pixels."""
    surface, ctx = canvas(size, size)
    ctx.scale(size / picture.get_width(), size / picture.get_height())
    ctx.set_source_surface(picture, 0, 0)
    ctx.paint()
    return surface


def display_area(w=480, h=300):
    """Where the gift box will stand: a soft mat with a dashed edge and a faint box outline."""
    surface, ctx = canvas(w, h)
    rounded_rect(ctx, 6, 6, w - 12, h - 12, 40)
    rgba(ctx, (1, 1, 1), 0.45)
    ctx.fill_preserve()
    ctx.set_line_width(6)
    ctx.set_dash([18, 12])
    ctx.set_source_rgba(0.55, 0.42, 0.70, 0.8)
    ctx.stroke()
    ctx.set_dash([])
    rounded_rect(ctx, w * 0.22, h * 0.30, w * 0.56, h * 0.46, 18)
    ctx.set_line_width(5)
    ctx.set_source_rgba(0.55, 0.42, 0.70, 0.35)
    ctx.stroke()
    poly(ctx, [(w * 0.18, h * 0.30), (w * 0.82, h * 0.30), (w * 0.76, h * 0.18), (w * 0.24, h * 0.18)])
    ctx.stroke()
    return surface


def track(w=300, h=70, label=None):
    """A rail; its word stands above it (the picture grows by 40 pixels for it), where neither
    the knob on the rail nor the hand that slides it along covers it."""
    top = 40 if label else 0
    surface, ctx = canvas(w, h + top)
    rounded_rect(ctx, 4, top + 10, w - 8, h - 20, (h - 20) / 2)
    fill_outline(ctx, hexc("#eceff1"), width=4)
    if label:
        text(ctx, label, w / 2, top / 2, 24, color=hexc("#546e7a"), line=None)
    return surface


def blade(d=150):
    surface, ctx = canvas(d, d)
    for k in range(3):
        ctx.save()
        ctx.translate(d / 2, d / 2)
        ctx.rotate(k * 2 * math.pi / 3)
        rounded_rect(ctx, -10, -d * 0.46, 20, d * 0.46, 10)
        fill_outline(ctx, hexc("#b0bec5"), width=3)
        ctx.restore()
    ball(ctx, d / 2, d / 2, 14, hexc("#78909c"))
    return surface


def crank(w=90, h=90):
    surface, ctx = canvas(w, h)
    circle(ctx, w / 2, h / 2, w / 2 - 6)
    fill_outline(ctx, hexc("#ffcc80"), width=5)
    ctx.set_line_width(12)
    rgba(ctx, INK)
    ctx.move_to(w / 2, h / 2)
    ctx.line_to(w / 2 + w * 0.3, h / 2 - h * 0.3)
    ctx.stroke()
    ball(ctx, w / 2 + w * 0.3, h / 2 - h * 0.3, 14, hexc("#e53935"))
    ball(ctx, w / 2, h / 2, 12, hexc("#8d6e63"))
    return surface


def arm(w=60, h=200):
    surface, ctx = canvas(w, h)
    rounded_rect(ctx, w / 2 - 14, 10, 28, h - 20, 14)
    fill_outline(ctx, hexc("#90a4ae"), width=4)
    ball(ctx, w / 2, h - 30, 24, hexc("#b0bec5"))
    return surface


def machine_body(w=360, h=300, color="#4fc3f7", label=None):
    surface, ctx = canvas(w, h)
    c = hexc(color)
    soft_shadow(ctx, w / 2, h - 10, w * 0.46, 12)
    rounded_rect(ctx, 8, 8, w - 16, h - 24, 30)
    fill_outline(ctx, vgrad(0, h, lighter(c, 0.35), c), width=5)
    rounded_rect(ctx, 34, 34, w - 68, h - 90, 20)
    fill_outline(ctx, hexc("#37474f"), width=4)
    if label:
        text(ctx, label, w / 2, h - 42, 26)
    return surface


def gate(open_, w=120, h=120):
    surface, ctx = canvas(w, h)
    if open_:
        # An arrow, not a word: the tapping hand on the gate would cover a word.
        rounded_rect(ctx, 8, 8, w - 16, 36, 10)
        fill_outline(ctx, hexc("#66bb6a"), width=4)
        poly(ctx, [(w / 2 - 14, 18), (w / 2 + 14, 18), (w / 2, 36)])
        fill_outline(ctx, (1, 1, 1), width=2)
    else:
        rounded_rect(ctx, 8, 8, w - 16, h - 16, 14)
        fill_outline(ctx, hexc("#78909c"), width=4)
        for k in range(3):
            ctx.move_to(20, 30 + k * 30)
            ctx.line_to(w - 20, 30 + k * 30)
        rgba(ctx, INK)
        ctx.set_line_width(4)
        ctx.stroke()
    return surface


def shape_button(shape, d=130):
    surface, ctx = canvas(d, d)
    pill(ctx, 4, 4, d - 8, d - 8, hexc("#b39ddb"), r=28)
    ring = donuts.ring(shape, "raw_plain")
    ctx.save()
    ctx.translate(14, 12)
    ctx.scale((d - 28) / donuts.SIZE, (d - 28) / donuts.SIZE)
    ctx.set_source_surface(ring, 0, 0)
    ctx.paint()
    ctx.restore()
    return surface


def arrow_down(w=60, h=60, color="#ff5c8a"):
    surface, ctx = canvas(w, h)
    poly(ctx, [(w * 0.5, h - 6), (w - 6, h * 0.4), (w * 0.66, h * 0.4), (w * 0.66, 6),
               (w * 0.34, 6), (w * 0.34, h * 0.4), (6, h * 0.4)])
    fill_outline(ctx, hexc(color), width=4)
    return surface


def lever(down, w=90, h=200):
    surface, ctx = canvas(w, h)
    rounded_rect(ctx, w / 2 - 10, 30 if not down else h / 2, 20, h / 2 - 20, 8)
    fill_outline(ctx, hexc("#90a4ae"), width=4)
    ball(ctx, w / 2, 40 if not down else h - 40, 30, hexc("#e53935" if not down else "#66bb6a"))
    rounded_rect(ctx, 8, h - 30, w - 16, 24, 8)
    fill_outline(ctx, hexc("#546e7a"), width=4)
    return surface


def press_head(w=260, h=120):
    surface, ctx = canvas(w, h)
    rounded_rect(ctx, w / 2 - 18, 0, 36, 50, 6)
    fill_outline(ctx, hexc("#90a4ae"), width=4)
    rounded_rect(ctx, 8, 44, w - 16, h - 52, 18)
    fill_outline(ctx, vgrad(44, h, hexc("#cfd8dc"), hexc("#78909c")), width=5)
    return surface


def pot(w=300, h=200):
    surface, ctx = canvas(w, h)
    rounded_rect(ctx, 10, 30, w - 20, h - 40, 40)
    fill_outline(ctx, vgrad(30, h, hexc("#b0bec5"), hexc("#607d8b")), width=5)
    ctx.save()
    ctx.translate(w / 2, 52)
    ctx.scale(w / 2 - 30, 34)
    circle(ctx, 0, 0, 1)
    ctx.restore()
    fill_outline(ctx, vgrad(20, 90, hexc("#ffe082"), hexc("#ffb300")), width=4)
    return surface


def flames(w=300, h=80):
    surface, ctx = canvas(w, h)
    for k in range(6):
        x = 30 + k * (w - 60) / 5
        ctx.new_path()
        ctx.move_to(x - 18, h - 6)
        ctx.curve_to(x - 20, h - 40, x, h - 50, x, h - 76)
        ctx.curve_to(x + 10, h - 50, x + 20, h - 40, x + 18, h - 6)
        ctx.close_path()
        fill_outline(ctx, vgrad(0, h, hexc("#ffeb3b"), hexc("#ff5722")), width=3)
    return surface


def switch(d=110):
    surface, ctx = canvas(d, d)
    circle(ctx, d / 2, d / 2, d / 2 - 6)
    fill_outline(ctx, hexc("#eceff1"), width=5)
    rounded_rect(ctx, d / 2 - 12, 12, 24, d / 2, 10)
    fill_outline(ctx, hexc("#e53935"), width=4)
    # a flame below the lever; the word "Fire" is a label beside the switch, clear of the hand
    poly(ctx, [(d / 2, d * 0.62), (d / 2 + 10, d * 0.78), (d / 2, d * 0.86), (d / 2 - 10, d * 0.78)])
    fill_outline(ctx, hexc("#ff7043"), width=2)
    return surface


def basket(w=380, h=200):
    surface, ctx = canvas(w, h)
    poly(ctx, [(10, 30), (w - 10, 30), (w - 34, h - 8), (34, h - 8)])
    fill_outline(ctx, vgrad(0, h, hexc("#d7a86e"), hexc("#a1723e")), width=5)
    for k in range(1, 6):
        ctx.move_to(10 + k * (w - 20) / 6, 32)
        ctx.line_to(34 + k * (w - 68) / 6, h - 10)
    rgba(ctx, INK, 0.5)
    ctx.set_line_width(3)
    ctx.stroke()
    return surface


def bin_(w=150, h=170):
    surface, ctx = canvas(w, h)
    poly(ctx, [(16, 40), (w - 16, 40), (w - 30, h - 6), (30, h - 6)])
    fill_outline(ctx, vgrad(0, h, hexc("#a5d6a7"), hexc("#43a047")), width=5)
    rounded_rect(ctx, 8, 20, w - 16, 26, 10)
    fill_outline(ctx, hexc("#66bb6a"), width=5)
    for k in (-1, 0, 1):
        ctx.move_to(w / 2 + k * 28, 62)
        ctx.line_to(w / 2 + k * 24, h - 22)
    rgba(ctx, INK, 0.6)
    ctx.set_line_width(5)
    ctx.stroke()
    return surface


def board(w=260, h=80):
    surface, ctx = canvas(w, h)
    rounded_rect(ctx, 6, 14, w - 12, h - 24, 20)
    fill_outline(ctx, vgrad(0, h, hexc("#ffe0b2"), hexc("#d7a86e")), width=5)
    return surface


def glaze_pot(g, d=120):
    """A pot of d x (d + 30): the name on a strip below the pot, clear of the lock that a locked
    glaze carries at the picture's centre."""
    surface, ctx = canvas(d, d + 30)
    color = hexc(donuts.GLAZES[g - 1])
    soft_shadow(ctx, d / 2, d - 10, d * 0.42, 8)
    ctx.new_path()
    ctx.move_to(10, 40)
    ctx.curve_to(14, d - 6, d - 14, d - 6, d - 10, 40)
    ctx.close_path()
    fill_outline(ctx, vgrad(30, d, hexc("#ffffff"), hexc("#e0e0e0")), width=4)
    ctx.save()
    ctx.translate(d / 2, 40)
    ctx.scale(d / 2 - 12, 16)
    circle(ctx, 0, 0, 1)
    ctx.restore()
    fill_outline(ctx, color, width=4)
    size = fit_text_size(ctx, donuts.GLAZE_NAMES[g - 1], 18, d * 0.86)
    # dark letters on white: light glazes (vanilla, lemon, sky) are unreadable in their own colour
    rounded_rect(ctx, 4, d + 4, d - 8, 24, 10)
    fill_outline(ctx, (1, 1, 1), width=3)
    text(ctx, donuts.GLAZE_NAMES[g - 1], d / 2, d + 16, size, color=INK, line=None)
    return surface


# Each drizzle bottle's cap, and each sprinkle jar's lid, in a colour of its own, so that two
# bottles of like drizzles (chocolate and dark chocolate) or two jars of pale sprinkles still
# differ at a glance.
DRIZZLE_CAPS = ["#42a5f5", "#ff7043", "#ab47bc", "#26a69a", "#fdd835", "#e53935"]
JAR_LIDS = ["#ab47bc", "#6d4c41", "#ff3b6b", "#ffb300", "#90a4ae", "#26a69a"]


def drizzle_bottle(k, w=90, h=130):
    surface, ctx = canvas(w, h)
    color = hexc(donuts.DRIZZLE_COLORS[k - 1])
    poly(ctx, [(w / 2 - 8, 4), (w / 2 + 8, 4), (w / 2 + 12, 30), (w / 2 - 12, 30)])
    fill_outline(ctx, hexc(DRIZZLE_CAPS[k - 1]), width=3)
    rounded_rect(ctx, 12, 28, w - 24, h - 36, 18)
    fill_outline(ctx, vgrad(28, h, lighter(color, 0.3), color), width=4)
    # the pattern this drizzle makes, on its label
    mini = donuts.drizzle(1, k)
    ctx.save()
    ctx.translate(w / 2 - 30, h * 0.45)
    ctx.scale(60 / donuts.SIZE, 60 / donuts.SIZE)
    circle(ctx, donuts.C, donuts.C, donuts.R)
    rgba(ctx, hexc("#fff6e0"))
    ctx.fill()
    ctx.set_source_surface(mini, 0, 0)
    ctx.paint()
    ctx.restore()
    return surface


def sprinkle_jar(k, w=100, h=120):
    surface, ctx = canvas(w, h)
    lid = hexc(JAR_LIDS[k - 1])
    rounded_rect(ctx, 10, 26, w - 20, h - 32, 16)
    fill_outline(ctx, vgrad(26, h, hexc("#ffffff"), lighter(lid, 0.75)), width=4)
    rounded_rect(ctx, 6, 8, w - 12, 24, 8)
    fill_outline(ctx, lid, width=4)
    mini = donuts.decoration(k)
    ctx.save()
    ctx.translate(w / 2 - 40, h * 0.62 - 40)
    ctx.scale(80 / donuts.SIZE, 80 / donuts.SIZE)
    ctx.set_source_surface(mini, 0, 0)
    ctx.paint()
    ctx.restore()
    return surface


def clock(d=150):
    surface, ctx = canvas(d, d)
    circle(ctx, d / 2, d / 2, d / 2 - 6)
    fill_outline(ctx, vgrad(0, d, hexc("#ffffff"), hexc("#fff3e0")), width=6)
    for k in range(9):
        a = -math.pi / 2 + 2 * math.pi * k / 9
        circle(ctx, d / 2 + (d / 2 - 20) * math.cos(a), d / 2 + (d / 2 - 20) * math.sin(a), 5)
        rgba(ctx, hexc("#ff7043"))
        ctx.fill()
    return surface


def clock_hand(w=20, h=60):
    surface, ctx = canvas(w, h)
    rounded_rect(ctx, w / 2 - 5, 2, 10, h - 4, 5)
    fill_outline(ctx, hexc("#e53935"), width=2)
    return surface


def mouth_button(d=130):
    surface, ctx = canvas(d, d)
    circle(ctx, d / 2, d / 2, d / 2 - 6)
    fill_outline(ctx, vgrad(0, d, hexc("#ffcdd2"), hexc("#ff5c8a")), width=5)
    ctx.new_path()
    ctx.move_to(d * 0.25, d * 0.42)
    ctx.curve_to(d * 0.3, d * 0.82, d * 0.7, d * 0.82, d * 0.75, d * 0.42)
    ctx.close_path()
    fill_outline(ctx, hexc("#c2185b"), width=4)
    text(ctx, "Eat!", d / 2, d * 0.24, 24)
    return surface


def table_top(w=680, h=220):
    surface, ctx = canvas(w, h)
    rounded_rect(ctx, -20, 20, w + 40, h, 30)
    fill_outline(ctx, vgrad(20, h, hexc("#ffccdd"), hexc("#f48fb1")), width=5)
    for x in range(0, w, 40):
        circle(ctx, x + 20, 60, 6)
    ctx.set_source_rgba(1, 1, 1, 0.7)
    ctx.fill()
    return surface


def rays(d=520, color="#fff59d"):
    surface, ctx = canvas(d, d)
    c = d / 2
    for k in range(12):
        a = 2 * math.pi * k / 12
        poly(ctx, [(c, c), (c + c * math.cos(a - 0.12), c + c * math.sin(a - 0.12)),
                   (c + c * math.cos(a + 0.12), c + c * math.sin(a + 0.12))])
    g = cairo.RadialGradient(c, c, 0, c, c, c)
    g.add_color_stop_rgba(0, *hexc(color), 0.9)
    g.add_color_stop_rgba(1, *hexc(color), 0)
    ctx.set_source(g)
    ctx.fill()
    return surface


def progress_bar(color, w=300, h=34):
    surface, ctx = canvas(w, h)
    rounded_rect(ctx, 2, 2, w - 4, h - 4, (h - 4) / 2)
    fill_outline(ctx, vgrad(0, h, lighter(hexc(color), 0.3), hexc(color)), width=3)
    return surface


def stream(color, w=40, h=120):
    """A stream of flour, milk or sugar falling into the bowl, narrowing downwards."""
    surface, ctx = canvas(w, h)
    ctx.move_to(4, 2)
    ctx.line_to(w - 4, 2)
    ctx.curve_to(w - 8, h * 0.5, w - 10, h * 0.8, w / 2 + 6, h - 4)
    ctx.line_to(w / 2 - 6, h - 4)
    ctx.curve_to(10, h * 0.8, 8, h * 0.5, 4, 2)
    ctx.close_path()
    fill_outline(ctx, vgrad(0, h, hexc(color), darker(hexc(color), 0.08)), width=3)
    return surface


def bar_frame(w=340, h=60, zones=False):
    surface, ctx = canvas(w, h)
    rounded_rect(ctx, 4, 4, w - 8, h - 8, (h - 8) / 2)
    fill_outline(ctx, hexc("#455a64"), width=4)
    inner_w = w - 40
    if zones:
        for start, end, col in ((0.5, 0.85, "#66bb6a"), (0.85, 1.0, "#e53935")):
            ctx.rectangle(20 + inner_w * start, 10, inner_w * (end - start), 6)
            rgba(ctx, hexc(col))
            ctx.fill()
    return surface


def more_face(d=150):
    surface, ctx = canvas(d, d)
    rounded_rect(ctx, 4, 4, d - 8, d - 8, 34)
    rounded_rect(ctx, 22, 22, d - 44, d - 44, 20)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    fill_outline(ctx, vgrad(0, d, hexc("#ffd54f"), hexc("#ff9800")), width=4)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    pill(ctx, 10, d - 48, d - 20, 42, hexc("#e53935"), width=3)
    text(ctx, "More", d / 2, d - 30, 24)
    return surface


def slot(w=130, h=130):
    """An app slot's frame: the game puts the icon beneath it, so the middle stays clear."""
    surface, ctx = canvas(w, h)
    rounded_rect(ctx, 4, 4, w - 8, h - 8, 24)
    rgba(ctx, (1, 1, 1), 0.12)
    ctx.fill_preserve()
    rgba(ctx, (1, 1, 1))
    ctx.set_line_width(10)
    ctx.stroke_preserve()
    rgba(ctx, hexc("#90caf9"))
    ctx.set_line_width(4)
    ctx.stroke()
    return surface


def rate_button(w=180, h=96):
    surface, ctx = canvas(w, h)
    pill(ctx, 4, 4, w - 8, h - 10, hexc("#ffb300"))
    for k in range(5):
        star(ctx, 30 + k * 30, h * 0.3, 12, (1, 1, 1), width=2)
    text(ctx, "Rate us", w / 2, h * 0.62, 26)
    return surface


def kefu_button(d=110):
    """The customer-service button: a headset over the word "Help"."""
    def icon(ctx, cx, cy, r):
        cy -= r * 0.45
        r *= 0.8
        ctx.new_path()
        ctx.arc(cx, cy, r * 0.8, math.pi, 2 * math.pi)
        rgba(ctx, (1, 1, 1))
        ctx.set_line_width(r * 0.25)
        ctx.stroke()
        for side in (-1, 1):
            rounded_rect(ctx, cx + side * r * 0.8 - r * 0.2, cy - r * 0.1, r * 0.4, r * 0.7, 5)
            fill_outline(ctx, (1, 1, 1), width=3)
        text(ctx, "Help", cx, d * 0.68, d * 0.2)
    return round_button(d, hexc("#4db6ac"), icon)


def word_picture(label, color, size):
    """A word with a dark outline, on nothing: readable over the celebration's pale rays."""
    surface, ctx = canvas(8, 8)
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)
    ext = ctx.text_extents(label)
    pad = size * 0.2
    surface, ctx = canvas(ext.width + 2 * pad + 4, ext.height + 2 * pad + 4)
    text(ctx, label, surface.get_width() / 2, surface.get_height() / 2, size, color=color,
         width=size * 0.18)
    return surface


def lang_button(label, w=200, h=80):
    # Blue, not grey: a grey button reads as switched off.
    return button(w, h, label, hexc("#5c6bc0"), size=26)


PATTERNS = [
    (r"logo\.png", lambda m: logo_picture(W, H, "Bake \u2022 Glaze \u2022 Eat")),
    (r"logo_bj\.png", lambda m: background("logo")),
    (r"logo_cn\.png", lambda m: logo_picture(440, 440, "Loading...", theme=None)),
    (r"mainbtn_(\w+)\.png", lambda m: items.main_button(m[1])),
    (r"common/hui\.png", lambda m: items.solid(16, 16, (0.1, 0.05, 0.1), 0.6)),
    (r"hei\.png", lambda m: items.solid(8, 8, (0, 0, 0), 1.0)),
    (r"xingxing\.png", lambda m: items.sparkle(48)),
    (r"head_click([12])\.png", lambda m: items.hand(m[1] == "2")),
    (r"head_move\.png", lambda m: items.hand(False)),
    (r"head_guide\.png", lambda m: items.guide_ring()),
    (r"zhuyi\.png", lambda m: items.notice()),
    (r"rateus/pingjia_zhongwen\.png", lambda m: rate_button()),
    (r"streak\.png", lambda m: items.soft_dot(32)),
    (r"lock_achievement\.png", lambda m: items.padlock()),
    (r"dount/JQ/HMzhizuoguocheng/daojulan/cailiao_(\d+)\.png", lambda m: tray_item(int(m[1]))),
    (r"dount/JQ/HMzhizuoguocheng/jidan/jidan\.png", lambda m: items.egg()),
    (r"dount/JQ/HMzhizuoguocheng/mianhu/miantuan_([12])\.png",
     lambda m: donuts.dough_ball(m[1] == "1")),
    (r"dount/JQ/HMzhizuoguocheng/mianhu/mianhu_([12])\.png",
     lambda m: donuts.batter(m[1] == "1")),
    (r"dount/JQ/HMzhizuoguocheng/mianhu/jiaoban(yuanwei|qiaokeli)\.png",
     lambda m: donuts.swirl(m[1] == "qiaokeli")),
    (r"dount/JQ/HMzhizuoguocheng/mianhu/liuchu(yuanwei|qiaokeli)\.png",
     lambda m: donuts.stream(m[1] == "qiaokeli")),
    (r"dount/JQ/XZcaozuo/miantuan_([12])\.png",
     lambda m: donuts.dough_ball(m[1] == "2", 190, 120)),
    (r"dount/JQ/XZcaozuo/chengxing/chengxing_(\d)\.png",
     lambda m: donuts.ring((int(m[1]) + 1) // 2, "raw_plain" if int(m[1]) % 2 else "raw_choc")),
    (r"dount/JQ/YZcaozuo/youzhacao/pingfangyouzha(\d)_(\d)\.png",
     lambda m: resized(donuts.ring(int(m[1]), ["burnt", "golden_plain", "golden_choc",
                                               "raw_plain", "raw_choc"][int(m[2]) - 1]), 200)),
    (r"dount/JQ/ZScaozuo/(\d)/3/tianquan_([12])\.png",
     lambda m: donuts.ring(int(m[1]), "golden_plain" if m[2] == "1" else "golden_choc")),
    (r"dount/JQ/ZScaozuo/(\d)/2/jiang_(\d)\.png", lambda m: donuts.glaze(int(m[1]), int(m[2]))),
    (r"dount/JQ/ZScaozuo/(\d)/1/tiaojiang_(\d)\.png",
     lambda m: donuts.drizzle(int(m[1]), int(m[2]))),
    (r"dount/JQ/ZScaozuo/zhuangshicailiao_(\d)\.png", lambda m: donuts.decoration(int(m[1]))),
    (r"dount/BZ/hzxuanze/hezixuanze_(\d+)\.png", lambda m: items.box_icon(int(m[1]))),
    (r"dount/BZ/caidaixuanze/caidai_(\d+)\.png", lambda m: items.ribbon_icon(int(m[1]))),
    (r"dount/BZ/hezi/hezi_(\d+)\.png", lambda m: items.box_body(int(m[1]))),
    (r"dount/BZ/kaigai/kaigai_(\d+)\.png", lambda m: items.box_lid_open(int(m[1]))),
    (r"dount/BZ/hezi/gaizi_(\d\d)\.png", lambda m: items.box_lid_closed(int(m[1]))),
    (r"dount/BZ/hezi/heqian_(\d+)\.png", lambda m: items.box_front(int(m[1]))),
    (r"dount/BZ/hezi([123])caidai/he[123]caidai_(\d+)\.png",
     lambda m: items.ribbon_band(int(m[2]), int(m[1]))),
    (r"dount/BZ/hudiejie/hudiejie_(\d+)\.png", lambda m: items.bow(int(m[1]))),
    (r"dount/JB/chengjiu_(\d+)\.png", lambda m: items.medal(int(m[1]))),
    (r"printscreen/printscreen_alpha_bg\.png", lambda m: items.solid(W, H, (0.1, 0.05, 0.1), 0.7)),
    (r"yinsizhengcekuang/video_loading\.png", lambda m: items.spinner()),
    (r"apps/more_new\.png", lambda m: items.badge_new()),
    (r"moregames/mainbtn_more_zh\.png", lambda m: more_face(170)),
    (r"moregames/(\d)\.png", lambda m: games.picture(int(m[1]), 80)),
    # studio art
    (r"ui/bg/(\w+)\.png", lambda m: background(m[1])),
    (r"ui/title\.png", lambda m: title_picture()),
    (r"ui/panel/(\w+)_(\d+)x(\d+)(?:_(.+))?\.png",
     lambda m: panel(int(m[2]), int(m[3]), "#" + m[1], m[4].replace("-", " ") if m[4] else None)),
    (r"ui/btn/(.+)_(\w{6})_(\d+)x(\d+)\.png",
     lambda m: button(int(m[3]), int(m[4]), m[1].replace("-", " "), hexc(m[2]))),
    (r"ui/round/(\w+)_(\w{6})_(\d+)\.png",
     lambda m: round_button(int(m[3]), hexc(m[2]), ICONS[m[1]])),
    (r"ui/station_(\d)\.png", lambda m: machine_station(int(m[1]))),
    (r"ui/machine_belt\.png", lambda m: machine_belt()),
    (r"ui/marker_board\.png", lambda m: marker_board()),
    (r"ui/marker/(\w+)_(\d+)\.png", lambda m: marker(m[1], int(m[2]))),
    (r"ui/bowl\.png", lambda m: bowl()),
    (r"ui/heap_(\w{6})\.png", lambda m: heap("#" + m[1])),
    (r"ui/puddle_(\w{6})\.png", lambda m: puddle("#" + m[1])),
    (r"ui/light_(\w{6})\.png", lambda m: light("#" + m[1])),
    (r"ui/knob\.png", lambda m: knob()),
    (r"ui/slot_marker\.png", lambda m: slot_marker()),
    (r"ui/oil_ripple\.png", lambda m: oil_ripple()),
    (r"ui/track\.png", lambda m: track(220, 70, "swipe \u2192")),
    (r"ui/blade\.png", lambda m: blade()),
    (r"ui/crank\.png", lambda m: crank()),
    (r"ui/arm\.png", lambda m: arm()),
    (r"ui/machine_(\w{6})(?:_(\w+))?\.png", lambda m: machine_body(color="#" + m[1], label=m[2])),
    (r"ui/gate_(open|closed)\.png", lambda m: gate(m[1] == "open")),
    (r"ui/shape_(\d)\.png", lambda m: shape_button(int(m[1]))),
    (r"ui/arrow_down\.png", lambda m: arrow_down()),
    (r"ui/lever_(up|down)\.png", lambda m: lever(m[1] == "down")),
    (r"ui/press_head\.png", lambda m: press_head()),
    (r"ui/pot\.png", lambda m: pot()),
    (r"ui/flames\.png", lambda m: flames()),
    (r"ui/switch\.png", lambda m: switch()),
    (r"ui/basket\.png", lambda m: basket()),
    (r"ui/bin\.png", lambda m: bin_()),
    (r"ui/board\.png", lambda m: board()),
    (r"ui/glaze_pot_(\d)\.png", lambda m: glaze_pot(int(m[1]))),
    (r"ui/drizzle_(\d)\.png", lambda m: drizzle_bottle(int(m[1]))),
    (r"ui/sprinkles_(\d)\.png", lambda m: sprinkle_jar(int(m[1]))),
    (r"ui/clock\.png", lambda m: clock()),
    (r"ui/clock_hand\.png", lambda m: clock_hand()),
    (r"ui/mouth\.png", lambda m: mouth_button()),
    (r"ui/table\.png", lambda m: table_top()),
    (r"ui/rays\.png", lambda m: rays()),
    (r"ui/bar_(\w{6})_(\d+)x(\d+)\.png", lambda m: progress_bar("#" + m[1], int(m[2]), int(m[3]))),
    (r"ui/bar_frame(_zones)?\.png", lambda m: bar_frame(zones=bool(m[1]))),
    (r"ui/stream_(\w{6})\.png", lambda m: stream("#" + m[1])),
    (r"ui/girl_(\d)_(\d)\.png", lambda m: items.girl(int(m[1]), int(m[2]))),
    (r"ui/slot\.png", lambda m: slot()),
    (r"ui/kefu\.png", lambda m: kefu_button()),
    (r"ui/lang/(\d+)\.png", lambda m: lang_button(LANG_LABELS[int(m[1]) - 1])),
    (r"ui/word/(.+)_(\w{6})_(\d+)\.png",
     lambda m: word_picture(m[1].replace("-", " "), hexc(m[2]), int(m[3]))),
    (r"ui/ribbon_strip\.png", lambda m: strip()),
    (r"ui/strip_(\d+)\.png", lambda m: strip(int(m[1]))),
    (r"ui/display_area\.png", lambda m: display_area()),
    (r"ui/particle/(\w+)\.png", lambda m: particle_texture(m[1])),
    (r"ui/reward_(\d+)\.png", lambda m: items.mini_donut(*items.LADDER[int(m[1]) - 1], 170)),
    (r"ui/bubble\.png", lambda m: panel(300, 170, "#fff59d")),
]

def icon_check(ctx, cx, cy, r):
    for w, c in ((r * 0.5, INK), (r * 0.32, (1, 1, 1))):
        ctx.set_line_width(w)
        rgba(ctx, c)
        ctx.move_to(cx - r * 0.7, cy)
        ctx.line_to(cx - r * 0.15, cy + r * 0.55)
        ctx.line_to(cx + r * 0.75, cy - r * 0.6)
        ctx.stroke()


ICONS = {"check": icon_check, "cross": items.icon_cross, "arrow": items.icon_arrow, "star": items.icon_star,
         "home": items.icon_home, "camera": items.icon_camera, "gear": items.icon_gear}

LANG_LABELS = ["Privacy \u00b7 ZH", "Privacy", "Privacy \u00b7 AR", "Privacidade", "Privacidad",
               "Ri\u00eang t\u01b0", "Privasi", "\u041a\u043e\u043d\u0444\u0438\u0434\u0435\u043d\u0446.",
               "Confidentialit\u00e9", "Privacy \u00b7 KO", "Privacy \u00b7 JA", "Privacy \u00b7 TH"]


def tray_item(n):
    if n in (9, 10, 11):
        return items.flour_bag(n - 8)
    if n in (5, 6, 7):
        return items.milk_carton(n - 4)
    return {2: items.butter, 3: items.sugar, 4: items.chocolate_bar}[n]()


def strip(w=680, h=150):
    surface, ctx = canvas(w, h)
    rounded_rect(ctx, 6, 6, w - 12, h - 12, 30)
    fill_outline(ctx, vgrad(0, h, hexc("#fff0f6"), hexc("#ffd1e3")), width=5)
    return surface


def particle_texture(kind):
    if kind == "star":
        return items.sparkle(64, "#ffffff")
    if kind == "confetti":
        surface, ctx = canvas(24, 14)
        rounded_rect(ctx, 1, 1, 22, 12, 3)
        rgba(ctx, (1, 1, 1))
        ctx.fill()
        return surface
    if kind == "rod":
        surface, ctx = canvas(22, 8)
        rounded_rect(ctx, 1, 1, 20, 6, 3)
        rgba(ctx, (1, 1, 1))
        ctx.fill()
        return surface
    return items.soft_dot(48)


def render(name):
    for pattern, draw in PATTERNS:
        m = re.fullmatch(pattern, name)
        if m:
            return draw(m)
    raise KeyError(name)


def known(name):
    return any(re.fullmatch(pattern, name) for pattern, _ in PATTERNS)
