"""The studio files of the placeholder pack, laid out on the 680 x 1024 canvas (origin bottom-left).

build(name) returns the studio document (a dict written as JSON) of every studio file the game
names; the node names, tags and nesting are those of the asset table, the rest is placeholder art.
"""
import re

import pictures

W, H = 680, 1024
PINK, BLUE, GREEN, ORANGE, GREY, PURPLE = "ff5c8a", "4fc3f7", "66bb6a", "ffa726", "90a4ae", "ba68c8"


def node(name="", type="node", pos=(0, 0), tag=None, children=(), **extra):
    n = {"type": type, "name": name}
    if tag is not None:
        n["tag"] = tag
    n["position"] = [round(float(pos[0]), 2), round(float(pos[1]), 2)]
    for key, value in extra.items():
        n[key] = value
    if children:
        n["children"] = list(children)
    return n


def spr(name, picture, pos, tag=None, children=(), **extra):
    return node(name, "sprite", pos, tag, children, picture=picture, **extra)


def lbl(name, text, pos, size=28, color=(74, 44, 28), **extra):
    return node(name, "label", pos, text=text, fontSize=size, color=list(color), **extra)


def btn(label, color, w, h):
    return "ui/btn/%s_%s_%dx%d.png" % (label.replace(" ", "-"), color, w, h)


def rnd(icon, color, d):
    return "ui/round/%s_%s_%d.png" % (icon, color, d)


def pnl(color, w, h, title=None):
    return "ui/panel/%s_%dx%d%s.png" % (color, w, h, "_" + title.replace(" ", "-") if title else "")


def doc(children, timeline=None):
    d = {"format": "donut-studio", "version": 1, "designSize": [W, H],
         "root": {"type": "node", "name": "root", "children": list(children)}}
    if timeline:
        d["timeline"] = timeline
    return d


def tl(length, tracks, fps=60):
    return {"fps": fps, "length": length, "tracks": tracks}


def trk(path, prop, *frames):
    out = []
    for f in frames:
        frame = {"frame": f[0], "value": f[1]}
        if len(f) > 2:
            frame["ease"] = f[2]
        out.append(frame)
    return {"path": path, "property": prop, "frames": out}


def pop_in(path, start, length=24):
    return trk(path, "scale", (0, 0), (start, 0), (start + length, 1.0, "easeOut"))


def donut(name, pos, scale, picture="dount/JQ/ZScaozuo/1/3/tianquan_1.png", tag=None):
    layers = [node(layer, size=[280, 280], anchor=[0.5, 0.5], pos=(140, 140))
              for layer in ("jiang", "cailiao1", "cailiao2")]
    return spr(name, picture, pos, tag=tag, children=layers, scale=scale)


def sparkle(name, pos, scale=1.0):
    return spr(name, "xingxing.png", pos, scale=scale)


def twinkle(path, offset, length):
    return trk(path, "opacity", (0, 60), ((offset % length), 255, "easeInOut"),
               (length, 60))


# ------------------------------------------------------------------ front screens


# Where the home background's floating donuts drift (each 98 units across, rising 24): clear of
# the buttons and the title in front (the service button top left, the add-more column and the
# more-games button down the left, the start and rate buttons in the middle, rate-us and privacy
# at the bottom) and whole on the screen, on tall phones too, which keep only the middle 472
# units across of the cover-scaled background, and on 3:4 tablets, which keep 58 to 966 up: two
# in the band above the title, one between the title and the start button.
HOME_FLOATERS = [(300, 888), (505, 520), (470, 886)]


def home_bg():
    floaters = [spr("piao%d" % k, "dount/JQ/ZScaozuo/1/3/tianquan_%d.png" % (1 + k % 2), pos,
                    scale=0.35, children=[spr("jiang", "dount/JQ/ZScaozuo/1/2/jiang_%d.png" % (k + 1),
                                              (140, 140))])
                for k, pos in enumerate(HOME_FLOATERS)]
    tracks = []
    for k, (x, y) in enumerate(HOME_FLOATERS):
        tracks.append(trk("piao%d" % k, "position", (0, [x, y]), (120, [x, y + 24], "easeInOut"),
                          (240, [x, y], "easeInOut")))
        tracks.append(trk("piao%d" % k, "rotation", (0, 0), (240, 360 if k % 2 else -360)))
    return doc([spr("bj", "ui/bg/home.png", (340, 512))] + floaters, tl(240, tracks))


def home():
    return doc([
        spr("title", "ui/title.png", (340, 720)),
        spr("start", btn("Start", PINK, 300, 110), (340, 380)),
        spr("common", btn("Rate", ORANGE, 200, 84), (340, 255)),
    ], tl(60, [pop_in("title", 0, 30), pop_in("start", 15, 30), pop_in("common", 25, 30)]))


def select_bg():
    return doc([spr("bj", "ui/bg/select.png", (340, 512))])


def select():
    cards = []
    for tag, x, title, sub in ((1, 180, "Free", "Make any donut"), (2, 500, "Order", "Bake to order")):
        cards.append(spr("model", pnl("81d4c8" if tag == 1 else "ffab91", 280, 380, title),
                         (x, 560), tag=tag, children=[
                             donut("donut", (140, 190), 0.55,
                                   "dount/JQ/ZScaozuo/%d/3/tianquan_%d.png" % (tag, tag)),
                             lbl("text", sub, (140, 70), 26)]))
    flags = [node("flag", pos=(x + 110, 720), tag=tag,
                  children=[spr("gou", rnd("check", GREEN, 84), (0, 0))])
             for tag, x in ((1, 180), (2, 500))]
    return doc([lbl("tishi", "Choose how to play", (340, 850), 40)] + cards +
               flags + [spr("sure", btn("OK", GREEN, 240, 100), (340, 230))],
               tl(40, [trk("model#1", "position", (0, [-200, 560]), (30, [180, 560], "easeOut")),
                       trk("model#2", "position", (0, [880, 560]), (30, [500, 560], "easeOut")),
                       trk("tishi", "opacity", (0, 0), (40, 255))]))


