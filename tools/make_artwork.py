#!/usr/bin/env python3
"""Draws the installer's artwork and writes it under res/.

    python3 tools/make_artwork.py [OUTPUT_DIR]

Writes side_panel.bmp (164x314, 24 bpp), file_states.bmp (272x16, 4 bpp, 17
images of 16x16 on magenta), logo.bmp (170x65, 24 bpp), Tolvane.ico (32x32 and
16x16 with 16 colours, 16x16 with 256 colours) and hand.cur (32x32 monochrome,
hot spot 7,0), and the versions for larger display scales that the program
picks from at run time:

    side_panel_125/150/200.bmp   205x393, 246x471, 328x628 (24 bpp)
    logo_125/150/200.bmp         213x81, 255x98, 340x130 (24 bpp)
    file_states_20/24/32.bmp     17 images of 20, 24 and 32 pixels (24 bpp,
                                 magenta still transparent)
    hand.cur                     also holds the hand at 40, 48 and 64 pixels

The pictures are drawn anew at each scale from the same shapes, not enlarged
from the 100 % ones; the 16-pixel images and the 32-pixel hand are the
hand-set pixel art, their larger sizes are drawn from shapes that follow it.
Standard library only; the same bytes on every run, because the files are
committed and the build takes them as they are.
"""

import os
import struct
import sys

# ---------------------------------------------------------------------------
# Colours and palettes

# The 16 colours of the standard VGA palette, in the order the platform uses.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def palette256():
    """VGA16, a 6x6x6 colour cube and a ramp of 24 greys: 256 entries."""
    colours = list(VGA16)
    steps = [0, 51, 102, 153, 204, 255]
    colours += [(r, g, b) for r in steps for g in steps for b in steps]
    colours += [(8 + 10 * i,) * 3 for i in range(24)]
    assert len(colours) == 256
    return colours


def nearest(palette, colour):
    best, best_distance = 0, None
    for index, entry in enumerate(palette):
        distance = sum((a - b) * (a - b) for a, b in zip(entry, colour))
        if best_distance is None or distance < best_distance:
            best, best_distance = index, distance
    return best


def mix(a, b, t):
    return tuple(int(x + (y - x) * t + 0.5) for x, y in zip(a, b))


# ---------------------------------------------------------------------------
# A small RGB canvas with anti-aliased shapes (4x4 samples per pixel, or one
# for the icons, whose edges must not blend into the transparent colour).
# Only + - * / and comparisons are used, so the result is the same everywhere.

SMOOTH = [(i + 0.5) / 4.0 for i in range(4)]
SHARP = [0.5]


class Canvas:
    """Shapes are given in the coordinates of the 100 % picture; `scale` maps
    them onto a canvas drawn for a larger display scale."""

    def __init__(self, width, height, colour=(0, 0, 0), samples=SMOOTH, scale=1.0):
        self.width = width
        self.height = height
        self.samples = samples
        self.scale = scale
        self.rows = [[tuple(colour)] * width for _ in range(height)]

    def vertical_gradient(self, stops):
        """stops: (position 0..1, colour) in ascending order."""
        for y in range(self.height):
            t = y / (self.height - 1)
            for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
                if t0 <= t <= t1:
                    colour = mix(c0, c1, (t - t0) / (t1 - t0))
                    break
            self.rows[y] = [colour] * self.width

    def paint(self, shape, colour, alpha=1.0):
        if self.scale != 1.0:
            shape = Scaled(shape, self.scale)
        x0, y0, x1, y1 = shape.bbox()
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width, int(x1) + 1), min(self.height, int(y1) + 1)
        for y in range(y0, y1):
            row = self.rows[y]
            for x in range(x0, x1):
                hits = 0
                for sy in self.samples:
                    for sx in self.samples:
                        if shape.contains(x + sx, y + sy):
                            hits += 1
                if hits:
                    row[x] = mix(row[x], colour, alpha * hits / len(self.samples) ** 2)

    def blit_mask(self, mask, left, top, colour, scale=1):
        """Paints the '#' cells of a list of strings, each cell scale x scale
        units; on the 100 % canvas a cell covers whole pixels."""
        for j, line in enumerate(mask):
            for i, cell in enumerate(line):
                if cell == "#":
                    x, y = left + i * scale, top + j * scale
                    self.paint(Rect(x, y, x + scale, y + scale), colour)


class Scaled:
    """A shape of the 100 % picture on a canvas of another scale."""

    def __init__(self, shape, scale):
        self.shape, self.scale = shape, scale

    def bbox(self):
        s = self.scale
        x0, y0, x1, y1 = self.shape.bbox()
        return x0 * s, y0 * s, x1 * s, y1 * s

    def contains(self, x, y):
        return self.shape.contains(x / self.scale, y / self.scale)


class Rect:
    def __init__(self, x0, y0, x1, y1, radius=0.0):
        self.x0, self.y0, self.x1, self.y1, self.r = x0, y0, x1, y1, radius

    def bbox(self):
        return self.x0, self.y0, self.x1, self.y1

    def contains(self, x, y):
        if not (self.x0 <= x < self.x1 and self.y0 <= y < self.y1):
            return False
        r = self.r
        if r <= 0:
            return True
        cx = min(max(x, self.x0 + r), self.x1 - r)
        cy = min(max(y, self.y0 + r), self.y1 - r)
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r


