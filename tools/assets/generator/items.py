"""Kitchen things, boxes, ribbons, the girl, badges and buttons of the placeholder pack."""
import math
import random

import cairo

import donuts
from draw import (INK, ball, canvas, circle, darker, fill_outline, fit_text_size, gloss, heart,
                  heart_points, hexc, lighter, mix, pill, poly, rgba, rounded_rect, round_button,
                  soft_shadow, star, star_points, text, vgrad)

# ---------------------------------------------------------------- icons of the round buttons


def icon_gear(ctx, cx, cy, r):
    pts = []
    for i in range(48):
        a = 2 * math.pi * i / 48
        rr = r if (i // 3) % 2 == 0 else r * 0.78
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    poly(ctx, pts)
    circle(ctx, cx, cy, r * 0.32)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    fill_outline(ctx, (1, 1, 1), width=3)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


def icon_cross(ctx, cx, cy, r):
    for w, c in ((r * 0.5, INK), (r * 0.32, (1, 1, 1))):
        ctx.set_line_width(w)
        rgba(ctx, c)
        ctx.move_to(cx - r * 0.6, cy - r * 0.6)
        ctx.line_to(cx + r * 0.6, cy + r * 0.6)
        ctx.move_to(cx + r * 0.6, cy - r * 0.6)
        ctx.line_to(cx - r * 0.6, cy + r * 0.6)
        ctx.stroke()


def icon_home(ctx, cx, cy, r):
    poly(ctx, [(cx, cy - r), (cx + r, cy - r * 0.05), (cx + r * 0.7, cy - r * 0.05),
               (cx + r * 0.7, cy + r * 0.85), (cx - r * 0.7, cy + r * 0.85),
               (cx - r * 0.7, cy - r * 0.05), (cx - r, cy - r * 0.05)])
    fill_outline(ctx, (1, 1, 1), width=3)
    rounded_rect(ctx, cx - r * 0.2, cy + r * 0.3, r * 0.4, r * 0.55, 3)
    fill_outline(ctx, hexc("#ff9f43"), width=2)


def icon_note(ctx, cx, cy, r, muted=False):
    rgba(ctx, (1, 1, 1))
    ctx.set_line_width(r * 0.2)
    ctx.move_to(cx - r * 0.25, cy + r * 0.55)
    ctx.line_to(cx - r * 0.25, cy - r * 0.75)
    ctx.line_to(cx + r * 0.65, cy - r * 0.9)
    ctx.line_to(cx + r * 0.65, cy + r * 0.35)
    ctx.stroke()
    for x, y in ((cx - r * 0.5, cy + r * 0.6), (cx + r * 0.4, cy + r * 0.4)):
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(r * 0.34, r * 0.26)
        circle(ctx, 0, 0, 1)
        ctx.restore()
        fill_outline(ctx, (1, 1, 1), width=2)
    if muted:
        ctx.set_line_width(r * 0.22)
        rgba(ctx, hexc("#e53935"))
        ctx.move_to(cx - r, cy - r)
        ctx.line_to(cx + r, cy + r)
        ctx.stroke()


def icon_arrow(ctx, cx, cy, r):
    poly(ctx, [(cx - r * 0.8, cy - r * 0.35), (cx + r * 0.05, cy - r * 0.35),
               (cx + r * 0.05, cy - r * 0.85), (cx + r * 0.95, cy), (cx + r * 0.05, cy + r * 0.85),
               (cx + r * 0.05, cy + r * 0.35), (cx - r * 0.8, cy + r * 0.35)])
    fill_outline(ctx, (1, 1, 1), width=3)


def icon_camera(ctx, cx, cy, r):
    rounded_rect(ctx, cx - r, cy - r * 0.55, 2 * r, r * 1.35, r * 0.25)
    fill_outline(ctx, (1, 1, 1), width=3)
    rounded_rect(ctx, cx - r * 0.4, cy - r * 0.85, r * 0.8, r * 0.4, 3)
    fill_outline(ctx, (1, 1, 1), width=3)
    circle(ctx, cx, cy + r * 0.12, r * 0.42)
    fill_outline(ctx, hexc("#5c6bc0"), width=3)


def icon_star(ctx, cx, cy, r):
    star(ctx, cx, cy, r, (1, 1, 1), width=3)


def icon_map(ctx, cx, cy, r):
    for i in range(2):
        for j in range(2):
            rounded_rect(ctx, cx - r * 0.9 + i * r * 0.95, cy - r * 0.9 + j * r * 0.95, r * 0.82,
                         r * 0.82, 4)
            fill_outline(ctx, (1, 1, 1), width=3)


def main_button(kind):
    table = {
        "set_on": ("#ff8fb1", icon_gear, 100), "set_off": ("#ff8fb1", icon_cross, 100),
        "home": ("#4fc3f7", icon_home, 100), "music_on": ("#81c784", icon_note, 100),
        "music_off": ("#9e9e9e", lambda c, x, y, r: icon_note(c, x, y, r, True), 100),
        "next": ("#ffb300", icon_arrow, 124), "save": ("#ba68c8", icon_camera, 100),
        "common": ("#ff7043", icon_star, 100), "map": ("#26a69a", icon_map, 100)}
    color, icon, d = table[kind]
    return round_button(d, hexc(color), icon)


def text_button(w, h, label, color):
    from draw import button
    return button(w, h, label, hexc(color))


# ---------------------------------------------------------------- hands, stars, small things


def hand(pressed=False, w=110, h=130):
    surface, ctx = canvas(w, h)
    ctx.translate(w * 0.28, h * 0.12)
    if pressed:
        ctx.translate(3, 5)
        ctx.scale(0.94, 0.94)
    skin = hexc("#ffd7b5")
    # pointing finger with the fingertip at the top
    rounded_rect(ctx, -12, -8, 26, 70, 13)
    fill_outline(ctx, skin, width=4)
    rounded_rect(ctx, -14, 40, 78, 64, 22)
    fill_outline(ctx, skin, width=4)
    for k in range(3):
        rounded_rect(ctx, 12 + k * 16, 32, 18, 34, 9)
        fill_outline(ctx, skin, width=3)
    rounded_rect(ctx, -6, 92, 66, 22, 6)
    fill_outline(ctx, hexc("#4fc3f7"), width=4)
    return surface


def guide_ring(d=120):
    surface, ctx = canvas(d, d)
    circle(ctx, d / 2, d / 2, d / 2 - 8)
    ctx.set_line_width(10)
    ctx.set_source_rgba(1, 0.85, 0.3, 0.95)
    ctx.stroke()
    circle(ctx, d / 2, d / 2, d / 2 - 8)
    ctx.set_line_width(3)
    rgba(ctx, (1, 1, 1))
    ctx.stroke()
    return surface


def sparkle(d=48, color="#fff59d"):
    surface, ctx = canvas(d, d)
    c = d / 2
    g = cairo.RadialGradient(c, c, 0, c, c, c)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.3, *hexc(color), 0.9)
    g.add_color_stop_rgba(1, *hexc(color), 0)
    poly(ctx, star_points(c, c, c, c * 0.22, 4))
    ctx.set_source(g)
    ctx.fill()
    return surface


