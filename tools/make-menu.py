#!/usr/bin/python3
"""Generates the placeholder pictures of the menu screens into assets/Resources/Imgs/UI.

The load screen's slot: an empty frame when there is no save, a small night view of the shop
when there is one. Same palette as the maps. Needs the system Python's PIL (python3-pil).
Deterministic: the same files on every run.
"""
import os
import random

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "Resources", "Imgs", "UI")
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

INDIGO = (28, 22, 64)
NIGHT = (18, 14, 44)
VIOLET = (62, 40, 96)
GOLD = (226, 178, 84)
CANDLE = (242, 140, 60)
PAPER = (246, 238, 222)

W, H = 980, 340


def gradient(w, h, top, bottom):
    img = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / max(1, h - 1)
        d.line([(0, y), (w, y)], fill=tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,))
    return img


def empty_slot():
    img = gradient(W, H, (34, 26, 62), NIGHT)
    d = ImageDraw.Draw(img)
    # a dashed gold outline: the slot waits for a save
    for x in range(24, W - 24, 36):
        d.line([(x, 24), (x + 18, 24)], fill=GOLD + (160,), width=3)
        d.line([(x, H - 24), (x + 18, H - 24)], fill=GOLD + (160,), width=3)
    for y in range(24, H - 24, 36):
        d.line([(24, y), (24, y + 18)], fill=GOLD + (160,), width=3)
        d.line([(W - 24, y), (W - 24, y + 18)], fill=GOLD + (160,), width=3)
    font = ImageFont.truetype(FONT, 56, index=0)
    text = "暂无存档"
    box = d.textbbox((0, 0), text, font=font)
    d.text(((W - (box[2] - box[0])) / 2, (H - (box[3] - box[1])) / 2 - box[1]), text, font=font, fill=PAPER + (150,))
    return img


def main_slot():
    rnd = random.Random(21)
    img = gradient(W, H, (40, 30, 84), NIGHT)
    stars = ImageDraw.Draw(img)
    for _ in range(60):
        x, y = rnd.randrange(W), rnd.randrange(H // 2)
        stars.point((x, y), fill=PAPER + (rnd.randrange(90, 220),))
    # the shop front: a dark house with a warm window
    d = ImageDraw.Draw(img)
    d.polygon([(560, 120), (700, 40), (840, 120)], fill=VIOLET + (255,))
    d.rectangle((580, 120, 820, H), fill=(48, 32, 78, 255))
    glow = Image.new("RGBA", img.size, (0, 0, 0, 0))
    g = ImageDraw.Draw(glow)
    g.ellipse((600, 130, 800, 310), fill=CANDLE + (120,))
    glow = glow.filter(ImageFilter.GaussianBlur(40))
    img = Image.alpha_composite(img, glow)
    d = ImageDraw.Draw(img)
    d.rectangle((640, 170, 760, 260), fill=GOLD + (255,))
    d.line([(700, 170), (700, 260)], fill=(48, 32, 78, 255), width=6)
    d.line([(640, 215), (760, 215)], fill=(48, 32, 78, 255), width=6)
    # rain
    for _ in range(120):
        x, y = rnd.randrange(W), rnd.randrange(H)
        d.line([(x, y), (x - 6, y + 22)], fill=PAPER + (50,), width=1)
    d.rectangle((0, 0, W - 1, H - 1), outline=GOLD + (255,), width=4)
    return img


def main():
    os.makedirs(OUT, exist_ok=True)
    empty_slot().save(os.path.join(OUT, "SaveSlotEmpty.png"))
    main_slot().save(os.path.join(OUT, "SaveSlotMain.png"))


if __name__ == "__main__":
    main()