def rateus():
    # Right at the edge, a thumb's width from the privacy button in the middle.
    return doc([spr("common", "rateus/pingjia_zhongwen.png", (586, 110))])


def pingfen():
    return doc([spr("bg", pnl("ffb300", 520, 420, "Rate us"), (0, 0), children=[
        lbl("text", "Enjoying Donut Maker?\nGive us five stars!", (260, 250), 30,
            areaSize=[440, 0]),
        spr("queren", btn("Rate", GREEN, 200, 90), (140, 85)),
        spr("quxiao", btn("Later", GREY, 200, 90), (380, 85)),
        spr("close", rnd("cross", PINK, 80), (492, 392))])])


def kefu_btn():
    return doc([spr("kefu", "ui/kefu.png", (80, 930))])


def kefu():
    return doc([spr("di", pnl("4db6ac", 560, 520, "Help"), (340, 512), children=[
        lbl("text", "Questions or ideas?\nWrite to us and we will answer within two days.",
            (280, 250), 28, areaSize=[460, 0])]),
        spr("close", rnd("cross", PINK, 90), (590, 740))])


# ------------------------------------------------------------------ the machine

def machine_bg():
    return doc([spr("bj", "ui/bg/machine.png", (340, 512))])


def machine():
    """One machine: the belt runs from station 1 to 4 in making order and down to the shelf.

    Kept clear of the button bar and the order card on every portrait screen: the settings column
    and the more-games button hang in the top-left corner down to y ~ 725 (with a 100-pixel
    notch), the order card takes the top-right corner down to y ~ 760, the next button the
    bottom-right corner (x > 560, y < 180)."""
    stations = pictures.MACHINE_STATIONS
    x0, y0, x1, y1 = pictures.MACHINE_BELT_BOX
    children = [spr("chuansong", "ui/machine_belt.png", ((x0 + x1) / 2, (y0 + y1) / 2))]
    for n, pos in stations.items():
        children.append(spr("jiqi%d" % n, "ui/station_%d.png" % n, pos, scale=0.8))
    children.append(spr("deng", "ui/light_66bb6a.png", (340, 515), scale=0.7))
    children.append(spr("ban", "ui/marker_board.png", (290, 100)))
    top, bottom, step, first = 128, 72, 43, 53
    shapes = [spr("xingzhuang", "ui/marker/xingzhuang_%d.png" % t, (first + (t - 1) * step, top),
                  tag=t, scale=0.72) for t in range(1, 5)]
    deco = [spr("jiang", "ui/marker/jiang_%d.png" % t, (first + (t + 3) * step, top), tag=t,
                scale=0.72) for t in range(1, 9)]
    deco += [spr("cailiao1", "ui/marker/cailiao1_%d.png" % t, (first + (t - 1) * step, bottom),
                 tag=t, scale=0.72) for t in range(1, 7)]
    deco += [spr("cailiao2", "ui/marker/cailiao2_%d.png" % t, (first + (t - 1) * step, bottom),
                 tag=t, scale=0.72) for t in range(7, 13)]
    children.append(node("xingzhuang", children=shapes))
    children.append(node("zhuangshi", children=deco))
    return doc(children, tl(60, [trk("deng", "opacity", (0, 255), (30, 90, "easeInOut"),
                                     (60, 255, "easeInOut"))]))


def transition(name):
    """The half-made donut carried along the belt into the next station (1 s), or a finished
    donut down the chute onto the shelf, the first one to the left, the second to the right."""
    s = pictures.MACHINE_STATIONS
    shelf = pictures.MACHINE_SHELF_Y
    chute = (s[4][0], shelf + 40)
    paths = {
        "1_2": ([s[1], (340, s[1][1]), s[2]], "dount/JQ/HMzhizuoguocheng/mianhu/miantuan_2.png", 0.5),
        "2_3": ([s[2], (s[2][0], 515), s[3]], "dount/JQ/XZcaozuo/chengxing/chengxing_1.png", 0.32),
        "3_4": ([s[3], (340, s[3][1]), s[4]], "dount/JQ/ZScaozuo/1/3/tianquan_1.png", 0.32),
        "4_5_1": ([s[4], chute, (120, shelf)], None, 0.36),
        "4_5_2": ([s[4], chute, (300, shelf)], None, 0.36),
    }
    points, picture, scale = paths[name]
    if picture:
        ring = spr("tiantianquan", picture, points[0], scale=scale)
    else:
        ring = donut("tiantianquan", points[0], scale)
    frames = [(0, list(points[0])), (30, list(points[1]), "easeIn"), (60, list(points[2]), "easeOut")]
    return doc([ring], tl(60, [trk("tiantianquan", "position", *frames),
                               trk("tiantianquan", "rotation", (0, 0), (60, 360))]))


def order_card():
    # Top right, just below the achievement bar that spans the top of the window.
    card = spr("xuqiu", pnl(ORANGE, 360, 400, "Order"), (668, 925), anchor=[1, 1], scale=0.5,
               children=[donut("tiantianquan", (180, 180), 0.9)])
    return doc([card, sparkle("xing", (520, 905), 0.6)],
               tl(90, [trk("xing", "rotation", (0, 0), (90, 180)),
                       twinkle("xing", 45, 90)]))


