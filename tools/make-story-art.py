#!/usr/bin/python3
"""Generates the placeholder pictures of the story screens: the heart and the next-arrow into
assets/Resources/Imgs/Story, and simple head icons into assets/Resources/HeadIcons.

Flat shapes in the game's palette. Needs the system Python's PIL (python3-pil). Deterministic.
"""
import os

from PIL import Image, ImageDraw

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources")
GOLD = (226, 178, 84, 255)
PAPER = (246, 238, 222, 255)
INK = (40, 30, 66, 255)

# One strong colour per character.
HEADS = {
    "head_lily": (214, 96, 140),
    "head_john": (150, 150, 70),
    "head_vera": (60, 150, 150),
    "head_keeper": (110, 90, 170),
}


def save(img, *parts):
    path = os.path.join(ROOT, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path)


def heart():
    s = 4  # drawn large, then reduced for soft edges
    img = Image.new("RGBA", (64 * s, 64 * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    rose = (232, 70, 96, 255)
    d.ellipse((6 * s, 8 * s, 34 * s, 36 * s), fill=rose)
    d.ellipse((30 * s, 8 * s, 58 * s, 36 * s), fill=rose)
    d.polygon([(8 * s, 28 * s), (56 * s, 28 * s), (32 * s, 58 * s)], fill=rose)
    d.ellipse((14 * s, 14 * s, 22 * s, 22 * s), fill=(255, 190, 200, 255))
    save(img.resize((64, 64), Image.LANCZOS), "Imgs", "Story", "Heart.png")


def arrow():
    img = Image.new("RGBA", (24, 16), (0, 0, 0, 0))
    ImageDraw.Draw(img).polygon([(0, 0), (24, 0), (12, 16)], fill=GOLD)
    save(img, "Imgs", "Story", "Arrow.png")


def head(name, colour):
    s = 4
    w = 256
    img = Image.new("RGBA", (w * s, w * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((8 * s, 8 * s, (w - 8) * s, (w - 8) * s), fill=(40, 30, 66, 255), outline=GOLD, width=6 * s)
    body = colour + (255,)
    d.ellipse((78 * s, 48 * s, 178 * s, 148 * s), fill=PAPER)
    d.pieslice((48 * s, 150 * s, 208 * s, 310 * s), 180, 360, fill=body)
    d.chord((70 * s, 40 * s, 186 * s, 110 * s), 180, 360, fill=body)
    d.ellipse((104 * s, 92 * s, 114 * s, 102 * s), fill=INK)
    d.ellipse((142 * s, 92 * s, 152 * s, 102 * s), fill=INK)
    save(img.resize((w, w), Image.LANCZOS), "HeadIcons", name + ".png")


if __name__ == "__main__":
    heart()
    arrow()
    for n, c in HEADS.items():
        head(n, c)
