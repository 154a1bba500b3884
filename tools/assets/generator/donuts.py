"""The donut pictures: four ring shapes in every look, eight glazes, six drizzles, six decorations.

Every ring layer is drawn on the same 280 x 280 canvas around its centre, so that the layers of a
donut lie exactly over each other whatever the shape. Decorations do not depend on the shape: they
stay inside the band between radius 46 and 96, which every shape covers.
"""
import math
import random

import cairo

from draw import (INK, ball, canvas, circle, darker, fill_outline, heart, hexc, lighter, mix,
                  poly, rgba, star)

SIZE = 280
C = SIZE / 2
R = 124          # outer size of a ring
HOLE = 32        # radius of the hole

# Looks of the dough: (inner, middle, outer) colours of the toroidal shading.
LOOKS = {
    "raw_plain": ("#e9cf9a", "#f8e9c6", "#e3c58d"),
    "raw_choc": ("#a9785a", "#c89c7c", "#9f6e50"),
    "golden_plain": ("#c77b36", "#f2be6e", "#b96a2a"),
    "golden_choc": ("#4f2a17", "#8a5232", "#45240f"),
    "burnt": ("#1f130c", "#4a2e1e", "#1a0f08"),
}

GLAZES = ["#f58fb6", "#6b3f2a", "#fff6e0", "#9ccc65", "#9a7be0", "#ffe066", "#7fd0f7", "#ffa64d"]
GLAZE_NAMES = ["Strawberry", "Chocolate", "Vanilla", "Matcha", "Blueberry", "Lemon", "Sky",
               "Orange"]


def smooth(points, passes=2):
    for _ in range(passes):
        n = len(points)
        points = [((points[i - 1][0] + 2 * points[i][0] + points[(i + 1) % n][0]) / 4,
                   (points[i - 1][1] + 2 * points[i][1] + points[(i + 1) % n][1]) / 4)
                  for i in range(n)]
    return points


def outline(shape, scale=1.0):
    """The outer outline of ring shape 1 to 4 (round, flower, heart, star) as a point list."""
    r = R * scale
    if shape == 1:
        return [(C + r * math.cos(a), C + r * math.sin(a))
                for a in (2 * math.pi * i / 180 for i in range(180))]
    if shape == 2:
        return [(C + r * (0.9 + 0.1 * math.cos(8 * a)) * math.cos(a),
                 C + r * (0.9 + 0.1 * math.cos(8 * a)) * math.sin(a))
                for a in (2 * math.pi * i / 240 for i in range(240))]
    if shape == 3:
        from draw import heart_points
        return smooth(heart_points(C, C + 6 * scale, r * 1.02, 200), 1)
    pts = []
    corners = [(C + (r * 1.1 if i % 2 == 0 else r * 0.8) * math.cos(-math.pi / 2 + i * math.pi / 5),
                C + 6 * scale + (r * 1.1 if i % 2 == 0 else r * 0.8) *
                math.sin(-math.pi / 2 + i * math.pi / 5)) for i in range(10)]
    for i in range(10):
        a, b = corners[i], corners[(i + 1) % 10]
        for k in range(24):
            t = k / 24
            pts.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return smooth(pts, 3)


def ring_path(ctx, shape, scale=1.0, hole=HOLE):
    poly(ctx, outline(shape, scale))
    circle(ctx, C, C, hole)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)


def ring(shape, look):
    surface, ctx = canvas(SIZE, SIZE)
    inner, middle, outer = (hexc(c) for c in LOOKS[look])
    # shadow under the ring
    ctx.save()
    ctx.translate(4, 7)
    ring_path(ctx, shape)
    ctx.set_source_rgba(0, 0, 0, 0.18)
    ctx.fill()
    ctx.restore()
    ring_path(ctx, shape)
    g = cairo.RadialGradient(C, C, HOLE, C, C, R * 1.05)
    g.add_color_stop_rgb(0, *inner)
    g.add_color_stop_rgb(0.45, *middle)
    g.add_color_stop_rgb(1, *outer)
    fill_outline(ctx, g, width=4)
    # a soft highlight on the upper left of the dough
    ctx.save()
    ring_path(ctx, shape)
    ctx.clip()
    hg = cairo.RadialGradient(C - 40, C - 50, 5, C - 40, C - 50, 80)
    hg.add_color_stop_rgba(0, 1, 1, 1, 0.35 if look != "burnt" else 0.12)
    hg.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(hg)
    ctx.paint()
    if look == "burnt":
        rnd = random.Random(7 + shape)
        for _ in range(26):
            a = rnd.uniform(0, 2 * math.pi)
            d = rnd.uniform(HOLE + 8, R - 8)
            circle(ctx, C + d * math.cos(a), C + d * math.sin(a), rnd.uniform(4, 11))
            ctx.set_source_rgba(0, 0, 0, 0.55)
            ctx.fill()
    if look.startswith("raw"):
        rnd = random.Random(3 + shape)
        for _ in range(40):
            a = rnd.uniform(0, 2 * math.pi)
            d = rnd.uniform(HOLE + 8, R - 8)
            circle(ctx, C + d * math.cos(a), C + d * math.sin(a), 1.6)
            ctx.set_source_rgba(1, 1, 1, 0.5)
            ctx.fill()
    ctx.restore()
    circle(ctx, C, C, HOLE)
    rgba(ctx, INK)
    ctx.set_line_width(3)
    ctx.stroke()
    return surface