def soft_dot(d=32, color=(1, 1, 1)):
    surface, ctx = canvas(d, d)
    g = cairo.RadialGradient(d / 2, d / 2, 0, d / 2, d / 2, d / 2)
    g.add_color_stop_rgba(0, *color, 1)
    g.add_color_stop_rgba(1, *color, 0)
    ctx.set_source(g)
    ctx.paint()
    return surface


def solid(w, h, color, alpha):
    surface, ctx = canvas(w, h)
    ctx.set_source_rgba(*color, alpha)
    ctx.paint()
    return surface


def padlock(w=56, h=66):
    surface, ctx = canvas(w, h)
    ctx.set_line_width(9)
    rgba(ctx, INK)
    ctx.arc(w / 2, h * 0.42, w * 0.28, math.pi, 2 * math.pi)
    ctx.stroke()
    ctx.set_line_width(5)
    rgba(ctx, hexc("#cfd8dc"))
    ctx.arc(w / 2, h * 0.42, w * 0.28, math.pi, 2 * math.pi)
    ctx.stroke()
    rounded_rect(ctx, 4, h * 0.4, w - 8, h * 0.56, 8)
    fill_outline(ctx, vgrad(h * 0.4, h, hexc("#ffd54f"), hexc("#ffa000")), width=3)
    circle(ctx, w / 2, h * 0.64, 5)
    rgba(ctx, INK)
    ctx.fill()
    return surface


