"""Drawing helpers of the placeholder pack: colours, outlines, shapes, glossy buttons and text.

Every picture is drawn with cairo on a transparent canvas; nothing random is used without a fixed
seed, so that the same pack comes out of every build.
"""
import math

import cairo

FONT = "DejaVu Sans"
INK = (0.29, 0.17, 0.11)  # the dark brown outline of the whole pack

# Every word drawn into a picture, as (target surface, entry): its text, its box [x, y, w, h] in
# the surface's pixels (y down, outline included), its colour and whether it has an outline. The
# generator lists them beside the pack so that the layout check counts them as words on the
# screen like the labels.
WORDS = []


def words_on(surface):
    """The words drawn onto `surface` since the list was last cleared."""
    return [entry for target, entry in WORDS if target == surface]


def hexc(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def lighter(c, t=0.35):
    return mix(c, (1, 1, 1), t)


def darker(c, t=0.3):
    return mix(c, (0, 0, 0), t)


def canvas(w, h):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    ctx = cairo.Context(surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surface, ctx


def rgba(ctx, c, a=1.0):
    ctx.set_source_rgba(c[0], c[1], c[2], a)


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def poly(ctx, points):
    ctx.new_sub_path()
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def vgrad(y0, y1, top, bottom):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgb(0, *top)
    g.add_color_stop_rgb(1, *bottom)
    return g


def fill_outline(ctx, fill, line=INK, width=4.0):
    """Fills the current path (a colour or a pattern) and strokes it with the outline colour."""
    if isinstance(fill, tuple):
        rgba(ctx, fill)
    else:
        ctx.set_source(fill)
    ctx.fill_preserve()
    if width > 0:
        rgba(ctx, line)
        ctx.set_line_width(width)
        ctx.stroke()
    else:
        ctx.new_path()


def gloss(ctx, x, y, w, h, r, alpha=0.35):
    """A soft white highlight over the upper part of a rounded box."""
    rounded_rect(ctx, x + w * 0.08, y + h * 0.08, w * 0.84, h * 0.38, r * 0.7)
    g = cairo.LinearGradient(0, y, 0, y + h * 0.5)
    g.add_color_stop_rgba(0, 1, 1, 1, alpha)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.02)
    ctx.set_source(g)
    ctx.fill()


def text(ctx, s, x, y, size, color=(1, 1, 1), line=INK, width=None, bold=True, align="center"):
    """Text centred on (x, y) (align "left": starting at x), with an outline when line is set."""
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    if align == "center":
        tx = x - ext.x_bearing - ext.width / 2
    else:
        tx = x - ext.x_bearing
    ty = y - ext.y_bearing - ext.height / 2
    ctx.new_path()
    ctx.move_to(tx, ty)
    ctx.text_path(s)
    pad = 0.0
    if line is not None:
        rgba(ctx, line)
        ctx.set_line_width(width if width is not None else max(2.0, size * 0.16))
        pad = ctx.get_line_width() / 2
        ctx.stroke_preserve()
    x0, y0 = tx + ext.x_bearing - pad, ty + ext.y_bearing - pad
    x1, y1 = x0 + ext.width + 2 * pad, y0 + ext.height + 2 * pad
    corners = [ctx.user_to_device(cx, cy) for cx, cy in ((x0, y0), (x1, y0), (x0, y1), (x1, y1))]
    left, top = min(c[0] for c in corners), min(c[1] for c in corners)
    right, bottom = max(c[0] for c in corners), max(c[1] for c in corners)
    WORDS.append((ctx.get_target(), {
        "text": s,
        "box": [round(left, 1), round(top, 1), round(right - left, 1), round(bottom - top, 1)],
        "color": [round(255 * c) for c in color[:3]], "outline": line is not None}))
    rgba(ctx, color)
    ctx.fill()


def fit_text_size(ctx, s, size, max_width):
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    while size > 8:
        ctx.set_font_size(size)
        if ctx.text_extents(s).width <= max_width:
            break
        size -= 1
    return size


def pill(ctx, x, y, w, h, color, r=None, width=4.0):
    """A glossy rounded panel with a darker lower rim, the look of every button of the pack."""
    r = h / 2 if r is None else r
    rounded_rect(ctx, x, y + h * 0.08, w, h * 0.92, r)
    rgba(ctx, darker(color, 0.35))
    ctx.fill()
    rounded_rect(ctx, x, y, w, h * 0.9, r)
    fill_outline(ctx, vgrad(y, y + h, lighter(color, 0.25), color), width=width)
    gloss(ctx, x, y, w, h * 0.9, r)


def button(w, h, label, color, size=None):
    """A text button of w x h pixels."""
    surface, ctx = canvas(w, h)
    pill(ctx, 3, 3, w - 6, h - 8, color)
    size = fit_text_size(ctx, label, size or h * 0.42, w * 0.78)
    text(ctx, label, w / 2, h * 0.44, size)
    return surface


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)


def ball(ctx, cx, cy, r, color, width=3.0):
    """A shaded ball with a highlight."""
    circle(ctx, cx, cy, r)
    g = cairo.RadialGradient(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r)
    g.add_color_stop_rgb(0, *lighter(color, 0.45))
    g.add_color_stop_rgb(1, *color)
    fill_outline(ctx, g, width=width)


def round_button(d, color, icon):
    """A round glossy button of diameter d with an icon drawn by icon(ctx, cx, cy, r)."""
    surface, ctx = canvas(d, d)
    r = d / 2 - 4
    circle(ctx, d / 2, d / 2 + 3, r)
    rgba(ctx, darker(color, 0.35))
    ctx.fill()
    circle(ctx, d / 2, d / 2, r)
    fill_outline(ctx, vgrad(0, d, lighter(color, 0.3), color))
    ctx.save()
    circle(ctx, d / 2, d / 2 - r * 0.35, r * 0.62)
    ctx.set_source_rgba(1, 1, 1, 0.22)
    ctx.fill()
    ctx.restore()
    icon(ctx, d / 2, d / 2, r * 0.6)
    return surface


def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    points = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def heart_points(cx, cy, s, n=120):
    """A heart of about 2s wide centred on (cx, cy)."""
    points = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        points.append((cx + x * s / 16, cy - (y + 2.5) * s / 16))
    return points


def star(ctx, cx, cy, r, color, width=3.0):
    poly(ctx, star_points(cx, cy, r, r * 0.48))
    fill_outline(ctx, color, width=width)


def heart(ctx, cx, cy, s, color, width=3.0):
    poly(ctx, heart_points(cx, cy, s))
    fill_outline(ctx, color, width=width)


def soft_shadow(ctx, cx, cy, rx, ry, alpha=0.25):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, 0, 0, 0, alpha)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.set_source(g)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()
