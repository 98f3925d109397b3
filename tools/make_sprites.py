#!/usr/bin/env python3
"""Draws the game's interface sprites into content/Resources/Sprites/.

    python3 tools/make_sprites.py [--out DIR]

Every sprite is drawn from signed-distance shapes (rounded rectangles, circles, polygons, strokes)
with one pixel of anti-aliasing, in one palette, and written as an 8-bit RGBA PNG with the standard
library (zlib). Nothing is random, so the output is the same bytes on every run.

It also draws the console's two check-box pictures, Image/checkbox_true.png and
Image/checkbox_false.png (200 x 200), which the console loads as raw image resources.

Besides the pictures it writes sprites.json: for each sprite its size in pixels and, for the ones
meant to be nine-sliced (buttons, panels, bars, boxes), the border in pixels as
[left, bottom, right, top]; the corners inside the border keep their size and the middle stretches.
"""

import argparse
import json
import math
import os
import struct
import zlib

# The palette: warm orange for the main action, teal and navy for the sea, gold for rewards.
ORANGE = (0xFF, 0x9A, 0x2E)
GREEN = (0x5C, 0xC9, 0x4A)
BLUE = (0x3A, 0x9B, 0xE8)
RED = (0xE8, 0x4B, 0x3C)
GREY = (0x9A, 0xA3, 0xAE)
NAVY = (0x1B, 0x2A, 0x4A)
CREAM = (0xFF, 0xF4, 0xDE)
WOOD = (0x8A, 0x5A, 0x2B)
GOLD = (0xFF, 0xC9, 0x3C)
GOLD_DARK = (0xC7, 0x7A, 0x12)
WHITE = (0xFF, 0xFF, 0xFF)
SLATE = (0x4A, 0x55, 0x68)


def shade(c, k):
    return tuple(max(0, min(255, int(round(v * k)))) for v in c)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


# Shapes are functions (x, y) -> signed distance in pixels, negative inside. y grows downwards.

def rounded_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return d


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def segment(ax, ay, bx, by, r):
    """A capsule: the line from a to b, r thick on each side, round ends."""
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1.0

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        sign = 1.0
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            ll = ex * ex + ey * ey or 1.0
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / ll))
            px, py = wx - ex * t, wy - ey * t
            best = min(best, px * px + py * py)
            c1 = y >= ay
            c2 = y < by
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                sign = -sign
        return sign * math.sqrt(best)
    return d