def notice(w=1400, h=130):
    surface, ctx = canvas(w, h)
    rounded_rect(ctx, 4, 4, w - 8, h - 8, h / 2 - 4)
    fill_outline(ctx, (1, 1, 1), width=0)
    ctx.set_source_rgba(0.29, 0.17, 0.11, 0.55)
    rounded_rect(ctx, 4, 4, w - 8, h - 8, h / 2 - 4)
    ctx.fill()
    message = "Made for fun \u2022 play in moderation \u2022 rest your eyes"
    text(ctx, message, w / 2, h / 2, fit_text_size(ctx, message, 62, w * 0.9), color=(1, 1, 1),
         line=None)
    return surface


def spinner(d=96):
    surface, ctx = canvas(d, d)
    for i in range(12):
        a = 2 * math.pi * i / 12
        circle(ctx, d / 2 + d * 0.36 * math.cos(a), d / 2 + d * 0.36 * math.sin(a), d * 0.07)
        ctx.set_source_rgba(1, 1, 1, 0.25 + 0.75 * i / 11)
        ctx.fill()
    return surface


def badge_new(w=70, h=40):
    surface, ctx = canvas(w, h)
    pill(ctx, 2, 2, w - 4, h - 4, hexc("#ff3d57"), width=3)
    text(ctx, "NEW", w / 2, h * 0.42, 18)
    return surface


# ---------------------------------------------------------------- ingredients


def flour_bag(kind, w=130, h=150):
    colors = ["#f5f0e6", "#e6cfa0", "#fbe3ec"]
    labels = ["Flour", "Wheat", "Rice"]
    surface, ctx = canvas(w, h)
    soft_shadow(ctx, w / 2, h - 10, w * 0.42, 9)
    ctx.new_path()
    ctx.move_to(w * 0.18, h * 0.22)
    ctx.curve_to(w * 0.1, h * 0.5, w * 0.06, h * 0.8, w * 0.12, h - 12)
    ctx.line_to(w * 0.88, h - 12)
    ctx.curve_to(w * 0.94, h * 0.8, w * 0.9, h * 0.5, w * 0.82, h * 0.22)
    ctx.close_path()
    fill_outline(ctx, vgrad(0, h, lighter(hexc(colors[kind - 1]), 0.3), hexc(colors[kind - 1])))
    rounded_rect(ctx, w * 0.14, h * 0.1, w * 0.72, h * 0.16, 6)
    fill_outline(ctx, hexc("#c8a26a"))
    rounded_rect(ctx, w * 0.2, h * 0.45, w * 0.6, h * 0.28, 8)
    fill_outline(ctx, hexc(["#4fc3f7", "#ff9f43", "#f06292"][kind - 1]), width=3)
    size = fit_text_size(ctx, labels[kind - 1], 24, w * 0.52)
    text(ctx, labels[kind - 1], w / 2, h * 0.59, size)
    return surface


def milk_carton(kind, w=120, h=160):
    colors = ["#ffffff", "#ffb3cc", "#b98560"]
    labels = ["Milk", "Berry", "Cocoa"]
    surface, ctx = canvas(w, h)
    soft_shadow(ctx, w / 2, h - 10, w * 0.42, 9)
    poly(ctx, [(w * 0.2, h * 0.3), (w * 0.5, h * 0.1), (w * 0.8, h * 0.3), (w * 0.8, h - 12),
               (w * 0.2, h - 12)])
    fill_outline(ctx, vgrad(0, h, (1, 1, 1), hexc("#e3eef7")))
    rounded_rect(ctx, w * 0.38, h * 0.04, w * 0.24, h * 0.1, 3)
    fill_outline(ctx, hexc("#4fc3f7"), width=3)
    rounded_rect(ctx, w * 0.2, h * 0.5, w * 0.6, h * 0.3, 4)
    fill_outline(ctx, hexc(colors[kind - 1]), width=3)
    size = fit_text_size(ctx, labels[kind - 1], 22, w * 0.56)
    text(ctx, labels[kind - 1], w / 2, h * 0.65, size)
    return surface


