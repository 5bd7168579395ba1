#!/usr/bin/python3
"""Draws every picture the game ships into assets/Resources, the same bytes on every run.

Run with the system python3 (Debian's python3-pil): /usr/bin/python3 tools/make-art.py
One look for everything: deep indigo night, violet shadows, warm gold and candle orange for what
the player can touch, paper white for text panels; flat shapes with soft gradients and a thin gold
outline. Shapes are drawn at two or four times the size and scaled down, which gives smooth edges
without any anti-aliasing of our own; pictures are then reduced to a palette, which keeps them small.
A list of every picture with its size goes to stdout; assets/Resources/ART.md explains the roles.
"""

import json
import math
import random
import sys
import zlib
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageOps

ROOT = Path(__file__).resolve().parent.parent / "assets" / "Resources"
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"  # fonts-wqy-microhei, face 0

# ---------------------------------------------------------------- palette


def hexc(s, a=255):
    s = s.lstrip("#")
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)


NIGHT0 = hexc("0c0a22")    # deepest sky
NIGHT1 = hexc("171540")    # indigo
NIGHT2 = hexc("262257")    # lighter indigo
VIOLET0 = hexc("2b1f4f")   # violet shadow
VIOLET1 = hexc("3d2b69")
VIOLET2 = hexc("57408a")
VIOLET3 = hexc("7a62b0")
GOLD = hexc("e6b84c")
GOLD_LIGHT = hexc("f7dc92")
GOLD_DARK = hexc("a9772c")
CANDLE = hexc("f08a3c")
CANDLE_LIGHT = hexc("ffc36b")
PAPER = hexc("f5efe0")
PAPER_SHADE = hexc("e3d6ba")
INK = hexc("2a2342")
SKIN = hexc("f3d3b8")
SKIN_SHADE = hexc("e2b597")
BLUSH = hexc("e88a8a", 110)

CAST = {
    # ID: main colour, darker, hair, hair shade
    "Lily": (hexc("d9607e"), hexc("a33d5c"), hexc("6e3444"), hexc("4e2232")),
    "Ken": (hexc("8a9a3c"), hexc("5f6b24"), hexc("4a3426"), hexc("33231a")),
    "Mia": (hexc("2fa6a0"), hexc("1d7672"), hexc("22223e"), hexc("15152a")),
    "Tom": (hexc("5a78a8"), hexc("3c5480"), hexc("9a98a8"), hexc("6e6c80")),
    "Mentor": (hexc("8a5cc0"), hexc("5e3a8e"), hexc("ece6f2"), hexc("c2b8d2")),
}


def mix(c1, c2, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


# ---------------------------------------------------------------- shapes
# A shape is a list of operations in the picture's design units; they are drawn into one mask.


def E(x0, y0, x1, y1):
    return ("ellipse", (x0, y0, x1, y1))


def C(cx, cy, r, ry=None):
    return ("ellipse", (cx - r, cy - (ry or r), cx + r, cy + (ry or r)))


def R(x0, y0, x1, y1, r=0):
    return ("rect", (x0, y0, x1, y1), r)


def P(*pts):
    return ("poly", [tuple(p) for p in pts])


def L(pts, w):
    return ("line", [tuple(p) for p in pts], w)


def PIE(box, a0, a1):
    return ("pie", box, a0, a1)


def CUT(op):
    return ("cut", op)


def _extent(op):
    kind = op[0]
    if kind == "cut":
        return None
    if kind in ("ellipse", "rect", "pie"):
        return op[1]
    pts = op[1]
    w = op[2] / 2 if kind == "line" else 0
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return (min(xs) - w, min(ys) - w, max(xs) + w, max(ys) + w)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rgrad_mask(w, h, power=2.0):
    """255 in the middle of a w x h ellipse, falling to 0 at its edge."""
    g = Image.radial_gradient("L").resize((max(1, w), max(1, h)), Image.BILINEAR)
    lut = [int(255 * max(0.0, 1 - v / 128) ** power) if v < 128 else 0 for v in range(256)]
    return g.point(lut)


def column(h, stops):
    """A 1 x h picture whose rows run through the colour stops [(t, colour), ...]."""
    col = Image.new("RGBA", (1, max(1, h)))
    data = []
    for y in range(max(1, h)):
        t = y / max(1, h - 1)
        for i in range(len(stops) - 1):
            t0, c0 = stops[i]
            t1, c1 = stops[i + 1]
            if t <= t1 or i == len(stops) - 2:
                data.append(mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0))
                break
    col.putdata(data)
    return col