def ring_arc(cx, cy, r, width, start, end):
    """A ring of radius r and the given width, only between the angles (degrees, clockwise from +x)."""
    a0, a1 = math.radians(start), math.radians(end)
    ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]

    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        rel = (a - a0) % (2 * math.pi)
        if rel <= (a1 - a0) % (2 * math.pi) or a1 - a0 >= 2 * math.pi:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def offset(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def grown(shape, by):
    return lambda x, y: shape(x, y) - by


def stroke(shape, width):
    return lambda x, y: abs(shape(x, y)) - width / 2


def star_points(cx, cy, outer, inner, n=5):
    pts = []
    for i in range(n * 2):
        a = -math.pi / 2 + i * math.pi / n
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def fill(self, shape, colour, alpha=1.0, gradient=None):
        """Paints a shape over what is there. gradient=(top colour, bottom colour, y0, y1) overrides colour."""
        w = self.w
        for y in range(self.h):
            cy = y + 0.5
            c = colour
            if gradient:
                top, bottom, g0, g1 = gradient
                c = mix(top, bottom, max(0.0, min(1.0, (cy - g0) / max(1.0, g1 - g0))))
            for x in range(w):
                cover = 0.5 - shape(x + 0.5, cy)
                if cover <= 0.0:
                    continue
                a = min(cover, 1.0) * alpha
                p = self.px[y * w + x]
                out_a = a + p[3] * (1 - a)
                if out_a <= 0:
                    continue
                for i in range(3):
                    p[i] = (c[i] * a + p[i] * p[3] * (1 - a)) / out_a
                p[3] = out_a

    def png(self):
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                if a <= 0:
                    rows += b"\0\0\0\0"
                else:
                    rows += bytes((int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                chunk(b"IEND", b""))


SPRITES = {}


def sprite(name, w, h, border=None):
    def register(draw):
        SPRITES[name] = (w, h, border, draw)
        return draw
    return register


def button(base):
    """A rounded, raised button: a darker lip below the face, a soft gloss on top, a dark outline."""
    def draw(c):
        lip = rounded_rect(6, 12, 122, 122, 30)
        face = rounded_rect(6, 6, 122, 112, 30)
        c.fill(grown(union(lip, face), 3), shade(base, 0.35), 0.9)
        c.fill(lip, shade(base, 0.62))
        c.fill(face, None, gradient=(mix(base, WHITE, 0.28), base, 6, 112))
        c.fill(rounded_rect(16, 12, 112, 50, 20), WHITE, 0.22)
    return draw


for _name, _base in (("ButtonOrange", ORANGE), ("ButtonGreen", GREEN), ("ButtonBlue", BLUE),
                     ("ButtonRed", RED), ("ButtonGrey", GREY)):
    sprite(_name, 128, 128, [40, 40, 40, 40])(button(_base))


def round_button(base):
    def draw(c):
        c.fill(circle(64, 66, 59), shade(base, 0.35), 0.9)
        c.fill(circle(64, 68, 55), shade(base, 0.62))
        c.fill(circle(64, 62, 55), None, gradient=(mix(base, WHITE, 0.3), base, 8, 116))
        c.fill(rounded_rect(30, 16, 98, 50, 17), WHITE, 0.22)
    return draw


sprite("ButtonRound", 128, 128)(round_button(BLUE))
sprite("ButtonRoundOrange", 128, 128)(round_button(ORANGE))
sprite("ButtonRoundGreen", 128, 128)(round_button(GREEN))


@sprite("Panel", 128, 128, [44, 44, 44, 44])
def panel(c):
    outer = rounded_rect(2, 2, 126, 126, 32)
    c.fill(outer, shade(WOOD, 0.8))
    c.fill(rounded_rect(8, 8, 120, 120, 26), None, gradient=(CREAM, mix(CREAM, ORANGE, 0.18), 8, 120))
    c.fill(stroke(rounded_rect(14, 14, 114, 114, 21), 2), WOOD, 0.25)


@sprite("PanelDark", 128, 128, [40, 40, 40, 40])
def panel_dark(c):
    c.fill(rounded_rect(2, 2, 126, 126, 30), NAVY, 0.92)
    c.fill(stroke(rounded_rect(5, 5, 123, 123, 27), 3), mix(NAVY, BLUE, 0.6))


@sprite("PanelHeader", 128, 64, [40, 30, 40, 30])
def panel_header(c):
    c.fill(rounded_rect(2, 2, 126, 62, 24), shade(ORANGE, 0.55))
    c.fill(rounded_rect(2, 2, 126, 56, 24), None, gradient=(mix(ORANGE, WHITE, 0.2), ORANGE, 2, 56))


@sprite("BarBack", 64, 32, [15, 15, 15, 15])
def bar_back(c):
    c.fill(rounded_rect(1, 1, 63, 31, 14), NAVY, 0.75)
    c.fill(stroke(rounded_rect(2, 2, 62, 30, 13), 2), WHITE, 0.35)


@sprite("BarFill", 64, 32, [15, 15, 15, 15])
def bar_fill(c):
    c.fill(rounded_rect(4, 4, 60, 28, 11), None, gradient=(WHITE, (0xDD, 0xDD, 0xDD), 4, 28))
    c.fill(rounded_rect(9, 7, 55, 14, 3), WHITE, 0.6)


@sprite("Knob", 64, 64)
def knob(c):
    c.fill(circle(32, 35, 27), NAVY, 0.4)
    c.fill(circle(32, 32, 26), None, gradient=(WHITE, (0xD8, 0xDE, 0xE6), 6, 58))
    c.fill(stroke(circle(32, 32, 26), 2.5), SLATE, 0.8)


@sprite("CheckBox", 64, 64, [20, 20, 20, 20])
def check_box(c):
    c.fill(rounded_rect(3, 5, 61, 63, 14), shade(GREY, 0.5), 0.8)
    c.fill(rounded_rect(3, 2, 61, 59, 14), WHITE)
    c.fill(stroke(rounded_rect(4, 3, 60, 58, 13), 3), SLATE, 0.7)


@sprite("CheckMark", 64, 64)
def check_mark(c):
    tick = union(segment(14, 34, 27, 47, 6), segment(27, 47, 51, 17, 6))
    c.fill(offset(tick, 0, 2), shade(GREEN, 0.45))
    c.fill(tick, GREEN)


@sprite("DropdownArrow", 32, 32)
def dropdown_arrow(c):
    c.fill(grown(polygon([(7, 11), (25, 11), (16, 22)]), 1.5), WHITE)


# Icons: white glyphs with a dark shadow below them, readable on every button colour.

def icon(shape, colour=WHITE):
    def draw(c):
        c.fill(offset(shape, 0, 5), NAVY, 0.45)
        c.fill(grown(shape, 3), shade(NAVY, 0.9), 0.55)
        c.fill(shape, colour)
    return draw


sprite("IconPause", 128, 128)(icon(union(rounded_rect(34, 28, 56, 100, 7), rounded_rect(72, 28, 94, 100, 7))))
sprite("IconPlay", 128, 128)(icon(grown(polygon([(42, 30), (42, 98), (98, 64)]), 4)))
_speaker = union(rounded_rect(22, 48, 46, 80, 4), grown(polygon([(40, 50), (68, 28), (68, 100), (40, 78)]), 2))
sprite("IconSoundOn", 128, 128)(icon(union(_speaker, ring_arc(66, 64, 20, 8, -50, 50),
                                           ring_arc(66, 64, 38, 8, -50, 50))))
sprite("IconSoundOff", 128, 128)(icon(union(_speaker, segment(82, 48, 108, 80, 5), segment(82, 80, 108, 48, 5))))
sprite("IconArrowLeft", 128, 128)(icon(union(segment(78, 26, 42, 64, 11), segment(42, 64, 78, 102, 11))))
sprite("IconArrowRight", 128, 128)(icon(union(segment(50, 26, 86, 64, 11), segment(86, 64, 50, 102, 11))))
sprite("IconClose", 128, 128)(icon(union(segment(36, 36, 92, 92, 10), segment(36, 92, 92, 36, 10))))
sprite("IconHome", 128, 128)(icon(union(grown(polygon([(64, 20), (108, 60), (20, 60)]), 4),
                                        subtract(rounded_rect(32, 56, 96, 104, 5), rounded_rect(54, 74, 74, 104, 3)))))
sprite("IconRestart", 128, 128)(icon(union(ring_arc(64, 66, 34, 14, -40, 230),
                                           grown(polygon([(77, 29), (105, 37), (80, 57)]), 2))))


def gear():
    teeth = [rounded_rect(56, 14, 72, 114, 4)]
    body = union(circle(64, 64, 36), *teeth,
                 *[rotate(teeth[0], 64, 64, a) for a in (45, 90, 135)])
    return subtract(body, circle(64, 64, 15))


def rotate(shape, cx, cy, degrees):
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    return lambda x, y: shape(cx + (x - cx) * ca + (y - cy) * sa, cy - (x - cx) * sa + (y - cy) * ca)


sprite("IconSettings", 128, 128)(icon(gear()))


def star(fill, rim, light):
    def draw(c):
        body = grown(polygon(star_points(64, 68, 56, 24)), 4)
        c.fill(offset(body, 0, 5), NAVY, 0.35)
        c.fill(grown(body, 3), rim)
        c.fill(body, None, gradient=(light, fill, 14, 112))
        c.fill(grown(polygon(star_points(64, 64, 26, 11)), 1), WHITE, 0.28)
    return draw


sprite("StarGold", 128, 128)(star(GOLD, GOLD_DARK, mix(GOLD, WHITE, 0.45)))
sprite("StarGrey", 128, 128)(star(shade(SLATE, 1.2), shade(SLATE, 0.7), mix(SLATE, WHITE, 0.3)))


@sprite("Lock", 128, 128)
def lock(c):
    shackle = ring_arc(64, 50, 25, 12, 180, 360)
    legs = union(rounded_rect(33, 48, 45, 66, 2), rounded_rect(83, 48, 95, 66, 2))
    body = rounded_rect(24, 58, 104, 116, 14)
    c.fill(offset(union(shackle, legs, body), 0, 5), NAVY, 0.4)
    c.fill(union(shackle, legs), None, gradient=((0xE6, 0xEA, 0xF0), GREY, 20, 66))
    c.fill(grown(body, 3), GOLD_DARK)
    c.fill(body, None, gradient=(mix(GOLD, WHITE, 0.35), GOLD, 58, 116))
    c.fill(union(circle(64, 80, 8), segment(64, 82, 64, 98, 4)), shade(GOLD_DARK, 0.55))


@sprite("Coin", 64, 64)
def coin(c):
    c.fill(circle(32, 34, 28), NAVY, 0.35)
    c.fill(circle(32, 32, 28), GOLD_DARK)
    c.fill(circle(32, 31, 25), None, gradient=(mix(GOLD, WHITE, 0.4), GOLD, 6, 56))
    c.fill(stroke(circle(32, 31, 17), 3), GOLD_DARK, 0.7)
    c.fill(grown(polygon(star_points(32, 32, 10, 4.5)), 0.5), GOLD_DARK, 0.8)


@sprite("StickBase", 128, 128)
def stick_base(c):
    c.fill(circle(64, 64, 60), NAVY, 0.35)
    c.fill(stroke(circle(64, 64, 58), 5), WHITE, 0.7)
    for a in (0, 90, 180, 270):
        r = math.radians(a)
        x, y = 64 + 46 * math.cos(r), 64 + 46 * math.sin(r)
        tip = [(x + 7 * math.cos(r), y + 7 * math.sin(r)),
               (x - 5 * math.cos(r) - 7 * math.sin(r), y - 5 * math.sin(r) + 7 * math.cos(r)),
               (x - 5 * math.cos(r) + 7 * math.sin(r), y - 5 * math.sin(r) - 7 * math.cos(r))]
        c.fill(polygon(tip), WHITE, 0.7)


@sprite("StickHandle", 64, 64)
def stick_handle(c):
    c.fill(circle(32, 35, 27), NAVY, 0.4)
    c.fill(circle(32, 32, 26), None, gradient=(WHITE, (0xC8, 0xD6, 0xE8), 6, 58))
    c.fill(stroke(circle(32, 32, 26), 3), BLUE, 0.9)


def checkbox(ticked):
    def draw(c):
        c.fill(rounded_rect(14, 20, 186, 192, 36), shade(GREY, 0.5), 0.8)
        c.fill(rounded_rect(14, 10, 186, 182, 36), WHITE)
        c.fill(stroke(rounded_rect(16, 12, 184, 180, 34), 8), SLATE, 0.8)
        if ticked:
            tick = union(segment(50, 98, 86, 134, 16), segment(86, 134, 152, 56, 16))
            c.fill(offset(tick, 0, 5), shade(GREEN, 0.45))
            c.fill(tick, GREEN)
    return draw


PICTURES = {"checkbox_true": checkbox(True), "checkbox_false": checkbox(False)}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "Resources"))
    args = parser.parse_args()
    out_dir = os.path.join(args.out, "Sprites")
    os.makedirs(out_dir, exist_ok=True)
    meta = {}
    for name in sorted(SPRITES):
        w, h, border, draw = SPRITES[name]
        c = Canvas(w, h)
        draw(c)
        data = c.png()
        with open(os.path.join(out_dir, name + ".png"), "wb") as f:
            f.write(data)
        entry = {"size": [w, h]}
        if border:
            entry["border"] = border
        meta[name] = entry
        print(f"{name}.png {w}x{h} {len(data)} bytes" + (f" border {border}" if border else ""))
    with open(os.path.join(out_dir, "sprites.json"), "w") as f:
        json.dump(meta, f, indent=1, sort_keys=True)
        f.write("\n")
    image_dir = os.path.join(args.out, "Image")
    os.makedirs(image_dir, exist_ok=True)
    for name, draw in sorted(PICTURES.items()):
        c = Canvas(200, 200)
        draw(c)
        data = c.png()
        with open(os.path.join(image_dir, name + ".png"), "wb") as f:
            f.write(data)
        print(f"Image/{name}.png 200x200 {len(data)} bytes")


if __name__ == "__main__":
    main()