def butter(w=140, h=110):
    surface, ctx = canvas(w, h)
    soft_shadow(ctx, w / 2, h - 12, w * 0.45, 10)
    ctx.save()
    ctx.translate(w / 2, h * 0.78)
    ctx.scale(w * 0.46, h * 0.16)
    circle(ctx, 0, 0, 1)
    ctx.restore()
    fill_outline(ctx, hexc("#e3f2fd"))
    poly(ctx, [(w * 0.22, h * 0.45), (w * 0.62, h * 0.3), (w * 0.84, h * 0.42), (w * 0.84, h * 0.7),
               (w * 0.44, h * 0.84), (w * 0.22, h * 0.72)])
    fill_outline(ctx, hexc("#ffe082"))
    poly(ctx, [(w * 0.22, h * 0.45), (w * 0.62, h * 0.3), (w * 0.84, h * 0.42), (w * 0.44, h * 0.57)])
    fill_outline(ctx, hexc("#fff3b0"), width=3)
    return surface


def sugar(w=130, h=130):
    surface, ctx = canvas(w, h)
    soft_shadow(ctx, w / 2, h - 10, w * 0.42, 9)
    rounded_rect(ctx, w * 0.18, h * 0.28, w * 0.64, h * 0.62, 14)
    fill_outline(ctx, vgrad(0, h, hexc("#e1f5fe"), hexc("#b3e5fc")))
    rounded_rect(ctx, w * 0.22, h * 0.5, w * 0.56, h * 0.36, 10)
    fill_outline(ctx, (1, 1, 1), width=2)
    rounded_rect(ctx, w * 0.14, h * 0.16, w * 0.72, h * 0.16, 6)
    fill_outline(ctx, hexc("#f06292"))
    size = fit_text_size(ctx, "Sugar", 22, w * 0.5)
    text(ctx, "Sugar", w / 2, h * 0.68, size, color=hexc("#f06292"), line=(1, 1, 1))
    return surface


def chocolate_bar(w=140, h=110):
    surface, ctx = canvas(w, h)
    soft_shadow(ctx, w / 2, h - 10, w * 0.45, 9)
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(-0.2)
    rounded_rect(ctx, -w * 0.4, -h * 0.3, w * 0.8, h * 0.6, 8)
    fill_outline(ctx, hexc("#6d4c41"))
    for i in range(4):
        for j in range(2):
            rounded_rect(ctx, -w * 0.36 + i * w * 0.185, -h * 0.26 + j * h * 0.27, w * 0.16,
                         h * 0.23, 4)
            fill_outline(ctx, hexc("#8d6e63"), line=darker(hexc("#6d4c41"), 0.3), width=2)
    rounded_rect(ctx, w * 0.02, -h * 0.34, w * 0.4, h * 0.68, 6)
    fill_outline(ctx, hexc("#e53935"))
    ctx.restore()
    return surface


def egg(w=100, h=120):
    surface, ctx = canvas(w, h)
    soft_shadow(ctx, w / 2, h - 8, w * 0.36, 7)
    ctx.new_path()
    ctx.move_to(w / 2, 6)
    ctx.curve_to(w * 0.95, 8, w * 0.92, h - 12, w / 2, h - 12)
    ctx.curve_to(w * 0.08, h - 12, w * 0.05, 8, w / 2, 6)
    g = cairo.RadialGradient(w * 0.38, h * 0.35, 4, w / 2, h / 2, w * 0.6)
    g.add_color_stop_rgb(0, 1, 1, 0.97)
    g.add_color_stop_rgb(1, *hexc("#f3dcc0"))
    fill_outline(ctx, g)
    return surface


# ---------------------------------------------------------------- boxes and ribbons

BOX_W, BOX_H = 460, 280
BOX_COLORS = ["#ff8fb1", "#81d4c8", "#b39ddb", "#81c7f5", "#ffab91", "#ffe066", "#ef5350",
              "#4db6ac", "#ffa726", "#9575cd", "#c8a27a", "#5c6bc0"]
BOX_PATTERNS = ["dots", "stripes", "hearts", "stars", "checks", "dots", "stripes", "hearts",
                "stars", "checks", "dots", "stars"]