class Ellipse:
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def bbox(self):
        return self.cx - self.rx, self.cy - self.ry, self.cx + self.rx, self.cy + self.ry

    def contains(self, x, y):
        dx, dy = (x - self.cx) / self.rx, (y - self.cy) / self.ry
        return dx * dx + dy * dy <= 1.0


class Polygon:
    def __init__(self, points):
        self.points = points

    def bbox(self):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return min(xs), min(ys), max(xs), max(ys)

    def contains(self, x, y):
        inside = False
        points = self.points
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return inside


class Segment:
    """A stroke of the given width with round ends."""

    def __init__(self, x0, y0, x1, y1, width):
        self.x0, self.y0, self.x1, self.y1, self.w = x0, y0, x1, y1, width

    def bbox(self):
        h = self.w / 2
        return (min(self.x0, self.x1) - h, min(self.y0, self.y1) - h,
                max(self.x0, self.x1) + h, max(self.y0, self.y1) + h)

    def contains(self, x, y):
        dx, dy = self.x1 - self.x0, self.y1 - self.y0
        length2 = dx * dx + dy * dy
        t = 0.0 if length2 == 0 else ((x - self.x0) * dx + (y - self.y0) * dy) / length2
        t = min(1.0, max(0.0, t))
        px, py = self.x0 + t * dx - x, self.y0 + t * dy - y
        return px * px + py * py <= self.w * self.w / 4


class Union:
    def __init__(self, *shapes):
        self.shapes = shapes

    def bbox(self):
        boxes = [s.bbox() for s in self.shapes]
        return (min(b[0] for b in boxes), min(b[1] for b in boxes),
                max(b[2] for b in boxes), max(b[3] for b in boxes))

    def contains(self, x, y):
        return any(s.contains(x, y) for s in self.shapes)


class Clip:
    def __init__(self, shape, rect):
        self.shape, self.rect = shape, rect

    def bbox(self):
        a, b = self.shape.bbox(), self.rect.bbox()
        return max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])

    def contains(self, x, y):
        return self.rect.contains(x, y) and self.shape.contains(x, y)


class Transformed:
    """A shape drawn in a unit box of 100 x 140, scaled, slanted and moved."""

    def __init__(self, shape, left, top, scale, slant):
        self.shape, self.left, self.top, self.scale, self.slant = shape, left, top, scale, slant

    def _inverse(self, x, y):
        v = (y - self.top) / self.scale
        u = (x - self.left) / self.scale + (v - HEIGHT) * self.slant
        return u, v

    def bbox(self):
        x0, y0, x1, y1 = self.shape.bbox()
        s = self.scale
        return (self.left + (x0 + (HEIGHT - y1) * self.slant) * s, self.top + y0 * s,
                self.left + (x1 + (HEIGHT - y0) * self.slant) * s, self.top + y1 * s)

    def contains(self, x, y):
        return self.shape.contains(*self._inverse(x, y))


# ---------------------------------------------------------------------------
# Lettering: the maker's name from straight strokes, small text from a 5x7 font.

STROKE = 30.0
HEIGHT = 140.0


def letter_shapes():
    s, h = STROKE, HEIGHT
    box = Rect(0, 0, 100, h)
    z = Polygon([(0, 0), (100, 0), (100, s), (1.3 * s, h - s), (100, h - s), (100, h),
                 (0, h), (0, h - s), (100 - 1.3 * s, s), (0, s)])
    e = Polygon([(0, 0), (96, 0), (96, s), (s, s), (s, (h - s) / 2), (84, (h - s) / 2),
                 (84, (h + s) / 2), (s, (h + s) / 2), (s, h - s), (96, h - s), (96, h), (0, h)])
    el = Polygon([(0, 0), (s, 0), (s, h - s), (92, h - s), (92, h), (0, h)])
    k = Clip(Union(Rect(0, 0, s, h),
                   Polygon([(s, 0.52 * h), (62, 0), (100, 0), (s, 0.78 * h)]),
                   Polygon([(0.9 * s, 0.62 * h), (1.25 * s + 22, 0.42 * h), (100, h), (62, h)])),
             box)
    return {"Z": z, "E": e, "L": el, "K": k}


def draw_word(canvas, word, left, top, scale, colour, slant=0.18, gap=18.0):
    shapes = letter_shapes()
    x = left
    for ch in word:
        canvas.paint(Transformed(shapes[ch], x, top, scale, slant), colour)
        x += (100.0 + gap) * scale


FONT5X7 = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    " ": ["....."] * 7,
}


def text_width(text, scale):
    return (len(text) * 6 - 1) * scale


def draw_text(canvas, text, left, top, scale, colour):
    for i, ch in enumerate(text):
        canvas.blit_mask(FONT5X7[ch], left + i * 6 * scale, top, colour, scale)


# ---------------------------------------------------------------------------
# Bitmap 131: the wizard's side panel

NAVY = (16, 42, 96)
BLUE = (30, 96, 168)
SKY = (86, 160, 216)
WHITE = (255, 255, 255)


