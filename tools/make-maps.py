#!/usr/bin/python3
"""Generates the placeholder pictures of the map templates into assets/Resources/Imgs/Maps.

Flat shapes with soft gradients in the game's palette: indigo night, violet shadows, gold and
candle orange for what the player can touch. Needs the system Python's PIL (python3-pil).
Deterministic: the same files on every run.
"""
import os
import random

from PIL import Image, ImageDraw, ImageFilter

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "Resources", "Imgs", "Maps")

INDIGO = (28, 22, 64)
VIOLET = (62, 40, 96)
GOLD = (226, 178, 84)
CANDLE = (242, 140, 60)
PAPER = (246, 238, 222)


def gradient(w, h, top, bottom):
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y in range(h):
        t = y / max(1, h - 1)
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        for x in range(w):
            px[x, y] = c
    return img


def glow(img, centre, radius, colour, strength):
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    x, y = centre
    d.ellipse((x - radius, y - radius, x + radius, y + radius), fill=colour + (strength,))
    layer = layer.filter(ImageFilter.GaussianBlur(radius / 2))
    return Image.alpha_composite(img, layer)


def shop():
    img = gradient(1920, 1080, (22, 18, 52), (54, 36, 84))
    d = ImageDraw.Draw(img)
    # The back wall with shelves, the rainy window and the floor.
    d.rectangle((0, 760, 1920, 1080), fill=(40, 28, 62, 255))
    d.line((0, 760, 1920, 760), fill=GOLD + (255,), width=3)
    d.rectangle((700, 140, 1220, 520), fill=(16, 20, 44, 255), outline=GOLD + (255,), width=6)
    d.line((960, 140, 960, 520), fill=GOLD + (255,), width=4)
    d.line((700, 330, 1220, 330), fill=GOLD + (255,), width=4)
    rnd = random.Random(7)
    for _ in range(90):
        x = rnd.randint(710, 1210)
        y = rnd.randint(150, 500)
        d.line((x, y, x - 6, y + 22), fill=(120, 140, 200, 255), width=2)
    for shelf_y in (260, 420, 580):
        for x0 in (120, 1380):
            d.rectangle((x0, shelf_y, x0 + 420, shelf_y + 16), fill=VIOLET + (255,), outline=GOLD + (255,), width=2)
            for k in range(5):
                bx = x0 + 30 + k * 78
                d.rectangle((bx, shelf_y - 70 + (k % 2) * 18, bx + 44, shelf_y), fill=(90 + k * 20, 60, 120, 255))
    img = glow(img, (960, 330), 260, CANDLE, 60)
    return img


def street():
    img = gradient(1920, 1080, (14, 12, 40), (48, 32, 80))
    d = ImageDraw.Draw(img)
    d.rectangle((0, 820, 1920, 1080), fill=(30, 26, 52, 255))
    for i, x in enumerate(range(80, 1920, 300)):
        h = 380 + (i * 97) % 220
        d.rectangle((x, 820 - h, x + 240, 820), fill=(36, 30, 70, 255), outline=VIOLET + (255,), width=3)
        for wy in range(820 - h + 40, 800, 90):
            d.rectangle((x + 40, wy, x + 90, wy + 44), fill=(CANDLE if (wy + x) % 3 == 0 else (24, 22, 50)) + (255,))
    # The shop's sign over its door.
    d.rectangle((820, 470, 1100, 540), fill=VIOLET + (255,), outline=GOLD + (255,), width=4)
    img = glow(img, (960, 505), 160, GOLD, 50)
    return img


def desk(top, accent):
    img = Image.new("RGBA", (400, 260), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((10, 90, 390, 150), radius=14, fill=top + (255,), outline=GOLD + (255,), width=4)
    d.rectangle((40, 150, 70, 250), fill=(70, 46, 40, 255))
    d.rectangle((330, 150, 360, 250), fill=(70, 46, 40, 255))
    d.ellipse((150, 30, 250, 100), fill=accent + (255,), outline=GOLD + (255,), width=3)
    return img


def alert():
    img = Image.new("RGBA", (90, 90), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((4, 4, 86, 86), fill=CANDLE + (255,), outline=PAPER + (255,), width=4)
    d.rectangle((39, 18, 51, 56), fill=PAPER + (255,))
    d.ellipse((38, 62, 52, 76), fill=PAPER + (255,))
    return img


def code_widget():
    img = Image.new("RGBA", (220, 120), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((4, 4, 216, 116), radius=12, fill=(20, 60, 50, 230), outline=(120, 255, 200, 255), width=3)
    rnd = random.Random(3)
    for row in range(4):
        x = 18
        while x < 190:
            w = rnd.randint(10, 34)
            d.rectangle((x, 20 + row * 24, x + w, 30 + row * 24), fill=(120, 255, 200, 255))
            x += w + 8
    return img


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "Shop": shop(),
        "Street": street(),
        "Black": Image.new("RGBA", (1920, 1080), (0, 0, 0, 255)),
        "DeskMake": desk((120, 70, 50), CANDLE),
        "DeskTarot": desk((70, 50, 110), (150, 110, 220)),
        "Alert": alert(),
        "CodeWidget": code_widget(),
    }
    for name, img in pictures.items():
        img.save(os.path.join(OUT, name + ".png"), optimize=True)


if __name__ == "__main__":
    main()