def glaze_outline(shape):
    """The glaze edge: the shape a little inside the ring, with drips."""
    pts = outline(shape, 0.9)
    out = []
    n = len(pts)
    for i, (x, y) in enumerate(pts):
        a = 2 * math.pi * i / n
        k = 0.5 + 0.5 * math.sin(9 * a) * math.sin(4 * a + 1)
        f = 1.0 - 0.045 * k
        out.append((C + (x - C) * f, C + (y - C) * f))
    return smooth(out, 2)


def glaze_path(ctx, shape):
    poly(ctx, glaze_outline(shape))
    circle(ctx, C, C, HOLE + 9)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)


def glaze(shape, index):
    surface, ctx = canvas(SIZE, SIZE)
    color = hexc(GLAZES[index - 1])
    glaze_path(ctx, shape)
    g = cairo.RadialGradient(C, C, HOLE, C, C, R)
    g.add_color_stop_rgb(0, *darker(color, 0.12))
    g.add_color_stop_rgb(0.5, *lighter(color, 0.18))
    g.add_color_stop_rgb(1, *darker(color, 0.1))
    fill_outline(ctx, g, line=darker(color, 0.45), width=3)
    # gloss streaks
    ctx.save()
    glaze_path(ctx, shape)
    ctx.clip()
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.set_line_width(9)
    ctx.arc(C, C, 80, math.radians(200), math.radians(245))
    ctx.stroke()
    ctx.set_line_width(6)
    ctx.arc(C, C, 80, math.radians(255), math.radians(268))
    ctx.stroke()
    ctx.restore()
    return surface


DRIZZLE_COLORS = ["#ffffff", "#4a2616", "#ff5c9a", "#ffd23f", "#2e1a10", "#ff8a3d"]