def order_popup():
    card = spr("xuqiu", pnl(ORANGE, 360, 400, "New order"), (340, 540),
               children=[donut("tiantianquan", (180, 180), 0.9)])
    return doc([spr("guang", "ui/rays.png", (340, 540)), card, sparkle("xing", (200, 740))],
               tl(60, [twinkle("xing", 30, 60)]))


# ------------------------------------------------------------------ dough station


BOWL = (175, 470)  # the dough station's bowl; the pouring animations aim at it


def dough():
    """The dough station: bowl and mixer on the left, the kneading machine with its handle and
    gate on the right, the switch and the kneading bar below, the tray under the panel.

    The panel stays below the button bar's corner column and the order card (y < 660); the
    dough ball leaves the machine through the gate down to y = 410 and rolls right to x = 540."""
    in_bowl = [
        spr("mianfen", "ui/heap_fffdf5.png", (150, 140)),
        spr("niunai", "ui/puddle_ffffff.png", (150, 136)),
        spr("jidan", "ui/puddle_ffd54f.png", (120, 146), scale=0.4),
        spr("huangyou", "dount/JQ/HMzhizuoguocheng/daojulan/cailiao_2.png", (200, 150), scale=0.4),
        spr("tang", "ui/heap_e1f5fe.png", (100, 146), scale=0.45),
        spr("qiaokeli", "dount/JQ/HMzhizuoguocheng/daojulan/cailiao_4.png", (205, 146), scale=0.4),
        spr("jiaobanmian", "dount/JQ/HMzhizuoguocheng/mianhu/jiaobanyuanwei.png", (150, 140),
            scale=[1.2, 0.5]),
        spr("mianhu", "dount/JQ/HMzhizuoguocheng/mianhu/mianhu_2.png", (150, 140)),
    ]
    knead = (480, 500)
    return doc([
        spr("di", pnl("fff3e0", 640, 470), (340, 420)),
        lbl("tishi", "Make the dough", (340, 618), 30),
        spr("huadao2", "ui/board.png", (555, 392), scale=[0.65, 0.5]),
        spr("jiqi", "ui/machine_90a4ae.png", knead, scale=0.7),
        spr("mianhu", "dount/JQ/HMzhizuoguocheng/mianhu/mianhu_2.png", (480, 515), scale=1.0),
        spr("roumianqi", "ui/arm.png", (480, 585), anchor=[0.5, 0.9], scale=0.6),
        spr("miantuan", "dount/JQ/HMzhizuoguocheng/mianhu/miantuan_2.png", (480, 495),
            scale=0.6),
        spr("zhamen", "ui/gate_closed.png", (480, 425), scale=0.6),
        spr("zhamen_kai", "ui/gate_open.png", (480, 425), scale=0.6),
        # The handle below the machine's right side: the hand that circles it (its lap as wide
        # as the handle's picture, the hand hanging right of the lap) stays on the screen and off
        # the words; its word stands left of the lap.
        spr("xuanzhuan", "ui/crank.png", (528, 330), scale=0.75),
        lbl("xuanzhuan_tishi", "Knead", (415, 330), 24),
        spr("wan", "ui/bowl.png", BOWL, scale=0.9, children=in_bowl),
        spr("jiaobanjiqi", "ui/blade.png", (BOWL[0], BOWL[1] + 40), scale=0.6),
        spr("mianliu", "dount/JQ/HMzhizuoguocheng/mianhu/liuchuyuanwei.png", (345, 545),
            rotation=-35, scale=0.8),
        # Held over the bowl's left: the tapping hand on it stays clear of the panel's title.
        spr("jidan", "dount/JQ/HMzhizuoguocheng/jidan/jidan.png", (150, 560), scale=0.8),
        # The rail runs at y = 310 (its word stands above it, in the upper 40 of its picture).
        spr("huadao", "ui/track.png", (175, 330)),
        spr("kai", "ui/slot_marker.png", (250, 310), scale=0.8),
        spr("kaiguan", "ui/knob.png", (100, 310), scale=0.8),
        spr("lvdeng", "ui/light_66bb6a.png", (322, 560), scale=0.8),
        spr("jindutiao", "ui/bar_frame.png", (330, 250), scale=0.7,
            children=[node("loading", "loadingbar", (170, 30),
                           picture="ui/bar_66bb6a_300x34.png", percent=0)]),
    ])


def pour(kind, what):
    """A pouring or dropping animation over the bowl."""
    bx, by = BOWL
    if kind in ("mianfen", "niunai", "tang"):
        picture = {"mianfen": "dount/JQ/HMzhizuoguocheng/daojulan/cailiao_%d.png" % (what + 8),
                   "niunai": "dount/JQ/HMzhizuoguocheng/daojulan/cailiao_%d.png" % (what + 4),
                   "tang": "dount/JQ/HMzhizuoguocheng/daojulan/cailiao_3.png"}[kind]
        liu = "ui/stream_%s.png" % ("fffdf5" if kind != "niunai" else "ffffff")
        # From the left of the bowl, tipped to the right: the panel's title above the bowl's right
        # stays clear of the jar.
        start, tilt = [bx - 70, by + 190], [bx - 55, by + 150]
        return doc([spr("cailiao", picture, start, scale=0.8),
                    spr("liu", liu, (bx - 5, by + 70), opacity=0)],
                   tl(120, [trk("cailiao", "rotation", (0, 0), (20, 110, "easeOut"),
                                (100, 110), (120, 0, "easeIn")),
                            trk("cailiao", "position", (0, start), (20, tilt)),
                            trk("liu", "opacity", (0, 0), (20, 0), (26, 255), (96, 255),
                                (104, 0))]))
    picture = {"jidan": "dount/JQ/HMzhizuoguocheng/jidan/jidan.png",
               "huangyou": "dount/JQ/HMzhizuoguocheng/daojulan/cailiao_2.png",
               "qiaokeli": "dount/JQ/HMzhizuoguocheng/daojulan/cailiao_4.png"}[kind]
    return doc([spr("cailiao", picture, (bx, by + 120), scale=0.8)],
               tl(30, [trk("cailiao", "position", (0, [bx, by + 120]), (30, [bx, by + 20], "easeIn")),
                       trk("cailiao", "opacity", (0, 255), (20, 255), (30, 0)),
                       trk("cailiao", "scale", (0, 0.8), (30, 0.4))]))