class Pic:
    """A picture drawn in design units (`unit` pixels each) at `ss` times its final size."""

    def __init__(self, w, h, ss=2, unit=1.0, bg=(0, 0, 0, 0)):
        self.w, self.h = int(round(w * unit)), int(round(h * unit))
        self.ss = ss
        self.k = ss * unit
        self.im = Image.new("RGBA", (self.w * ss, self.h * ss), bg)

    # -- masks
    def _region(self, box, pad):
        k = self.k
        x0 = max(0, int(math.floor((box[0] - pad) * k)))
        y0 = max(0, int(math.floor((box[1] - pad) * k)))
        x1 = min(self.im.width, int(math.ceil((box[2] + pad) * k)))
        y1 = min(self.im.height, int(math.ceil((box[3] + pad) * k)))
        if x1 <= x0 or y1 <= y0:
            return None
        return (x0, y0, x1, y1)

    def mask(self, ops, pad=2, region=None):
        boxes = [b for b in (_extent(o) for o in ops) if b]
        if not boxes:
            return None, None
        box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
        reg = region or self._region(box, pad)
        if reg is None:
            return None, None
        m = Image.new("L", (reg[2] - reg[0], reg[3] - reg[1]), 0)
        d = ImageDraw.Draw(m)
        k = self.k
        ox, oy = reg[0], reg[1]

        def tr(p):
            return (p[0] * k - ox, p[1] * k - oy)

        for op in ops:
            value = 255
            if op[0] == "cut":
                op = op[1]
                value = 0
            kind = op[0]
            if kind == "ellipse":
                b = op[1]
                d.ellipse([tr((b[0], b[1])), tr((b[2], b[3]))], fill=value)
            elif kind == "rect":
                b, r = op[1], op[2]
                if r > 0:
                    d.rounded_rectangle([tr((b[0], b[1])), tr((b[2], b[3]))], radius=r * k, fill=value)
                else:
                    d.rectangle([tr((b[0], b[1])), tr((b[2], b[3]))], fill=value)
            elif kind == "poly":
                d.polygon([tr(p) for p in op[1]], fill=value)
            elif kind == "line":
                pts = [tr(p) for p in op[1]]
                w = max(1, int(round(op[2] * k)))
                d.line(pts, fill=value, width=w, joint="curve")
                r = w / 2
                for p in (pts[0], pts[-1]):
                    d.ellipse([p[0] - r, p[1] - r, p[0] + r, p[1] + r], fill=value)
            elif kind == "pie":
                b = op[1]
                d.pieslice([tr((b[0], b[1])), tr((b[2], b[3]))], op[2], op[3], fill=value)
        return m, reg

    def _fill_image(self, fill, reg, box):
        w, h = reg[2] - reg[0], reg[3] - reg[1]
        if isinstance(fill, tuple) and isinstance(fill[0], int):
            return Image.new("RGBA", (w, h), fill)
        kind = fill[0]
        k = self.k
        if kind in ("v", "h"):
            stops = fill[1]
            if kind == "v":
                g0, g1 = box[1] * k - reg[1], box[3] * k - reg[1]
                size = h
            else:
                g0, g1 = box[0] * k - reg[0], box[2] * k - reg[0]
                size = w
            span = max(1, int(round(g1 - g0)))
            col = column(span, stops)
            strip = Image.new("RGBA", (1, size), stops[0][1])
            # Rows before the shape's top keep the first stop, rows after its bottom the last.
            strip.paste(Image.new("RGBA", (1, size), stops[-1][1]), (0, int(round(g1))))
            strip.paste(col, (0, int(round(g0))))
            if kind == "h":
                strip = strip.transpose(Image.TRANSPOSE)
                return strip.resize((w, h), Image.NEAREST)
            return strip.resize((w, h), Image.NEAREST)
        if kind == "r":  # ("r", inner, outer[, (cx, cy, rx, ry)])
            inner, outer = fill[1], fill[2]
            if len(fill) > 3:
                cx, cy, rx, ry = fill[3]
            else:
                cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
                rx, ry = (box[2] - box[0]) / 2, (box[3] - box[1]) / 2
            gm = rgrad_mask(int(2 * rx * k), int(2 * ry * k), power=1.0)
            out = Image.new("RGBA", (w, h), outer)
            out.paste(Image.new("RGBA", gm.size, inner), (int(cx * k - rx * k - reg[0]), int(cy * k - ry * k - reg[1])), gm)
            return out
        raise ValueError(fill)

    def paint(self, ops, fill, line=GOLD, lw=2.0, alpha=1.0, inner_line=None):
        m, reg = self.mask(ops, pad=2)
        if m is None:
            return
        boxes = [b for b in (_extent(o) for o in ops) if b]
        box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
        if fill is not None:
            f = self._fill_image(fill, reg, box)
            a = ImageChops.multiply(f.getchannel("A"), m)
            if alpha < 1:
                a = a.point(lambda v: int(v * alpha))
            f.putalpha(a)
            self.im.alpha_composite(f, (reg[0], reg[1]))
        if line is not None and lw > 0:
            r = lw * self.k
            eroded = m.filter(ImageFilter.BoxBlur(r)).point(lambda v: 255 if v >= 252 else 0)
            ring = ImageChops.subtract(m, eroded)
            if alpha < 1:
                ring = ring.point(lambda v: int(v * alpha))
            lay = Image.new("RGBA", m.size, line[:3] + (0,))
            la = ring if len(line) < 4 or line[3] == 255 else ring.point(lambda v: v * line[3] // 255)
            lay.putalpha(la)
            self.im.alpha_composite(lay, (reg[0], reg[1]))

    def shadow(self, ops, dx=0, dy=8, blur=10, color=None, alpha=0.5):
        color = color or VIOLET0
        shifted = [_shift(o, dx, dy) for o in ops]
        m, reg = self.mask(shifted, pad=blur * 3)
        if m is None:
            return
        m = m.filter(ImageFilter.GaussianBlur(blur * self.k))
        lay = Image.new("RGBA", m.size, color[:3] + (0,))
        lay.putalpha(m.point(lambda v: int(v * alpha)))
        self.im.alpha_composite(lay, (reg[0], reg[1]))

    def glow(self, cx, cy, rx, ry, color, strength=0.6, power=2.0):
        k = self.k
        reg = self._region((cx - rx, cy - ry, cx + rx, cy + ry), 0)
        if reg is None:
            return
        full = rgrad_mask(int(2 * rx * k), int(2 * ry * k), power)
        fx, fy = int((cx - rx) * k), int((cy - ry) * k)
        m = full.crop((reg[0] - fx, reg[1] - fy, reg[2] - fx, reg[3] - fy))
        lay = Image.new("RGBA", m.size, color[:3] + (0,))
        lay.putalpha(m.point(lambda v: int(v * strength)))
        self.im.alpha_composite(lay, (reg[0], reg[1]))

    def _overlay(self, box, pad, draw):
        """Draws onto a see-through layer over the box, then lays it over the picture
        (ImageDraw replaces RGBA pixels instead of blending them)."""
        reg = self._region(box, pad)
        if reg is None:
            return
        lay = Image.new("RGBA", (reg[2] - reg[0], reg[3] - reg[1]), (0, 0, 0, 0))
        draw(ImageDraw.Draw(lay), reg[0], reg[1])
        self.im.alpha_composite(lay, (reg[0], reg[1]))

    def dots(self, pts, color):
        """Small round dots [(x, y, r), ...]."""
        if not pts:
            return
        k = self.k
        box = (min(x - r for x, y, r in pts), min(y - r for x, y, r in pts), max(x + r for x, y, r in pts), max(y + r for x, y, r in pts))

        def draw(d, ox, oy):
            for x, y, r in pts:
                d.ellipse([(x - r) * k - ox, (y - r) * k - oy, (x + r) * k - ox, (y + r) * k - oy], fill=color)

        self._overlay(box, 2, draw)

    def strokes(self, segs, color, w):
        """Straight strokes [(x0, y0, x1, y1), ...] of width w."""
        if not segs:
            return
        k = self.k
        box = (min(min(a[0], a[2]) for a in segs), min(min(a[1], a[3]) for a in segs),
               max(max(a[0], a[2]) for a in segs), max(max(a[1], a[3]) for a in segs))

        def draw(d, ox, oy):
            for (x0, y0, x1, y1) in segs:
                d.line([(x0 * k - ox, y0 * k - oy), (x1 * k - ox, y1 * k - oy)], fill=color, width=max(1, int(round(w * k))))

        self._overlay(box, w + 2, draw)

    def text(self, x, y, s, size, color, anchor="mm", stroke=0, stroke_color=None):
        k = self.k
        font = ImageFont.truetype(FONT, int(size * k), index=0)
        m = Image.new("L", self.im.size, 0)
        d = ImageDraw.Draw(m)
        d.text((x * k, y * k), s, font=font, fill=255, anchor=anchor)
        if stroke:
            ms = Image.new("L", self.im.size, 0)
            ImageDraw.Draw(ms).text((x * k, y * k), s, font=font, fill=255, anchor=anchor,
                                    stroke_width=int(stroke * k), stroke_fill=255)
            lay = Image.new("RGBA", self.im.size, stroke_color[:3] + (0,))
            lay.putalpha(ms)
            self.im.alpha_composite(lay)
        lay = Image.new("RGBA", self.im.size, color[:3] + (0,))
        lay.putalpha(m)
        self.im.alpha_composite(lay)

    def clip(self, ops):
        """Keeps only what lies inside the shape."""
        m, reg = self.mask(ops, pad=0, region=(0, 0, self.im.width, self.im.height))
        a = ImageChops.multiply(self.im.getchannel("A"), m)
        self.im.putalpha(a)

    def final(self):
        return self.im.resize((self.w, self.h), Image.LANCZOS)


def _shift(op, dx, dy):
    kind = op[0]
    if kind == "cut":
        return ("cut", _shift(op[1], dx, dy))
    if kind in ("ellipse", "pie"):
        b = op[1]
        return (kind, (b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy)) + tuple(op[2:])
    if kind == "rect":
        b = op[1]
        return ("rect", (b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy), op[2])
    pts = [(x + dx, y + dy) for x, y in op[1]]
    return (kind, pts) + tuple(op[2:])


# ---------------------------------------------------------------- output

WRITTEN = []


def save(img, rel, colors=256, opaque=False):
    """Writes a picture as an optimised palette PNG (RGBA palettes keep soft edges).
    `opaque` pictures (backgrounds, endings, maps) must have no see-through pixel."""
    path = ROOT / (rel + ".png")
    path.parent.mkdir(parents=True, exist_ok=True)
    if img.mode != "RGBA":
        img = img.convert("RGBA")
    is_opaque = img.getchannel("A").getextrema() == (255, 255)
    if opaque and not is_opaque:
        raise SystemExit("make-art: %s should be opaque but has see-through pixels" % rel)
    opaque = is_opaque
    src = img.convert("RGB") if opaque else img
    q = src.quantize(colors=colors, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.FLOYDSTEINBERG)
    q.save(path, optimize=True)
    WRITTEN.append((rel, img.width, img.height, path.stat().st_size))


def save_atlas(rel, sheet, sprites):
    save(sheet, rel)
    doc = {"sprites": [{"name": n, "rect": list(r)} for n, r in sprites]}
    path = ROOT / (rel + ".atlas.json")
    path.write_text(json.dumps(doc, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


def rng_for(name):
    return random.Random(zlib.crc32(name.encode("utf-8")))


# ---------------------------------------------------------------- scenery

W, H = 1920, 1080


def sky(p, stops, rng, stars=160, star_alpha=200, moon=(1480, 200, 70), moon_color=GOLD_LIGHT):
    p.paint([R(0, 0, W, H)], ("v", stops), line=None)
    pts = []

    def clear_of_moon(x, y):
        return not moon or math.hypot(x - moon[0], y - moon[1]) > moon[2] * 1.4

    for _ in range(stars):
        x, y = rng.uniform(0, W), rng.uniform(0, H * 0.62)
        r = rng.choice((1.0, 1.2, 1.5, 1.5, 2.2))
        y = y * (0.35 + 0.65 * (y / (H * 0.62)))
        if clear_of_moon(x, y):
            pts.append((x, y, r))
    p.dots(pts, with_alpha(PAPER, star_alpha))
    for _ in range(stars // 20):
        x, y = rng.uniform(60, W - 60), rng.uniform(40, H * 0.35)
        if clear_of_moon(x, y):
            p.paint([P(*star_points(x, y, 9, 2.5, 4))], with_alpha(GOLD_LIGHT, star_alpha), line=None)
    if moon:
        mx, my, mr = moon
        p.glow(mx, my, mr * 4, mr * 4, moon_color, 0.25)
        p.paint([C(mx, my, mr), CUT(C(mx + mr * 0.45, my - mr * 0.25, mr * 0.9))], ("v", [(0, GOLD_LIGHT), (1, GOLD)]), line=None)


def house(p, x, w, top, ground, roof_h, body, lit, rng, window_light=CANDLE_LIGHT, chimney=True):
    """A town house front: body, pitched roof, windows (lit or not)."""
    p.shadow([R(x, top, x + w, ground)], dx=10, dy=0, blur=14, alpha=0.35)
    p.paint([R(x, top, x + w, ground)], ("v", [(0, body), (1, mix(body, VIOLET0, 0.5))]), line=with_alpha(VIOLET3, 150), lw=1.5)
    roof = mix(body, NIGHT0, 0.45)
    p.paint([P((x - 18, top + 2), (x + w / 2, top - roof_h), (x + w + 18, top + 2))], ("v", [(0, roof), (1, mix(roof, VIOLET1, 0.4))]),
            line=with_alpha(VIOLET3, 140), lw=1.5)
    if chimney:
        cx = x + w * (0.68 if rng.random() < 0.5 else 0.25)
        p.paint([R(cx, top - roof_h * 0.75, cx + 26, top - roof_h * 0.25)], roof, line=None)
    cols = max(1, int(w // 110))
    rows = max(1, int((ground - top - 60) // 150))
    gap = w / cols
    for r in range(rows):
        for c in range(cols):
            wx = x + gap * c + gap / 2
            wy = top + 50 + r * 150
            on = lit(rng)
            if on:
                p.glow(wx, wy + 40, 80, 80, window_light, 0.22)
                fill = ("v", [(0, CANDLE_LIGHT), (1, CANDLE)])
            else:
                fill = ("v", [(0, mix(NIGHT1, VIOLET1, 0.5)), (1, NIGHT1)])
            p.paint([R(wx - 26, wy, wx + 26, wy + 84, 4)], fill, line=mix(body, GOLD_DARK, 0.5), lw=3)
            p.strokes([(wx, wy + 2, wx, wy + 82), (wx - 24, wy + 38, wx + 24, wy + 38)], mix(body, INK, 0.3), 3)


def lamp(p, x, ground, on=True, h=340):
    post = mix(NIGHT0, VIOLET1, 0.4)
    p.paint([R(x - 6, ground - h, x + 6, ground), R(x - 18, ground - 16, x + 18, ground)], post, line=None)
    p.paint([P((x - 22, ground - h - 50), (x + 22, ground - h - 50), (x + 14, ground - h), (x - 14, ground - h))],
            ("v", [(0, CANDLE_LIGHT), (1, CANDLE)]) if on else mix(NIGHT1, VIOLET1, 0.5), line=GOLD_DARK, lw=2)
    p.paint([P((x - 30, ground - h - 50), (x, ground - h - 72), (x + 30, ground - h - 50))], post, line=None)
    if on:
        p.glow(x, ground - h - 25, 220, 220, CANDLE_LIGHT, 0.35)
        p.glow(x, ground - 4, 170, 30, CANDLE_LIGHT, 0.25)


def shop_front(p, cx, ground, scale, mood, rng):
    """The fortune-teller's shop: awning, round window, door and hanging sign."""
    s = scale
    x0, x1 = cx - 330 * s, cx + 330 * s
    top = ground - 560 * s
    lit = mood in ("night", "dawn", "rain")
    body = {"night": hexc("3a2a64"), "rain": hexc("302a58"), "dawn": hexc("5a4078"), "dark": hexc("221c3c")}[mood]
    p.shadow([R(x0, top, x1, ground)], dx=14, dy=0, blur=20, alpha=0.45)
    p.paint([R(x0, top, x1, ground)], ("v", [(0, mix(body, VIOLET2, 0.25)), (1, mix(body, VIOLET0, 0.5))]), line=GOLD_DARK, lw=2.5)
    # roof and its star finial
    roof = mix(body, NIGHT0, 0.4)
    p.paint([P((x0 - 40 * s, top + 4), (cx, top - 200 * s), (x1 + 40 * s, top + 4))], ("v", [(0, roof), (1, mix(roof, VIOLET1, 0.3))]),
            line=GOLD_DARK, lw=2.5)
    p.paint([P(*star_points(cx, top - 220 * s, 26 * s, 10 * s))], GOLD if lit else GOLD_DARK, line=None)
    # round upper window
    wl = ("r", CANDLE_LIGHT, CANDLE) if lit else ("v", [(0, NIGHT2), (1, NIGHT0)])
    if lit:
        p.glow(cx, top + 130 * s, 230 * s, 230 * s, CANDLE_LIGHT, 0.3 if mood != "dawn" else 0.18)
    p.paint([C(cx, top + 130 * s, 86 * s)], wl, line=GOLD, lw=4 * s)
    p.strokes([(cx - 86 * s, top + 130 * s, cx + 86 * s, top + 130 * s), (cx, top + 44 * s, cx, top + 216 * s)], with_alpha(INK, 200), 4 * s)
    # awning, striped
    aw_top, aw_bot = top + 250 * s, top + 330 * s
    n = 9
    for i in range(n):
        ax0 = x0 - 20 * s + i * (x1 - x0 + 40 * s) / n
        ax1 = ax0 + (x1 - x0 + 40 * s) / n
        col = (GOLD if i % 2 == 0 else VIOLET2) if lit else (GOLD_DARK if i % 2 == 0 else VIOLET1)
        if mood == "dark":
            col = mix(col, NIGHT0, 0.5)
        p.paint([P((ax0, aw_top), (ax1, aw_top), (ax1, aw_bot - 20 * s), ((ax0 + ax1) / 2, aw_bot), (ax0, aw_bot - 20 * s))],
                ("v", [(0, col), (1, mix(col, VIOLET0, 0.35))]), line=None)
    p.paint([R(x0 - 24 * s, aw_top - 10 * s, x1 + 24 * s, aw_top + 6 * s, 4 * s)], GOLD_DARK, line=None)
    # shop window (left) and door (right)
    wx0, wx1, wy0, wy1 = x0 + 50 * s, cx + 40 * s, top + 360 * s, ground - 70 * s
    if lit:
        p.glow((wx0 + wx1) / 2, (wy0 + wy1) / 2, 300 * s, 180 * s, CANDLE_LIGHT, 0.25 if mood != "dawn" else 0.15)
        win = ("v", [(0, CANDLE_LIGHT), (1, CANDLE)])
    else:
        win = ("v", [(0, NIGHT2), (1, NIGHT0)])
    p.paint([R(wx0, wy0, wx1, wy1, 6 * s)], win, line=GOLD, lw=4 * s)
    if lit:  # shelves and jars behind the glass, as dark shapes
        for j in range(5):
            jx = wx0 + 40 * s + j * 54 * s
            p.paint([R(jx, wy1 - 90 * s - (j % 2) * 20 * s, jx + 36 * s, wy1 - 30 * s, 8 * s)], with_alpha(VIOLET1, 170), line=None)
        p.paint([R(wx0 + 10 * s, wy1 - 32 * s, wx1 - 10 * s, wy1 - 22 * s)], with_alpha(VIOLET1, 200), line=None)
    dx0, dx1 = cx + 110 * s, x1 - 60 * s
    p.paint([R(dx0, top + 380 * s, dx1, ground, 60 * s), R(dx0, top + 440 * s, dx1, ground)],
            ("v", [(0, mix(body, INK, 0.4)), (1, mix(body, NIGHT0, 0.6))]), line=GOLD_DARK, lw=3 * s)
    p.paint([C(dx0 + 30 * s, (top + 380 * s + ground) / 2 + 30 * s, 9 * s)], GOLD, line=None)
    # hanging sign with moon and star
    sx, sy = x1 + 10 * s, top + 280 * s
    p.strokes([(x1 - 20 * s, sy - 60 * s, x1 + 110 * s, sy - 60 * s)], GOLD_DARK, 6 * s)
    p.strokes([(sx + 40 * s, sy - 60 * s, sx + 40 * s, sy - 36 * s), (sx + 110 * s, sy - 60 * s, sx + 110 * s, sy - 36 * s)], GOLD_DARK, 3 * s)
    p.paint([R(sx + 20 * s, sy - 36 * s, sx + 130 * s, sy + 74 * s, 14 * s)], ("v", [(0, VIOLET2), (1, VIOLET0)]), line=GOLD, lw=3 * s)
    mc = GOLD if lit else GOLD_DARK
    p.paint([C(sx + 75 * s, sy + 19 * s, 30 * s), CUT(C(sx + 88 * s, sy + 10 * s, 26 * s))], mc, line=None)
    p.paint([P(*star_points(sx + 98 * s, sy + 30 * s, 11 * s, 4 * s))], mc, line=None)
    # step
    p.paint([R(dx0 - 20 * s, ground - 12 * s, dx1 + 20 * s, ground + 10 * s, 4 * s)], mix(body, NIGHT0, 0.5), line=None)
    return (x0, top, x1, ground)


def ground_band(p, top, color_top, color_bottom, rng, stones=True):
    p.paint([R(0, top, W, H)], ("v", [(0, color_top), (1, color_bottom)]), line=None)
    if stones:
        for row in range(9):
            y = top + 18 + row * (row + 4) * 5.5
            if y > H:
                break
            hgt = 6 + row * 1.6
            wdt = 40 + row * 10
            off = rng.uniform(0, wdt)
            x = -off
            while x < W:
                p.paint([E(x, y, x + wdt - 8, y + hgt)], with_alpha(mix(color_top, PAPER, 0.08), 70), line=None)
                x += wdt + rng.uniform(0, 8)


def rain(p, rng, n=900, alpha=90):
    segs = []
    for _ in range(n):
        x, y = rng.uniform(-100, W + 100), rng.uniform(-60, H)
        ln = rng.uniform(26, 60)
        segs.append((x, y, x - ln * 0.25, y + ln))
    p.strokes(segs, with_alpha(hexc("c6cdf0"), alpha), 1.6)


def street(p, mood, rng, shop_scale=1.0, shop_x=960):
    moods = {
        "night": ([(0, NIGHT0), (0.55, NIGHT1), (1, VIOLET1)], 180),
        "rain": ([(0, hexc("0e0f22")), (0.6, hexc("1c1f40")), (1, hexc("2c2a52"))], 40),
        "dawn": ([(0, hexc("2a2060")), (0.35, hexc("7a4a8c")), (0.6, hexc("e08a7a")), (0.75, hexc("f6c07a")), (1, hexc("f6c07a"))], 30),
        "dark": ([(0, hexc("050510")), (0.7, hexc("0d0b20")), (1, hexc("15112c"))], 60),
    }
    stops, nstars = moods[mood]
    moon = {"night": (1520, 190, 64), "rain": None, "dawn": None, "dark": (300, 160, 40)}[mood]
    sky(p, stops, rng, stars=nstars, star_alpha=200 if mood != "dark" else 90, moon=moon,
        moon_color=GOLD_LIGHT if mood != "dark" else hexc("8a84a8"))
    if mood == "dawn":
        p.glow(1500, 780, 700, 380, hexc("ffd68a"), 0.6)
        p.paint([C(1500, 800, 120)], ("v", [(0, hexc("fff0c0")), (1, hexc("ffc36b"))]), line=None)
    if mood == "rain":  # low clouds
        for i in range(7):
            cx = 150 + i * 300 + rng.uniform(-60, 60)
            p.paint([E(cx - 260, 60 + rng.uniform(0, 100), cx + 260, 260 + rng.uniform(0, 80))], with_alpha(hexc("2a2c52"), 160), line=None)
    ground = 860
    house_tone = {"night": hexc("2e2456"), "rain": hexc("262450"), "dawn": hexc("4e3a70"), "dark": hexc("1a1630")}[mood]
    lit_p = {"night": 0.45, "rain": 0.3, "dawn": 0.12, "dark": 0.0}[mood]
    xs = [-40, 220, 460]
    widths = [250, 230, 200]
    for x, w in zip(xs, widths):
        top = ground - rng.uniform(420, 560)
        house(p, x, w, top, ground, rng.uniform(90, 140), mix(house_tone, VIOLET1, rng.uniform(0, 0.4)), lambda r: r.random() < lit_p, rng)
    for x, w in zip([1300, 1530, 1740], [220, 200, 240]):
        top = ground - rng.uniform(420, 560)
        house(p, x, w, top, ground, rng.uniform(90, 140), mix(house_tone, VIOLET1, rng.uniform(0, 0.4)), lambda r: r.random() < lit_p, rng)
    gt = {"night": (hexc("2c2250"), hexc("151232")), "rain": (hexc("24234a"), hexc("101028")),
          "dawn": (hexc("6a4a6e"), hexc("3a2a50")), "dark": (hexc("18142c"), hexc("08070f"))}[mood]
    ground_band(p, ground, gt[0], gt[1], rng)
    if mood == "rain":
        for i in range(6):
            px = 150 + i * 330 + rng.uniform(-50, 50)
            py = ground + 60 + rng.uniform(0, 120)
            p.paint([E(px - 120, py - 14, px + 120, py + 14)], with_alpha(hexc("5a5c98"), 90), line=None)
    box = shop_front(p, shop_x, ground, shop_scale, mood, rng)
    lamp(p, shop_x - 390 * shop_scale, ground, on=mood in ("night", "rain"))
    lamp(p, shop_x + 520 * shop_scale, ground, on=mood in ("night", "rain"))
    if mood in ("night", "rain", "dawn"):
        p.glow(shop_x, ground + 40, 420, 70, CANDLE_LIGHT, 0.3 if mood != "dawn" else 0.15)
    if mood == "rain":
        rain(p, rng)
        p.paint([R(0, 0, W, H)], with_alpha(hexc("1a2040"), 50), line=None)
    if mood == "dark":
        p.paint([R(0, 0, W, H)], ("r", with_alpha(NIGHT0, 0), with_alpha(NIGHT0, 200), (W / 2, H / 2, W * 0.75, H * 0.8)), line=None)
    return box


def shelf(p, x0, x1, y, rng, items=True, empty_gap=None):
    p.shadow([R(x0, y, x1, y + 18)], dy=10, blur=8, alpha=0.45)
    p.paint([R(x0, y, x1, y + 18, 3)], ("v", [(0, hexc("6a4a5a")), (1, hexc("3e2a40"))]), line=GOLD_DARK, lw=1.5)
    if not items:
        return
    x = x0 + 14
    palette = [hexc("d9607e"), hexc("2fa6a0"), hexc("8a5cc0"), GOLD, hexc("5a78a8"), hexc("8a9a3c"), CANDLE]
    while x < x1 - 40:
        if empty_gap and empty_gap[0] <= x <= empty_gap[1]:
            x = empty_gap[1] + 10
            continue
        kind = rng.random()
        col = rng.choice(palette)
        if kind < 0.45:  # jar
            w, h = rng.uniform(34, 50), rng.uniform(50, 80)
            p.paint([R(x, y - h, x + w, y, 8)], ("v", [(0, mix(col, PAPER, 0.35)), (1, col)]), line=GOLD_DARK, lw=1.5)
            p.paint([R(x + 4, y - h - 10, x + w - 4, y - h + 2, 3)], GOLD_DARK, line=None)
            x += w + rng.uniform(6, 14)
        elif kind < 0.8:  # books
            for _ in range(rng.randint(2, 5)):
                w, h = rng.uniform(14, 22), rng.uniform(60, 95)
                c = rng.choice(palette)
                p.paint([R(x, y - h, x + w, y, 2)], ("h", [(0, mix(c, INK, 0.2)), (1, mix(c, INK, 0.45))]), line=None)
                p.strokes([(x + 2, y - h + 12, x + w - 2, y - h + 12)], with_alpha(GOLD_LIGHT, 200), 2)
                x += w + 2
            x += rng.uniform(8, 18)
        else:  # round bottle
            r = rng.uniform(20, 28)
            p.paint([C(x + r, y - r, r), R(x + r - 7, y - 2 * r - 22, x + r + 7, y - r)], ("v", [(0, mix(col, PAPER, 0.4)), (1, col)]),
                    line=GOLD_DARK, lw=1.5)
            x += 2 * r + rng.uniform(8, 16)


def hanging_lamp(p, x, y):
    p.strokes([(x, 0, x, y)], GOLD_DARK, 3)
    p.glow(x, y + 30, 260, 260, CANDLE_LIGHT, 0.3)
    p.paint([P((x - 40, y + 10), (x + 40, y + 10), (x + 28, y + 70), (x - 28, y + 70))], ("v", [(0, CANDLE_LIGHT), (1, CANDLE)]), line=GOLD, lw=2.5)
    p.paint([P((x - 50, y + 12), (x, y - 20), (x + 50, y + 12))], GOLD_DARK, line=GOLD, lw=2)
    p.paint([C(x, y + 78, 8)], GOLD, line=None)


def shop_interior(p, rng, desks=True):
    """Inside the shop: star-papered wall, arched window on the night, shelves, lamps, floor."""
    p.paint([R(0, 0, W, H)], ("v", [(0, hexc("1e1844")), (0.7, hexc("33265e")), (1, hexc("3a2a62"))]), line=None)
    # wallpaper: faint stars in a lattice
    for j in range(9):
        for i in range(17):
            x = 60 + i * 118 + (59 if j % 2 else 0)
            y = 50 + j * 95
            p.paint([P(*star_points(x, y, 9, 3, 4))], with_alpha(VIOLET3, 60), line=None)
    floor = 800
    # arched window with the night outside
    wx0, wx1, wy0, wy1 = 760, 1160, 120, 620
    p.paint([R(wx0 - 24, wy0 + 176, wx1 + 24, wy1 + 24), C((wx0 + wx1) / 2, wy0 + 200, 224)], ("v", [(0, hexc("5a3e58")), (1, hexc("3a2842"))]),
            line=GOLD_DARK, lw=3)
    inner = Pic(400, 500, ss=p.ss, unit=p.k / p.ss)
    sky(inner, [(0, NIGHT0), (1, NIGHT2)], rng, stars=40, moon=(290, 110, 34))
    for i, hx in enumerate((-20, 110, 250)):
        inner.paint([R(hx, 330 + (i % 2) * 40, hx + 130, 500)], hexc("1c1838"), line=None)
        inner.paint([R(hx + 40, 380 + (i % 2) * 40, hx + 60, 410 + (i % 2) * 40)], CANDLE, line=None)
    inner.clip([R(0, 200, 400, 500), C(200, 200, 200)])
    p.im.alpha_composite(inner.im, (int(wx0 * p.k), int(wy0 * p.k)))
    p.paint([R(wx0, wy0 + 200, wx1, wy1), C((wx0 + wx1) / 2, wy0 + 200, 200), CUT(R(wx0 + 8, wy0 + 200, wx1 - 8, wy1 - 8)),
             CUT(C((wx0 + wx1) / 2, wy0 + 200, 192))], GOLD, line=None)
    p.strokes([((wx0 + wx1) / 2, wy0 + 4, (wx0 + wx1) / 2, wy1), (wx0, wy0 + 330, wx1, wy0 + 330)], GOLD_DARK, 6)
    p.paint([R(wx0 - 40, wy1 + 10, wx1 + 40, wy1 + 34, 4)], ("v", [(0, hexc("6a4a5a")), (1, hexc("3e2a40"))]), line=GOLD_DARK, lw=2)
    # curtains
    for side in (-1, 1):
        cx = wx0 - 60 if side < 0 else wx1 + 60
        p.paint([P((cx - 70, wy0 - 40), (cx + 70, wy0 - 40), (cx + 40 * side, wy1 + 60), (cx - 40 * side + 10 * side, wy1 + 80))],
                ("h", [(0, hexc("6e2a52")), (1, hexc("4a1c3c"))]), line=GOLD_DARK, lw=2)
    p.paint([R(wx0 - 150, wy0 - 56, wx1 + 150, wy0 - 36, 6)], GOLD_DARK, line=GOLD, lw=2)
    # shelves on both walls; the middle of the upper right shelf stands empty (the music box)
    for y in (260, 430, 600):
        shelf(p, 80, 620, y, rng)
        shelf(p, 1300, 1840, y, rng, empty_gap=(1470, 1650) if y == 260 else None)
    p.paint([E(1490, 250, 1630, 266)], with_alpha(hexc("1a1434"), 120), line=None)
    hanging_lamp(p, 420, 90)
    hanging_lamp(p, 1500, 70)
    # floor planks
    p.paint([R(0, floor, W, H)], ("v", [(0, hexc("4a2e48")), (1, hexc("24162a"))]), line=None)
    for i in range(12):
        y = floor + 10 + i * i * 2.2 + i * 8
        if y > H:
            break
        p.strokes([(0, y, W, y)], with_alpha(hexc("1a0f20"), 120), 2)
    p.paint([R(0, floor - 14, W, floor, 0)], hexc("5a3a52"), line=None)
    # rug
    p.paint([E(460, 880, 1460, 1040)], ("r", hexc("6a2a58"), hexc("4a1e44")), line=GOLD, lw=3)
    p.paint([E(540, 900, 1380, 1020)], None, line=with_alpha(GOLD_DARK, 200), lw=2)
    p.glow(960, 960, 700, 160, CANDLE_LIGHT, 0.12)
    if desks:
        book_desk(p, 560, 930, 1.0)
        tarot_desk(p, 1360, 930, 1.0)


# ---------------------------------------------------------------- desks and map pieces


def book_desk(p, cx, base, s):
    """The making desk: a writing desk with an open book of recipes, a candle and jars."""
    top = base - 230 * s
    p.shadow([E(cx - 240 * s, base - 20 * s, cx + 240 * s, base + 24 * s)], dy=0, blur=10, alpha=0.5)
    wood = ("v", [(0, hexc("7a4a52")), (1, hexc("4a2838"))])
    for lx in (-200, 170):
        p.paint([R(cx + lx * s, top + 30 * s, cx + (lx + 30) * s, base, 6 * s)], wood, line=GOLD_DARK, lw=2)
    p.paint([R(cx - 230 * s, top + 30 * s, cx + 230 * s, top + 110 * s, 10 * s)], wood, line=GOLD_DARK, lw=2.5)
    p.paint([R(cx - 60 * s, top + 54 * s, cx + 60 * s, top + 86 * s, 6 * s)], hexc("3a2030"), line=GOLD_DARK, lw=2)
    p.paint([C(cx, top + 70 * s, 6 * s)], GOLD, line=None)
    p.paint([R(cx - 250 * s, top, cx + 250 * s, top + 34 * s, 8 * s)], ("v", [(0, hexc("9a6062")), (1, hexc("6a3a48"))]), line=GOLD, lw=2.5)
    # open book
    p.paint([P((cx - 150 * s, top + 4 * s), (cx, top + 14 * s), (cx + 150 * s, top + 4 * s), (cx + 140 * s, top - 70 * s),
               (cx, top - 58 * s), (cx - 140 * s, top - 70 * s))], ("v", [(0, PAPER), (1, PAPER_SHADE)]), line=GOLD_DARK, lw=2)
    p.strokes([(cx, top - 58 * s, cx, top + 14 * s)], with_alpha(GOLD_DARK, 220), 2 * s)
    for i in range(4):
        y = top - 50 * s + i * 13 * s
        p.strokes([(cx - 120 * s, y, cx - 20 * s, y + 3 * s), (cx + 20 * s, y + 3 * s, cx + 120 * s, y)], with_alpha(INK, 120), 2 * s)
    # candle with its glow
    x = cx + 200 * s
    p.glow(x, top - 110 * s, 70 * s, 70 * s, CANDLE_LIGHT, 0.45)
    p.paint([R(x - 14 * s, top - 90 * s, x + 14 * s, top, 4 * s)], ("v", [(0, PAPER), (1, PAPER_SHADE)]), line=GOLD_DARK, lw=1.5)
    p.paint([P((x, top - 130 * s), (x + 10 * s, top - 102 * s), (x, top - 92 * s), (x - 10 * s, top - 102 * s))], ("v", [(0, CANDLE_LIGHT), (1, CANDLE)]), line=None)
    p.paint([E(x - 34 * s, top - 8 * s, x + 34 * s, top + 6 * s)], GOLD_DARK, line=None)
    # jars on the left
    for i, col in enumerate((hexc("2fa6a0"), hexc("d9607e"))):
        jx = cx - 215 * s + i * 46 * s
        p.paint([R(jx, top - 60 * s + i * 10 * s, jx + 38 * s, top, 8 * s)], ("v", [(0, mix(col, PAPER, 0.4)), (1, col)]), line=GOLD_DARK, lw=1.5)
        p.paint([R(jx + 4 * s, top - 70 * s + i * 10 * s, jx + 34 * s, top - 58 * s + i * 10 * s, 3 * s)], GOLD_DARK, line=None)


def tarot_desk(p, cx, base, s):
    """The tarot desk: a round table under a star cloth, a crystal ball and three cards."""
    top = base - 210 * s
    p.shadow([E(cx - 230 * s, base - 20 * s, cx + 230 * s, base + 24 * s)], dy=0, blur=10, alpha=0.5)
    p.paint([R(cx - 24 * s, top + 60 * s, cx + 24 * s, base - 10 * s, 6 * s), E(cx - 90 * s, base - 24 * s, cx + 90 * s, base + 4 * s)],
            ("v", [(0, hexc("6a3a48")), (1, hexc("3a2030"))]), line=GOLD_DARK, lw=2)
    cloth = [P((cx - 230 * s, top + 24 * s), (cx + 230 * s, top + 24 * s), (cx + 200 * s, top + 150 * s), (cx + 120 * s, top + 128 * s),
               (cx + 40 * s, top + 160 * s), (cx - 40 * s, top + 130 * s), (cx - 120 * s, top + 162 * s), (cx - 200 * s, top + 132 * s)),
             E(cx - 230 * s, top - 14 * s, cx + 230 * s, top + 56 * s)]
    p.paint(cloth, ("v", [(0, hexc("4a2e8a")), (1, hexc("2e1c5c"))]), line=GOLD, lw=2.5)
    for (dx, dy) in ((-150, 90), (-60, 112), (60, 98), (150, 84), (0, 40), (-110, 40), (110, 36)):
        p.paint([P(*star_points(cx + dx * s, top + dy * s, 10 * s, 4 * s, 4))], GOLD_LIGHT, line=None)
    # crystal ball on its stand
    bx, by = cx + 80 * s, top - 56 * s
    p.glow(bx, by, 140 * s, 140 * s, hexc("b9a0ff"), 0.35)
    p.paint([P((bx - 40 * s, top + 14 * s), (bx + 40 * s, top + 14 * s), (bx + 26 * s, top - 10 * s), (bx - 26 * s, top - 10 * s))], GOLD_DARK, line=GOLD, lw=1.5)
    p.paint([C(bx, by, 52 * s)], ("r", hexc("e6dcff"), hexc("7a62c0"), (bx - 14 * s, by - 16 * s, 70 * s, 70 * s)), line=GOLD, lw=2)
    p.paint([E(bx - 30 * s, by - 36 * s, bx - 8 * s, by - 20 * s)], with_alpha(PAPER, 200), line=None)
    # three cards fanned
    for i, ang in enumerate((-18, 0, 18)):
        ccx = cx - 110 * s + i * 42 * s
        ccy = top - 10 * s
        pts = [(-22, -36), (22, -36), (22, 36), (-22, 36)]
        a = math.radians(ang)
        rot = [(ccx + (x * math.cos(a) - y * math.sin(a)) * s, ccy + (x * math.sin(a) + y * math.cos(a)) * s) for x, y in pts]
        p.paint([P(*rot)], ("v", [(0, hexc("3a2a7a")), (1, hexc("1e1848"))]), line=GOLD, lw=2)
        p.paint([P(*star_points(ccx, ccy, 9 * s, 3.5 * s, 4, rot=-90 + ang))], GOLD_LIGHT, line=None)


def desk_picture(draw, name, w, h, cx, base, s):
    p = Pic(w, h, ss=2)
    draw(p, cx, base, s)
    img = p.final()
    save(img, "Imgs/Maps/" + name)
    # The outline shown while the pointer is over the desk: a soft gold rim around its shape.
    a = img.getchannel("A").point(lambda v: 255 if v > 150 else 0)  # leaves out shadow and glow
    rim = a.filter(ImageFilter.MaxFilter(9)).filter(ImageFilter.GaussianBlur(3))
    rim = ImageChops.subtract(rim, a.filter(ImageFilter.MinFilter(3)))
    out = Image.new("RGBA", img.size, GOLD_LIGHT[:3] + (0,))
    out.putalpha(rim)
    save(out, "Imgs/Maps/" + name + "Outline")


def code_fix_widget(frame):
    """A broken spell of code floating in the air: a small violet screen of glyphs, flickering."""
    rng = rng_for("CodeWidget%d" % frame)
    p = Pic(220, 120, ss=4)
    p.glow(110, 60, 110, 60, hexc("9a7cff"), 0.4 if frame == 0 else 0.22)
    p.paint([R(14, 14, 200, 108, 12)], ("v", [(0, with_alpha(hexc("3a2a7a"), 235)), (1, with_alpha(hexc("1a1446"), 235))]), line=GOLD, lw=2.5)
    for row in range(4):
        x = 28
        y = 28 + row * 19
        while x < 186:
            ln = rng.uniform(8, 28)
            col = rng.choice((GOLD_LIGHT, hexc("b9a0ff"), hexc("7ee0d8"), CANDLE))
            if frame == 1 and rng.random() < 0.4:
                col = with_alpha(col, 90)
            p.paint([R(x, y, min(186, x + ln), y + 7, 3)], col, line=None)
            x += ln + 7
    if frame == 1:  # the glitch: torn slices of the screen
        for _ in range(3):
            y = rng.uniform(22, 100)
            off = rng.uniform(-10, 10)
            p.paint([R(20 + off, y, 196 + off, y + 4)], with_alpha(hexc("ff6ab0"), 150), line=None)
    p.paint([P(*star_points(200, 16, 13, 5, 4))], GOLD_LIGHT, line=None)
    return p.final()


def alert_picture():
    p = Pic(90, 90, ss=4)
    p.glow(45, 45, 45, 45, CANDLE_LIGHT, 0.5)
    p.paint([C(45, 45, 29)], ("v", [(0, CANDLE_LIGHT), (1, CANDLE)]), line=GOLD_LIGHT, lw=2.5)
    p.paint([R(41, 26, 49, 51, 4), C(45, 61, 5)], PAPER, line=None)
    return p.final()


# ---------------------------------------------------------------- characters


def figure(p, who, cx, top, s=1.0):
    """A stylised standing figure 1000 units tall from `top`; one strong colour per person."""
    main, dark, hair, hair_dark = CAST[who]
    u = lambda v: v * s  # noqa: E731
    X = lambda v: cx + v * s  # noqa: E731
    Y = lambda v: top + v * s  # noqa: E731
    legs = hexc("2a2342")
    # back hair
    if who == "Lily":
        p.paint([P((X(-120), Y(120)), (X(120), Y(120)), (X(150), Y(420)), (X(90), Y(460)), (X(0), Y(430)), (X(-90), Y(460)), (X(-150), Y(420)))],
                ("v", [(0, hair), (1, hair_dark)]), line=GOLD_DARK, lw=2)
    elif who == "Mentor":
        p.paint([P((X(-170), Y(150)), (X(0), Y(-10)), (X(170), Y(150)), (X(200), Y(560)), (X(-200), Y(560)))],
                ("v", [(0, main), (1, dark)]), line=GOLD, lw=2.5)
        p.paint([P((X(-110), Y(160)), (X(110), Y(160)), (X(130), Y(460)), (X(-130), Y(460)))], ("v", [(0, hair), (1, hair_dark)]), line=None)
    elif who == "Mia":
        p.paint([R(X(-118), Y(70), X(118), Y(300), u(60))], ("v", [(0, hair), (1, hair_dark)]), line=GOLD_DARK, lw=2)
    # legs and shoes
    p.paint([R(X(-70), Y(700), X(-14), Y(960), u(18)), R(X(14), Y(700), X(70), Y(960), u(18))], ("v", [(0, legs), (1, mix(legs, NIGHT0, 0.5))]), line=None)
    p.paint([E(X(-84), Y(940), X(-6), Y(985)), E(X(6), Y(940), X(84), Y(985))], INK, line=GOLD_DARK, lw=1.5)
    # arms behind the body
    for side in (-1, 1):
        p.paint([P((X(side * 120), Y(300)), (X(side * 170), Y(330)), (X(side * 200), Y(620)), (X(side * 150), Y(630)), (X(side * 118), Y(400)))],
                ("v", [(0, mix(main, dark, 0.3)), (1, dark)]), line=GOLD, lw=2)
        p.paint([C(X(side * 176), Y(640), u(24))], ("v", [(0, SKIN), (1, SKIN_SHADE)]), line=None)
    # body: a coat, dress or cloak
    hem = {"Lily": 800, "Ken": 720, "Mia": 740, "Tom": 740, "Mentor": 960}[who]
    flare = {"Lily": 210, "Ken": 150, "Mia": 170, "Tom": 160, "Mentor": 240}[who]
    p.shadow([P((X(-130), Y(290)), (X(130), Y(290)), (X(flare), Y(hem)), (X(-flare), Y(hem)))], dx=0, dy=12, blur=14, alpha=0.35)
    p.paint([P((X(-60), Y(270)), (X(60), Y(270)), (X(130), Y(300)), (X(flare), Y(hem)), (X(-flare), Y(hem)), (X(-130), Y(300)))],
            ("v", [(0, mix(main, PAPER, 0.12)), (1, dark)]), line=GOLD, lw=2.5)
    # neck
    p.paint([R(X(-26), Y(230), X(26), Y(290), u(10))], SKIN_SHADE, line=None)
    # details per person
    if who == "Lily":  # apron and a collar
        p.paint([P((X(-80), Y(420)), (X(80), Y(420)), (X(110), Y(760)), (X(-110), Y(760)))], ("v", [(0, PAPER), (1, PAPER_SHADE)]), line=GOLD_DARK, lw=1.5)
        p.paint([C(X(0), Y(560), u(26))], None, line=with_alpha(main, 200), lw=4)
        p.paint([P((X(-60), Y(272)), (X(0), Y(330)), (X(60), Y(272)))], PAPER, line=GOLD_DARK, lw=1.5)
    elif who == "Ken":  # open jacket, belt with a little key
        p.paint([P((X(-30), Y(280)), (X(30), Y(280)), (X(40), Y(700)), (X(-40), Y(700)))], hexc("d8cfb8"), line=None)
        p.paint([R(X(-150), Y(600), X(150), Y(630))], hexc("4a3426"), line=GOLD_DARK, lw=1.5)
        p.paint([R(X(-18), Y(598), X(18), Y(632), u(4))], GOLD, line=None)
        p.paint([R(X(-110), Y(470), X(-60), Y(530), u(6)), R(X(60), Y(470), X(110), Y(530), u(6))], dark, line=GOLD_DARK, lw=1.5)
        p.paint([C(X(80), Y(655), u(12)), CUT(C(X(80), Y(655), u(6))), R(X(76), Y(664), X(84), Y(700))], GOLD, line=None)
    elif who == "Mia":  # scarf and a bag strap
        p.paint([R(X(-90), Y(262), X(90), Y(318), u(26)), R(X(30), Y(290), X(80), Y(440), u(14))], hexc("f2e2c4"), line=GOLD_DARK, lw=1.5)
        p.paint([P((X(-120), Y(310)), (X(-96), Y(300)), (X(150), Y(640)), (X(126), Y(656)))], hexc("5a3a30"), line=None)
    elif who == "Tom":  # uniform: buttons and a badge
        for i in range(4):
            p.paint([C(X(0), Y(360 + i * 80), u(10))], GOLD, line=None)
        p.paint([P(*star_points(X(-70), Y(380), u(18), u(8)))], GOLD, line=None)
        p.paint([P((X(-60), Y(272)), (X(0), Y(320)), (X(60), Y(272)))], hexc("d6dbe8"), line=None)
    elif who == "Mentor":  # gold trim and a moon pendant
        p.paint([R(X(-8), Y(300), X(8), Y(940))], GOLD, line=None)
        p.paint([C(X(0), Y(400), u(30)), CUT(C(X(12), Y(392), u(24)))], GOLD_LIGHT, line=None)
        p.strokes([(X(-40), Y(280), X(0), Y(372)), (X(40), Y(280), X(0), Y(372))], GOLD, u(3))
    # head
    p.paint([E(X(-100), Y(40), X(100), Y(250))], ("v", [(0, SKIN), (1, SKIN_SHADE)]), line=GOLD_DARK, lw=1.5)
    # face: two eyes, a small smile, blush
    eye = INK
    p.paint([E(X(-52), Y(140), X(-30), Y(166)), E(X(30), Y(140), X(52), Y(166))], eye, line=None)
    p.paint([C(X(-37), Y(148), u(4)), C(X(45), Y(148), u(4))], with_alpha(PAPER, 230), line=None)
    p.paint([E(X(-78), Y(172), X(-46), Y(190)), E(X(46), Y(172), X(78), Y(190))], BLUSH, line=None)
    p.strokes([(X(-14), Y(204), X(0), Y(210)), (X(0), Y(210), X(14), Y(204))], with_alpha(hexc("a0504a"), 220), u(4))
    # hair on top, and what each wears on the head
    hair_fill = ("v", [(0, mix(hair, PAPER, 0.1)), (1, hair_dark)])
    if who == "Lily":
        p.paint([P((X(-108), Y(140)), (X(-96), Y(60)), (X(-30), Y(24)), (X(60), Y(28)), (X(108), Y(80)), (X(110), Y(150)), (X(60), Y(100)),
                   (X(-10), Y(110)), (X(-60), Y(92)))], hair_fill, line=GOLD_DARK, lw=2)
        for a in range(5):
            ang = math.radians(a * 72 - 90)
            p.paint([C(X(-84 + 22 * math.cos(ang)), Y(96 + 22 * math.sin(ang)), u(16))], hexc("f29ab0"), line=GOLD_DARK, lw=1.2)
        p.paint([C(X(-84), Y(96), u(10))], GOLD, line=None)
    elif who == "Ken":
        p.paint([P((X(-104), Y(130)), (X(-90), Y(50)), (X(0), Y(22)), (X(90), Y(50)), (X(104), Y(130)), (X(70), Y(84)), (X(-70), Y(84)))],
                hair_fill, line=GOLD_DARK, lw=2)
    elif who == "Mia":
        p.paint([P((X(-112), Y(180)), (X(-100), Y(60)), (X(0), Y(26)), (X(100), Y(60)), (X(112), Y(180)), (X(84), Y(120)), (X(-84), Y(120)))],
                hair_fill, line=GOLD_DARK, lw=2)
        for ex in (-41, 41):
            p.paint([C(X(ex), Y(153), u(26)), CUT(C(X(ex), Y(153), u(21)))], GOLD_DARK, line=None)
        p.strokes([(X(-15), Y(150), X(15), Y(150))], GOLD_DARK, u(4))
    elif who == "Tom":
        p.paint([P((X(-104), Y(150)), (X(-96), Y(90)), (X(96), Y(90)), (X(104), Y(150)), (X(80), Y(110)), (X(-80), Y(110)))], hair_fill, line=None)
        p.paint([R(X(-110), Y(30), X(110), Y(96), u(20))], ("v", [(0, main), (1, dark)]), line=GOLD, lw=2)
        p.paint([R(X(-112), Y(80), X(112), Y(96))], GOLD, line=None)
        p.paint([E(X(-120), Y(86), X(40), Y(118))], INK, line=GOLD_DARK, lw=1.5)
        p.paint([P(*star_points(X(0), Y(58), u(14), u(6)))], GOLD_LIGHT, line=None)
        p.paint([E(X(-40), Y(184), X(-4), Y(198)), E(X(4), Y(184), X(40), Y(198))], hair_dark, line=None)
    elif who == "Mentor":
        p.paint([P((X(-100), Y(140)), (X(-80), Y(60)), (X(0), Y(36)), (X(80), Y(60)), (X(100), Y(140)), (X(40), Y(90)), (X(-40), Y(90)))],
                hair_fill, line=None)
        p.paint([P((X(-150), Y(170)), (X(-120), Y(20)), (X(0), Y(-40)), (X(120), Y(20)), (X(150), Y(170)), (X(104), Y(80)), (X(0), Y(40)), (X(-104), Y(80)))],
                ("v", [(0, mix(main, PAPER, 0.15)), (1, dark)]), line=GOLD, lw=2.5)
        p.paint([P(*star_points(X(0), Y(0), u(16), u(6)))], GOLD_LIGHT, line=None)


def figure_picture(who):
    p = Pic(520, 1040, ss=2)
    figure(p, who, 260, 40, 1.0)
    return p.final()


def head_icon(who, size=320):
    """A round badge: the figure's head and shoulders on night blue, in a gold ring."""
    p = Pic(size, size, ss=2)
    c = size / 2
    main = CAST[who][0]
    p.paint([C(c, c, c - 6)], ("r", mix(NIGHT2, main, 0.35), NIGHT0, (c, c * 0.8, c * 1.1, c * 1.1)), line=None)
    stars = rng_for("head" + who)
    for _ in range(10):
        x, y = stars.uniform(30, size - 30), stars.uniform(30, size * 0.6)
        p.paint([P(*star_points(x, y, 5, 2, 4))], with_alpha(GOLD_LIGHT, 150), line=None)
    fig = Pic(size, size, ss=2)
    sc = size / 520.0
    figure(fig, who, c, size * 0.4 - 145 * sc, sc)
    p.im.alpha_composite(fig.im)
    p.clip([C(c, c, c - 6)])
    p.paint([C(c, c, c - 3)], None, line=GOLD, lw=7)
    p.paint([C(c, c, c - 12)], None, line=with_alpha(GOLD_LIGHT, 160), lw=1.5)
    return p.final()


# ---------------------------------------------------------------- item icons


def obj_bell(p, cx, cy, s, ribbon=False):
    body = ("v", [(0, GOLD_LIGHT), (1, GOLD_DARK)])
    p.paint([C(cx, cy - 50 * s, 10 * s), CUT(C(cx, cy - 50 * s, 5 * s))], GOLD_DARK, line=None)
    p.paint([P((cx - 16 * s, cy - 42 * s), (cx + 16 * s, cy - 42 * s), (cx + 30 * s, cy + 10 * s), (cx + 44 * s, cy + 26 * s),
               (cx - 44 * s, cy + 26 * s), (cx - 30 * s, cy + 10 * s)), C(cx, cy - 30 * s, 20 * s)], body, line=GOLD_DARK, lw=1.5)
    p.paint([C(cx, cy + 32 * s, 9 * s)], GOLD_DARK, line=None)
    p.paint([E(cx - 16 * s, cy - 34 * s, cx - 4 * s, cy)], with_alpha(PAPER, 150), line=None)
    if ribbon:
        p.paint([P((cx - 10 * s, cy - 56 * s), (cx - 40 * s, cy - 70 * s), (cx - 36 * s, cy - 44 * s)),
                 P((cx + 10 * s, cy - 56 * s), (cx + 40 * s, cy - 70 * s), (cx + 36 * s, cy - 44 * s))], hexc("d9607e"), line=GOLD_DARK, lw=1.2)
        p.paint([P(*star_points(cx + 34 * s, cy + 2 * s, 12 * s, 5 * s))], GOLD_LIGHT, line=GOLD_DARK, lw=1)


def obj_candle(p, cx, cy, s, holder=False):
    if holder:
        p.glow(cx, cy - 40 * s, 70 * s, 70 * s, CANDLE_LIGHT, 0.6)
    p.paint([R(cx - 16 * s, cy - 30 * s, cx + 16 * s, cy + 40 * s, 5 * s)], ("h", [(0, PAPER), (1, PAPER_SHADE)]), line=GOLD_DARK, lw=1.5)
    p.paint([E(cx - 6 * s, cy - 34 * s, cx + 10 * s, cy - 10 * s)], PAPER, line=None)
    p.paint([P((cx, cy - 72 * s), (cx + 11 * s, cy - 46 * s), (cx, cy - 34 * s), (cx - 11 * s, cy - 46 * s))], ("v", [(0, CANDLE_LIGHT), (1, CANDLE)]), line=None)
    if holder:
        p.paint([E(cx - 40 * s, cy + 30 * s, cx + 40 * s, cy + 52 * s), R(cx - 22 * s, cy + 36 * s, cx + 22 * s, cy + 46 * s)],
                ("v", [(0, GOLD_LIGHT), (1, GOLD_DARK)]), line=GOLD_DARK, lw=1.2)
        p.paint([C(cx + 44 * s, cy + 30 * s, 12 * s), CUT(C(cx + 44 * s, cy + 30 * s, 6 * s))], GOLD, line=None)


def obj_bottle(p, cx, cy, s, liquid, round_=False):
    p.paint([R(cx - 9 * s, cy - 56 * s, cx + 9 * s, cy - 30 * s, 3 * s)], with_alpha(PAPER, 200), line=GOLD_DARK, lw=1.2)
    p.paint([R(cx - 11 * s, cy - 66 * s, cx + 11 * s, cy - 52 * s, 3 * s)], hexc("9a6a4a"), line=None)
    if round_:
        body = [C(cx, cy + 6 * s, 38 * s)]
    else:
        body = [R(cx - 30 * s, cy - 34 * s, cx + 30 * s, cy + 44 * s, 14 * s)]
    p.paint(body, ("v", [(0, mix(liquid, PAPER, 0.55)), (0.45, mix(liquid, PAPER, 0.4)), (0.5, liquid), (1, mix(liquid, INK, 0.3))]), line=GOLD_DARK, lw=1.5)
    p.paint([E(cx - 20 * s, cy - 24 * s, cx - 10 * s, cy + 10 * s)], with_alpha(PAPER, 150), line=None)


def obj_herb(p, cx, cy, s):
    p.strokes([(cx, cy + 50 * s, cx, cy - 50 * s)], hexc("5f8a6a"), 4 * s)
    for dx, dy in ((-1, -30), (1, -10), (-1, 10), (1, 28)):
        lx = cx + dx * 22 * s
        ly = cy + dy * s
        p.paint([C(lx, ly, 18 * s, 11 * s), CUT(C(lx + dx * 8 * s, ly - 6 * s, 15 * s, 9 * s))], ("v", [(0, hexc("bfe8e0")), (1, hexc("5fb0a8"))]), line=None)
    p.paint([C(cx, cy - 56 * s, 12 * s), CUT(C(cx + 6 * s, cy - 60 * s, 10 * s))], GOLD_LIGHT, line=None)
    p.glow(cx, cy - 56 * s, 30 * s, 30 * s, GOLD_LIGHT, 0.4)


def obj_feather(p, cx, cy, s):
    pts = [(cx - 34 * s, cy + 46 * s), (cx - 26 * s, cy + 4 * s), (cx - 4 * s, cy - 40 * s), (cx + 30 * s, cy - 58 * s),
           (cx + 22 * s, cy - 18 * s), (cx + 2 * s, cy + 22 * s)]
    p.paint([P(*pts)], ("v", [(0, hexc("5a4a8a")), (1, hexc("1e1838"))]), line=hexc("8a7ac0"), lw=1.5)
    p.strokes([(cx - 40 * s, cy + 56 * s, cx + 26 * s, cy - 52 * s)], GOLD_LIGHT, 2.5 * s)
    p.strokes([(cx - 16 * s, cy - 2 * s, cx - 2 * s, cy + 4 * s), (cx - 2 * s, cy - 26 * s, cx + 12 * s, cy - 20 * s)], with_alpha(hexc("8a7ac0"), 200), 1.5 * s)


def obj_stardust(p, cx, cy, s):
    p.paint([R(cx - 24 * s, cy - 30 * s, cx + 24 * s, cy + 46 * s, 10 * s)], with_alpha(hexc("cfd4ff"), 120), line=GOLD_DARK, lw=1.5)
    p.paint([R(cx - 22 * s, cy + 6 * s, cx + 22 * s, cy + 44 * s, 9 * s)], ("v", [(0, GOLD_LIGHT), (1, GOLD)]), line=None)
    p.paint([R(cx - 16 * s, cy - 46 * s, cx + 16 * s, cy - 28 * s, 4 * s)], hexc("9a6a4a"), line=None)
    for dx, dy, r in ((-40, -30, 10), (38, -40, 8), (34, 24, 7), (-38, 30, 6)):
        p.paint([P(*star_points(cx + dx * s, cy + dy * s, r * s, r * 0.4 * s, 4))], GOLD_LIGHT, line=None)


def obj_crystal(p, cx, cy, s):
    def shard(dx, h, w, ang):
        a = math.radians(ang)
        base = (cx + dx * s, cy + 38 * s)
        pts = [(-w, 0), (-w, -h * 0.7), (0, -h), (w, -h * 0.7), (w, 0)]
        return P(*[(base[0] + (x * math.cos(a) - y * math.sin(a)) * s, base[1] + (x * math.sin(a) + y * math.cos(a)) * s) for x, y in pts])

    p.paint([E(cx - 44 * s, cy + 30 * s, cx + 44 * s, cy + 48 * s)], hexc("4a3a5a"), line=None)
    for dx, h, w, ang in ((-20, 54, 12, -24), (22, 48, 11, 22), (0, 86, 16, 0)):
        p.paint([shard(dx, h, w, ang)], ("h", [(0, hexc("e4d8ff")), (0.5, hexc("a488ea")), (1, hexc("5a40a0"))]), line=GOLD_DARK, lw=1.2)
    p.paint([P((cx - 4 * s, cy - 40 * s), (cx, cy - 46 * s), (cx + 2 * s, cy + 20 * s), (cx - 4 * s, cy + 20 * s))], with_alpha(PAPER, 140), line=None)
    p.paint([P(*star_points(cx + 30 * s, cy - 36 * s, 9 * s, 3.5 * s, 4))], GOLD_LIGHT, line=None)


def obj_thread(p, cx, cy, s):
    p.paint([R(cx - 34 * s, cy - 44 * s, cx + 34 * s, cy - 30 * s, 4 * s), R(cx - 34 * s, cy + 30 * s, cx + 34 * s, cy + 44 * s, 4 * s)],
            ("v", [(0, hexc("9a6a4a")), (1, hexc("6a4030"))]), line=GOLD_DARK, lw=1.2)
    p.paint([R(cx - 26 * s, cy - 30 * s, cx + 26 * s, cy + 30 * s)], ("h", [(0, hexc("dfe4f2")), (0.5, hexc("ffffff")), (1, hexc("9aa0c0"))]), line=None)
    for i in range(6):
        y = cy - 26 * s + i * 10 * s
        p.strokes([(cx - 26 * s, y, cx + 26 * s, y + 6 * s)], with_alpha(hexc("8a90b0"), 160), 1.5 * s)
    p.strokes([(cx + 26 * s, cy + 10 * s, cx + 50 * s, cy + 40 * s), (cx + 50 * s, cy + 40 * s, cx + 40 * s, cy + 56 * s)], hexc("dfe4f2"), 2 * s)


def obj_key(p, cx, cy, s):
    body = ("v", [(0, GOLD_LIGHT), (1, GOLD_DARK)])
    p.paint([C(cx - 26 * s, cy - 26 * s, 24 * s), CUT(C(cx - 26 * s, cy - 26 * s, 11 * s)),
             P((cx - 14 * s, cy - 8 * s), (cx - 6 * s, cy - 16 * s), (cx + 44 * s, cy + 34 * s), (cx + 36 * s, cy + 42 * s)),
             P((cx + 20 * s, cy + 20 * s), (cx + 34 * s, cy + 6 * s), (cx + 40 * s, cy + 12 * s), (cx + 26 * s, cy + 26 * s)),
             P((cx + 32 * s, cy + 32 * s), (cx + 44 * s, cy + 20 * s), (cx + 50 * s, cy + 26 * s), (cx + 38 * s, cy + 38 * s))], body, line=GOLD_DARK, lw=1.5)


def obj_sachet(p, cx, cy, s):
    p.paint([P((cx - 20 * s, cy - 30 * s), (cx + 20 * s, cy - 30 * s), (cx + 44 * s, cy + 20 * s), (cx + 30 * s, cy + 46 * s), (cx - 30 * s, cy + 46 * s),
               (cx - 44 * s, cy + 20 * s))], ("v", [(0, hexc("f29ab0")), (1, hexc("a33d5c"))]), line=GOLD_DARK, lw=1.5)
    p.paint([P((cx - 20 * s, cy - 30 * s), (cx - 34 * s, cy - 52 * s), (cx + 34 * s, cy - 52 * s), (cx + 20 * s, cy - 30 * s))], hexc("f29ab0"), line=GOLD_DARK, lw=1.2)
    p.paint([R(cx - 24 * s, cy - 34 * s, cx + 24 * s, cy - 26 * s, 3 * s)], GOLD, line=None)
    p.paint([C(cx, cy + 12 * s, 14 * s), CUT(C(cx + 6 * s, cy + 8 * s, 11 * s))], GOLD_LIGHT, line=None)


def obj_amulet(p, cx, cy, s):
    p.strokes([(cx - 34 * s, cy - 60 * s, cx, cy - 24 * s), (cx + 34 * s, cy - 60 * s, cx, cy - 24 * s)], GOLD, 2.5 * s)
    p.paint([C(cx, cy + 10 * s, 36 * s)], ("v", [(0, GOLD_LIGHT), (1, GOLD_DARK)]), line=GOLD_DARK, lw=1.5)
    p.paint([C(cx, cy + 10 * s, 22 * s)], ("r", hexc("b9e8ff"), hexc("3a5aa8")), line=GOLD_DARK, lw=1)
    p.paint([C(cx - 6 * s, cy + 4 * s, 7 * s)], with_alpha(PAPER, 200), line=None)


def obj_compass(p, cx, cy, s):
    p.paint([C(cx, cy - 48 * s, 9 * s), CUT(C(cx, cy - 48 * s, 5 * s))], GOLD, line=None)
    p.paint([C(cx, cy, 42 * s)], ("v", [(0, GOLD_LIGHT), (1, GOLD_DARK)]), line=GOLD_DARK, lw=1.5)
    p.paint([C(cx, cy, 33 * s)], ("v", [(0, PAPER), (1, PAPER_SHADE)]), line=None)
    p.paint([P((cx, cy - 30 * s), (cx + 8 * s, cy), (cx, cy + 30 * s), (cx - 8 * s, cy))], hexc("2fa6a0"), line=None)
    p.paint([P((cx, cy - 30 * s), (cx + 8 * s, cy), (cx - 8 * s, cy))], hexc("d9607e"), line=None)
    p.paint([C(cx, cy, 4 * s)], GOLD_DARK, line=None)


def obj_lantern(p, cx, cy, s):
    p.glow(cx, cy + 6 * s, 60 * s, 60 * s, CANDLE_LIGHT, 0.5)
    p.paint([C(cx, cy - 56 * s, 8 * s), CUT(C(cx, cy - 56 * s, 4 * s))], GOLD, line=None)
    p.paint([P((cx - 30 * s, cy - 36 * s), (cx, cy - 52 * s), (cx + 30 * s, cy - 36 * s))], GOLD_DARK, line=GOLD, lw=1.2)
    p.paint([R(cx - 26 * s, cy - 36 * s, cx + 26 * s, cy + 40 * s, 6 * s)], ("r", CANDLE_LIGHT, CANDLE), line=GOLD, lw=2)
    p.strokes([(cx - 10 * s, cy - 34 * s, cx - 10 * s, cy + 38 * s), (cx + 10 * s, cy - 34 * s, cx + 10 * s, cy + 38 * s)], GOLD_DARK, 2 * s)
    p.paint([R(cx - 32 * s, cy + 38 * s, cx + 32 * s, cy + 48 * s, 3 * s)], GOLD_DARK, line=None)


def obj_dreamnet(p, cx, cy, s):
    p.paint([C(cx, cy - 10 * s, 38 * s), CUT(C(cx, cy - 10 * s, 32 * s))], ("v", [(0, GOLD_LIGHT), (1, GOLD_DARK)]), line=None)
    segs = []
    for i in range(8):
        a = math.radians(i * 45)
        segs.append((cx, cy - 10 * s, cx + 32 * s * math.cos(a), cy - 10 * s + 32 * s * math.sin(a)))
    p.strokes(segs, with_alpha(PAPER, 200), 1.2 * s)
    p.paint([C(cx, cy - 10 * s, 16 * s), CUT(C(cx, cy - 10 * s, 14 * s))], with_alpha(PAPER, 200), line=None)
    for dx in (-24, 0, 24):
        p.strokes([(cx + dx * s, cy + 26 * s, cx + dx * s, cy + 44 * s)], GOLD, 1.5 * s)
        p.paint([E(cx + dx * s - 7 * s, cy + 40 * s, cx + dx * s + 7 * s, cy + 62 * s)], ("v", [(0, hexc("b9a0ff")), (1, hexc("5a40a0"))]), line=None)


def obj_tea(p, cx, cy, s):
    for dx in (-12, 6, 22):
        p.strokes([(cx + dx * s, cy - 22 * s, cx + (dx + 6) * s, cy - 40 * s), (cx + (dx + 6) * s, cy - 40 * s, cx + dx * s, cy - 58 * s)],
                  with_alpha(PAPER, 150), 3 * s)
    p.paint([E(cx - 48 * s, cy + 30 * s, cx + 48 * s, cy + 46 * s)], ("v", [(0, PAPER), (1, PAPER_SHADE)]), line=GOLD_DARK, lw=1.2)
    p.paint([C(cx + 40 * s, cy, 14 * s), CUT(C(cx + 40 * s, cy, 8 * s))], PAPER_SHADE, line=GOLD_DARK, lw=1)
    p.paint([P((cx - 40 * s, cy - 18 * s), (cx + 40 * s, cy - 18 * s), (cx + 30 * s, cy + 32 * s), (cx - 30 * s, cy + 32 * s))],
            ("v", [(0, PAPER), (1, PAPER_SHADE)]), line=GOLD_DARK, lw=1.5)
    p.paint([E(cx - 38 * s, cy - 24 * s, cx + 38 * s, cy - 12 * s)], hexc("c98a4a"), line=None)
    p.paint([R(cx - 30 * s, cy, cx + 30 * s, cy + 6 * s)], hexc("2fa6a0"), line=None)


def obj_mirror(p, cx, cy, s):
    p.paint([R(cx - 8 * s, cy + 20 * s, cx + 8 * s, cy + 62 * s, 4 * s)], ("h", [(0, GOLD_LIGHT), (1, GOLD_DARK)]), line=GOLD_DARK, lw=1)
    p.paint([C(cx, cy - 14 * s, 40 * s, 44 * s)], ("v", [(0, GOLD_LIGHT), (1, GOLD_DARK)]), line=GOLD_DARK, lw=1.5)
    p.paint([C(cx, cy - 14 * s, 31 * s, 35 * s)], ("r", hexc("e6f0ff"), hexc("7a8ac8"), (cx - 10 * s, cy - 26 * s, 50 * s, 50 * s)), line=None)
    p.strokes([(cx - 16 * s, cy - 30 * s, cx - 2 * s, cy - 44 * s), (cx - 12 * s, cy - 16 * s, cx + 8 * s, cy - 36 * s)], with_alpha(PAPER, 220), 2.5 * s)


def obj_charm(p, cx, cy, s):
    p.strokes([(cx, cy - 60 * s, cx, cy - 36 * s)], hexc("d9607e"), 3 * s)
    p.paint([R(cx - 26 * s, cy - 40 * s, cx + 26 * s, cy + 36 * s, 6 * s)], ("v", [(0, hexc("e66a6a")), (1, hexc("a83a4a"))]), line=GOLD, lw=2)
    p.paint([R(cx - 18 * s, cy - 32 * s, cx + 18 * s, cy + 28 * s, 4 * s)], None, line=GOLD_LIGHT, lw=1)
    p.paint([P(*star_points(cx, cy - 4 * s, 14 * s, 6 * s))], GOLD_LIGHT, line=None)
    for dx in (-10, 0, 10):
        p.strokes([(cx + dx * s, cy + 36 * s, cx + dx * 1.4 * s, cy + 60 * s)], hexc("d9607e"), 2.5 * s)


ITEMS = [
    # name, drawing, badge colour: the materials (TbItem Icon)
    ("item_moonherb", lambda p, x, y, s: obj_herb(p, x, y, s), hexc("2fa6a0")),
    ("item_feather", lambda p, x, y, s: obj_feather(p, x, y, s), hexc("5a4a8a")),
    ("item_bell", lambda p, x, y, s: obj_bell(p, x, y, s), GOLD_DARK),
    ("item_roseoil", lambda p, x, y, s: obj_bottle(p, x, y, s, hexc("d9607e")), hexc("d9607e")),
    ("item_stardust", lambda p, x, y, s: obj_stardust(p, x, y, s), GOLD_DARK),
    ("item_candle", lambda p, x, y, s: obj_candle(p, x, y, s), CANDLE),
    ("item_crystal", lambda p, x, y, s: obj_crystal(p, x, y, s), hexc("8a5cc0")),
    ("item_thread", lambda p, x, y, s: obj_thread(p, x, y, s), hexc("5a78a8")),
    ("item_key", lambda p, x, y, s: obj_key(p, x, y, s), GOLD_DARK),
    ("item_teaherb", lambda p, x, y, s: obj_bottle(p, x, y, s, hexc("8a9a3c"), round_=True), hexc("8a9a3c")),
]
PRODUCTS = [
    # the products: "prod_<x>" (TbProduct Icon) and "book_<x>" (IconBook)
    ("sachet", obj_sachet, hexc("d9607e")),
    ("bell", lambda p, x, y, s: obj_bell(p, x, y, s, ribbon=True), GOLD_DARK),
    ("candle", lambda p, x, y, s: obj_candle(p, x, y, s, holder=True), CANDLE),
    ("amulet", obj_amulet, hexc("5a78a8")),
    ("compass", obj_compass, hexc("2fa6a0")),
    ("lantern", obj_lantern, CANDLE),
    ("dreamnet", obj_dreamnet, hexc("8a5cc0")),
    ("tea", obj_tea, hexc("8a9a3c")),
    ("mirror", obj_mirror, hexc("5a78a8")),
    ("charm", obj_charm, hexc("d9607e")),
]

ICON = 160
BOOK = 240


def icon_badge(draw, tint):
    p = Pic(ICON, ICON, ss=4)
    c = ICON / 2
    p.shadow([C(c, c, 68)], dy=4, blur=4, alpha=0.5)
    p.paint([C(c, c, 70)], ("r", mix(NIGHT2, tint, 0.45), NIGHT1, (c, c - 16, 84, 84)), line=GOLD, lw=3)
    p.paint([C(c, c, 62)], None, line=with_alpha(GOLD_LIGHT, 90), lw=1)
    draw(p, c, c + 4, 0.92)
    return p.final()


def book_picture(draw):
    """The book's engraving of a product: sepia ink on nothing, to sit on the book's paper."""
    p = Pic(BOOK, BOOK, ss=4)
    draw(p, BOOK / 2, BOOK / 2 + 4, 1.6)
    img = p.final()
    gray = ImageOps.grayscale(img)
    ink = ImageOps.colorize(gray, black=(60, 36, 40), white=(214, 176, 120), mid=(150, 96, 70))
    ink.putalpha(img.getchannel("A"))
    # a thin ink contour makes the engraving read on paper
    a = img.getchannel("A").point(lambda v: 255 if v > 60 else 0)
    edge = ImageChops.subtract(a.filter(ImageFilter.MaxFilter(3)), a)
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    rim = Image.new("RGBA", img.size, (60, 36, 40, 0))
    rim.putalpha(edge)
    out.alpha_composite(ink)
    out.alpha_composite(rim)
    return out


def make_item_atlas():
    cells = [(name, icon_badge(draw, tint)) for name, draw, tint in ITEMS]
    cells += [("prod_" + name, icon_badge(draw, tint)) for name, draw, tint in PRODUCTS]
    books = [("book_" + name, book_picture(draw)) for name, draw, _ in PRODUCTS]
    pad = 4
    per_row = 10
    rows_small = (len(cells) + per_row - 1) // per_row
    book_per_row = 8
    rows_book = (len(books) + book_per_row - 1) // book_per_row
    width = max(per_row * (ICON + pad), book_per_row * (BOOK + pad)) + pad
    height = pad + rows_small * (ICON + pad) + rows_book * (BOOK + pad)
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    sprites = []
    for i, (name, img) in enumerate(cells):
        x = pad + (i % per_row) * (ICON + pad)
        y = pad + (i // per_row) * (ICON + pad)
        sheet.alpha_composite(img, (x, y))
        sprites.append((name, (x, y, ICON, ICON)))
    y0 = pad + rows_small * (ICON + pad)
    for i, (name, img) in enumerate(books):
        x = pad + (i % book_per_row) * (BOOK + pad)
        y = y0 + (i // book_per_row) * (BOOK + pad)
        sheet.alpha_composite(img, (x, y))
        sprites.append((name, (x, y, BOOK, BOOK)))
    save_atlas("Atlases/ItemIcon", sheet, sprites)


# ---------------------------------------------------------------- UI pieces


def panel(w, h, kind="paper", r=28):
    p = Pic(w, h, ss=2)
    m = 10
    p.shadow([R(m, m, w - m, h - m, r)], dy=4, blur=5, alpha=0.55)
    if kind == "paper":
        fill = ("v", [(0, PAPER), (1, PAPER_SHADE)])
    elif kind == "dark":
        fill = ("v", [(0, with_alpha(NIGHT2, 240)), (1, with_alpha(NIGHT0, 240))])
    else:  # violet
        fill = ("v", [(0, with_alpha(VIOLET2, 245)), (1, with_alpha(VIOLET0, 245))])
    p.paint([R(m, m, w - m, h - m, r)], fill, line=GOLD, lw=3)
    p.paint([R(m + 9, m + 9, w - m - 9, h - m - 9, r - 7)], None, line=with_alpha(GOLD, 110), lw=1.2)
    for x, y in ((m + 22, m + 22), (w - m - 22, m + 22), (m + 22, h - m - 22), (w - m - 22, h - m - 22)):
        p.paint([P(*star_points(x, y, 8, 3, 4))], GOLD, line=None)
    return p.final()


def bubble(w, h, side, kind):
    """A chat bubble with its tail at the bottom left or right."""
    p = Pic(w, h, ss=2)
    r = min(34, h / 3)
    body = R(8, 8, w - 8, h - 26, r)
    if side == "left":
        tail = P((36, h - 44), (96, h - 44), (18, h - 4))
    else:
        tail = P((w - 96, h - 44), (w - 36, h - 44), (w - 18, h - 4))
    fill = {"paper": ("v", [(0, PAPER), (1, PAPER_SHADE)]), "gold": ("v", [(0, hexc("fbe7b4")), (1, hexc("efcf86"))]),
            "violet": ("v", [(0, VIOLET2), (1, VIOLET1)])}[kind]
    p.shadow([body, tail], dy=4, blur=4, alpha=0.45)
    p.paint([body, tail], fill, line=GOLD if kind != "gold" else GOLD_DARK, lw=2.5)
    return p.final()


def button(w, h, hi):
    p = Pic(w, h, ss=2)
    r = h / 2 - 8
    p.shadow([R(8, 8, w - 8, h - 8, r)], dy=4, blur=4, alpha=0.5)
    if hi:
        p.glow(w / 2, h / 2, w / 2, h / 2 + 10, CANDLE_LIGHT, 0.5)
        fill = ("v", [(0, CANDLE_LIGHT), (1, CANDLE)])
        line = GOLD_LIGHT
    else:
        fill = ("v", [(0, VIOLET2), (1, VIOLET0)])
        line = GOLD
    p.paint([R(8, 8, w - 8, h - 8, r)], fill, line=line, lw=3)
    p.paint([R(16, 14, w - 16, h / 2, r - 8)], with_alpha(PAPER, 40 if not hi else 70), line=None)
    for x in (30, w - 30):
        p.paint([P(*star_points(x, h / 2, 9, 3.5, 4))], GOLD_LIGHT if hi else GOLD, line=None)
    return p.final()


def round_button(d, hi, symbol):
    p = Pic(d, d, ss=4)
    c = d / 2
    p.shadow([C(c, c, c - 8)], dy=3, blur=3, alpha=0.5)
    fill = ("v", [(0, CANDLE_LIGHT), (1, CANDLE)]) if hi else ("v", [(0, VIOLET2), (1, VIOLET0)])
    p.paint([C(c, c, c - 8)], fill, line=GOLD_LIGHT if hi else GOLD, lw=3)
    ink = INK if hi else GOLD_LIGHT
    s = d / 120
    if symbol == "back":
        p.paint([P((c - 26 * s, c), (c + 2 * s, c - 26 * s), (c + 2 * s, c - 10 * s), (c + 26 * s, c - 10 * s), (c + 26 * s, c + 10 * s),
                   (c + 2 * s, c + 10 * s), (c + 2 * s, c + 26 * s))], ink, line=None)
    elif symbol == "settings":
        teeth = []
        for i in range(8):
            a = math.radians(i * 45)
            teeth.append(C(c + 26 * s * math.cos(a), c + 26 * s * math.sin(a), 8 * s))
        p.paint(teeth + [C(c, c, 26 * s), CUT(C(c, c, 10 * s))], ink, line=None)
    elif symbol == "record":
        p.paint([R(c - 24 * s, c - 30 * s, c + 24 * s, c + 30 * s, 4 * s), CUT(R(c - 16 * s, c - 18 * s, c + 16 * s, c - 12 * s)),
                 CUT(R(c - 16 * s, c - 4 * s, c + 16 * s, c + 2 * s)), CUT(R(c - 16 * s, c + 10 * s, c + 6 * s, c + 16 * s))], ink, line=None)
    elif symbol == "next":
        p.paint([P((c - 16 * s, c - 26 * s), (c + 22 * s, c), (c - 16 * s, c + 26 * s))], ink, line=None)
    elif symbol == "prev":
        p.paint([P((c + 16 * s, c - 26 * s), (c - 22 * s, c), (c + 16 * s, c + 26 * s))], ink, line=None)
    elif symbol == "coin":
        p.paint([C(c, c, 26 * s), CUT(C(c, c, 18 * s))], ink, line=None)
        p.paint([P(*star_points(c, c, 14 * s, 6 * s))], ink, line=None)
    elif symbol == "putback":
        p.paint([R(c - 18 * s, c - 28 * s, c + 18 * s, c + 28 * s, 4 * s), CUT(R(c - 12 * s, c - 22 * s, c + 12 * s, c + 22 * s))], ink, line=None)
        p.paint([P((c, c - 12 * s), (c + 10 * s, c + 6 * s), (c - 10 * s, c + 6 * s))], ink, line=None)
    return p.final()


def heart(full):
    p = Pic(96, 96, ss=4)
    shape = [C(33, 38, 20), C(63, 38, 20), P((14, 44), (82, 44), (48, 82))]
    if full:
        p.shadow(shape, dy=3, blur=3, alpha=0.5)
        p.paint(shape, ("v", [(0, hexc("ff9aa8")), (1, hexc("c8384e"))]), line=GOLD, lw=2.5)
        p.paint([E(24, 28, 40, 42)], with_alpha(PAPER, 170), line=None)
    else:
        p.paint(shape, with_alpha(NIGHT0, 150), line=with_alpha(GOLD_DARK, 230), lw=2.5)
    return p.final()


def roman(p, text, x, y, h, color, w=None):
    """Roman numerals from strokes (I, V, X), left edge x, top y, height h."""
    w = w or h * 0.55
    lw = max(1.2, h * 0.12)
    segs = []
    cx = x
    for ch in text:
        if ch == "I":
            segs.append((cx + lw, y, cx + lw, y + h))
            segs.append((cx, y, cx + 2 * lw, y))
            segs.append((cx, y + h, cx + 2 * lw, y + h))
            cx += 2 * lw + lw * 1.2
        elif ch == "V":
            segs.append((cx, y, cx + w / 2, y + h))
            segs.append((cx + w / 2, y + h, cx + w, y))
            cx += w + lw * 1.2
        elif ch == "X":
            segs.append((cx, y, cx + w, y + h))
            segs.append((cx + w, y, cx, y + h))
            cx += w + lw * 1.2
    p.strokes(segs, color, lw)
    return cx - x


def roman_width(text, h):
    w = h * 0.55
    lw = max(1.2, h * 0.12)
    return sum((2 * lw + lw * 1.2) if ch == "I" else (w + lw * 1.2) for ch in text)


CW, CH = 320, 520


def card_back():
    p = Pic(CW, CH, ss=2)
    p.shadow([R(8, 8, CW - 8, CH - 8, 22)], dy=4, blur=4, alpha=0.5)
    p.paint([R(8, 8, CW - 8, CH - 8, 22)], ("v", [(0, hexc("3a2a7a")), (1, hexc("171540"))]), line=GOLD, lw=3)
    p.paint([R(24, 24, CW - 24, CH - 24, 14)], None, line=GOLD, lw=1.5)
    for j in range(13):
        for i in range(7):
            x = 46 + i * 38 + (19 if j % 2 else 0)
            y = 48 + j * 36
            if 24 < x < CW - 24 and 24 < y < CH - 24 and (abs(x - CW / 2) > 70 or abs(y - CH / 2) > 70):
                if (i + j) % 2:
                    p.paint([P(*star_points(x, y, 6, 2.2, 4))], with_alpha(GOLD_LIGHT, 200), line=None)
                else:
                    p.dots([(x, y, 1.6)], with_alpha(GOLD_LIGHT, 170))
    p.paint([C(CW / 2, CH / 2, 66)], ("r", hexc("5a40a0"), hexc("2a1e5c")), line=GOLD, lw=2.5)
    p.paint([P(*star_points(CW / 2, CH / 2, 50, 18, 8))], ("v", [(0, GOLD_LIGHT), (1, GOLD)]), line=None)
    p.paint([C(CW / 2, CH / 2, 20), CUT(C(CW / 2 + 8, CH / 2 - 6, 16))], NIGHT1, line=None)
    return p.final()


def card_front():
    """Paper front; an indigo band at the top carries the hours in roman numerals around a
    cartouche left free for the card's time text; the question sits on the paper below."""
    p = Pic(CW, CH, ss=2)
    p.shadow([R(8, 8, CW - 8, CH - 8, 22)], dy=4, blur=4, alpha=0.5)
    p.paint([R(8, 8, CW - 8, CH - 8, 22)], ("v", [(0, PAPER), (1, PAPER_SHADE)]), line=GOLD, lw=3)
    p.paint([R(22, 22, CW - 22, CH - 22, 14)], None, line=with_alpha(GOLD_DARK, 160), lw=1.2)
    p.paint([R(22, 36, CW - 22, 128, 6)], ("v", [(0, hexc("2a2260")), (1, hexc("171540"))]), line=GOLD, lw=2)
    p.paint([R(84, 52, CW - 84, 112, 28)], ("v", [(0, PAPER), (1, PAPER_SHADE)]), line=GOLD, lw=2)
    for text, x in (("XII", 30), ("III", CW - 30 - roman_width("III", 20))):
        roman(p, text, x, 48, 20, GOLD_LIGHT)
    for text, x in (("IX", 30), ("VI", CW - 30 - roman_width("VI", 20))):
        roman(p, text, x, 96, 20, GOLD_LIGHT)
    # a small sun and moon at the foot: the two coin faces
    p.paint([C(CW / 2 - 40, CH - 60, 14)], GOLD, line=None)
    p.paint([C(CW / 2 + 40, CH - 60, 14), CUT(C(CW / 2 + 48, CH - 66, 12))], GOLD, line=None)
    p.paint([P(*star_points(CW / 2, CH - 60, 8, 3, 4))], GOLD_DARK, line=None)
    p.strokes([(50, CH - 96, CW - 50, CH - 96)], with_alpha(GOLD_DARK, 160), 1.5)
    return p.final()


COIN = 200


def coin(face, squash=1.0, tilt=0.0):
    p = Pic(COIN, COIN, ss=4)
    c = COIN / 2
    rx = max(3.0, (c - 10) * squash)
    ry = c - 10
    if squash < 0.999:  # the coin's edge, seen while it turns
        p.paint([C(c + 6 * (1 - squash), c, rx, ry)], GOLD_DARK, line=None)
    p.paint([C(c, c, rx, ry)], ("r", GOLD_LIGHT, GOLD_DARK, (c - 20 * squash, c - 24, rx * 1.2, ry * 1.2)), line=hexc("7a5220"), lw=2)
    if squash < 0.35:
        return p.final()
    p.paint([C(c, c, rx * 0.82, ry * 0.82)], None, line=with_alpha(hexc("8a5e22"), 200), lw=2)
    sx = squash
    k = lambda dx: c + dx * sx  # noqa: E731
    if face == 0:  # the sun: rays and a calm face
        rays = []
        for i in range(12):
            a = math.radians(i * 30)
            rays.append(P((k(40 * math.cos(a - 0.12)), c + 40 * math.sin(a - 0.12)), (k(62 * math.cos(a)), c + 62 * math.sin(a)),
                          (k(40 * math.cos(a + 0.12)), c + 40 * math.sin(a + 0.12))))
        p.paint(rays, hexc("c98a2a"), line=None)
        p.paint([C(c, c, 38 * sx, 38)], ("v", [(0, hexc("ffe9a0")), (1, hexc("e6a83c"))]), line=hexc("8a5e22"), lw=1.5)
        p.strokes([(k(-18), c - 6, k(-8), c - 4), (k(8), c - 4, k(18), c - 6)], hexc("7a4a1a"), 3)
        p.strokes([(k(-10), c + 12, k(0), c + 17), (k(0), c + 17, k(10), c + 12)], hexc("7a4a1a"), 3)
    else:  # the moon: a crescent with a sleeping face, two small stars
        p.paint([C(k(-6), c, 46 * sx, 46), CUT(C(k(14), c - 10, 40 * sx, 40))], ("v", [(0, hexc("fff3c8")), (1, hexc("e6b84c"))]), line=hexc("8a5e22"), lw=1.5)
        p.strokes([(k(-34), c - 2, k(-26), c + 2)], hexc("7a4a1a"), 3)
        p.strokes([(k(-30), c + 18, k(-22), c + 20)], hexc("7a4a1a"), 3)
        p.paint([P(*star_points(k(28), c + 22, 10 * sx, 4 * sx, 4)), P(*star_points(k(34), c - 30, 7 * sx, 3 * sx, 4))], hexc("fff3c8"), line=None)
    return p.final()


def coin_drop():
    """Eight frames of a coin spinning down with a spark as it lands."""
    frames = []
    for i in range(8):
        t = i / 7
        squash = abs(math.cos(t * math.pi * 2.5))
        face = 0 if math.cos(t * math.pi * 2.5) >= 0 else 1
        f = Image.new("RGBA", (COIN, COIN), (0, 0, 0, 0))
        c = coin(face, squash)
        scale = 0.6 + 0.4 * t
        cs = c.resize((int(COIN * scale), int(COIN * scale)), Image.LANCZOS)
        y = int((COIN - cs.height) * (0.1 + 0.9 * t * t) / 1.0)
        f.alpha_composite(cs, ((COIN - cs.width) // 2, min(COIN - cs.height, y)))
        if i >= 6:
            sp = Pic(COIN, COIN, ss=2)
            for a in range(6):
                ang = math.radians(a * 60 + 30 * (i - 6))
                r0 = 70 + (i - 6) * 14
                sp.paint([P(*star_points(100 + r0 * math.cos(ang), 150 + r0 * 0.35 * math.sin(ang), 9, 3, 4))], GOLD_LIGHT, line=None)
            f.alpha_composite(sp.final())
        frames.append(f)
    sheet = Image.new("RGBA", (COIN * 8, COIN), (0, 0, 0, 0))
    sprites = []
    for i, f in enumerate(frames):
        sheet.alpha_composite(f, (i * COIN, 0))
        sprites.append(("CoinDrop_%d" % i, (i * COIN, 0, COIN, COIN)))
    save_atlas("Imgs/UI/CoinDrop", sheet, sprites)


def book_spread():
    w, h = 1600, 960
    p = Pic(w, h, ss=2)
    p.shadow([R(20, 30, w - 20, h - 20, 30)], dy=10, blur=12, alpha=0.6)
    p.paint([R(20, 20, w - 20, h - 20, 30)], ("v", [(0, hexc("6a2a58")), (1, hexc("3a1636"))]), line=GOLD, lw=3)
    for side in (0, 1):
        x0 = 56 if side == 0 else w / 2 + 6
        x1 = w / 2 - 6 if side == 0 else w - 56
        p.paint([R(x0, 50, x1, h - 50, 12)], ("h", [(0, PAPER_SHADE if side else PAPER), (1, PAPER if side else PAPER_SHADE)]), line=GOLD_DARK, lw=1.5)
        p.paint([R(x0 + 24, 74, x1 - 24, h - 74, 6)], None, line=with_alpha(GOLD_DARK, 120), lw=1.2)
        for cx, cy in ((x0 + 40, 90), (x1 - 40, 90), (x0 + 40, h - 90), (x1 - 40, h - 90)):
            p.paint([P(*star_points(cx, cy, 10, 4, 4))], with_alpha(GOLD_DARK, 200), line=None)
    p.paint([R(w / 2 - 10, 40, w / 2 + 10, h - 40, 4)], ("h", [(0, hexc("c8b48a")), (0.5, hexc("8a6a4a")), (1, hexc("c8b48a"))]), line=None)
    p.paint([R(w / 2 - 30, h - 40, w / 2 + 30, h - 4, 6)], hexc("d9607e"), line=GOLD_DARK, lw=1.5)
    return p.final()


def case_file(w=360, h=480):
    p = Pic(w, h, ss=2)
    p.shadow([R(10, 30, w - 10, h - 10, 14)], dy=6, blur=6, alpha=0.5)
    p.paint([R(20, 10, 150, 60, 12)], ("v", [(0, hexc("c89a5a")), (1, hexc("a47a44"))]), line=GOLD_DARK, lw=2)
    p.paint([R(10, 36, w - 10, h - 10, 14)], ("v", [(0, hexc("d8b070")), (1, hexc("a87c44"))]), line=GOLD_DARK, lw=2.5)
    p.paint([R(34, 70, w - 34, h - 40, 8)], ("v", [(0, PAPER), (1, PAPER_SHADE)]), line=with_alpha(GOLD_DARK, 180), lw=1.5)
    for i in range(4):
        y = h - 150 + i * 24
        p.strokes([(60, y, w - 60, y)], with_alpha(INK, 60), 2)
    p.paint([C(w / 2, 180, 84)], None, line=with_alpha(GOLD_DARK, 160), lw=2)
    p.paint([R(w - 90, h - 70, w - 30, h - 30, 4)], None, line=with_alpha(hexc("c8384e"), 200), lw=3)
    return p.final()


def title_logo():
    w, h = 1100, 460
    p = Pic(w, h, ss=2)
    p.glow(w / 2, h / 2, w / 2, h / 2, CANDLE_LIGHT, 0.25)
    p.strokes([(w / 2 - 200, 14, w / 2 - 160, 70), (w / 2 + 200, 14, w / 2 + 160, 70)], GOLD_DARK, 5)
    board = [R(90, 70, w - 90, h - 60, 40)]
    p.shadow(board, dy=10, blur=10, alpha=0.6)
    p.paint(board, ("v", [(0, VIOLET2), (1, VIOLET0)]), line=GOLD, lw=5)
    p.paint([R(112, 92, w - 112, h - 82, 28)], None, line=with_alpha(GOLD_LIGHT, 140), lw=1.5)
    p.paint([C(w / 2, 40, 50), CUT(C(w / 2 + 20, 28, 42))], ("v", [(0, GOLD_LIGHT), (1, GOLD)]), line=None)
    for x, y, r in ((w / 2 + 60, 40, 14), (w / 2 - 80, 30, 9), (150, h / 2, 16), (w - 150, h / 2, 16)):
        p.paint([P(*star_points(x, y, r, r * 0.4))], GOLD_LIGHT, line=None)
    p.text(w / 2, h / 2 - 10, "星夜占卜屋", 128, GOLD_LIGHT, stroke=5, stroke_color=hexc("5a3a1a"))
    p.text(w / 2, h - 112, "THE  FORTUNE  SHOP", 34, with_alpha(PAPER, 230))
    return p.final()


def phone_frame():
    w, h = 640, 1080
    p = Pic(w, h, ss=2)
    body = [R(20, 20, w - 20, h - 20, 70)]
    p.shadow(body, dy=10, blur=12, alpha=0.6)
    p.paint(body, ("v", [(0, hexc("3a2e5a")), (1, hexc("1e1838"))]), line=GOLD, lw=4)
    p.paint([R(48, 110, w - 48, h - 110, 18)], ("v", [(0, hexc("221c48")), (1, hexc("151232"))]), line=with_alpha(GOLD_DARK, 200), lw=2)
    p.paint([R(w / 2 - 60, 56, w / 2 + 60, 70, 7)], hexc("151232"), line=None)
    p.paint([C(w / 2, h - 64, 26)], None, line=GOLD_DARK, lw=3)
    # header bar with the mentor's little moon
    p.paint([R(48, 110, w - 48, 190, 18), R(48, 150, w - 48, 190)], ("v", [(0, VIOLET2), (1, VIOLET1)]), line=None)
    p.paint([C(100, 150, 26), CUT(C(110, 142, 22))], GOLD_LIGHT, line=None)
    # The inner screen is left see-through so the chat shows behind the frame.
    frame = p.final()
    hole = Pic(w, h, ss=2)
    hole.paint([R(50, 192, w - 50, h - 112, 10)], (255, 255, 255, 255), line=None)
    a = ImageChops.subtract(frame.getchannel("A"), hole.final().getchannel("A"))
    frame.putalpha(a)
    return frame


def arrow_next():
    p = Pic(56, 48, ss=4)
    p.paint([P((8, 10), (48, 10), (28, 40))], ("v", [(0, GOLD_LIGHT), (1, GOLD)]), line=GOLD_DARK, lw=1.5)
    return p.final()


def slots():
    out = {}
    for name, size, r, fill in (("BenchCell", 170, 24, ("v", [(0, VIOLET1), (1, VIOLET0)])),
                                ("BenchSlot", 210, 105, ("r", VIOLET2, VIOLET0)),
                                ("BenchResult", 250, 125, ("r", hexc("6a4a9a"), VIOLET0))):
        p = Pic(size, size, ss=2)
        p.shadow([R(10, 10, size - 10, size - 10, r)], dy=3, blur=4, alpha=0.5)
        p.paint([R(10, 10, size - 10, size - 10, r)], fill, line=GOLD, lw=3)
        p.paint([R(20, 20, size - 20, size - 20, max(4, r - 10))], None, line=with_alpha(GOLD, 90), lw=1.2)
        if name == "BenchResult":
            for a in range(8):
                ang = math.radians(a * 45)
                p.paint([P(*star_points(size / 2 + (size / 2 - 16) * math.cos(ang), size / 2 + (size / 2 - 16) * math.sin(ang), 8, 3, 4))], GOLD_LIGHT, line=None)
        out[name] = p.final()
    return out


def head_light():
    p = Pic(360, 360, ss=2)
    p.glow(180, 180, 180, 180, GOLD_LIGHT, 0.7, power=1.5)
    p.paint([C(180, 180, 166)], None, line=GOLD_LIGHT, lw=5)
    ring = p.final()
    hole = Pic(360, 360, ss=2)
    hole.paint([C(180, 180, 150)], (255, 255, 255, 255), line=None)
    ring.putalpha(ImageChops.subtract(ring.getchannel("A"), hole.final().getchannel("A")))
    return ring


def save_slot(filled):
    w, h = 1200, 260
    p = Pic(w, h, ss=2)
    p.shadow([R(10, 10, w - 10, h - 10, 30)], dy=5, blur=6, alpha=0.5)
    if filled:
        p.paint([R(10, 10, w - 10, h - 10, 30)], ("v", [(0, PAPER), (1, PAPER_SHADE)]), line=GOLD, lw=3)
        p.paint([R(34, 34, 354, h - 34, 14)], ("v", [(0, hexc("2a2260")), (1, hexc("171540"))]), line=GOLD, lw=2)
        p.paint([C(194, h / 2, 48), CUT(C(212, h / 2 - 14, 40))], GOLD_LIGHT, line=None)
        p.paint([P(*star_points(250, h / 2 + 30, 12, 5))], GOLD_LIGHT, line=None)
    else:
        p.paint([R(10, 10, w - 10, h - 10, 30)], ("v", [(0, with_alpha(VIOLET1, 200)), (1, with_alpha(VIOLET0, 200))]), line=with_alpha(GOLD_DARK, 220), lw=3)
        p.paint([R(34, 34, 354, h - 34, 14)], None, line=with_alpha(GOLD_DARK, 160), lw=2)
        p.paint([C(194, h / 2, 40)], None, line=with_alpha(GOLD_DARK, 160), lw=2)
    return p.final()


def tarot_page():
    """The slide-in page of the tarot screen: how the two coins answer."""
    w, h = 1400, 820
    p = Pic(w, h, ss=2)
    p.shadow([R(20, 20, w - 20, h - 20, 30)], dy=8, blur=10, alpha=0.55)
    p.paint([R(20, 20, w - 20, h - 20, 30)], ("v", [(0, PAPER), (1, PAPER_SHADE)]), line=GOLD, lw=3)
    p.paint([R(44, 44, w - 44, h - 44, 20)], None, line=with_alpha(GOLD_DARK, 140), lw=1.2)
    sun, moon = coin(0).resize((150, 150), Image.LANCZOS), coin(1).resize((150, 150), Image.LANCZOS)
    rows = [((sun, sun), "是"), ((moon, moon), "不是"), ((sun, moon), "？")]
    img = p.final()
    for i, ((a, b), word) in enumerate(rows):
        y = 90 + i * 230
        img.alpha_composite(a, (220, y))
        img.alpha_composite(b, (400, y))
    q = Pic(w, h, ss=2)
    for i, (_, word) in enumerate(rows):
        y = 165 + i * 230
        q.strokes([(640, y, 820, y)], GOLD_DARK, 3)
        q.paint([P((820, y - 14), (848, y), (820, y + 14))], GOLD_DARK, line=None)
        q.text(1030, y, word, 96, INK)
    img.alpha_composite(q.final())
    return img


def end_bar():
    p = Pic(1920, 140, ss=2)
    p.paint([R(0, 0, 1920, 140)], ("v", [(0, with_alpha(NIGHT0, 235)), (1, with_alpha(NIGHT1, 235))]), line=None)
    p.paint([R(0, 0, 1920, 4)], GOLD, line=None)
    p.paint([R(0, 136, 1920, 140)], GOLD, line=None)
    return p.final()


def end_line():
    p = Pic(1200, 16, ss=4)
    p.paint([R(0, 6, 1200, 10)], ("h", [(0, with_alpha(GOLD, 0)), (0.5, GOLD_LIGHT), (1, with_alpha(GOLD, 0))]), line=None)
    p.paint([P(*star_points(600, 8, 8, 3, 4))], GOLD_LIGHT, line=None)
    return p.final()


def slider_parts():
    out = {}
    p = Pic(600, 40, ss=2)
    p.paint([R(6, 10, 594, 30, 10)], with_alpha(NIGHT0, 220), line=GOLD_DARK, lw=2)
    out["SliderBack"] = p.final()
    p = Pic(600, 40, ss=2)
    p.paint([R(6, 10, 594, 30, 10)], ("v", [(0, CANDLE_LIGHT), (1, CANDLE)]), line=GOLD, lw=2)
    out["SliderFill"] = p.final()
    p = Pic(64, 64, ss=4)
    p.shadow([C(32, 32, 22)], dy=2, blur=2, alpha=0.5)
    p.paint([C(32, 32, 22)], ("r", GOLD_LIGHT, GOLD_DARK), line=GOLD_DARK, lw=2)
    p.paint([P(*star_points(32, 32, 10, 4, 4))], PAPER, line=None)
    out["SliderKnob"] = p.final()
    for on in (False, True):
        p = Pic(64, 64, ss=4)
        p.paint([R(8, 8, 56, 56, 12)], ("v", [(0, VIOLET2), (1, VIOLET0)]), line=GOLD, lw=2.5)
        if on:
            p.paint([P(*star_points(32, 32, 20, 8))], GOLD_LIGHT, line=None)
        out["ToggleOn" if on else "Toggle"] = p.final()
    p = Pic(700, 90, ss=2)
    p.paint([R(6, 6, 694, 84, 18)], ("v", [(0, PAPER), (1, PAPER_SHADE)]), line=GOLD_DARK, lw=2)
    out["InputField"] = p.final()
    p = Pic(24, 400, ss=2)
    p.paint([R(4, 4, 20, 396, 8)], with_alpha(NIGHT0, 140), line=None)
    out["ScrollBack"] = p.final()
    p = Pic(24, 120, ss=2)
    p.paint([R(4, 4, 20, 116, 8)], ("h", [(0, GOLD_LIGHT), (1, GOLD)]), line=None)
    out["ScrollHandle"] = p.final()
    p = Pic(600, 28, ss=2)
    p.paint([R(4, 4, 596, 24, 10)], with_alpha(NIGHT0, 200), line=GOLD_DARK, lw=1.5)
    out["ProgressBack"] = p.final()
    p = Pic(600, 28, ss=2)
    p.paint([R(4, 4, 596, 24, 10)], ("h", [(0, GOLD), (1, CANDLE_LIGHT)]), line=None)
    out["ProgressFill"] = p.final()
    return out


def clue_alert():
    p = Pic(72, 72, ss=4)
    p.glow(36, 36, 36, 36, CANDLE_LIGHT, 0.5)
    p.paint([P(*star_points(36, 37, 26, 11))], ("v", [(0, GOLD_LIGHT), (1, CANDLE)]), line=GOLD_DARK, lw=1.5)
    return p.final()


def white():
    return Image.new("RGBA", (8, 8), (255, 255, 255, 255))


# ---------------------------------------------------------------- pictures in the story


def bg_shop():
    p = Pic(W, H, ss=2)
    shop_interior(p, rng_for("BG/Shop"), desks=True)
    return p.final()


def bg_street(mood, seed):
    p = Pic(W, H, ss=2)
    street(p, mood, rng_for(seed))
    return p.final()


def bg_dark():
    p = Pic(W, H, ss=2)
    rng = rng_for("BG/Dark")
    p.paint([R(0, 0, W, H)], ("r", hexc("241e50"), NIGHT0, (W / 2, H * 0.45, W * 0.8, H * 0.9)), line=None)
    p.dots([(rng.uniform(0, W), rng.uniform(0, H), rng.choice((1, 1.3, 1.8))) for _ in range(120)], with_alpha(PAPER, 90))
    for _ in range(8):
        p.paint([P(*star_points(rng.uniform(80, W - 80), rng.uniform(60, H - 60), 8, 2.5, 4))], with_alpha(GOLD_LIGHT, 90), line=None)
    return p.final()


def end_cg(mood, seed):
    """An ending: the shop close up, at dawn, in the rain or with every light out."""
    p = Pic(W, H, ss=2)
    rng = rng_for(seed)
    stops = {
        "dawn": [(0, hexc("3a2a70")), (0.35, hexc("8a4e8e")), (0.62, hexc("ec9a7e")), (0.8, hexc("fbd08a")), (1, hexc("fbd08a"))],
        "rain": [(0, hexc("0c0e20")), (0.7, hexc("1e2244")), (1, hexc("2a2a52"))],
        "dark": [(0, hexc("040409")), (0.8, hexc("0b0a1a")), (1, hexc("100e22"))],
    }[mood]
    sky(p, stops, rng, stars={"dawn": 24, "rain": 0, "dark": 30}[mood], star_alpha=120 if mood != "dawn" else 160, moon=None)
    ground = 960
    if mood == "dawn":
        p.glow(430, 900, 760, 420, hexc("ffd68a"), 0.7)
        p.paint([C(430, 950, 130)], ("v", [(0, hexc("fff2c8")), (1, hexc("ffc36b"))]), line=None)
        for i in range(5):  # thin dawn clouds
            y = 250 + i * 70
            p.paint([E(rng.uniform(-200, 1200), y, rng.uniform(1300, 2200), y + 22)], with_alpha(hexc("f4b48a"), 90), line=None)
    if mood == "rain":
        for i in range(8):
            cx = 100 + i * 260 + rng.uniform(-40, 40)
            p.paint([E(cx - 280, -40 + rng.uniform(0, 120), cx + 280, 220 + rng.uniform(0, 100))], with_alpha(hexc("262a50"), 190), line=None)
    side = {"dawn": hexc("4e3a70"), "rain": hexc("221f46"), "dark": hexc("14122a")}[mood]
    lit_p = {"dawn": 0.0, "rain": 0.2, "dark": 0.0}[mood]
    house(p, -60, 340, ground - 640, ground, 150, side, lambda r: r.random() < lit_p, rng)
    house(p, 1580, 400, ground - 600, ground, 150, side, lambda r: r.random() < lit_p, rng)
    gt = {"dawn": (hexc("8a5a70"), hexc("4a2e50")), "rain": (hexc("262650"), hexc("0e0e24")), "dark": (hexc("141126"), hexc("050409"))}[mood]
    ground_band(p, ground, gt[0], gt[1], rng)
    shop_mood = {"dawn": "dawn", "rain": "rain", "dark": "dark"}[mood]
    shop_front(p, 960, ground, 1.2, shop_mood, rng)
    if mood == "dawn":
        p.paint([R(0, 0, W, H)], with_alpha(hexc("ffb070"), 28), line=None)
        for i in range(3):  # birds
            bx, by = 1300 + i * 90, 180 + i * 40
            p.strokes([(bx - 20, by, bx, by + 10), (bx, by + 10, bx + 20, by)], with_alpha(hexc("3a2a50"), 220), 4)
    if mood == "rain":
        for i in range(5):
            px = 200 + i * 380 + rng.uniform(-40, 40)
            p.paint([E(px - 160, ground + 70 + rng.uniform(0, 50), px + 160, ground + 100 + rng.uniform(0, 50))], with_alpha(hexc("5a5c98"), 90), line=None)
        rain(p, rng, n=1300, alpha=110)
        p.paint([R(0, 0, W, H)], with_alpha(hexc("141a3a"), 60), line=None)
    if mood == "dark":
        p.paint([R(0, 0, W, H)], ("r", with_alpha(NIGHT0, 0), with_alpha(hexc("020206"), 230), (W / 2, H * 0.55, W * 0.7, H * 0.75)), line=None)
    return p.final()


def phone_photo():
    """The mentor's photo of the shop: a snapshot with a paper border."""
    p = Pic(W, H, ss=2, unit=0.25)
    street(p, "night", rng_for("PhonePhoto"), shop_scale=1.3)
    shot = p.final()
    return framed_photo(shot)


def framed_photo(shot):
    w, h = shot.width + 32, shot.height + 32
    out = Pic(w, h, ss=2)
    out.shadow([R(6, 6, w - 6, h - 6, 8)], dy=3, blur=3, alpha=0.5)
    out.paint([R(6, 6, w - 6, h - 6, 8)], PAPER, line=GOLD_DARK, lw=1.5)
    img = out.final()
    img.alpha_composite(shot, (16, 16))
    return img


def phone_shelf():
    """The empty shelf where the music box stood: a pale mark in the dust."""
    p = Pic(480, 270, ss=2)
    rng = rng_for("PhoneShelf")
    p.paint([R(0, 0, 480, 270)], ("v", [(0, hexc("33265e")), (1, hexc("1e1844"))]), line=None)
    p.glow(240, 100, 300, 160, CANDLE_LIGHT, 0.18)
    shelf(p, 10, 470, 190, rng, empty_gap=(150, 330))
    p.paint([R(170, 178, 310, 190, 3)], with_alpha(PAPER, 70), line=None)
    p.paint([R(0, 208, 480, 270)], ("v", [(0, hexc("2a1e44")), (1, hexc("180f2a"))]), line=None)
    return framed_photo(p.final())


def map_street():
    p = Pic(W, H, ss=2)
    street(p, "night", rng_for("Map/Street"), shop_scale=1.05)
    return p.final()


def map_shop():
    p = Pic(W, H, ss=2)
    shop_interior(p, rng_for("Map/Shop"), desks=False)
    return p.final()


# ---------------------------------------------------------------- the whole set


def main():
    only = set(sys.argv[1:])

    def want(group):
        return not only or group in only

    if want("bg"):
        save(bg_shop(), "Imgs/BG/Shop", opaque=True)
        save(bg_street("night", "BG/Street"), "Imgs/BG/Street", opaque=True)
        save(bg_street("rain", "BG/Rain"), "Imgs/BG/Rain", opaque=True)
        save(bg_dark(), "Imgs/BG/Dark", opaque=True)
    if want("end"):
        save(end_cg("dawn", "CG1-1"), "EndCG/CG1-1", opaque=True)
        save(end_cg("rain", "CG2-1"), "EndCG/CG2-1", opaque=True)
        save(end_cg("dark", "CG3-1"), "EndCG/CG3-1", opaque=True)
    if want("chara"):
        for who in CAST:
            save(head_icon(who), "HeadIcons/" + who)
            save(figure_picture(who), "Imgs/Chara/" + who)
    if want("map"):
        # The names and sizes the map templates (Maps/*.template.json) use.
        save(map_street(), "Imgs/Maps/Street", opaque=True)
        save(map_shop(), "Imgs/Maps/Shop", opaque=True)
        save(Image.new("RGBA", (W, H), (0, 0, 0, 255)), "Imgs/Maps/Black", opaque=True)
        desk_picture(book_desk, "DeskMake", 440, 320, 220, 296, 0.8)
        desk_picture(tarot_desk, "DeskTarot", 440, 320, 220, 296, 0.8)
        save(code_fix_widget(0), "Imgs/Maps/CodeWidget")
        save(code_fix_widget(1), "Imgs/Maps/CodeWidgetGlitch")
        save(alert_picture(), "Imgs/Maps/Alert")
    if want("icons"):
        make_item_atlas()
    if want("ui"):
        ui = "Imgs/UI/"
        save(panel(960, 640, "paper"), ui + "PanelPaper")
        save(panel(960, 640, "dark"), ui + "PanelDark")
        save(panel(560, 900, "violet"), ui + "PanelVisitor")
        save(panel(1800, 380, "dark", r=36), ui + "FrameBig")
        save(panel(1000, 260, "paper", r=30), ui + "PanelTip")
        save(bubble(760, 200, "left", "paper"), ui + "BubbleLeft")
        save(bubble(760, 200, "right", "gold"), ui + "BubbleRight")
        save(bubble(460, 130, "left", "violet"), ui + "BubbleSmall")
        save(button(380, 110, False), ui + "Button")
        save(button(380, 110, True), ui + "ButtonHi")
        for sym in ("back", "settings", "record", "next", "prev", "coin", "putback"):
            name = "Btn" + sym[0].upper() + sym[1:]
            save(round_button(120, False, sym), ui + name)
            save(round_button(120, True, sym), ui + name + "Hi")
        save(heart(True), ui + "HeartFull")
        save(heart(False), ui + "HeartEmpty")
        save(card_back(), ui + "CardBack")
        save(card_front(), ui + "CardFront")
        save(coin(0), ui + "Coin0")
        save(coin(1), ui + "Coin1")
        coin_drop()
        save(book_spread(), ui + "BookSpread")
        for name, img in slots().items():
            save(img, ui + name)
        save(case_file(), ui + "CaseFile")
        save(title_logo(), ui + "TitleLogo")
        save(phone_frame(), ui + "PhoneFrame")
        save(phone_photo(), ui + "PhoneMsg1")
        save(phone_shelf(), ui + "PhoneMsg2")
        save(arrow_next(), ui + "ArrowNext")
        save(head_light(), ui + "HeadLight")
        save(save_slot(False), ui + "SaveEmpty")
        save(save_slot(True), ui + "SaveMain")
        save(tarot_page(), ui + "TarotPage")
        save(end_bar(), ui + "EndBar")
        save(end_line(), ui + "EndLine")
        for name, img in slider_parts().items():
            save(img, ui + name)
        save(clue_alert(), ui + "ClueAlert")
        save(white(), ui + "White")
    total = 0
    for rel, w, h, size in WRITTEN:
        total += size
        print("%-28s %5dx%-5d %8d" % (rel, w, h, size))
    print("%d pictures, %.1f MB" % (len(WRITTEN), total / 1e6))


if __name__ == "__main__":
    main()
