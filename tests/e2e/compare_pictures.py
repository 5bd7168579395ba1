"""Two pictures of the same frame match in layout: same size, and the lit parts in the same places.

Drawing differs a little between renderers (filtering, rounding, a line typed a character further),
so the check is on a coarse grid of cells: a cell that has ink in one picture has ink in the other.
"""
import sys

from PIL import Image

CELL = 40
INK = 40  # brightest channel above this counts as ink


def cells(path):
    img = Image.open(path).convert("RGB")
    w, h = img.size
    px = img.load()
    out = set()
    for cy in range(0, h, CELL):
        for cx in range(0, w, CELL):
            found = False
            for y in range(cy, min(cy + CELL, h), 2):
                for x in range(cx, min(cx + CELL, w), 2):
                    if max(px[x, y]) > INK:
                        found = True
                        break
                if found:
                    break
            if found:
                out.add((cx // CELL, cy // CELL))
    return img.size, out


def main():
    (size_a, a), (size_b, b) = cells(sys.argv[1]), cells(sys.argv[2])
    if size_a != size_b:
        print(f"sizes differ: {size_a} and {size_b}")
        return 1
    differ = a ^ b
    print(f"{len(a)} and {len(b)} cells with ink, {len(differ)} differ")
    # A few cells may differ where text was typed further in one run.
    return 0 if a and len(differ) <= max(6, len(a | b) // 20) else 1


sys.exit(main())