def tray():
    def page(name, entries, visible=True):
        # The game shows one page at a time; the first one stands in for all.
        return node(name, children=entries, **({} if visible else {"visible": False}))

    flag = lambda: [spr("flag", rnd("check", GREEN, 44), (110, 120))]
    tool1 = [spr("mianfen", "dount/JQ/HMzhizuoguocheng/daojulan/cailiao_%d.png" % (t + 8),
                 (170 * t, 105), tag=t) for t in (1, 2, 3)]
    tool2 = [spr("niunai", "dount/JQ/HMzhizuoguocheng/daojulan/cailiao_%d.png" % (t + 4),
                 (170 * t, 105), tag=t) for t in (1, 2, 3)]
    tool3 = [spr("jidan", "dount/JQ/HMzhizuoguocheng/jidan/jidan.png", (110, 105),
                 children=[spr("flag", rnd("check", GREEN, 44), (90, 100))]),
             spr("huangyou", "dount/JQ/HMzhizuoguocheng/daojulan/cailiao_2.png", (250, 105),
                 children=flag()),
             spr("tang", "dount/JQ/HMzhizuoguocheng/daojulan/cailiao_3.png", (400, 105),
                 children=flag()),
             spr("qiaokeli", "dount/JQ/HMzhizuoguocheng/daojulan/cailiao_4.png", (550, 105),
                 children=flag())]
    return doc([spr("tiao", "ui/ribbon_strip.png", (340, 95)),
                node("tool", children=[page("tool1", tool1), page("tool2", tool2, False),
                                       page("tool3", tool3, False)])])


# ------------------------------------------------------------------ mold, fryer, decoration


# The three station panels below stand, like the dough station's, in the band the button bar and
# the order card leave free on every portrait screen: the settings column and the more-games
# button hang in the top-left corner down to y ~ 716 (with a 100-pixel notch at 1080 x 1920), the
# order card takes the top-right corner down to y ~ 754. Each panel spans y 20 .. 700.
PANEL_POS, PANEL_W, PANEL_H = (340, 360), 660, 680


def mold():
    # The press head comes down to y = 450 (the game's press height) onto the dough on the board;
    # the pressed ring slides out to the left at the dough's height.
    shapes = [spr("xingzhuang", "ui/shape_%d.png" % t, (110 + (t - 1) * 153, 250), tag=t)
              for t in range(1, 5)]
    return doc([
        spr("di", pnl("ede7f6", PANEL_W, PANEL_H), PANEL_POS),
        lbl("tishi", "Press a ring", (340, 662), 36),
        spr("jizuo", "ui/board.png", (340, 370)),
        spr("miantuan_ya", "dount/JQ/XZcaozuo/miantuan_1.png", (340, 420)),
        spr("tiantianquan", "dount/JQ/XZcaozuo/chengxing/chengxing_1.png", (340, 420), scale=0.6),
        spr("yazuo", "ui/press_head.png", (340, 568)),
        spr("miantuan", "dount/JQ/XZcaozuo/miantuan_1.png", (125, 555)),
        spr("guan", "ui/lever_up.png", (580, 545)),
        spr("kai", "ui/lever_down.png", (580, 545)),
    ] + shapes + [spr("flag", "ui/arrow_down.png", (110, 165), rotation=180)])


def fryer():
    # The bin lies left of the oil and the basket right of it, so that a straight drag from the
    # oil to one never crosses the other; the fresh ring waits above the bin. The ring in the oil
    # and its overlay keep scale 1: the turn-over scales them to (0, 1) and back to 1.
    return doc([
        spr("di", pnl("ffe0b2", PANEL_W, PANEL_H), PANEL_POS),
        lbl("tishi", "Fry both sides golden", (340, 665), 30),
        node("you_par", pos=(340, 300), children=[
            spr("huo", "ui/flames.png", (0, 0)),
            node("yan", "particle", (0, 20), plist="huoyan.plist")]),
        spr("you", "ui/pot.png", (340, 415)),
        spr("tiantianquan_zha_quan", "ui/oil_ripple.png", (340, 450), tag=1),
        spr("tiantianquan_zha", "dount/JQ/YZcaozuo/youzhacao/pingfangyouzha1_4.png", (340, 450),
            tag=1),
        node("tiantianquan_zha_par", "particle", (340, 450), tag=1, plist="qipao.plist"),
        spr("tiantianquan", "dount/JQ/YZcaozuo/youzhacao/pingfangyouzha1_4.png", (100, 468),
            scale=0.7),
        spr("jindutiao", "ui/bar_frame_zones.png", (340, 602), children=[
            node("loading3", "loadingbar", (170, 30), picture="ui/bar_e53935_300x34.png"),
            node("loading2", "loadingbar", (170, 30), picture="ui/bar_66bb6a_300x34.png"),
            node("loading1", "loadingbar", (170, 30), picture="ui/bar_ffca28_300x34.png")]),
        spr("lvdeng", "ui/light_66bb6a.png", (128, 602)),
        spr("hongdeng", "ui/light_e53935.png", (552, 602)),
        lbl("reng_tishi", "Bin", (92, 195), 24),
        spr("reng", "ui/bin.png", (92, 285), scale=0.7),
        lbl("kuang_tishi", "Basket", (580, 300), 24),
        spr("kuang", "ui/basket.png", (580, 385), scale=0.42),
        spr("kaiguan", "ui/switch.png", (340, 140)),
        # Left of the switch: the tapping hand hangs down and to the right of it.
        lbl("kaiguan_tishi", "Fire", (252, 140), 26),
    ])


