#!/usr/bin/python3
"""Writes picture_samples.h: sample pixels of the five pictures as their boxes
show them at 96 and 144 DPI, for the UI tests.

Pillow decodes the pictures; the resampling is written out here (bilinear,
pixel centres onto pixel centres, the edge pixel held past the outer centres),
so the tests do not take their expectations from the program's own decoder
and scaler. Each point lies on an edge of the picture as shown: the colour one
pixel away on either side, along x or along y, differs from it by 40 or more
in a channel, so a picture drawn one pixel off misses the points. The outermost
rows and columns get three points a side of their own: where the picture's edge
differs as much from the pixel inside it, or else the middle of that third of
the side. A picture cut short by a pixel shows the page there, and one whose
last row repeats the row before misses the edge points.

    /usr/bin/python3 tests/win/picture_samples.py > tests/win/picture_samples.h
"""
import os

from PIL import Image

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "pictures")
EDGE = 40
CELLS = 3  # the picture is cut into CELLS x CELLS parts, an x and a y edge point taken from each

# Box, page, file, place and size at 96 DPI, stretched to the box or at its own size.
PICTURES = [
    ("图片框1", 2, "a.jpg", 8, 24, 304, 176, True),
    ("图片框2", 2, "b.jpg", 8, 288, 304, 200, True),
    ("图片框3", 2, "c.jpg", 328, 24, 424, 288, True),
    ("图片框5", 3, "d.jpg", 16, 24, 88, 31, False),
    ("图片框4", 3, "e.jpg", 16, 64, 88, 31, False),
]


def scaled(v, dpi):
    return (v * dpi + 48) // 96


def shown(picture, width, height):
    sw, sh = picture.size
    source = picture.load()

    def tap(size, to, i):
        p = min(max((i + 0.5) * size / to - 0.5, 0.0), size - 1.0)
        low = int(p)
        return low, min(low + 1, size - 1), p - low

    def at(x, y):
        if not (0 <= x < width and 0 <= y < height):
            return None
        if (width, height) == (sw, sh):
            return source[x, y]
        x0, x1, fx = tap(sw, width, x)
        y0, y1, fy = tap(sh, height, y)
        pixel = []
        for c in range(3):
            top = source[x0, y0][c] * (1 - fx) + source[x1, y0][c] * fx
            bottom = source[x0, y1][c] * (1 - fx) + source[x1, y1][c] * fx
            pixel.append(int(top * (1 - fy) + bottom * fy + 0.5))
        return tuple(pixel)

    return at


def apart(a, b):
    return 0 if a is None or b is None else max(abs(a[i] - b[i]) for i in range(3))


def samples(at, width, height):
    chosen = []
    for cy in range(CELLS):
        for cx in range(CELLS):
            best = {}
            for y in range(1 + cy * (height - 2) // CELLS, 1 + (cy + 1) * (height - 2) // CELLS):
                for x in range(1 + cx * (width - 2) // CELLS, 1 + (cx + 1) * (width - 2) // CELLS):
                    p = at(x, y)
                    edges = (("x", min(apart(p, at(x - 1, y)), apart(p, at(x + 1, y)))),
                             ("y", min(apart(p, at(x, y - 1)), apart(p, at(x, y + 1)))))
                    for axis, edge in edges:
                        if edge >= EDGE and (axis not in best or edge > best[axis][0]):
                            best[axis] = (edge, x, y, p)
            chosen += [best[axis][1:] for axis in ("x", "y") if axis in best]
    return chosen


def outer_samples(at, width, height):
    """Three points on each outermost row and column: the one of each third of the
    side most apart from its inward neighbour when that is 40 or more, otherwise
    the third's middle."""
    sides = (
        [(x, 0, x, 1) for x in range(width)],
        [(x, height - 1, x, height - 2) for x in range(width)],
        [(0, y, 1, y) for y in range(height)],
        [(width - 1, y, width - 2, y) for y in range(height)],
    )
    chosen = []
    for side in sides:
        for part in range(CELLS):
            third = side[part * len(side) // CELLS:(part + 1) * len(side) // CELLS]
            x, y, _, _ = third[len(third) // 2]
            best = (0, x, y, at(x, y))
            for x, y, ix, iy in third:
                edge = apart(at(x, y), at(ix, iy))
                if edge >= EDGE and edge > best[0]:
                    best = (edge, x, y, at(x, y))
            chosen.append(best[1:])
    return chosen


def main():
    print("// Written by picture_samples.py from assets/pictures; run it again when a picture changes.")
    print("// Included by pictures_shown.h, which declares the types.")
    print("#pragma once\n")
    print("namespace pictures {\n")
    print("inline const Shown shown[] = {")
    for dpi in (96, 144):
        for box, page, file, x, y, w, h, stretch in PICTURES:
            picture = Image.open(os.path.join(ASSETS, file)).convert("RGB")
            if stretch:
                width, height = scaled(x + w, dpi) - scaled(x, dpi), scaled(y + h, dpi) - scaled(y, dpi)
            else:
                width, height = scaled(picture.size[0], dpi), scaled(picture.size[1], dpi)
            at = shown(picture, width, height)
            points = samples(at, width, height) + outer_samples(at, width, height)
            print(f'    {{"{box}", {page}, {dpi}, {width}, {height}, {{ // {file}')
            for i in range(0, len(points), 4):
                row = ", ".join(f"{{{px}, {py}, 0x{c[0]:02X}{c[1]:02X}{c[2]:02X}}}" for px, py, c in points[i:i + 4])
                print(f"        {row},")
            print("    }},")
    print("};\n")
    print("} // namespace pictures")


main()
