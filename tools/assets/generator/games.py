"""The more-games button's cycling pictures: each one a game (a gamepad, dice, a puzzle piece, a
joystick, playing cards, falling blocks, noughts and crosses), so that the button reads as "more
games" and not as home, settings or music.

picture(n, d) draws picture n (1..7) on a coloured tile of d x d pixels. The button shows it
through the window of its face, scaled by 1.85, above the face's "More" ribbon: so each game is
drawn a little above the tile's middle, within the part that shows.
"""
from draw import INK, canvas, circle, darker, fill_outline, hexc, lighter, rgba, rounded_rect, \
    text, vgrad

TILES = ["#4fc3f7", "#ff8fb1", "#81c784", "#ba68c8", "#ffb74d", "#4db6ac", "#ff7043"]


def gamepad(ctx, cx, cy, r, tile):
    w, h = r * 2.0, r * 1.15
    rounded_rect(ctx, cx - w / 2, cy - h / 2, w, h, h * 0.5)
    fill_outline(ctx, hexc("#eceff1"), width=3)
    # the cross pad on the left, two buttons on the right
    arm, thick = r * 0.3, r * 0.13
    rgba(ctx, hexc("#455a64"))
    ctx.rectangle(cx - r * 0.55 - arm, cy - thick, 2 * arm, 2 * thick)
    ctx.rectangle(cx - r * 0.55 - thick, cy - arm, 2 * thick, 2 * arm)
    ctx.fill()
    for dx, dy, color in ((0.42, 0.14, "#e53935"), (0.7, -0.14, "#43a047")):
        circle(ctx, cx + r * dx, cy + r * dy, r * 0.13)
        fill_outline(ctx, hexc(color), width=1.5)


def die(ctx, cx, cy, s, angle, pips):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    rounded_rect(ctx, -s / 2, -s / 2, s, s, s * 0.2)
    fill_outline(ctx, (1, 1, 1), width=3)
    spots = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
             5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)]}[pips]
    rgba(ctx, INK)
    for i, j in spots:
        circle(ctx, i * s * 0.25, j * s * 0.25, s * 0.09)
    ctx.fill()
    ctx.restore()


def dice(ctx, cx, cy, r, tile):
    die(ctx, cx - r * 0.42, cy + r * 0.2, r * 0.95, -0.25, 5)
    die(ctx, cx + r * 0.5, cy - r * 0.3, r * 0.85, 0.3, 3)


def puzzle(ctx, cx, cy, r, tile):
    s = r * 1.2
    x0, y0 = cx - s / 2 - r * 0.1, cy - s / 2 + r * 0.1

    def piece():
        ctx.new_path()
        ctx.rectangle(x0, y0, s, s)
        circle(ctx, x0 + s / 2, y0, s * 0.22)  # knob on top
        circle(ctx, x0 + s, y0 + s / 2, s * 0.22)  # knob on the right

    # The outline of the whole piece: a wide stroke of every part, covered by the fill.
    piece()
    rgba(ctx, INK)
    ctx.set_line_width(6)
    ctx.stroke()
    piece()
    ctx.set_source(vgrad(y0 - s * 0.2, y0 + s, hexc("#fff59d"), hexc("#fbc02d")))
    ctx.fill()
    # the notch on the left, where the next piece's knob goes
    ctx.save()
    ctx.rectangle(x0 - 2, y0, s, s)
    ctx.clip()
    circle(ctx, x0, y0 + s / 2, s * 0.2)
    fill_outline(ctx, tile, width=3)
    ctx.restore()