def decorate():
    # The glaze pots (and, once glazed, the toppings in their place) fill the bottom of the panel,
    # the ring stands above them with the bin on its left, and the board waits above the ring at
    # the game's board x (334): the finished ring is put on it and slides right.
    # A pot's name is on a strip at its foot, clear of the lock a locked glaze carries at the
    # picture's centre.
    pots = [spr("jiang", "ui/glaze_pot_%d.png" % g, (100 + ((g - 1) % 4) * 160,
                                                     268 if g <= 4 else 115), tag=g)
            for g in range(1, 9)]
    toppings = [spr("cailiao1", "ui/drizzle_%d.png" % t, (70 + (t - 1) * 108, 250), tag=t)
                for t in range(1, 7)]
    toppings += [spr("cailiao2", "ui/sprinkles_%d.png" % (t - 6), (70 + (t - 7) * 108, 108), tag=t)
                 for t in range(7, 13)]
    return doc([
        spr("di", pnl("fce4ec", PANEL_W, PANEL_H), PANEL_POS),
        lbl("tishi", "Dip, top, then onto the board", (340, 682), 26),
        spr("reng", "ui/bin.png", (95, 500), scale=0.8),
        lbl("reng_tishi", "Bin", (95, 405), 24),
        spr("ban", "ui/board.png", (300, 628)),
        node("jiang", children=pots),
        node("cailiao", children=toppings, visible=False),
        donut("tiantianquan", (340, 472), 1.0),
    ])


def topping_anim(n):
    # Poured over the ring of the decoration station.
    if n == 1:
        return doc([spr("cailiao", "ui/drizzle_1.png", (420, 622), rotation=-120)],
                   tl(60, [trk("cailiao", "position", (0, [420, 622]), (30, [270, 622], "easeInOut"),
                               (60, [420, 622], "easeInOut"))]))
    return doc([spr("cailiao", "ui/sprinkles_1.png", (400, 652), rotation=180, children=[
        node("par", "particle", (50, 110), plist="cailiao2_1.plist")])],
        tl(30, [trk("cailiao", "rotation", (0, 165), (15, 195, "easeInOut"),
                    (30, 165, "easeInOut"))]))


def compare():
    # In the same free band as the stations; both donuts alike, so that a donut made as ordered
    # looks exactly like its order.
    return doc([
        spr("di", pnl(BLUE, 640, 560, "Compare"), (340, 420)),
        lbl("ni", "Yours", (190, 565), 32),
        lbl("xuqiu", "Order", (490, 565), 32),
        donut("tiantianquan", (190, 350), 0.9),
        donut("tiantianquan_xuqiu", (490, 350), 0.9),
    ])


# ------------------------------------------------------------------ packaging and show

BOX_PARTS = ("hezi", "kai", "guan", "qian", "caidai1", "caidai2", "caidai3", "hudiejie")


def box_nodes(x, y, kai_pos=None, kai_rotation=0):
    size = [460, 280]
    out = {}
    for part in BOX_PARTS:
        out[part] = node(part, pos=(x, y), size=size, anchor=[0.5, 0.5])
    out["kai"] = node("kai", pos=kai_pos or (x, y + 200), size=[460, 150], anchor=[0.5, 0.5],
                      rotation=kai_rotation)
    out["hudiejie"] = node("hudiejie", pos=(x, y + 130), size=[190, 120], anchor=[0.5, 0.5])
    return out


def pack_bg():
    return doc([spr("bj", "ui/bg/pack.png", (340, 512))])


def pack():
    # The box group (display area, box, slots, lid, bow, sparkles) slides 100 units left once the
    # lid is shut; even then it stays clear of the button bar's corner column, which hangs down to
    # y ~ 716 at x < 110 below a 100-pixel notch. The slots sit a little above the box's middle,
    # so the donuts show over its low front; the bite targets of the show lie where the donuts
    # then appear.
    box = box_nodes(390, 560)
    slots = [node("quan", pos=(390 + dx, 580), tag=t, size=[189, 157], anchor=[0.5, 0.5])
             for t, dx in ((1, -112), (2, 112))]
    return doc([
        spr("fangzhiban", "ui/table.png", (340, 330)),
        spr("zhanshi", "ui/display_area.png", (390, 550)),
        box["kai"], box["hezi"]] + slots + [
        node("tiantianquan1", pos=(125, 330), size=[189, 157], anchor=[0.5, 0.5]),
        node("tiantianquan2", pos=(325, 330), size=[189, 157], anchor=[0.5, 0.5]),
        box["qian"], box["guan"], box["caidai1"], box["caidai2"], box["caidai3"],
        box["hudiejie"], sparkle("xing1", (250, 745)), sparkle("xing2", (610, 745)),
        # Above the lid, and right enough to stay clear of the bar's column when it slides left.
        lbl("tishi", "Box them, then tie a ribbon", (430, 900), 28)],
        tl(120, [twinkle("xing1", 60, 120), twinkle("xing2", 30, 120)]))


def pack_list():
    # Four items wide, so that the button bar's next button at the right edge stays clear.
    return doc([spr("tiao", "ui/strip_530.png", (272, 80)),
                node("quyu", pos=(20, 15), size=[512, 130])])


def show_bg():
    return doc([spr("bj", "ui/bg/show.png", (340, 512))])


