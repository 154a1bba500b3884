"""The bitmap font "shu.fnt" (BMFont text format) and its page picture."""
import math

import cairo

from draw import FONT

SIZE = 44
PAD = 6
PAGE_W, PAGE_H = 512, 512


def build(name):
    """Returns (fnt text, page file name, page surface) for the font called name."""
    page_name = name.rsplit("/", 1)[-1][:-4] + "_0.png"
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, PAGE_W, PAGE_H)
    ctx = cairo.Context(surface)
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(SIZE)
    ascent, descent, line_height = ctx.font_extents()[:3]
    base = int(math.ceil(ascent)) + PAD
    cell_h = int(math.ceil(ascent + descent)) + 2 * PAD
    chars = []
    x, y = 1, 1
    for code in range(32, 127):
        ch = chr(code)
        ext = ctx.text_extents(ch)
        cell_w = int(math.ceil(max(ext.width, 1))) + 2 * PAD
        if x + cell_w > PAGE_W:
            x, y = 1, y + cell_h + 1
        left = PAD - ext.x_bearing
        ctx.new_path()
        ctx.move_to(x + left, y + base)
        ctx.text_path(ch)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_source_rgb(0.55, 0.15, 0.25)
        ctx.set_line_width(7)
        ctx.stroke_preserve()
        g = cairo.LinearGradient(0, y + PAD, 0, y + cell_h - PAD)
        g.add_color_stop_rgb(0, 1, 0.97, 0.75)
        g.add_color_stop_rgb(1, 1, 0.72, 0.2)
        ctx.set_source(g)
        ctx.fill()
        chars.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=0 xadvance=%d "
                     "page=0 chnl=15" % (code, x, y, cell_w, cell_h, int(round(-left + PAD)) - PAD,
                                         int(round(ext.x_advance)) + 2))
        x += cell_w + 1
    lines = ['info face="%s" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 '
             'aa=1 padding=0,0,0,0 spacing=1,1 outline=3' % (FONT, SIZE),
             "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 "
             "redChnl=0 greenChnl=0 blueChnl=0" % (cell_h, base, PAGE_W, PAGE_H),
             'page id=0 file="%s"' % page_name,
             "chars count=%d" % len(chars)] + chars + ["kernings count=0", ""]
    return "\n".join(lines), page_name, surface