def joystick(ctx, cx, cy, r, tile):
    rounded_rect(ctx, cx - r * 0.85, cy + r * 0.35, r * 1.7, r * 0.6, r * 0.2)
    fill_outline(ctx, hexc("#455a64"), width=3)
    rgba(ctx, INK)
    ctx.set_line_width(r * 0.22)
    ctx.move_to(cx, cy + r * 0.4)
    ctx.line_to(cx + r * 0.15, cy - r * 0.35)
    ctx.stroke()
    circle(ctx, cx + r * 0.17, cy - r * 0.55, r * 0.33)
    fill_outline(ctx, hexc("#e53935"), width=3)
    circle(ctx, cx - r * 0.5, cy + r * 0.5, r * 0.13)
    fill_outline(ctx, hexc("#fdd835"), width=1.5)


def card(ctx, cx, cy, w, h, angle, letter, color):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    rounded_rect(ctx, -w / 2, -h / 2, w, h, w * 0.15)
    fill_outline(ctx, (1, 1, 1), width=3)
    text(ctx, letter, 0, 0, h * 0.5, color=hexc(color), line=None)
    ctx.restore()


def cards(ctx, cx, cy, r, tile):
    card(ctx, cx - r * 0.35, cy + r * 0.05, r * 0.95, r * 1.35, -0.3, "K", "#37474f")
    card(ctx, cx + r * 0.35, cy - r * 0.05, r * 0.95, r * 1.35, 0.25, "A", "#e53935")


def blocks(ctx, cx, cy, r, tile):
    u = r * 0.46
    x0, y0 = cx - 2 * u, cy + r * 0.9
    cells = [(0, 0, "#e53935"), (1, 0, "#e53935"), (1, 1, "#e53935"), (2, 0, "#fdd835"),
             (3, 0, "#fdd835"), (3, 1, "#fdd835"), (3, 2, "#fdd835"), (0, 1, "#43a047"),
             (0, 2, "#43a047"), (1, 2, "#43a047"), (1, 3.4, "#1e88e5"), (2, 3.4, "#1e88e5"),
             (2, 2.4, "#1e88e5")]
    for i, j, color in cells:
        rounded_rect(ctx, x0 + i * u, y0 - (j + 1) * u, u, u, u * 0.15)
        fill_outline(ctx, vgrad(y0 - (j + 1) * u, y0 - j * u, lighter(hexc(color), 0.3),
                                hexc(color)), width=2)


def noughts(ctx, cx, cy, r, tile):
    g = r * 0.62
    rgba(ctx, (1, 1, 1))
    ctx.set_line_width(r * 0.12)
    for k in (-0.5, 0.5):
        ctx.move_to(cx + k * g, cy - 1.5 * g)
        ctx.line_to(cx + k * g, cy + 1.5 * g)
        ctx.move_to(cx - 1.5 * g, cy + k * g)
        ctx.line_to(cx + 1.5 * g, cy + k * g)
    ctx.stroke()
    for i, j in ((-1, -1), (0, 0), (1, 1)):
        circle(ctx, cx + i * g, cy + j * g, g * 0.3)
        rgba(ctx, hexc("#fdd835"))
        ctx.set_line_width(r * 0.12)
        ctx.stroke()
    rgba(ctx, hexc("#e53935"))
    for i, j in ((1, -1), (-1, 1)):
        a = g * 0.28
        ctx.move_to(cx + i * g - a, cy + j * g - a)
        ctx.line_to(cx + i * g + a, cy + j * g + a)
        ctx.move_to(cx + i * g + a, cy + j * g - a)
        ctx.line_to(cx + i * g - a, cy + j * g + a)
    ctx.stroke()


DRAWERS = [gamepad, dice, puzzle, joystick, cards, blocks, noughts]


def picture(n, d):
    surface, ctx = canvas(d, d)
    c = hexc(TILES[(n - 1) % len(TILES)])
    rounded_rect(ctx, 4, 4, d - 8, d - 8, d * 0.22)
    fill_outline(ctx, vgrad(0, d, lighter(c, 0.3), darker(c, 0.05)), width=4)
    # The face's window shows about d * 0.08 .. 0.92 across and 0.08 .. 0.75 down.
    DRAWERS[(n - 1) % len(DRAWERS)](ctx, d / 2, d * 0.41, d * 0.3, c)
    return surface