def show():
    box = box_nodes(340, 400, kai_pos=(600, 470), kai_rotation=70)
    targets = [node("yaodian", pos=(x, 420), tag=t, size=[72, 120], anchor=[0.5, 0.5])
               for t, x in enumerate((192, 264, 416, 488), start=1)]
    return doc([
        spr("zhuozi", "ui/table.png", (340, 250)),
        box["kai"], box["hezi"],
        node("quan", pos=(340, 400), size=[460, 280], anchor=[0.5, 0.5]),
        box["qian"], box["guan"], box["caidai1"], box["caidai2"], box["caidai3"], box["hudiejie"],
        node("flag", children=targets),
        spr("time", "ui/clock.png", (565, 840),
            children=[spr("zhen", "ui/clock_hand.png", (75, 75), anchor=[0.5, 0.1])]),
        spr("zui", "ui/mouth.png", (115, 840)),
        spr("again", btn("Again", GREEN, 220, 96), (200, 110)),
        spr("back", btn("Back", BLUE, 220, 96), (480, 110)),
    ])


def girl(mood):
    frames = {1: [(0, "ui/girl_1_0.png")], 2: [(0, "ui/girl_2_0.png"), (10, "ui/girl_2_1.png")],
              3: [(0, "ui/girl_3_0.png"), (20, "ui/girl_3_1.png")],
              4: [(0, "ui/girl_4_0.png"), (15, "ui/girl_4_1.png")]}[mood]
    tracks = [trk("girl", "scale", (0, 0.9), (20, [0.9, 0.93], "easeInOut"),
                  (40, 0.9, "easeInOut"))]
    if len(frames) > 1:
        tracks.append(trk("girl", "picture", *[(f, p, "step") for f, p in frames]))
    # Her face stands clear above the box on the table of the show.
    return doc([spr("girl", frames[0][1], (340, 700), anchor=[0.5, 0.5], scale=0.9)],
               tl(40, tracks))


def printscreen():
    return doc([
        spr("core", pnl("ffffff", 520, 780), (340, 570)),
        node("png", pos=(340, 570), size=[520, 780], anchor=[0.5, 0.5]),
        spr("close", rnd("cross", PINK, 100), (605, 960)),
        spr("email", btn("Mail", BLUE, 220, 96), (200, 100)),
        spr("photo", btn("Save", GREEN, 220, 96), (480, 100)),
    ])


# ------------------------------------------------------------------ achievements


def progress_row(y, scale, x=340):
    return [
        spr("cao", "ui/bar_d7ccc8_200x28.png", (x, y - 12)),
        spr("start", "dount/JB/chengjiu_1.png", (x - 140, y), scale=0.6 * scale),
        spr("end", "dount/JB/chengjiu_2.png", (x + 140, y), scale=0.6 * scale),
        node("progress", "loadingbar", (x, y - 12), picture="ui/bar_ffb300_200x28.png",
             percent=0),
        node("num", "bmfont", (x, y + 16), text="0/40", fnt="shu.fnt", scale=0.6),
    ]


def ach_title():
    return doc([spr("bg", pnl("ffb300", 400, 96), (340, 972))] + progress_row(972, 1.0))


# The board opens over the machine, under the button bar and the order card: it keeps right of
# the bar's corner column (x > 130) and below the card (y < 715) on every portrait screen.
BOARD_X, BOARD_Y, BOARD_W, BOARD_H = 390, 372, 520, 680