def draw_module(canvas, left, top, width, height):
    """A fieldbus coupler module on a rail, seen from the front."""
    canvas.paint(Rect(left - 14, top + height * 0.38, left + width + 14, top + height * 0.52),
                 (150, 160, 172))  # the rail
    canvas.paint(Rect(left + 4, top + 4, left + width + 4, top + height + 4, 5), (8, 24, 56), 0.5)
    canvas.paint(Rect(left, top, left + width, top + height, 5), (232, 234, 236))
    canvas.paint(Rect(left, top, left + 10, top + height, 5), (200, 204, 210))
    # terminal block with screws
    canvas.paint(Rect(left + 14, top + 8, left + width - 8, top + 40, 3), (70, 78, 90))
    for i in range(3):
        cx = left + 22 + i * 16
        canvas.paint(Ellipse(cx, top + 24, 5.5, 5.5), (190, 196, 204))
        canvas.paint(Segment(cx - 3.5, top + 24, cx + 3.5, top + 24, 2), (60, 66, 76))
    # status LEDs
    for i, colour in enumerate([(40, 220, 60), (40, 220, 60), (250, 200, 30), (230, 40, 40)]):
        cy = top + 54 + i * 11
        canvas.paint(Rect(left + 16, cy - 3.5, left + 30, cy + 3.5, 2), colour)
        canvas.paint(Rect(left + 36, cy - 1.5, left + width - 14, cy + 1.5), (160, 166, 176))
    # label with the maker's name
    canvas.paint(Rect(left + 12, top + height - 32, left + width - 6, top + height - 12, 2), BLUE)
    draw_text(canvas, "ZELK", int(left + 15), int(top + height - 29), 2, WHITE)


def draw_arrow_down(canvas, cx, top, length, colour):
    canvas.paint(Rect(cx - 9, top, cx + 9, top + length - 22, 2), colour)
    canvas.paint(Polygon([(cx - 22, top + length - 26), (cx + 22, top + length - 26),
                          (cx, top + length)]), colour)


def draw_traces(canvas, colour):
    traces = [
        [(0, 250), (30, 250), (48, 268), (48, 314)],
        [(0, 270), (20, 270), (34, 284), (34, 314)],
        [(164, 232), (138, 232), (120, 250), (120, 314)],
        [(164, 254), (146, 254), (134, 266), (134, 314)],
        [(82, 300), (82, 314)],
    ]
    for path in traces:
        for (x0, y0), (x1, y1) in zip(path, path[1:]):
            canvas.paint(Segment(x0, y0, x1, y1, 2.0), colour, 0.45)
    for x, y in [(30, 250), (20, 270), (138, 232), (146, 254), (82, 300)]:
        canvas.paint(Ellipse(x, y, 4, 4), colour, 0.7)


# The display scales the pictures are drawn for, in per cent, with the suffix
# of their file names.
SCALES = [(100, ""), (125, "_125"), (150, "_150"), (200, "_200")]


def scaled_size(length, percent):
    """A length of the 100 % picture at a display scale, halves rounded up."""
    return (length * percent + 50) // 100


