"""Two pictures of the same frame match in layout: same size, and each cell of a coarse grid about
as bright in one as in the other.

Drawing differs a little between renderers (filtering, rounding, a line typed a character further),
so single pixels are not compared; a widget or a word out of place changes whole cells.
"""
import sys

from PIL import Image

CELL = 40
TOLERANCE = 20  # mean brightness, 0..255


def cells(path):
    img = Image.open(path).convert("L")
    w, h = img.size
    px = img.load()
    out = {}
    for cy in range(0, h, CELL):
        for cx in range(0, w, CELL):
            total = count = 0
            for y in range(cy, min(cy + CELL, h), 2):
                for x in range(cx, min(cx + CELL, w), 2):
                    total += px[x, y]
                    count += 1
            out[(cx, cy)] = total / count
    return img.size, out


def main():
    (size_a, a), (size_b, b) = cells(sys.argv[1]), cells(sys.argv[2])
    if size_a != size_b:
        print(f"sizes differ: {size_a} and {size_b}")
        return 1
    differ = sorted(k for k in a if abs(a[k] - b[k]) > TOLERANCE)
    print(f"{len(a)} cells, {len(differ)} differ: {differ[:10]}")
    # A few cells may differ where text was typed further in one run.
    return 0 if len(differ) <= max(6, len(a) // 50) else 1


sys.exit(main())