def ach_board():
    top = BOARD_Y + BOARD_H / 2
    icons = [spr("chengjiu", "dount/JB/chengjiu_%d.png" % t,
                 (BOARD_X - 172.5 + ((t - 1) % 4) * 115, top - 200 - ((t - 1) // 4) * 112),
                 tag=t, scale=0.8)
             for t in range(1, 13)]
    rewards = [spr("jiangli", "ui/reward_%d.png" % t, (BOARD_X, BOARD_Y - 210), tag=t, scale=0.8)
               for t in range(1, 13)]
    return doc([spr("di", pnl("ffb300", BOARD_W, BOARD_H, "Achievements"), (BOARD_X, BOARD_Y))] +
               progress_row(top - 110, 1.0, BOARD_X) +
               [node("chengjiu", children=icons), node("jiangli", children=rewards),
                spr("close", rnd("cross", PINK, 80), (BOARD_X + BOARD_W / 2 - 30, top - 30))])


def ach_open():
    badges = [spr("chengjiu", "dount/JB/chengjiu_%d.png" % t, (340, 560), tag=t, scale=1.6)
              for t in range(1, 13)]
    # The words are a picture with a dark outline: plain white letters vanish on the pale rays.
    return doc([spr("guang", "ui/rays.png", (340, 560))] + badges +
               [spr("tishi", "ui/word/New-achievement!_ffffff_44.png", (340, 360))])


def unlock(n):
    return doc([spr("jiangli", "ui/reward_%d.png" % n, (340, 800), scale=0),
                spr("tishi", "ui/word/Unlocked!_fff6e0_40.png", (340, 680), opacity=0),
                sparkle("xing1", (240, 860)), sparkle("xing2", (450, 760))],
               tl(60, [trk("jiangli", "scale", (0, 0), (25, 1.25, "easeOut"), (40, 1.0)),
                       trk("tishi", "opacity", (0, 0), (30, 255)),
                       twinkle("xing1", 20, 60), twinkle("xing2", 40, 60)]))


def bubble():
    badges = [spr("chengjiu", "dount/JB/chengjiu_%d.png" % t, (-80, 110), tag=t, scale=0.7)
              for t in range(1, 13)]
    return doc([spr("paopao", "ui/bubble.png", (0, 110))] + badges +
               [lbl("tishi", "Reach this\nto unlock", (50, 110), 24)])


# ------------------------------------------------------------------ privacy


def consent():
    return doc([spr("di", pnl("4fc3f7", 600, 640, "Privacy"), (340, 512), children=[
        lbl("text", "We care about your privacy. Please read our privacy policy and agree to "
                    "it before you play.", (300, 400), 28, areaSize=[500, 0]),
        spr("yinsi_lianjie", btn("Read the policy", PURPLE, 340, 80), (300, 230)),
        spr("agree", btn("Agree", GREEN, 240, 96), (160, 90)),
        spr("disagree", btn("Disagree", GREY, 240, 96), (440, 90))])])


def policy_bg():
    return doc([spr("bj", "ui/bg/policy.png", (340, 512))])


def policy_text():
    # The game replaces the sample text with the policy it fetched.
    sample = ("Privacy Policy\n\nThis sample stands in for the policy text, which the game "
              "fetches and shows here.")
    return doc([lbl("info", sample, (340, 920), 26, anchor=[0.5, 1], align="left",
                    areaSize=[640, 0])])


def policy_close():
    return doc([spr("tiao", pnl(BLUE, 680, 100), (340, 974)),
                lbl("biaoti", "Privacy Policy", (320, 978), 34),
                spr("close", rnd("cross", PINK, 80), (625, 978))])


def policy_button():
    buttons = [spr("anniu", "ui/lang/%d.png" % t, (340, 70), tag=t) for t in range(1, 13)]
    return doc([node("yinsizhengce", children=buttons)])


# ------------------------------------------------------------------ promotion


def app_slot(tag, pos, room, scale=1.0, play=False):
    """An app slot with its name label, which the game fits into `room` units across."""
    children = [node("kuang", pos=(65, 65), size=[110, 110], anchor=[0.5, 0.5]),
                lbl("name", "", (65, -16), 16, areaSize=[room, 0])]
    if play:
        children.append(spr("wan", btn("Play", GREEN, 130, 64), (65, -64)))
    return spr("app", "ui/slot.png", pos, tag=tag, scale=scale, children=children)


def apps_bg():
    return doc([spr("bj", "ui/bg/apps.png", (340, 512))])


# The app wall's rows, new and more alike: 170 apart, four slots 160 apart. The game places the
# "more" pages 280 x the vertical scale of a page's "gengduo" apart and finds the wall's end 280 x
# the scale of "xin" per page below the pages, so both containers take the scale that makes 280
# come to one row, and their slots the inverse scale that keeps them at their size.
WALL_ROW, WALL_COLUMN, WALL_ROOM = 170, 160, 150
WALL_SCALE = WALL_ROW / 280.0


def wall_slot(tag, x, y):
    """A slot at (x, y) as seen on the wall, inside a container scaled by WALL_SCALE."""
    return app_slot(tag, (x / WALL_SCALE, y / WALL_SCALE), WALL_ROOM, scale=1 / WALL_SCALE)


def apps():
    xin = [wall_slot(t, 100 + ((t - 1) % 4) * WALL_COLUMN, 845 - ((t - 1) // 4) * WALL_ROW)
           for t in range(1, 13)]
    # The first "more" row lies 40 below the pages' origin, as far below its title as the
    # first new row lies below "New games".
    return doc([node("gundong", children=[
        lbl("biaoti", "New games", (340, 960), 40, (25, 118, 210)),
        node("xin", children=xin, scale=WALL_SCALE),
        lbl("biaoti2", "More games", (340, 375), 34, (25, 118, 210)),
        node("gengduo", pos=(0, 300))]),
        node("end", pos=(340, 380)),
        node("close", pos=(620, 980), size=[80, 80], anchor=[0.5, 0.5])])


def apps_close():
    # In the corner above the first slot of the wall, whose top lies at 910.
    return doc([spr("close", rnd("cross", PINK, 90), (58, 975))])


def apps_page():
    # Slots centred 40 below the page's origin; the next page starts one row further down.
    return doc([node("gengduo", scale=WALL_SCALE, children=[
        wall_slot(t, 100 + (t - 1) * WALL_COLUMN, -40) for t in range(1, 5)])])


def exit_dialog():
    slots = [app_slot(t, (150 + (t - 1) * 190, 610), 176, play=True) for t in range(1, 4)]
    return doc([spr("di", pnl(PINK, 620, 640, "Leaving?"), (340, 520)),
                node("gengduo", children=slots),
                spr("close", rnd("cross", PINK, 90), (615, 800)),
                spr("tuichu", btn("Quit", GREY, 220, 92), (220, 300)),
                spr("more_apps", btn("More", ORANGE, 220, 92), (460, 300))])


def guess():
    slots = [app_slot(t, pos, 220) for t, pos in enumerate(((180, 480), (420, 480), (180, 290),
                                                            (420, 290)), start=1)]
    return doc([spr("bg", pnl(BLUE, 600, 720, "You may like"), (340, 512), children=[
        node("kuang_root", children=slots),
        spr("btn_more", btn("More games", ORANGE, 280, 92), (300, 110)),
        spr("btn_close", rnd("cross", PINK, 84), (568, 690))])])


def add_more():
    # A column above the more-games button, narrow enough to stay clear of the start button:
    # each install button sits on its slot's lower-right corner, each name below its slot and
    # clear of the next slot down (the lowest clear of the button's face).
    ys = (175, 300, 425)
    return doc([
        node("root", children=[spr("app", "ui/slot.png", (0, y), tag=t, scale=0.62)
                               for t, y in enumerate(ys, start=1)]),
        node("name_root", children=[lbl("name", "", (0, y - 58), 16, tag=t, areaSize=[140, 0])
                                    for t, y in enumerate(ys, start=1)]),
        # On the slot's lower-left corner: a thumb aimed at the start button, right of the
        # column, keeps clear of it.
        node("anzhuang_root", children=[spr("anzhuang", btn("Get", GREEN, 72, 44), (-46, y - 22),
                                            tag=t)
                                        for t, y in enumerate(ys, start=1)]),
    ], tl(30, [pop_in("root", 0, 20), pop_in("name_root", 5, 20), pop_in("anzhuang_root", 10, 20)]))


def more_games(button_bar):
    pos = (0, 0) if button_bar else (95, 130)
    return doc([spr("moregames", "moregames/mainbtn_more_zh.png", pos)])


BUILDERS = [
    (r"kc_bj\.csb", lambda m: home_bg()),
    (r"kc\.csb", lambda m: home()),
    (r"xz_bj\.csb", lambda m: select_bg()),
    (r"xz\.csb", lambda m: select()),
    (r"rateus/rateus_shu\.csb", lambda m: rateus()),
    (r"pingfen_res/PingFen_node\.csb", lambda m: pingfen()),
    (r"kefu/kefu_shu_btn\.csb", lambda m: kefu_btn()),
    (r"kefu/kefu_shu\.csb", lambda m: kefu()),
    (r"jiqi_bj\.csb", lambda m: machine_bg()),
    (r"jiqi\.csb", lambda m: machine()),
    (r"jiqi_animate_(\d_\d(?:_\d)?)\.csb", lambda m: transition(m[1])),
    (r"jiqi_title\.csb", lambda m: order_card()),
    (r"jiqi_title_animate\.csb", lambda m: order_popup()),
    (r"jiqi_hemian\.csb", lambda m: dough()),
    (r"jiqi_hemian_(mianfen|niunai)_(\d)_animate\.csb", lambda m: pour(m[1], int(m[2]))),
    (r"jiqi_hemian_(jidan|huangyou|tang|qiaokeli)_animate\.csb", lambda m: pour(m[1], 0)),
    (r"jiqi_hemian_ui\.csb", lambda m: tray()),
    (r"jiqi_xingzhuang\.csb", lambda m: mold()),
    (r"jiqi_youzha\.csb", lambda m: fryer()),
    (r"jiqi_zhuangshi\.csb", lambda m: decorate()),
    (r"jiqi_zhuangshi_cailiao_([12])_animate\.csb", lambda m: topping_anim(int(m[1]))),
    (r"jiqi_duibi\.csb", lambda m: compare()),
    (r"baozhuang_bj\.csb", lambda m: pack_bg()),
    (r"baozhuang\.csb", lambda m: pack()),
    (r"baozhuang_list\.csb", lambda m: pack_list()),
    (r"chi_bj\.csb", lambda m: show_bg()),
    (r"chi\.csb", lambda m: show()),
    (r"chi_chan_animate\.csb", lambda m: girl(1)),
    (r"chi_chi_aniamte\.csb", lambda m: girl(2)),
    (r"chi_xiao_animate\.csd\.csb", lambda m: girl(3)),
    (r"chi_ku_animate\.csb", lambda m: girl(4)),
    (r"printscreen/printscreen\.csb", lambda m: printscreen()),
    (r"chengjiu_title\.csb", lambda m: ach_title()),
    (r"chengjiu\.csb", lambda m: ach_board()),
    (r"chengjiu_open\.csb", lambda m: ach_open()),
    (r"jiesuo_animate_(\d+)\.csb", lambda m: unlock(int(m[1]))),
    (r"chengjiu_paopao\.csb", lambda m: bubble()),
    (r"yinsizhengce_res/yinsi_view_shu\.csb", lambda m: consent()),
    (r"yinsizhengcekuang/yinsizhengcekuang_shu_bj\.csb", lambda m: policy_bg()),
    (r"yinsizhengcekuang/yinsizhengcekuang_shu\.csb", lambda m: policy_text()),
    (r"yinsizhengcekuang/yinsizhengcekuang_shu_close\.csb", lambda m: policy_close()),
    (r"yinsizhengce/yinsizhengce_shuping\.csb", lambda m: policy_button()),
    (r"apps/apps_bj_shu\.csb", lambda m: apps_bg()),
    (r"apps/apps_shu\.csb", lambda m: apps()),
    (r"apps/apps_shu_close\.csb", lambda m: apps_close()),
    (r"apps/apps_1ceng_shu\.csb", lambda m: apps_page()),
    (r"apps/tuichu_shu\.csb", lambda m: exit_dialog()),
    (r"apps/app_zhanshi_shu\.csb", lambda m: guess()),
    (r"apps/add_more_anim_node\.csb", lambda m: add_more()),
    (r"moregames/moregames\.csb", lambda m: more_games(False)),
    (r"moregames/moregames_btn\.csb", lambda m: more_games(True)),
]


def build(name):
    for pattern, make in BUILDERS:
        m = re.fullmatch(pattern, name)
        if m:
            return make(m)
    raise KeyError(name)


def referenced(document):
    """(pictures, particles, fonts) that a studio document names."""
    pictures, particles, fonts = set(), set(), set()

    def walk(n):
        if n.get("type") in ("sprite", "loadingbar") and n.get("picture"):
            pictures.add(n["picture"])
        if n.get("type") == "particle" and n.get("plist"):
            particles.add(n["plist"])
        if n.get("type") == "bmfont" and n.get("fnt"):
            fonts.add(n["fnt"])
        for child in n.get("children", []):
            walk(child)

    walk(document["root"])
    for track in document.get("timeline", {}).get("tracks", []):
        if track["property"] == "picture":
            pictures.update(f["value"] for f in track["frames"])
    return pictures, particles, fonts
