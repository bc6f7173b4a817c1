#!/usr/bin/python3
"""Draws the game's icons from plain shapes and writes them as atlas sheets.

    tools/make_icons.py [DATA_DIR]

writes data/textures/icons.png (the Icons atlas: goods, upgrades, buffs,
guide steps, workers, currencies, shop packs) and data/textures/ui_icons.png
(the pictures of the Common atlas: buttons' marks, option switches, the
arrow), then points each drawn sprite of data/atlases/Icons.json and
data/atlases/Common.json at its cell. Sprites it does not draw (panels,
bars, plain shapes) are left as they are. Needs python3-pil; only this
regeneration does, the game and its tests read the PNGs.

Every icon is drawn on a 100 x 100 grid, four times over-sized and scaled
down, so edges are smooth.
"""
import json
import math
import os
import sys

from PIL import Image, ImageDraw

CELL = 128
OVER = 4
COLUMNS = 8

# Colours a player knows the goods by.
RED, DARK_RED = "#E53935", "#B71C1C"
GREEN, DARK_GREEN, LEAF = "#43A047", "#2E7D32", "#66BB6A"
YELLOW, GOLD, DARK_GOLD = "#FDD835", "#FFC107", "#C68A00"
BROWN, DARK_BROWN, TAN = "#8D6E63", "#5D4037", "#D7B98E"
WHITE, CREAM, GREY, DARK = "#FFFFFF", "#FFF3D6", "#9E9E9E", "#37474F"
BLUE, DARK_BLUE, SKY = "#1E88E5", "#0D47A1", "#4FC3F7"
ORANGE, PURPLE, SKIN = "#FB8C00", "#8E24AA", "#F2C7A0"
OUTLINE = "#3E2723"


class Pen:
    """Draws on a 100 x 100 grid of one over-sized cell."""

    def __init__(self):
        self.size = CELL * OVER
        self.image = Image.new("RGBA", (self.size, self.size), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.image)
        self.k = self.size / 100.0

    def _p(self, pts):
        return [(x * self.k, y * self.k) for x, y in pts]

    def _w(self, w):
        return max(1, int(round(w * self.k)))

    def circle(self, cx, cy, r, fill, outline=OUTLINE, width=3):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, fill, outline, width)

    def ellipse(self, x0, y0, x1, y1, fill, outline=OUTLINE, width=3):
        self.d.ellipse(self._p([(x0, y0), (x1, y1)]), fill=fill,
                       outline=outline if width else None, width=self._w(width) if width else 0)

    def poly(self, pts, fill, outline=OUTLINE, width=3):
        p = self._p(pts)
        self.d.polygon(p, fill=fill)
        if outline and width:
            self.d.line(p + [p[0]], fill=outline, width=self._w(width), joint="curve")

    def rect(self, x0, y0, x1, y1, fill, outline=OUTLINE, width=3, radius=0):
        box = self._p([(x0, y0), (x1, y1)])
        self.d.rounded_rectangle(box, radius=radius * self.k, fill=fill,
                                 outline=outline if width else None, width=self._w(width) if width else 0)

    def line(self, pts, colour, width):
        self.d.line(self._p(pts), fill=colour, width=self._w(width), joint="curve")

    def arc(self, x0, y0, x1, y1, start, end, colour, width):
        self.d.arc(self._p([(x0, y0), (x1, y1)]), start, end, fill=colour, width=self._w(width))

    def pie(self, x0, y0, x1, y1, start, end, fill):
        self.d.pieslice(self._p([(x0, y0), (x1, y1)]), start, end, fill=fill)

    def done(self):
        return self.image.resize((CELL, CELL), Image.LANCZOS)