RIBBON_COLORS = ["#e53935", "#ff80ab", "#ffd600", "#00c853", "#2979ff", "#aa00ff", "#ff6d00",
                 "#00b8d4", "#ffffff", "#6d4c41", "#c6ff00", "#212121"]


def box_group(n):
    """Boxes 1-3 are round, 4-6 scalloped, 7-12 square: the three ribbon shapes."""
    return 3 if n <= 3 else (2 if n <= 6 else 1)


def box_outline(ctx, group, x, y, w, h):
    if group == 1:
        rounded_rect(ctx, x, y, w, h, 22)
    elif group == 2:
        pts = []
        for i in range(200):
            t = i / 200
            if t < 0.25:
                px, py = x + w * t * 4, y
                py += 8 * abs(math.sin(t * 4 * math.pi * 5))
            elif t < 0.5:
                px, py = x + w, y + h * (t - 0.25) * 4
            elif t < 0.75:
                px, py = x + w - w * (t - 0.5) * 4, y + h
            else:
                px, py = x, y + h - h * (t - 0.75) * 4
            pts.append((px, py))
        poly(ctx, smooth_box(pts))
    else:
        ctx.new_sub_path()
        ctx.move_to(x + 60, y)
        ctx.line_to(x + w - 60, y)
        ctx.curve_to(x + w + 10, y, x + w, y + h, x + w - 70, y + h)
        ctx.line_to(x + 70, y + h)
        ctx.curve_to(x, y + h, x - 10, y, x + 60, y)
        ctx.close_path()


def smooth_box(pts):
    return pts