def drizzle(shape, index):
    surface, ctx = canvas(SIZE, SIZE)
    color = hexc(DRIZZLE_COLORS[index - 1])
    ctx.save()
    glaze_path(ctx, shape)
    ctx.clip()
    paths = []
    if index == 1:    # zigzag
        for row in range(-3, 4):
            y0 = C + row * 34
            paths.append([(x, y0 + (12 if (x // 24) % 2 else -12)) for x in range(0, SIZE + 24, 24)])
    elif index == 2:  # spiral
        paths.append([(C + (40 + 4.2 * t) * math.cos(t * 0.5), C + (40 + 4.2 * t) * math.sin(t * 0.5))
                      for t in (i * 0.2 for i in range(0, 110))])
    elif index == 3:  # crosshatch
        for k in range(-6, 7):
            paths.append([(C + k * 30 - 200, C - 200), (C + k * 30 + 200, C + 200)])
            paths.append([(C + k * 30 + 200, C - 200), (C + k * 30 - 200, C + 200)])
    elif index == 5:  # waves
        for row in range(-4, 5):
            y0 = C + row * 28
            paths.append([(x, y0 + 8 * math.sin(x / 14.0)) for x in range(0, SIZE + 4, 4)])
    elif index == 6:  # radial stripes
        for k in range(16):
            a = 2 * math.pi * k / 16
            paths.append([(C + 44 * math.cos(a), C + 44 * math.sin(a)),
                          (C + 130 * math.cos(a + 0.25), C + 130 * math.sin(a + 0.25))])
    for width, c, dy in ((10, darker(color, 0.45), 2), (7, color, 0)):
        for p in paths:
            ctx.new_path()
            ctx.move_to(p[0][0], p[0][1] + dy)
            for x, y in p[1:]:
                ctx.line_to(x, y + dy)
            rgba(ctx, c)
            ctx.set_line_width(width)
            ctx.stroke()
    if index == 4:    # dots
        rnd = random.Random(44)
        for ring_r, count in ((58, 9), (86, 14), (110, 18)):
            for k in range(count):
                a = 2 * math.pi * k / count + rnd.uniform(-0.08, 0.08) + ring_r
                ball(ctx, C + ring_r * math.cos(a), C + ring_r * math.sin(a), 7, color, width=2)
    ctx.restore()
    return surface


SPRINKLE_COLORS = ["#ff4f6d", "#ffd23f", "#4fc3f7", "#81c784", "#ba68c8", "#ffffff"]


def decoration(index):
    surface, ctx = canvas(SIZE, SIZE)
    rnd = random.Random(100 + index)
    spots = []
    tries = 0
    while len(spots) < 34 and tries < 3000:
        tries += 1
        a = rnd.uniform(0, 2 * math.pi)
        d = math.sqrt(rnd.uniform(54 ** 2, 86 ** 2))
        x, y = C + d * math.cos(a), C + d * math.sin(a)
        if all((x - u) ** 2 + (y - v) ** 2 > 17 ** 2 for u, v in spots):
            spots.append((x, y))
    for i, (x, y) in enumerate(spots):
        if index == 1:    # rainbow sprinkles
            ang = rnd.uniform(0, math.pi)
            dx, dy = 7 * math.cos(ang), 7 * math.sin(ang)
            for w, c in ((7, INK), (5, hexc(SPRINKLE_COLORS[i % 6]))):
                ctx.new_path()
                ctx.move_to(x - dx, y - dy)
                ctx.line_to(x + dx, y + dy)
                rgba(ctx, c)
                ctx.set_line_width(w)
                ctx.stroke()
        elif index == 2:  # chocolate chips
            ctx.new_path()
            ctx.move_to(x, y - 8)
            ctx.curve_to(x + 8, y - 1, x + 7, y + 6, x, y + 6)
            ctx.curve_to(x - 7, y + 6, x - 8, y - 1, x, y - 8)
            fill_outline(ctx, hexc("#3b2012"), width=2)
        elif index == 3:  # hearts
            heart(ctx, x, y, 8, hexc("#ff3b6b" if i % 2 else "#ff8fb1"), width=2)
        elif index == 4:  # stars
            star(ctx, x, y, 9, hexc("#ffd23f" if i % 2 else "#fff3a0"), width=2)
        elif index == 5:  # pearls
            ball(ctx, x, y, 6, hexc("#f4f4ff" if i % 3 else "#ffd6e8"), width=1.5)
        else:             # confetti dots
            circle(ctx, x, y, 5.5)
            fill_outline(ctx, hexc(SPRINKLE_COLORS[(i * 5) % 6]), width=1.5)
    return surface


def dough_ball(choc, w=170, h=130):
    surface, ctx = canvas(w, h)
    base = hexc("#b98560") if choc else hexc("#f3ddb0")
    ctx.save()
    ctx.translate(w / 2, h * 0.56)
    ctx.scale(w * 0.45, h * 0.38)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    g = cairo.RadialGradient(w * 0.38, h * 0.35, 4, w / 2, h / 2, w * 0.5)
    g.add_color_stop_rgb(0, *lighter(base, 0.5))
    g.add_color_stop_rgb(1, *darker(base, 0.12))
    fill_outline(ctx, g, width=4)
    return surface


def batter(choc, w=200, h=110):
    surface, ctx = canvas(w, h)
    base = hexc("#a0694a") if choc else hexc("#f7e3b5")
    pts = [(w / 2 + w * 0.44 * math.cos(a) * (1 + 0.06 * math.sin(5 * a)),
            h * 0.55 + h * 0.36 * math.sin(a) * (1 + 0.06 * math.cos(4 * a)))
           for a in (2 * math.pi * i / 120 for i in range(120))]
    poly(ctx, pts)
    fill_outline(ctx, vgrad_pair(h, base), width=4)
    ctx.set_source_rgba(1, 1, 1, 0.5)
    ctx.set_line_width(5)
    ctx.arc(w * 0.42, h * 0.45, w * 0.22, math.radians(200), math.radians(290))
    ctx.stroke()
    return surface


def vgrad_pair(h, base):
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *lighter(base, 0.35))
    g.add_color_stop_rgb(1, *darker(base, 0.12))
    return g


def swirl(choc, size=180):
    surface, ctx = canvas(size, size)
    base = hexc("#a0694a") if choc else hexc("#f7e3b5")
    circle(ctx, size / 2, size / 2, size * 0.46)
    fill_outline(ctx, vgrad_pair(size, base), width=4)
    ctx.set_line_width(6)
    rgba(ctx, darker(base, 0.25))
    ctx.new_path()
    for i in range(120):
        t = i * 0.16
        r = 6 + t * 3.6
        x, y = size / 2 + r * math.cos(t), size / 2 + r * math.sin(t)
        ctx.line_to(x, y)
    ctx.stroke()
    return surface


def stream(choc, w=50, h=220):
    surface, ctx = canvas(w, h)
    base = hexc("#a0694a") if choc else hexc("#f7e3b5")
    ctx.new_path()
    ctx.move_to(w * 0.15, 0)
    ctx.curve_to(w * 0.2, h * 0.5, w * 0.35, h * 0.8, w * 0.3, h - 4)
    ctx.line_to(w * 0.7, h - 4)
    ctx.curve_to(w * 0.65, h * 0.8, w * 0.8, h * 0.5, w * 0.85, 0)
    ctx.close_path()
    fill_outline(ctx, base, width=3)
    return surface


def mix_color(a, b):
    return mix(hexc(a), hexc(b), 0.5)