def star_points(cx, cy, r_out, r_in, n=5, turn=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# ---- small parts shared by several icons ----

def leaf_top(p, cx, cy, spread=14):
    for dx in (-spread, 0, spread):
        p.poly([(cx, cy + 4), (cx + dx - 5, cy - 10), (cx + dx + 5, cy - 10)], LEAF, DARK_GREEN, 2)


def coin(p, cx, cy, r, face=GOLD, rim=DARK_GOLD, mark=True):
    p.circle(cx, cy, r, rim, OUTLINE, 3)
    p.circle(cx, cy, r * 0.78, face, None, 0)
    if mark:
        # A dollar mark from strokes: an S and a bar through it.
        s = r * 0.42
        p.arc(cx - s, cy - s * 1.05, cx + s, cy, 100, 350, rim, max(2, r * 0.16))
        p.arc(cx - s, cy, cx + s, cy + s * 1.05, 280, 170 + 360, rim, max(2, r * 0.16))
        p.line([(cx, cy - r * 0.62), (cx, cy + r * 0.62)], rim, max(2, r * 0.12))


def boot(p, x, y, colour):
    p.poly([(x, y), (x + 16, y), (x + 16, y + 22), (x + 34, y + 30), (x + 34, y + 40), (x, y + 40)], colour)
    p.rect(x - 1, y + 38, x + 35, y + 44, DARK, OUTLINE, 2, 2)


def speed_lines(p, x, y, colour=WHITE):
    for i, dy in enumerate((0, 10, 20)):
        p.line([(x - 6 * i, y + dy), (x + 14 - 6 * i, y + dy)], colour, 4)


def bolt(p, cx, cy, s, colour=GOLD):
    p.poly([(cx + 4 * s, cy - 22 * s), (cx - 12 * s, cy + 3 * s), (cx - 1 * s, cy + 3 * s),
            (cx - 5 * s, cy + 22 * s), (cx + 12 * s, cy - 4 * s), (cx + 1 * s, cy - 4 * s)], colour)


def dumbbell(p, cx, cy, colour):
    p.rect(cx - 26, cy - 3, cx + 26, cy + 3, GREY, OUTLINE, 2)
    for sx in (-1, 1):
        p.rect(cx + sx * 22 - 5, cy - 15, cx + sx * 22 + 5, cy + 15, colour, OUTLINE, 3, 3)
        p.rect(cx + sx * 31 - 4, cy - 10, cx + sx * 31 + 4, cy + 10, colour, OUTLINE, 3, 2)


def person(p, cx, cy, shirt, hat=None, s=1.0):
    p.ellipse(cx - 20 * s, cy + 8 * s, cx + 20 * s, cy + 40 * s, shirt)
    p.circle(cx, cy - 4 * s, 14 * s, SKIN)
    if hat:
        p.ellipse(cx - 21 * s, cy - 16 * s, cx + 21 * s, cy - 8 * s, hat, OUTLINE, 2)
        p.ellipse(cx - 11 * s, cy - 26 * s, cx + 11 * s, cy - 10 * s, hat, OUTLINE, 2)


def clock(p, cx, cy, r):
    p.circle(cx, cy, r, WHITE)
    p.line([(cx, cy), (cx, cy - r * 0.65)], DARK, 3)
    p.line([(cx, cy), (cx + r * 0.5, cy)], DARK, 3)


def infinity(p, cx, cy, colour=DARK_BLUE):
    p.arc(cx - 16, cy - 7, cx, cy + 7, 0, 360, colour, 4)
    p.arc(cx, cy - 7, cx + 16, cy + 7, 0, 360, colour, 4)


def badge(p, cx, cy, r, colour):
    p.circle(cx, cy, r, colour, WHITE, 3)


def stars_row(p, n, y=86):
    for i in range(n):
        cx = 50 + (i - (n - 1) / 2) * 18
        p.poly(star_points(cx, y, 9, 4), GOLD, OUTLINE, 2)


def ad_screen(p, cx, cy):
    p.rect(cx - 26, cy - 18, cx + 26, cy + 18, SKY, OUTLINE, 3, 5)
    p.poly([(cx - 6, cy - 9), (cx - 6, cy + 9), (cx + 9, cy)], WHITE, OUTLINE, 2)


def no_sign(p, cx, cy, r):
    p.arc(cx - r, cy - r, cx + r, cy + r, 0, 360, RED, 8)
    a = math.radians(45)
    p.line([(cx - r * math.cos(a), cy - r * math.sin(a)), (cx + r * math.cos(a), cy + r * math.sin(a))], RED, 8)


# ---- goods ----

def tomato(p):
    p.circle(50, 56, 34, RED)
    p.ellipse(30, 38, 44, 50, "#EF9A9A", None, 0)
    leaf_top(p, 50, 28)


def corn(p):
    p.ellipse(32, 14, 68, 90, YELLOW)
    for y in range(26, 84, 10):
        p.line([(38, y), (62, y)], DARK_GOLD, 2)
    p.line([(50, 18), (50, 86)], DARK_GOLD, 2)
    p.poly([(50, 92), (22, 40), (30, 38), (48, 76)], LEAF, DARK_GREEN, 2)
    p.poly([(50, 92), (78, 40), (70, 38), (52, 76)], LEAF, DARK_GREEN, 2)


def wheat(p):
    p.line([(50, 94), (50, 30)], DARK_GOLD, 4)
    for i, y in enumerate(range(22, 72, 12)):
        p.ellipse(36, y, 50, y + 14, GOLD, DARK_GOLD, 2)
        p.ellipse(50, y, 64, y + 14, GOLD, DARK_GOLD, 2)
    p.ellipse(43, 10, 57, 26, GOLD, DARK_GOLD, 2)


def ketchup(p):
    p.rect(40, 8, 60, 22, WHITE, OUTLINE, 3, 3)
    p.poly([(38, 22), (62, 22), (70, 40), (70, 90), (30, 90), (30, 40)], RED)
    p.rect(36, 50, 64, 72, CREAM, OUTLINE, 2, 4)
    tomato_small(p, 50, 61, 8)


def tomato_small(p, cx, cy, r):
    p.circle(cx, cy, r, RED, DARK_RED, 2)
    p.poly([(cx - 4, cy - r + 1), (cx, cy - r - 4), (cx + 4, cy - r + 1)], LEAF, None, 0)


def popcorn(p):
    for cx, cy in ((34, 34), (50, 26), (66, 34), (42, 40), (58, 40)):
        p.circle(cx, cy, 11, CREAM, DARK_GOLD, 2)
    p.poly([(24, 42), (76, 42), (68, 92), (32, 92)], WHITE)
    for x0 in (30, 47, 64):
        p.poly([(x0, 42), (x0 + 8, 42), (x0 + 6, 92), (x0 + 1, 92)], RED, None, 0)
    p.poly([(24, 42), (76, 42), (68, 92), (32, 92)], None)


def flour(p):
    p.poly([(30, 26), (70, 26), (80, 88), (20, 88)], CREAM)
    p.rect(34, 16, 66, 28, TAN, OUTLINE, 3, 4)
    p.line([(50, 78), (50, 44)], DARK_GOLD, 3)
    for y in (46, 56, 66):
        p.ellipse(40, y, 50, y + 9, GOLD, DARK_GOLD, 1)
        p.ellipse(50, y, 60, y + 9, GOLD, DARK_GOLD, 1)


def pineapple(p):
    for dx in (-12, 0, 12):
        p.poly([(50, 40), (50 + dx - 7, 6 + abs(dx)), (50 + dx + 7, 8 + abs(dx))], LEAF, DARK_GREEN, 2)
    p.ellipse(28, 34, 72, 94, "#F9A825")
    # The scales: a diamond grid of dots inside the fruit.
    for row, y in enumerate(range(44, 90, 9)):
        for x in range(36 - (row % 2) * 4, 68, 9):
            if ((x - 50) / 20.0) ** 2 + ((y - 64) / 28.0) ** 2 < 0.85:
                p.circle(x, y, 2, "#C17900", None, 0)


def banana(p):
    p.poly([(18, 30), (28, 26), (38, 52), (60, 70), (86, 70), (82, 80), (56, 84), (30, 66)], YELLOW)
    p.line([(30, 40), (40, 60), (60, 76)], DARK_GOLD, 2)
    p.rect(14, 22, 26, 32, DARK_BROWN, OUTLINE, 2, 2)


def coconut(p):
    p.circle(50, 52, 36, BROWN, DARK_BROWN, 4)
    for cx, cy in ((40, 44), (60, 44), (50, 60)):
        p.circle(cx, cy, 5, DARK_BROWN, None, 0)


def glass(p, juice, top_colour):
    p.poly([(28, 22), (72, 22), (66, 92), (34, 92)], "#E3F2FD")
    p.poly([(31, 40), (69, 40), (66, 90), (34, 90)], juice, None, 0)
    p.poly([(28, 22), (72, 22), (66, 92), (34, 92)], None)
    p.line([(58, 8), (52, 60)], top_colour, 5)


def pineapple_juice(p):
    glass(p, "#FFCA28", RED)
    p.pie(56, 14, 88, 46, 90, 270, "#FFE082")
    p.arc(56, 14, 88, 46, 90, 270, "#C17900", 3)


def banana_chips(p):
    p.pie(14, 30, 86, 100, 0, 180, BROWN)
    p.arc(14, 30, 86, 100, 0, 180, OUTLINE, 3)
    for cx, cy in ((32, 58), (48, 52), (64, 58), (40, 44), (58, 42)):
        p.circle(cx, cy, 10, "#F6D365", DARK_GOLD, 2)
        p.circle(cx, cy, 3, DARK_GOLD, None, 0)


def coconut_juice(p):
    p.pie(16, 30, 84, 100, 0, 180, BROWN)
    p.arc(16, 30, 84, 100, 0, 180, OUTLINE, 3)
    p.ellipse(16, 56, 84, 74, "#FAFAFA", DARK_BROWN, 3)
    p.line([(56, 64), (70, 14)], "#EC407A", 5)
    p.line([(70, 14), (80, 12)], "#EC407A", 5)


def milk(p):
    p.poly([(32, 30), (50, 14), (68, 30)], "#BBDEFB")
    p.rect(32, 30, 68, 90, WHITE, OUTLINE, 3, 2)
    p.rect(32, 48, 68, 70, BLUE, None, 0)
    p.circle(50, 59, 7, WHITE, None, 0)
    p.rect(32, 30, 68, 90, None, OUTLINE, 3, 2)


def egg(p):
    p.ellipse(26, 12, 74, 90, "#FFF8E1")
    p.ellipse(36, 24, 46, 42, WHITE, None, 0)


def wool(p):
    for cx, cy in ((36, 42), (52, 34), (66, 44), (40, 60), (60, 62), (50, 50)):
        p.circle(cx, cy, 17, "#F5F5F5", GREY, 2)
    p.line([(68, 76), (84, 90)], GREY, 3)


# ---- upgrades, buffs and guide steps ----

def player_strength(p):
    p.rect(10, 10, 90, 90, "#8D6E63", None, 0, 18)
    dumbbell(p, 50, 50, DARK)


def player_speed(p):
    p.rect(10, 10, 90, 90, SKY, None, 0, 18)
    boot(p, 40, 28, RED)
    speed_lines(p, 18, 36)


def harvest_range(p):
    p.rect(10, 10, 90, 90, LEAF, None, 0, 18)
    for r, w in ((34, 4), (22, 4)):
        p.arc(50 - r, 50 - r, 50 + r, 50 + r, 0, 360, WHITE, w)
    tomato_small(p, 50, 52, 9)


def employee_strength(p):
    p.rect(10, 10, 90, 90, "#A1887F", None, 0, 18)
    dumbbell(p, 50, 62, DARK)
    # The farmhand's straw hat over the weight.
    p.ellipse(24, 30, 76, 42, GOLD, OUTLINE, 2)
    p.ellipse(36, 16, 64, 36, GOLD, OUTLINE, 2)


def employee_speed(p):
    p.rect(10, 10, 90, 90, "#64B5F6", None, 0, 18)
    boot(p, 40, 30, ORANGE)
    speed_lines(p, 18, 38)


def customer_count(p):
    p.rect(10, 10, 90, 90, "#AB47BC", None, 0, 18)
    person(p, 36, 46, "#F06292", s=0.8)
    person(p, 62, 44, "#4DB6AC", s=0.9)


def growth_speed(p):
    p.rect(10, 10, 90, 90, "#9CCC65", None, 0, 18)
    p.rect(24, 72, 76, 86, BROWN, OUTLINE, 2, 3)
    p.line([(50, 72), (50, 42)], DARK_GREEN, 4)
    p.ellipse(26, 34, 50, 50, LEAF, DARK_GREEN, 2)
    p.ellipse(50, 28, 76, 46, LEAF, DARK_GREEN, 2)
    p.poly([(70, 18), (84, 32), (76, 32), (76, 44), (64, 44), (64, 32), (56, 32)], WHITE, OUTLINE, 2)


def storage_amount(p):
    p.rect(10, 10, 90, 90, "#FFA726", None, 0, 18)
    for x0, y0 in ((22, 54), (50, 54), (36, 24)):
        p.rect(x0, y0, x0 + 28, y0 + 28, TAN, OUTLINE, 3, 2)
        p.line([(x0, y0), (x0 + 28, y0 + 28)], BROWN, 2)
        p.line([(x0 + 28, y0), (x0, y0 + 28)], BROWN, 2)


def employee_level(n):
    def draw(p):
        p.rect(10, 10, 90, 90, ["#78909C", "#607D8B", "#455A64"][n], None, 0, 18)
        person(p, 50, 38, "#26A69A", hat=GOLD, s=0.85)
        stars_row(p, n + 1, 80)
    return draw


def player_speed_rate(p):
    p.rect(10, 10, 90, 90, BLUE, None, 0, 18)
    boot(p, 44, 22, RED)
    p.poly([(26, 58), (40, 72), (32, 72), (32, 88), (20, 88), (20, 72), (12, 72)], WHITE, OUTLINE, 2)


def employee_speed_rate(p):
    p.rect(10, 10, 90, 90, "#1565C0", None, 0, 18)
    boot(p, 44, 22, ORANGE)
    p.poly([(26, 58), (40, 72), (32, 72), (32, 88), (20, 88), (20, 72), (12, 72)], WHITE, OUTLINE, 2)


def buff_ad_remove(p):
    p.rect(8, 8, 92, 92, "#FFEBEE", None, 0, 18)
    ad_screen(p, 50, 50)
    no_sign(p, 50, 50, 34)


def buff_move_speed(p):
    p.rect(8, 8, 92, 92, "#29B6F6", None, 0, 18)
    boot(p, 38, 26, WHITE)
    speed_lines(p, 16, 34, DARK_BLUE)


def buff_power_up(p):
    p.rect(8, 8, 92, 92, "#FF7043", None, 0, 18)
    dumbbell(p, 50, 62, DARK)
    p.poly([(50, 12), (66, 30), (56, 30), (56, 42), (44, 42), (44, 30), (34, 30)], GOLD, OUTLINE, 2)


def guide_build(p):
    p.rect(8, 8, 92, 92, "#FFE0B2", None, 0, 18)
    p.line([(30, 82), (62, 40)], BROWN, 10)
    p.poly([(44, 34), (70, 14), (84, 28), (62, 50)], GREY)


def guide_sell(p):
    p.rect(8, 8, 92, 92, "#B2DFDB", None, 0, 18)
    # A market stall: striped awning over a counter.
    p.rect(18, 52, 82, 86, TAN, OUTLINE, 3, 2)
    for i in range(4):
        x0 = 14 + i * 18
        p.poly([(x0, 24), (x0 + 18, 24), (x0 + 18, 44), (x0, 44)], RED if i % 2 == 0 else WHITE, OUTLINE, 2)
    tomato_small(p, 36, 60, 7)
    coin(p, 62, 62, 10, mark=False)


def truck(p):
    p.rect(8, 8, 92, 92, "#C5CAE9", None, 0, 18)
    p.rect(12, 30, 60, 70, "#5C6BC0", OUTLINE, 3, 3)
    p.poly([(60, 40), (78, 40), (88, 56), (88, 70), (60, 70)], "#7986CB")
    p.rect(66, 44, 78, 56, SKY, OUTLINE, 2, 1)
    for cx in (26, 74):
        p.circle(cx, 74, 9, DARK, OUTLINE, 2)
        p.circle(cx, 74, 3, GREY, None, 0)


def worker(n):
    shirts = ["#26A69A", "#5C6BC0", "#EF6C00", "#8E24AA", "#43A047",
              "#E53935", "#00897B", "#6D4C41", "#3949AB", "#C0CA33"]

    def draw(p):
        p.circle(50, 50, 42, "#CFD8DC", None, 0)
        person(p, 50, 42, shirts[(n - 1) % len(shirts)], hat=GOLD)
    return draw


def money(p):
    coin(p, 50, 50, 38)


def money2(p):
    p.poly([(50, 10), (84, 40), (50, 90), (16, 40)], "#26A69A")
    p.poly([(50, 10), (84, 40), (50, 40), (16, 40)], "#80CBC4", None, 0)
    p.poly([(50, 10), (84, 40), (50, 90), (16, 40)], None)


def money3(p):
    p.poly([(30, 14), (70, 14), (88, 36), (50, 90), (12, 36)], "#5C6BC0")
    p.poly([(30, 14), (70, 14), (88, 36), (12, 36)], "#9FA8DA", None, 0)
    p.poly([(30, 14), (70, 14), (88, 36), (50, 90), (12, 36)], None)


def star(p):
    p.poly(star_points(50, 54, 44, 19), GOLD, DARK_GOLD, 4)


def shop_no_ads(p):
    ad_screen(p, 50, 50)
    no_sign(p, 50, 50, 36)


def lasting(p, timed):
    """A shop buff's badge: a clock for a timed one, infinity for one that lasts."""
    if timed:
        clock(p, 76, 76, 14)
    else:
        p.rect(56, 68, 94, 88, WHITE, OUTLINE, 2, 6)
        infinity(p, 75, 78)


def shop_speed(timed):
    def draw(p):
        p.circle(50, 50, 42, "#B3E5FC", None, 0)
        boot(p, 36, 22, BLUE)
        speed_lines(p, 14, 30, DARK_BLUE)
        lasting(p, timed)
    return draw


def shop_power(timed):
    def draw(p):
        p.circle(50, 50, 42, "#FFCCBC", None, 0)
        dumbbell(p, 46, 46, "#E64A19")
        lasting(p, timed)
    return draw


def shop_cash(large):
    def draw(p):
        if large:
            p.poly([(26, 38), (74, 38), (86, 88), (14, 88)], TAN)
            p.rect(38, 24, 62, 40, TAN, OUTLINE, 3, 4)
            coin(p, 50, 64, 16)
        else:
            for i, cy in enumerate((78, 66, 54)):
                p.ellipse(22, cy - 10, 78, cy + 10, DARK_GOLD)
                p.ellipse(24, cy - 12, 76, cy + 6, GOLD, DARK_GOLD, 2)
            coin(p, 50, 34, 18)
    return draw


ICONS = [
    ("icon_item_tomato", tomato), ("icon_item_corn", corn), ("icon_item_wheat", wheat),
    ("icon_item_ketchup", ketchup), ("icon_item_popcorn", popcorn), ("icon_item_flour", flour),
    ("icon_item_pineapple", pineapple), ("icon_item_banana", banana), ("icon_item_coconut", coconut),
    ("icon_item_pineapple_juice", pineapple_juice), ("icon_item_banana_chips", banana_chips),
    ("icon_item_coconut_juice", coconut_juice), ("icon_item_milk", milk), ("icon_item_egg", egg),
    ("icon_item_wool", wool),
    ("icon_param_player_strength", player_strength), ("icon_param_player_speed", player_speed),
    ("icon_param_player_harvest_range", harvest_range), ("icon_param_employee_strength", employee_strength),
    ("icon_param_employee_speed", employee_speed), ("icon_param_customer_count", customer_count),
    ("icon_param_farm_growth_speed", growth_speed), ("icon_param_farm_storage_amount", storage_amount),
    ("icon_param_employee_level_0", employee_level(0)), ("icon_param_employee_level_1", employee_level(1)),
    ("icon_param_employee_level_2", employee_level(2)),
    ("icon_param_player_speed_rate", player_speed_rate), ("icon_param_employee_speed_rate", employee_speed_rate),
    ("icon_buff_ad_remove", buff_ad_remove), ("icon_buff_move_speed", buff_move_speed),
    ("icon_buff_power_up", buff_power_up),
    ("icon_guide_build", guide_build), ("icon_guide_sell", guide_sell), ("icon_truck", truck),
] + [("icon_worker%d" % n, worker(n)) for n in range(1, 11)] + [
    ("icon_money", money), ("icon_money2", money2), ("icon_money3", money3), ("icon_star", star),
    ("icon_shop_no_ads", shop_no_ads), ("icon_shop_speed_forever", shop_speed(False)),
    ("icon_shop_power_forever", shop_power(False)), ("icon_shop_cash_small", shop_cash(False)),
    ("icon_shop_cash_large", shop_cash(True)), ("icon_shop_speed_30", shop_speed(True)),
    ("icon_shop_power_30", shop_power(True)),
]


# ---- the Common atlas's pictures ----

def gear(p):
    teeth = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 40 if i % 2 == 0 else 30
        teeth.append((50 + r * math.cos(a - 0.12), 50 + r * math.sin(a - 0.12)))
        teeth.append((50 + r * math.cos(a + 0.12), 50 + r * math.sin(a + 0.12)))
    p.poly(teeth, "#607D8B", DARK, 3)
    p.circle(50, 50, 13, WHITE, DARK, 3)


def search(p):
    p.line([(58, 58), (84, 84)], DARK_BROWN, 12)
    p.circle(42, 42, 26, "#E1F5FE", DARK, 7)


def music(p):
    p.circle(50, 50, 44, "#FFD54F", None, 0)
    p.line([(40, 70), (40, 24), (70, 18), (70, 62)], DARK, 6)
    p.ellipse(26, 62, 42, 76, DARK, DARK, 0)
    p.ellipse(56, 56, 72, 70, DARK, DARK, 0)


def sound(p):
    p.circle(50, 50, 44, "#4FC3F7", None, 0)
    p.poly([(20, 40), (34, 40), (50, 26), (50, 74), (34, 60), (20, 60)], DARK)
    p.arc(46, 34, 66, 66, -50, 50, DARK, 5)
    p.arc(44, 24, 80, 76, -50, 50, DARK, 5)


def vibration(p):
    p.circle(50, 50, 44, "#CE93D8", None, 0)
    p.rect(36, 20, 64, 80, DARK, DARK, 0, 5)
    p.rect(40, 26, 60, 70, "#E1BEE7", None, 0, 2)
    for sx in (-1, 1):
        x = 50 + sx * 22
        p.line([(x, 36), (x + sx * 5, 42), (x, 48), (x + sx * 5, 54), (x, 60)], DARK, 3)


def close(p):
    p.circle(50, 50, 44, RED, WHITE, 4)
    p.line([(33, 33), (67, 67)], WHITE, 10)
    p.line([(67, 33), (33, 67)], WHITE, 10)


def check(p):
    p.circle(50, 50, 44, GREEN, WHITE, 4)
    p.line([(28, 52), (44, 68), (72, 36)], WHITE, 10)


def lock(p):
    p.arc(32, 14, 68, 56, 180, 360, DARK, 8)
    p.line([(32, 35), (32, 46)], DARK, 8)
    p.line([(68, 35), (68, 46)], DARK, 8)
    p.rect(22, 44, 78, 90, "#FFB300", DARK, 4, 8)
    p.circle(50, 62, 6, DARK, None, 0)
    p.line([(50, 64), (50, 78)], DARK, 5)


def arrow(p):
    # Pointing to the right: at rest it points along the screen's x axis.
    p.poly([(10, 38), (54, 38), (54, 18), (92, 50), (54, 82), (54, 62), (10, 62)], GOLD, OUTLINE, 4)


UI_ICONS = [
    ("ui_gear", gear), ("ui_search", search), ("ui_icon_music", music), ("ui_icon_sound", sound),
    ("ui_icon_vibration", vibration), ("ui_close", close), ("ui_check", check), ("ui_lock", lock),
    ("ui_arrow", arrow),
]


def sheet(icons, path):
    rows = (len(icons) + COLUMNS - 1) // COLUMNS
    out = Image.new("RGBA", (COLUMNS * CELL, rows * CELL), (0, 0, 0, 0))
    rects = {}
    for i, (name, draw) in enumerate(icons):
        pen = Pen()
        draw(pen)
        x, y = (i % COLUMNS) * CELL, (i // COLUMNS) * CELL
        out.paste(pen.done(), (x, y))
        rects[name] = [x, y, CELL, CELL]
    out.save(path, optimize=True)
    return rects


def write_atlas(path, doc):
    lines = ['{ "//": %s,' % json.dumps(doc["//"], ensure_ascii=False),
             '  "atlas": %s,' % json.dumps(doc["atlas"]), '  "sprites": [']
    body = [json.dumps(s, ensure_ascii=False) for s in doc["sprites"]]
    lines.append(",\n".join("    " + b for b in body))
    lines.append("  ] }")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def point_at(doc, rects, texture, add_missing):
    """Points each drawn sprite of the atlas at its cell of the texture."""
    by_name = {s["name"]: s for s in doc["sprites"]}
    for name, rect in rects.items():
        sprite = by_name.get(name)
        if sprite is None:
            if not add_missing:
                continue
            sprite = {"name": name}
            doc["sprites"].append(sprite)
        for key in ("shape", "label", "color"):
            sprite.pop(key, None)
        sprite["texture"] = texture
        sprite["rect"] = rect
        sprite["size"] = [CELL, CELL]


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    os.makedirs(os.path.join(data, "textures"), exist_ok=True)
    for icons, texture, atlas, add in ((ICONS, "icons", "Icons.json", True),
                                       (UI_ICONS, "ui_icons", "Common.json", False)):
        rects = sheet(icons, os.path.join(data, "textures", texture + ".png"))
        path = os.path.join(data, "atlases", atlas)
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        point_at(doc, rects, texture, add)
        write_atlas(path, doc)
        print("%s: %d pictures" % (os.path.join("textures", texture + ".png"), len(rects)))


if __name__ == "__main__":
    main()