def pattern(ctx, kind, color, x, y, w, h, seed):
    rnd = random.Random(seed)
    light = lighter(color, 0.45)
    if kind == "stripes":
        ctx.set_line_width(14)
        rgba(ctx, light, 0.8)
        for k in range(-10, 30):
            ctx.move_to(x + k * 36, y)
            ctx.line_to(x + k * 36 - h, y + h)
        ctx.stroke()
    elif kind == "checks":
        for i in range(0, int(w), 40):
            for j in range(0, int(h), 40):
                if (i // 40 + j // 40) % 2 == 0:
                    ctx.rectangle(x + i, y + j, 40, 40)
        rgba(ctx, light, 0.6)
        ctx.fill()
    else:
        for i in range(int(w // 46) + 1):
            for j in range(int(h // 46) + 1):
                px = x + 20 + i * 46 + (23 if j % 2 else 0)
                py = y + 20 + j * 46
                if kind == "dots":
                    circle(ctx, px, py, 8)
                    rgba(ctx, light, 0.9)
                    ctx.fill()
                elif kind == "hearts":
                    heart(ctx, px, py, 9, light, width=0)
                else:
                    star(ctx, px, py, 10, light, width=0)
    del rnd


def box_body(n):
    surface, ctx = canvas(BOX_W, BOX_H)
    color = hexc(BOX_COLORS[n - 1])
    g = box_group(n)
    box_outline(ctx, g, 6, 20, BOX_W - 12, BOX_H - 26)
    fill_outline(ctx, darker(color, 0.25), width=5)
    box_outline(ctx, g, 26, 38, BOX_W - 52, BOX_H - 80)
    fill_outline(ctx, vgrad(0, BOX_H, darker(color, 0.45), darker(color, 0.2)), width=3)
    return surface


def box_front(n):
    surface, ctx = canvas(BOX_W, BOX_H)
    color = hexc(BOX_COLORS[n - 1])
    g = box_group(n)
    ctx.save()
    # A low front: the donuts in the box show above it down to their lower edge.
    ctx.rectangle(0, BOX_H * 0.62, BOX_W, BOX_H)
    ctx.clip()
    box_outline(ctx, g, 6, 20, BOX_W - 12, BOX_H - 26)
    fill_outline(ctx, vgrad(BOX_H * 0.5, BOX_H, lighter(color, 0.15), color), width=5)
    ctx.save()
    box_outline(ctx, g, 6, 20, BOX_W - 12, BOX_H - 26)
    ctx.clip()
    pattern(ctx, BOX_PATTERNS[n - 1], color, 0, BOX_H * 0.5, BOX_W, BOX_H * 0.5, n)
    ctx.restore()
    ctx.restore()
    ctx.move_to(16, BOX_H * 0.62 + 2)
    ctx.line_to(BOX_W - 16, BOX_H * 0.62 + 2)
    rgba(ctx, INK)
    ctx.set_line_width(5)
    ctx.stroke()
    return surface


def box_lid_closed(n):
    surface, ctx = canvas(BOX_W, BOX_H)
    color = hexc(BOX_COLORS[n - 1])
    g = box_group(n)
    box_outline(ctx, g, 6, 20, BOX_W - 12, BOX_H - 26)
    fill_outline(ctx, vgrad(0, BOX_H, lighter(color, 0.2), color), width=5)
    ctx.save()
    box_outline(ctx, g, 6, 20, BOX_W - 12, BOX_H - 26)
    ctx.clip()
    pattern(ctx, BOX_PATTERNS[n - 1], color, 0, 0, BOX_W, BOX_H, n)
    ctx.restore()
    box_outline(ctx, g, 0, 8, BOX_W, 70)
    fill_outline(ctx, vgrad(8, 78, lighter(color, 0.35), lighter(color, 0.05)), width=5)
    return surface


def box_lid_open(n):
    w, h = BOX_W, 150
    surface, ctx = canvas(w, h)
    color = hexc(BOX_COLORS[n - 1])
    poly(ctx, [(40, 8), (w - 40, 8), (w - 8, h - 10), (8, h - 10)])
    fill_outline(ctx, vgrad(0, h, lighter(color, 0.3), color), width=5)
    ctx.save()
    poly(ctx, [(40, 8), (w - 40, 8), (w - 8, h - 10), (8, h - 10)])
    ctx.clip()
    pattern(ctx, BOX_PATTERNS[n - 1], color, 0, 0, w, h, n + 20)
    ctx.restore()
    return surface


def ribbon_band(r, group):
    surface, ctx = canvas(BOX_W, BOX_H)
    color = hexc(RIBBON_COLORS[r - 1])
    ctx.save()
    box_outline(ctx, 4 - group if False else {3: 3, 2: 2, 1: 1}[group], 6, 20, BOX_W - 12,
                BOX_H - 26)
    ctx.clip()
    for rect in ((BOX_W / 2 - 22, 0, 44, BOX_H), (0, BOX_H * 0.55 - 20, BOX_W, 40)):
        ctx.rectangle(*rect)
        fill_outline(ctx, vgrad(0, BOX_H, lighter(color, 0.25), darker(color, 0.1)),
                     line=darker(color, 0.5), width=4)
    ctx.restore()
    return surface


def bow(r, w=190, h=120):
    surface, ctx = canvas(w, h)
    color = hexc(RIBBON_COLORS[r - 1])
    line = darker(color, 0.55) if r != 12 else hexc("#9e9e9e")
    for side in (-1, 1):
        ctx.new_path()
        ctx.move_to(w / 2, h * 0.45)
        ctx.curve_to(w / 2 + side * w * 0.2, h * 0.0, w / 2 + side * w * 0.52, h * 0.05,
                     w / 2 + side * w * 0.45, h * 0.45)
        ctx.curve_to(w / 2 + side * w * 0.4, h * 0.8, w / 2 + side * w * 0.15, h * 0.7,
                     w / 2, h * 0.45)
        fill_outline(ctx, vgrad(0, h, lighter(color, 0.3), color), line=line, width=4)
        poly(ctx, [(w / 2, h * 0.5), (w / 2 + side * w * 0.12, h * 0.98),
                   (w / 2 + side * w * 0.22, h * 0.88)])
        fill_outline(ctx, color, line=line, width=3)
    circle(ctx, w / 2, h * 0.45, h * 0.15)
    fill_outline(ctx, lighter(color, 0.15), line=line, width=4)
    return surface


def box_icon(n, d=100):
    surface, ctx = canvas(d, d)
    lid = box_lid_closed(n)
    ctx.translate(4, 18)
    ctx.scale((d - 8) / BOX_W, (d - 8) / BOX_W)
    ctx.set_source_surface(lid, 0, 0)
    ctx.paint()
    return surface


def ribbon_icon(r, d=100):
    surface, ctx = canvas(d, d)
    rounded_rect(ctx, 4, 4, d - 8, d - 8, 18)
    fill_outline(ctx, hexc("#fff8f0"), width=3)
    b = bow(r)
    ctx.translate(8, 22)
    ctx.scale((d - 16) / 190.0, (d - 16) / 190.0)
    ctx.set_source_surface(b, 0, 0)
    ctx.paint()
    return surface


# ---------------------------------------------------------------- achievement badges

LADDER = [("xingzhuang", 3), ("jiang", 7), ("jiang", 5), ("cailiao1", 5), ("cailiao2", 8),
          ("xingzhuang", 4), ("jiang", 3), ("jiang", 1), ("cailiao1", 3), ("cailiao1", 1),
          ("cailiao2", 10), ("cailiao2", 12)]


def mini_donut(kind, value, d):
    """A donut showing the ingredient an achievement opens, d pixels wide."""
    surface, ctx = canvas(d, d)
    shape = value if kind == "xingzhuang" else 1
    layers = [donuts.ring(shape, "golden_plain")]
    if kind == "jiang":
        layers.append(donuts.glaze(1, value))
    elif kind == "cailiao1":
        layers += [donuts.glaze(1, 3), donuts.drizzle(1, value)]
    elif kind == "cailiao2":
        layers += [donuts.glaze(1, 1), donuts.decoration(value - 6)]
    ctx.scale(d / donuts.SIZE, d / donuts.SIZE)
    for layer in layers:
        ctx.set_source_surface(layer, 0, 0)
        ctx.paint()
    return surface


def medal(n, d=110):
    surface, ctx = canvas(d, d)
    c = d / 2
    poly(ctx, [(c + (c - 2) * (1 if i % 2 == 0 else 0.88) * math.cos(2 * math.pi * i / 32),
                c + (c - 2) * (1 if i % 2 == 0 else 0.88) * math.sin(2 * math.pi * i / 32))
               for i in range(32)])
    fill_outline(ctx, vgrad(0, d, hexc("#ffe082"), hexc("#ffa000")), width=3)
    circle(ctx, c, c, c * 0.7)
    fill_outline(ctx, hexc("#fff8e1"), width=3)
    kind, value = LADDER[n - 1]
    mini = mini_donut(kind, value, int(d * 0.62))
    ctx.set_source_surface(mini, c - d * 0.31, c - d * 0.33)
    ctx.paint()
    circle(ctx, d * 0.8, d * 0.8, d * 0.16)
    fill_outline(ctx, hexc("#e53935"), width=2)
    text(ctx, str(n), d * 0.8, d * 0.8, d * 0.17)
    return surface


# ---------------------------------------------------------------- the girl

SKIN = "#ffe0c7"
HAIR = "#6d3b1f"


def girl(mood, frame=0, w=420, h=600):
    """The girl behind the table: 1 craving, 2 eating, 3 happy, 4 crying; frame 0 or 1."""
    surface, ctx = canvas(w, h)
    cx = w / 2
    hy = 210 + (6 if frame else 0) * (1 if mood in (2, 3) else 0)
    # body
    ctx.new_path()
    ctx.move_to(cx - 150, h)
    ctx.curve_to(cx - 150, hy + 200, cx - 90, hy + 150, cx, hy + 150)
    ctx.curve_to(cx + 90, hy + 150, cx + 150, hy + 200, cx + 150, h)
    ctx.close_path()
    fill_outline(ctx, vgrad(hy + 150, h, hexc("#ff8fb1"), hexc("#f06292")))
    poly(ctx, [(cx - 40, hy + 152), (cx, hy + 200), (cx + 40, hy + 152)])
    fill_outline(ctx, (1, 1, 1), width=3)
    # hair behind and pigtails
    for side in (-1, 1):
        circle(ctx, cx + side * 150, hy + 10 + (8 if frame and mood == 3 else 0), 52)
        fill_outline(ctx, hexc(HAIR))
        circle(ctx, cx + side * 112, hy - 30, 16)
        fill_outline(ctx, hexc("#ff5c8a"), width=3)
    circle(ctx, cx, hy, 135)
    fill_outline(ctx, hexc(HAIR))
    # face
    ctx.save()
    ctx.translate(cx, hy + 22)
    ctx.scale(118, 112)
    circle(ctx, 0, 0, 1)
    ctx.restore()
    fill_outline(ctx, hexc(SKIN))
    # fringe
    ctx.new_path()
    ctx.move_to(cx - 125, hy + 10)
    ctx.curve_to(cx - 110, hy - 120, cx + 110, hy - 120, cx + 125, hy + 10)
    ctx.curve_to(cx + 80, hy - 40, cx + 30, hy - 20, cx + 10, hy - 50)
    ctx.curve_to(cx - 20, hy - 10, cx - 90, hy - 30, cx - 125, hy + 10)
    fill_outline(ctx, hexc(HAIR))
    # cheeks
    for side in (-1, 1):
        ctx.save()
        ctx.translate(cx + side * 72, hy + 62)
        ctx.scale(24, 14)
        circle(ctx, 0, 0, 1)
        ctx.restore()
        ctx.set_source_rgba(1, 0.45, 0.55, 0.45 if mood != 4 else 0.25)
        ctx.fill()
    # eyes
    ey = hy + 20
    for side in (-1, 1):
        ex = cx + side * 48
        if mood == 3 or (mood == 2 and frame == 1):
            ctx.new_path()
            ctx.arc(ex, ey + 8, 16, math.pi * 1.1, math.pi * 1.9)
            rgba(ctx, INK)
            ctx.set_line_width(6)
            ctx.stroke()
        elif mood == 4:
            ctx.new_path()
            ctx.move_to(ex - 16, ey - 4 + side * 0)
            ctx.line_to(ex + 16, ey + 4 * side * -1 + 2)
            rgba(ctx, INK)
            ctx.set_line_width(6)
            ctx.stroke()
            # tears
            ty = ey + 20 + (14 if frame else 0)
            ctx.new_path()
            ctx.move_to(ex, ty)
            ctx.curve_to(ex + 10, ty + 16, ex + 8, ty + 26, ex, ty + 26)
            ctx.curve_to(ex - 8, ty + 26, ex - 10, ty + 16, ex, ty)
            fill_outline(ctx, hexc("#81d4fa"), width=2)
        else:
            ctx.save()
            ctx.translate(ex, ey)
            ctx.scale(15, 20)
            circle(ctx, 0, 0, 1)
            ctx.restore()
            rgba(ctx, INK)
            ctx.fill()
            circle(ctx, ex - 5, ey - 7, 5)
            rgba(ctx, (1, 1, 1))
            ctx.fill()
    # mouth
    my = hy + 80
    ctx.new_path()
    if mood == 1:
        ctx.arc(cx, my - 8, 20, 0.15 * math.pi, 0.85 * math.pi)
        rgba(ctx, INK)
        ctx.set_line_width(5)
        ctx.stroke()
        ctx.new_path()
        ctx.move_to(cx + 14, my + 2)
        ctx.curve_to(cx + 22, my + 14, cx + 20, my + 24, cx + 14, my + 24)
        ctx.curve_to(cx + 8, my + 24, cx + 6, my + 14, cx + 14, my + 2)
        fill_outline(ctx, hexc("#b3e5fc"), width=2)
    elif mood == 2:
        open_h = 22 if frame == 0 else 8
        ctx.save()
        ctx.translate(cx, my)
        ctx.scale(24, open_h)
        circle(ctx, 0, 0, 1)
        ctx.restore()
        fill_outline(ctx, hexc("#c2185b"), width=4)
    elif mood == 3:
        ctx.move_to(cx - 32, my - 10)
        ctx.curve_to(cx - 20, my + 30, cx + 20, my + 30, cx + 32, my - 10)
        ctx.close_path()
        fill_outline(ctx, hexc("#e91e63"), width=4)
    else:
        ctx.arc(cx, my + 18, 22, 1.15 * math.pi, 1.85 * math.pi)
        rgba(ctx, INK)
        ctx.set_line_width(6)
        ctx.stroke()
    # hands holding a napkin, raised when happy
    for side in (-1, 1):
        up = -60 if mood == 3 and frame == 1 else 0
        circle(ctx, cx + side * 120, hy + 260 + up, 30)
        fill_outline(ctx, hexc(SKIN))
    return surface
