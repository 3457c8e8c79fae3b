#!/usr/bin/env python3
"""Draws the program icon and writes it as a multi-size Windows icon file.

The picture is a sheet of paper with a folded corner and two arrows that swap
places: "find this, put that there". Every size is drawn on its own (not scaled
down from the largest one) so that outlines land on whole pixels and the glyph
stays readable at 16 x 16. Every image is stored as a 32-bit bitmap with a
transparency mask, not as PNG: some icon readers (the Tk image extension among
them) cannot read PNG entries.

usage: python3 resources/draw_icon.py [OUTPUT.ico] [--preview DIR]
With --preview, each size is also written as DIR/icon-<size>.png.
"""

import struct
import sys
import zlib
from pathlib import Path

SIZES = (16, 32, 48, 256)

PAPER = (255, 255, 255, 255)
FOLD = (207, 216, 220, 255)
INK = (55, 71, 79, 255)
FORWARD = (30, 136, 229, 255)
BACKWARD = (244, 81, 30, 255)
HALO = (255, 255, 255, 255)

SUBROWS = 16  # vertical samples per pixel; horizontal coverage is exact


class Canvas:
    """A square RGBA image (straight alpha) painted with 'over' compositing."""

    def __init__(self, size):
        self.size = size
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def fill_polygon(self, points, color, below=None):
        """Fills a polygon (non-zero winding) with anti-aliased edges, above `below` if given."""
        coverage = polygon_coverage(points, self.size, self.size if below is None else below)
        r, g, b, a = (c / 255.0 for c in color)
        for index, cover in coverage.items():
            alpha = min(cover, 1.0) * a
            if alpha <= 0.0:
                continue
            dst = self.pixels[index]
            out_a = alpha + dst[3] * (1.0 - alpha)
            if out_a <= 0.0:
                continue
            for channel, src in enumerate((r, g, b)):
                dst[channel] = (src * alpha + dst[channel] * dst[3] * (1.0 - alpha)) / out_a
            dst[3] = out_a

    def rgba_rows(self):
        """Rows of 8-bit RGBA tuples, top row first."""
        rows = []
        for y in range(self.size):
            row = []
            for x in range(self.size):
                r, g, b, a = self.pixels[y * self.size + x]
                row.append(tuple(int(round(v * 255.0)) for v in (r, g, b, a)))
            rows.append(row)
        return rows


def polygon_coverage(points, size, below):
    """Maps pixel index -> covered fraction, sampling SUBROWS rows per pixel above `below`."""
    coverage = {}
    edges = list(zip(points, points[1:] + points[:1]))
    ys = [p[1] for p in points]
    first_row = max(0, int(min(ys)))
    last_row = min(size - 1, int(max(ys)) + 1)
    weight = 1.0 / SUBROWS
    for py in range(first_row, last_row + 1):
        for sub in range(SUBROWS):
            y = py + (sub + 0.5) / SUBROWS
            if y >= below:
                break
            crossings = []
            for (x0, y0), (x1, y1) in edges:
                if y0 == y1:
                    continue
                if (y0 <= y < y1) or (y1 <= y < y0):
                    x = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
                    crossings.append((x, 1 if y1 > y0 else -1))
            crossings.sort()
            winding = 0
            for (x, direction), (next_x, _) in zip(crossings, crossings[1:] + [(None, 0)]):
                winding += direction
                if winding != 0 and next_x is not None:
                    add_span(coverage, py, x, next_x, size, weight)
    return coverage


def add_span(coverage, py, x0, x1, size, weight):
    x0 = max(0.0, x0)
    x1 = min(float(size), x1)
    if x1 <= x0:
        return
    first = int(x0)
    last = min(size - 1, int(x1))
    for px in range(first, last + 1):
        left = max(x0, px)
        right = min(x1, px + 1)
        if right > left:
            index = py * size + px
            coverage[index] = coverage.get(index, 0.0) + (right - left) * weight


def rect(x0, y0, x1, y1):
    """An axis-aligned rectangle."""
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def page(x0, y0, x1, y1, fold):
    """A sheet whose top-right corner is folded over by `fold` pixels."""
    return [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]