def side_panel(percent=100):
    c = Canvas(scaled_size(164, percent), scaled_size(314, percent), scale=percent / 100.0)
    c.vertical_gradient([(0.0, NAVY), (0.55, BLUE), (1.0, (40, 130, 196))])
    # soft light bands
    c.paint(Polygon([(0, 120), (164, 40), (164, 90), (0, 190)]), WHITE, 0.05)
    c.paint(Polygon([(0, 210), (164, 120), (164, 140), (0, 240)]), WHITE, 0.04)
    draw_word(c, "ZELK", 17, 18, 0.27, WHITE)
    draw_text(c, "FIRMWARE", (164 - text_width("FIRMWARE", 2)) // 2, 64, 2, (200, 224, 248))
    draw_text(c, "INSTALLER", (164 - text_width("INSTALLER", 2)) // 2, 82, 2, (200, 224, 248))
    draw_traces(c, SKY)
    draw_module(c, 47, 150, 70, 128)
    draw_arrow_down(c, 82, 104, 56, (250, 200, 30))
    return c


# ---------------------------------------------------------------------------
# Bitmap 165: the maker's logo for the about box

def logo(percent=100):
    c = Canvas(scaled_size(170, percent), scaled_size(65, percent), WHITE, scale=percent / 100.0)
    # emblem: a rounded square with a chip and an arrow into it
    c.paint(Rect(4, 10, 48, 54, 8), BLUE)
    c.paint(Rect(4, 10, 48, 32, 8), (60, 130, 200), 0.5)
    c.paint(Rect(14, 33, 38, 47, 2), WHITE)
    for i in range(4):
        x = 17 + i * 5.5
        c.paint(Rect(x, 47, x + 2.5, 51), WHITE)
    c.paint(Rect(22.5, 13, 29.5, 23), (250, 200, 30))
    c.paint(Polygon([(17, 22), (35, 22), (26, 31)]), (250, 200, 30))
    # lettering
    draw_word(c, "ZELK", 56, 8, 0.23, NAVY)
    c.paint(Rect(56, 45, 166, 47), (220, 40, 40))
    draw_text(c, "SOFTWARE", 166 - text_width("SOFTWARE", 2), 51, 2, (96, 104, 116))
    return c


# ---------------------------------------------------------------------------
# Bitmap 164: the file list's 17 images, 16x16 each, magenta transparent.

STRIP_KEYS = {
    ".": 13, "k": 0, "r": 1, "g": 2, "y": 3, "n": 4, "p": 5, "t": 6, "s": 7,
    "d": 8, "R": 9, "G": 10, "Y": 11, "B": 12, "C": 14, "w": 15,
}

EMPTY = ["................"] * 16

CHECK_BOX = [
    "................",
    "................",
    "..dddddddddddd..",
    "..dkkkkkkkkkkw..",
    "..dkwwwwwwwwsw..",
    "..dkwwwwwwwwsw..",
    "..dkwwwwwwwwsw..",
    "..dkwwwwwwwwsw..",
    "..dkwwwwwwwwsw..",
    "..dkwwwwwwwwsw..",
    "..dkwwwwwwwwsw..",
    "..dkwwwwwwwwsw..",
    "..dkssssssssssw.",
    "..dwwwwwwwwwwww.",
    "................",
    "................",
]

CHECK_MARK = [(5, 8), (5, 9), (5, 10), (6, 9), (6, 10), (6, 11), (7, 10), (7, 11), (7, 12),
              (8, 9), (8, 10), (8, 11), (9, 8), (9, 9), (9, 10), (10, 7), (10, 8), (10, 9),
              (11, 6), (11, 7), (11, 8)]

RED_CROSS = [
    "................",
    "................",
    "..rRr......rRr..",
    "..RRRr....rRRR..",
    "..rRRRr..rRRRr..",
    "...rRRRrrRRRr...",
    "....rRRRRRRr....",
    ".....rRRRRr.....",
    ".....rRRRRr.....",
    "....rRRRRRRr....",
    "...rRRRrrRRRr...",
    "..rRRRr..rRRRr..",
    "..RRRr....rRRR..",
    "..rRr......rRr..",
    "................",
    "................",
]

GREEN_TICK = [
    "................",
    "................",
    "............gG..",
    "...........gGGg.",
    "..........gGGg..",
    ".........gGGg...",
    "..gG....gGGg....",
    ".gGGg..gGGg.....",
    "..gGGggGGg......",
    "...gGGGGg.......",
    "....gGGg........",
    ".....gg.........",
    "................",
    "................",
    "................",
    "................",
]

WARNING = [
    "................",
    ".......kk.......",
    "......kYYk......",
    "......kYYk......",
    ".....kYYYYk.....",
    ".....kYkkYk.....",
    "....kYYkkYYk....",
    "....kYYkkYYk....",
    "...kYYYkkYYYk...",
    "...kYYYkkYYYk...",
    "..kYYYYYYYYYYk..",
    "..kYYYYkkYYYYk..",
    ".kYYYYYkkYYYYYk.",
    ".kYYYYYYYYYYYYk.",
    ".kkkkkkkkkkkkkk.",
    "................",
]

MODULE = [
    "................",
    "...kkkkkkkkkk...",
    "...kddddddddk...",
    "...kdsdsdsdsk...",
    "...kddddddddk...",
    "...kwwwwwwwwk...",
    "...kwGwsssswk...",
    "...kwwwwwwwwk...",
    "...kwGwsssswk...",
    "...kwwwwwwwwk...",
    "...kwYwsssswk...",
    "...kwwwwwwwwk...",
    "...kBBBBBBBBk...",
    "...kBwBwBBBBk...",
    "...kkkkkkkkkk...",
    "................",
]

RADIO = [
    "................",
    "................",
    "......dddd......",
    "....ddkkkkdd....",
    "...dkkwwwwkkw...",
    "...dkwwwwwwsw...",
    "..dkwwwwwwwwsw..",
    "..dkwwwwwwwwsw..",
    "..dkwwwwwwwwsw..",
    "..dkwwwwwwwwsw..",
    "...dkwwwwwwsw...",
    "...dsswwwwssw...",
    "....wwsssssw....",
    "......wwww......",
    "................",
    "................",
]

RADIO_DOT = [(7, 6), (8, 6), (6, 7), (7, 7), (8, 7), (9, 7), (6, 8), (7, 8), (8, 8), (9, 8),
             (7, 9), (8, 9)]

SMALL_CROSS = [(5, 5), (6, 5), (10, 5), (11, 5), (6, 6), (7, 6), (9, 6), (10, 6), (7, 7),
               (8, 7), (9, 7), (7, 8), (8, 8), (9, 8), (6, 9), (7, 9), (9, 9), (10, 9),
               (5, 10), (6, 10), (10, 10), (11, 10)]

ARROW_RIGHT = [
    "................",
    "................",
    "........nn......",
    "........nBn.....",
    "........nBBn....",
    "..nnnnnnnBBBn...",
    "..nBBBBBBBBBBn..",
    "..nBBBBBBBBBBBn.",
    "..nBBBBBBBBBBBn.",
    "..nBBBBBBBBBBn..",
    "..nnnnnnnBBBn...",
    "........nBBn....",
    "........nBn.....",
    "........nn......",
    "................",
    "................",
]

CHIP = [
    "................",
    "....s.s.s.s.s...",
    "....s.s.s.s.s...",
    "...kkkkkkkkkkk..",
    ".sskwkkkkkkkkkss",
    "...kkkkkkkkkkk..",
    ".sskkkkkkkkkkkss",
    "...kkkkkkkkkkk..",
    ".sskkkkkkkkkkkss",
    "...kkkkkkkkkkk..",
    ".sskkkkkkkkkkkss",
    "...kkkkkkkkkkk..",
    "....s.s.s.s.s...",
    "....s.s.s.s.s...",
    "................",
    "................",
]

LIST_WINDOW = [
    "................",
    "nnnnnnnnnnnnnnnn",
    "nBBBBBBBBBBBwsRn",
    "nnnnnnnnnnnnnnnn",
    "nwwwwwwwwwwwwwwn",
    "nwBBwkkkkkkkwwwn",
    "nwwwwwwwwwwwwwwn",
    "nwGGwkkkkkwwwwwn",
    "nwwwwwwwwwwwwwwn",
    "nwBBwkkkkkkkkwwn",
    "nwwwwwwwwwwwwwwn",
    "nwGGwkkkkkkwwwwn",
    "nwwwwwwwwwwwwwwn",
    "nwwwwwwwwwwwwwwn",
    "nnnnnnnnnnnnnnnn",
    "................",
]


def grid(rows):
    assert len(rows) == 16 and all(len(row) == 16 for row in rows)
    cells = [[STRIP_KEYS[ch] for ch in row] for row in rows]
    return cells


def put(cells, points, key):
    for x, y in points:
        cells[y][x] = STRIP_KEYS[key]
    return cells


def overlay_cross(cells):
    """A small red cross over the lower right corner."""
    for x, y in [(p[0] + 3, p[1] + 4) for p in SMALL_CROSS]:
        if x < 16 and y < 16:
            cells[y][x] = STRIP_KEYS["R"]
    return cells


def strip_images():
    box = lambda: grid(CHECK_BOX)
    checked = put(box(), CHECK_MARK, "k")
    greyed = put([[STRIP_KEYS["s"] if v == STRIP_KEYS["w"] and 4 <= x <= 11 and 4 <= y <= 11
                   else v for x, v in enumerate(row)] for y, row in enumerate(box())],
                 CHECK_MARK, "d")
    images = [
        grid(EMPTY),                                # 0 nothing
        box(),                                      # 1 empty check box
        checked,                                    # 2 checked
        greyed,                                     # 3 greyed checked
        grid(RED_CROSS),                            # 4 red cross
        grid(GREEN_TICK),                           # 5 green tick
        grid(WARNING),                              # 6 warning triangle
        grid(MODULE),                               # 7 coupler module
        grid(RADIO),                                # 8 empty radio button
        put(grid(RADIO), RADIO_DOT, "k"),           # 9 radio button with dot
        put(box(), SMALL_CROSS, "R"),               # 10 box with red cross
        put(grid(RADIO), SMALL_CROSS, "R"),         # 11 radio button with red cross
        overlay_cross(grid(MODULE)),                # 12 module with red cross
        grid(ARROW_RIGHT),                          # 13 arrow pointing right
        grid(EMPTY),                                # 14 nothing
        grid(CHIP),                                 # 15 chip
        grid(LIST_WINDOW),                          # 16 window with a list
    ]
    assert len(images) == 17
    # one 272 x 16 strip of palette indices
    return [[images[x // 16][y][x % 16] for x in range(272)] for y in range(16)]


# ---------------------------------------------------------------------------
# The same 17 images at 20, 24 and 32 pixels, drawn from shapes laid out on
# the 16-pixel grid of the pixel art above (a unit is one pixel at 16).

def colour(key):
    return VGA16[STRIP_KEYS[key]]


def sunken_box(interior="w"):
    """The check box frame: grey and black above and left, silver and white
    below and right, as the pixel art draws it."""
    return [(Rect(2, 2, 14, 14), colour("w")), (Rect(2, 2, 13, 13), colour("d")),
            (Rect(3, 3, 13, 13), colour("s")), (Rect(3, 3, 12, 12), colour("k")),
            (Rect(4, 4, 12, 12), colour(interior))]


def tick_mark(key):
    stroke = 2.1
    return [(Segment(5.5, 9.0, 7.5, 11.0, stroke), colour(key)),
            (Segment(7.5, 11.0, 11.5, 7.0, stroke), colour(key))]


LOWER_RIGHT = Polygon([(16, 0), (16, 16), (0, 16)])


def sunken_radio():
    ring = Ellipse(8, 8, 6, 6)
    inner = Ellipse(8, 8, 5, 5)
    return [(ring, colour("d")), (Clip(ring, LOWER_RIGHT), colour("w")),
            (inner, colour("k")), (Clip(inner, LOWER_RIGHT), colour("s")),
            (Ellipse(8, 8, 4, 4), colour("w"))]


def small_cross(dx=0.0, dy=0.0):
    return [(Segment(5.6 + dx, 5.6 + dy, 11.4 + dx, 10.4 + dy, 1.7), colour("R")),
            (Segment(11.4 + dx, 5.6 + dy, 5.6 + dx, 10.4 + dy, 1.7), colour("R"))]


def module_shapes():
    shapes = [(Rect(3, 1, 13, 15), colour("k")), (Rect(4, 2, 12, 5), colour("d")),
              (Rect(4, 5, 12, 12), colour("w")), (Rect(4, 12, 12, 14), colour("B"))]
    shapes += [(Rect(x, 3, x + 1, 4), colour("s")) for x in (5, 7, 9, 11)]
    for y, led in ((6, "G"), (8, "G"), (10, "Y")):
        shapes += [(Rect(5, y, 6, y + 1), colour(led)), (Rect(7, y, 11, y + 1), colour("s"))]
    shapes += [(Rect(x, 13, x + 1, 14), colour("w")) for x in (5, 7)]
    return shapes


def vector_images():
    """Per image the shapes in painting order, each with its colour."""
    red_cross = [(Segment(2.9, 2.9, 13.1, 13.1, 3.4), colour("r")),
                 (Segment(13.1, 2.9, 2.9, 13.1, 3.4), colour("r")),
                 (Segment(3.1, 3.1, 12.9, 12.9, 1.8), colour("R")),
                 (Segment(12.9, 3.1, 3.1, 12.9, 1.8), colour("R"))]
    green_tick = [(Segment(2.6, 7.2, 5.6, 10.4, 3.2), colour("g")),
                  (Segment(5.6, 10.4, 13.4, 2.6, 3.2), colour("g")),
                  (Segment(2.6, 7.2, 5.6, 10.4, 1.7), colour("G")),
                  (Segment(5.6, 10.4, 13.4, 2.6, 1.7), colour("G"))]
    warning = [(Polygon([(8, 0.8), (15.3, 15), (0.7, 15)]), colour("k")),
               (Polygon([(8, 2.9), (13.6, 14), (2.4, 14)]), colour("Y")),
               (Polygon([(7, 5), (9, 5), (8.6, 10), (7.4, 10)]), colour("k")),
               (Rect(7, 11, 9, 13, 0.5), colour("k"))]
    arrow = [(Polygon([(2, 5), (8, 5), (8, 2), (14.9, 8), (8, 14), (8, 11), (2, 11)]),
              colour("n")),
             (Polygon([(3, 6), (9, 6), (9, 4.3), (13.4, 8), (9, 11.7), (9, 10), (3, 10)]),
              colour("B"))]
    chip = [(Rect(3, 3, 14, 12), colour("k")), (Rect(4, 4, 5, 5), colour("w"))]
    chip += [(Rect(x, 1, x + 1, 3), colour("s")) for x in (4, 6, 8, 10, 12)]
    chip += [(Rect(x, 12, x + 1, 14), colour("s")) for x in (4, 6, 8, 10, 12)]
    chip += [(Rect(1, y, 3, y + 1), colour("s")) for y in (4, 6, 8, 10)]
    chip += [(Rect(14, y, 16, y + 1), colour("s")) for y in (4, 6, 8, 10)]
    window = [(Rect(0, 1, 16, 15), colour("n")), (Rect(1, 2, 12, 3), colour("B")),
              (Rect(12, 2, 13, 3), colour("w")), (Rect(13, 2, 14, 3), colour("s")),
              (Rect(14, 2, 15, 3), colour("R")), (Rect(1, 4, 15, 14), colour("w"))]
    for y, bullet, end in ((5, "B", 12), (7, "G", 10), (9, "B", 13), (11, "G", 11)):
        window += [(Rect(2, y, 4, y + 1), colour(bullet)), (Rect(5, y, end, y + 1), colour("k"))]
    greyed = sunken_box("s")[:-1] + [(Rect(4, 4, 12, 12), colour("s"))] + tick_mark("d")
    images = [
        [],                                             # 0 nothing
        sunken_box(),                                   # 1 empty check box
        sunken_box() + tick_mark("k"),                  # 2 checked
        greyed,                                         # 3 greyed checked
        red_cross,                                      # 4 red cross
        green_tick,                                     # 5 green tick
        warning,                                        # 6 warning triangle
        module_shapes(),                                # 7 coupler module
        sunken_radio(),                                 # 8 empty radio button
        sunken_radio() + [(Ellipse(8, 8, 2, 2), colour("k"))],  # 9 radio button with dot
        sunken_box() + small_cross(),                   # 10 box with red cross
        sunken_radio() + small_cross(),                 # 11 radio button with red cross
        module_shapes() + small_cross(3, 4),            # 12 module with red cross
        arrow,                                          # 13 arrow pointing right
        [],                                             # 14 nothing
        chip,                                           # 15 chip
        window,                                         # 16 window with a list
    ]
    assert len(images) == 17
    return images


def render_icon(shapes, size):
    """Rows of colours, magenta where the image is transparent. A pixel is
    transparent when less than half of it is covered, so that the mask keeps
    hard edges (edges may not blend into magenta); inside, the colours of the
    covered samples are averaged."""
    k = size / 16.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            covered = []
            for sy in SMOOTH:
                for sx in SMOOTH:
                    u, v = (x + sx) / k, (y + sy) / k
                    for shape, fill in reversed(shapes):
                        if shape.contains(u, v):
                            covered.append(fill)
                            break
            if len(covered) * 2 <= len(SMOOTH) ** 2:
                row.append(MAGENTA)
            else:
                row.append(tuple(int(sum(c[i] for c in covered) / len(covered) + 0.5)
                                 for i in range(3)))
        rows.append(row)
    return rows


MAGENTA = (255, 0, 255)
STRIP_SIZES = [(20, "_20"), (24, "_24"), (32, "_32")]


def strip_rgb(size):
    """One strip of 17 images of size x size pixels, RGB."""
    images = [render_icon(shapes, size) for shapes in vector_images()]
    return [[images[x // size][y][x % size] for x in range(17 * size)] for y in range(size)]


# ---------------------------------------------------------------------------
# Icon 128: a coupler module with an arrow that puts something into it.

def icon_rgba(size, rich):
    """Returns rows of colours or None (transparent), drawn at 32 or 16 pixels."""
    k = size / 32.0
    c = Canvas(size, size, (255, 0, 255), SHARP)
    body = Rect(7 * k, 11 * k, 27 * k, 31 * k, 2 * k if rich else 0)
    covered = [[False] * size for _ in range(size)]

    def fill(shape, colour):
        c.paint(shape, colour)
        x0, y0, x1, y1 = shape.bbox()
        for y in range(max(0, int(y0)), min(size, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(size, int(x1) + 1)):
                if shape.contains(x + 0.5, y + 0.5):
                    covered[y][x] = True

    outline = (0, 0, 0)
    fill(Rect(body.x0 - k, body.y0 - k, body.x1 + k, body.y1 + k), outline)
    fill(body, (192, 192, 192))
    if rich:
        c.paint(Rect(body.x0, body.y0, body.x0 + 4 * k, body.y1), (160, 164, 172))
    c.paint(Rect(10 * k, 13 * k, 25 * k, 18 * k), (128, 128, 128))
    c.paint(Rect(10 * k, 21 * k, 13 * k, 23 * k), (0, 255, 0))
    c.paint(Rect(10 * k, 25 * k, 13 * k, 27 * k), (255, 255, 0))
    c.paint(Rect(15 * k, 21 * k, 25 * k, 22 * k), (128, 128, 128))
    c.paint(Rect(15 * k, 25 * k, 25 * k, 26 * k), (128, 128, 128))
    # the arrow, outlined
    arrow_outline = Union(Rect(13 * k, 0, 21 * k, 10 * k),
                          Polygon([(8 * k, 8 * k), (26 * k, 8 * k), (17 * k, 19 * k)]))
    arrow = Union(Rect(14 * k, 1 * k, 20 * k, 10 * k),
                  Polygon([(10.5 * k, 9 * k), (23.5 * k, 9 * k), (17 * k, 17 * k)]))
    fill(arrow_outline, (0, 0, 128))
    fill(arrow, (0, 0, 255))
    if rich:
        c.paint(Rect(14 * k, 1 * k, 16 * k, 10 * k), (102, 153, 255))
    return [[c.rows[y][x] if covered[y][x] else None for x in range(size)]
            for y in range(size)]


# ---------------------------------------------------------------------------
# Cursor 130: a hand with the index finger up, the tip at column 7, row 0.
# 'X' black, 'o' white, ' ' transparent.

HAND = [
    "      XXX",
    "     XoooX",
    "     XoooX",
    "     XoooX",
    "     XoooX",
    "     XoooXXX",
    "     XoooXooXXX",
    "     XoooXooXooXX",
    "     XoooXooXooXoX",
    " XXX XoooXooXooXooX",
    " XooXXoooooooooXooX",
    " XoooXooooooooooooX",
    "  XooXooooooooooooX",
    "  XoooooooooooooooX",
    "   XooooooooooooooX",
    "   XoooooooooooooX",
    "    XooooooooooooX",
    "    XoooooooooooX",
    "     XooooooooooX",
    "     XooooooooooX",
    "     XXXXXXXXXXXX",
]


# The hand at 40, 48 and 64 pixels, from parts laid out on the 32-pixel grid
# of HAND: the palm first, then the fingers and the thumb over it. Each part is
# outlined in black where it borders the outside or a part beneath it; the
# fingers and the thumb run into the palm without a line, as in HAND.

HAND_PARTS = [
    Polygon([(4.6, 10), (19, 9.5), (19, 15), (17.6, 18), (17, 21), (5, 21), (5, 18.5),
             (3.1, 14.5), (4.4, 12.8)]),           # palm
    Rect(15, 7.5, 19, 14, 1.6),                    # little finger
    Rect(12, 6, 16, 12, 1.6),                      # ring finger
    Rect(9, 5, 13, 12, 1.6),                       # middle finger
    Rect(5, 0, 10, 12.5, 2.4),                     # index finger
    Segment(2.7, 10.6, 5.4, 14.6, 3.4),            # thumb
]
HAND_TIP = 7.5  # the index finger's middle, where the hot spot sits
HAND_SIZES = [40, 48, 64]


def hand_pixels(size):
    """Rows of 'X' (black), 'o' (white) and ' ' (transparent)."""
    k = size / 32.0
    part = [[None] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            votes = {}
            for sy in SMOOTH:
                for sx in SMOOTH:
                    u, v = (x + sx) / k, (y + sy) / k
                    for index in range(len(HAND_PARTS) - 1, -1, -1):
                        if HAND_PARTS[index].contains(u, v):
                            votes[index] = votes.get(index, 0) + 1
                            break
            if sum(votes.values()) * 2 > len(SMOOTH) ** 2:
                part[y][x] = max(votes, key=lambda i: (votes[i], i))
    width = max(1, size // 32)

    def edge(x, y):
        here = part[y][x]
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            for step in range(1, width + 1):
                nx, ny = x + dx * step, y + dy * step
                if not (0 <= nx < size and 0 <= ny < size) or part[ny][nx] is None:
                    return True
                other = part[ny][nx]
                if other != 0 and here != 0 and other < here:
                    return True
        return False

    rows = []
    for y in range(size):
        rows.append("".join(" " if part[y][x] is None else "X" if edge(x, y) else "o"
                            for x in range(size)))
    return rows


# ---------------------------------------------------------------------------
# File writers

def dib_header(width, height, bpp, colours):
    row = (width * bpp + 31) // 32 * 4
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, row * abs(height),
                       0, 0, colours, 0)


def pack_palette(palette):
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)


def pack_rows(rows, bpp, width):
    """Bottom-up rows; rows hold palette indices (bpp <= 8) or RGB tuples (24)."""
    stride = (width * bpp + 31) // 32 * 4
    out = bytearray()
    for row in reversed(rows):
        line = bytearray()
        if bpp == 24:
            for r, g, b in row:
                line += bytes((b, g, r))
        else:
            per_byte = 8 // bpp
            for i in range(0, width, per_byte):
                value = 0
                for j in range(per_byte):
                    index = row[i + j] if i + j < width else 0
                    value |= index << (8 - bpp * (j + 1))
                line.append(value)
        line += bytes(stride - len(line))
        out += line
    return bytes(out)


def bmp_file(rows, bpp, palette=()):
    height, width = len(rows), len(rows[0])
    info = dib_header(width, height, bpp, len(palette)) + pack_palette(palette)
    bits = pack_rows(rows, bpp, width)
    offset = 14 + len(info)
    return struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset) + info + bits


def icon_image(pixels, bpp, palette):
    """One icon or cursor image: header with doubled height, palette, XOR and AND bits."""
    size = len(pixels)
    indices = [[0 if p is None else nearest(palette, p) for p in row] for row in pixels]
    mask = [[1 if p is None else 0 for p in row] for row in pixels]
    header = dib_header(size, size * 2, bpp, 0)
    header = header[:20] + struct.pack("<I", len(pack_rows(indices, bpp, size)) +
                                       len(pack_rows(mask, 1, size))) + header[24:]
    return header + pack_palette(palette) + pack_rows(indices, bpp, size) + pack_rows(mask, 1, size)


def directory_file(kind, entries):
    """ICO (kind 1) or CUR (kind 2): entries of (size, colours, field1, field2, image)."""
    out = struct.pack("<HHH", 0, kind, len(entries))
    offset = 6 + 16 * len(entries)
    for size, colours, field1, field2, image in entries:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, field1, field2,
                           len(image), offset)
        offset += len(image)
    return out + b"".join(e[4] for e in entries)


def icon_file():
    vga, rich = VGA16, palette256()
    images = [
        (32, 16, icon_image(icon_rgba(32, False), 4, vga)),
        (16, 16, icon_image(icon_rgba(16, False), 4, vga)),
        (16, 0, icon_image(icon_rgba(16, True), 8, rich)),
    ]
    return directory_file(1, [(size, colours, 1, 4 if colours == 16 else 8, image)
                              for size, colours, image in images])


def cursor_file():
    """The hand at 32 pixels (HAND) and at the larger sizes, hot spot on the
    tip of the index finger."""
    shapes = [(32, [(line + " " * 32)[:32] for line in HAND] + [" " * 32] * (32 - len(HAND)), 7)]
    shapes += [(size, hand_pixels(size), int(HAND_TIP * size / 32)) for size in HAND_SIZES]
    entries = []
    for size, rows, hot_x in shapes:
        assert rows[0][hot_x] == "X", (size, rows[0])
        pixels = [[{"X": (0, 0, 0), "o": (255, 255, 255), " ": None}[ch] for ch in row]
                  for row in rows]
        image = icon_image(pixels, 1, [(0, 0, 0), (255, 255, 255)])
        entries.append((size, 0, hot_x, 0, image))
    return directory_file(2, entries)


def write(directory, name, data):
    path = os.path.join(directory, name)
    with open(path, "wb") as f:
        f.write(data)
    print(f"{path}: {len(data)} bytes")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "res"))
    for percent, suffix in SCALES:
        write(out, f"side_panel{suffix}.bmp", bmp_file(side_panel(percent).rows, 24))
        write(out, f"logo{suffix}.bmp", bmp_file(logo(percent).rows, 24))
    write(out, "file_states.bmp", bmp_file(strip_images(), 4, VGA16))
    for size, suffix in STRIP_SIZES:
        write(out, f"file_states{suffix}.bmp", bmp_file(strip_rgb(size), 24))
    write(out, "Tolvane.ico", icon_file())
    write(out, "hand.cur", cursor_file())


if __name__ == "__main__":
    main()