def arrow(tail_x, tip_x, y, shaft, head_len, head_half):
    """A horizontal arrow from tail_x to tip_x centred on y; shaft is its half thickness."""
    d = 1.0 if tip_x > tail_x else -1.0
    base = tip_x - d * head_len
    return [
        (tail_x, y - shaft),
        (base, y - shaft),
        (base, y - head_half),
        (tip_x, y),
        (base, y + head_half),
        (base, y + shaft),
        (tail_x, y + shaft),
    ]


def grow_arrow(tail_x, tip_x, y, shaft, head_len, head_half, by):
    """The same arrow enlarged by `by` pixels on every side, for its halo."""
    d = 1.0 if tip_x > tail_x else -1.0
    slope = (head_len * head_len + head_half * head_half) ** 0.5 / head_half
    grown_len = head_len + by + by * slope
    return arrow(tail_x - d * by, tip_x + d * by * slope, y, shaft + by,
                 grown_len, head_half * grown_len / head_len)


def page_outline(x0, y0, x1, y1, fold, stroke):
    """The outline of a sheet as two polygons: the outer edge and the paper inside it."""
    inner_fold = fold - stroke * (2.0 - 2.0 ** 0.5)
    return (page(x0, y0, x1, y1, fold),
            page(x0 + stroke, y0 + stroke, x1 - stroke, y1 - stroke, inner_fold))


# Widths in pixels, per size: the sheet's outline, and the halo around the arrows
# (none at 16, where a halo would eat the outline).
STROKES = {16: (1.0, 0.0), 32: (2.0, 1.5), 48: (3.0, 2.0), 256: (10.0, 8.0)}


def draw(size):
    """Draws the icon at one size, on a 16-unit grid scaled to that size."""
    canvas = Canvas(size)
    u = size / 16.0
    stroke, halo = STROKES[size]

    # The sheet: ink outline, paper, and the folded-over corner.
    x0, y0, x1, y1, fold = 1 * u, 0 * u, 12 * u, 16 * u, 4 * u
    outer, inner = page_outline(x0, y0, x1, y1, fold, stroke)
    canvas.fill_polygon(outer, INK)
    canvas.fill_polygon(inner, PAPER)
    canvas.fill_polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], FOLD)
    canvas.fill_polygon(rect(x1 - fold, y0, x1 - fold + stroke, y0 + fold), INK)
    canvas.fill_polygon(rect(x1 - fold, y0 + fold - stroke, x1, y0 + fold), INK)

    # Two arrows swapping places, each on a halo that parts it from the outline; the
    # halo stops short of the bottom edge so that the outline stays whole there.
    head = dict(shaft=1 * u, head_len=3 * u, head_half=3 * u)
    forward = dict(tail_x=4 * u, tip_x=16 * u, y=6 * u, **head)
    backward = dict(tail_x=16 * u, tip_x=4 * u, y=12 * u, **head)
    for shape, color in ((forward, FORWARD), (backward, BACKWARD)):
        if halo > 0.0:
            canvas.fill_polygon(grow_arrow(by=halo, **shape), HALO, below=y1 - stroke)
        canvas.fill_polygon(arrow(**shape), color)
    return canvas


def png_bytes(rows):
    """Encodes RGBA rows (top first) as a PNG file."""
    height = len(rows)
    width = len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw.extend(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def bmp_entry_bytes(rows):
    """Encodes RGBA rows as an icon bitmap: header, BGRA pixels bottom-up, AND mask."""
    size = len(rows)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels.extend((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask.extend(line)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    return header + bytes(pixels) + bytes(mask)


def ico_bytes(images):
    """Writes the icon directory followed by the images, given as (size, bytes)."""
    count = len(images)
    offset = 6 + 16 * count
    directory = struct.pack("<HHH", 0, 1, count)
    data = b""
    for size, blob in images:
        dim = 0 if size >= 256 else size
        directory += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset + len(data))
        data += blob
    return directory + data


def main(argv):
    output = Path(__file__).with_name("3232.ico")
    preview = None
    args = list(argv)
    while args:
        arg = args.pop(0)
        if arg == "--preview":
            preview = Path(args.pop(0))
        else:
            output = Path(arg)
    images = []
    for size in SIZES:
        rows = draw(size).rgba_rows()
        if preview is not None:
            preview.mkdir(parents=True, exist_ok=True)
            (preview / f"icon-{size}.png").write_bytes(png_bytes(rows))
        images.append((size, bmp_entry_bytes(rows)))
    output.write_bytes(ico_bytes(images))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
