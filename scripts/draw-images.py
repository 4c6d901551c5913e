#!/usr/bin/env python3
"""Draws the program's small images from geometry: the window icon, the About picture
and the two icons of the result page. Pure Python (no imaging library): each pixel is
sampled 4x4 times, colours are reduced to a 6x6x6 cube plus full transparency, and the
files are written as palette PNG and GIF by the encoders below.

    python3 scripts/draw-images.py   (rewrites the files under app/, app/icons/ (the menu
                                      icon at each size), src/about/, assets/tmp/images/)
"""
import math
import os
import struct
import zlib

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SS = 4  # samples per pixel side


# --- shapes: each returns True when the point (x, y) in pixel units is inside ---------
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r

def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1

def segment(x0, y0, x1, y1, half_width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half_width * half_width
    return inside

def gear(cx, cy, r_root, r_tip, teeth, r_hole):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if d < r_hole:
            return False
        a = math.atan2(y - cy, x - cx) * teeth / (2 * math.pi)
        tooth = (a - math.floor(a)) < 0.5
        return d <= (r_tip if tooth else r_root)
    return inside


def render(width, height, layers):
    """layers: list of (shape, (r, g, b)); later layers cover earlier ones."""
    pixels = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    y = py + (sy + 0.5) / SS
                    colour = None
                    for shape, c in layers:
                        if shape(x, y):
                            colour = c
                    if colour is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += colour[i]
            if hits * 2 < SS * SS:
                row.append(None)  # mostly outside: transparent
            else:
                row.append(tuple(acc[i] // hits for i in range(3)))
        pixels.append(row)
    return pixels


def quantize(pixels):
    """Palette of at most 216 cube colours, index 255 transparent."""
    palette = [(0, 0, 0)] * 256
    palette[255] = (255, 0, 255)
    index_of = {}
    rows = []
    for row in pixels:
        out = []
        for p in row:
            if p is None:
                out.append(255)
                continue
            q = tuple(int(round(c / 51.0)) * 51 for c in p)
            if q not in index_of:
                index_of[q] = len(index_of)
                palette[index_of[q]] = q
            out.append(index_of[q])
        rows.append(out)
    return palette, rows


def write_png(path, palette, rows):
    width, height = len(rows[0]), len(rows)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    trns = bytes([255] * 255 + [0])
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", b"".join(bytes(c) for c in palette)) + chunk(b"tRNS", trns)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def lzw_gif(indices, min_code_size=8):
    """GIF's variable-length LZW, clearing the table whenever it fills."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out = bytearray()
    bit_buffer, bit_count = 0, 0
    def emit(code, size):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += size
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8
    def reset():
        return {bytes([i]): i for i in range(clear)}, end + 1, min_code_size + 1
    table, next_code, size = reset()
    emit(clear, size)
    word = b""
    for i in indices:
        candidate = word + bytes([i])
        if candidate in table:
            word = candidate
            continue
        emit(table[word], size)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table, next_code, size = reset()
        word = bytes([i])
    if word:
        emit(table[word], size)
    emit(end, size)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def write_gif(path, palette, rows):
    width, height = len(rows[0]), len(rows)
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0xF7, 0, 0)  # global table of 256 colours
    data += b"".join(bytes(c) for c in palette)
    data += b"\x21\xF9\x04\x01\x00\x00\xFF\x00"  # graphic control: colour 255 transparent
    data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    data += b"\x08"
    compressed = lzw_gif([i for row in rows for i in row])
    for k in range(0, len(compressed), 255):
        block = compressed[k:k + 255]
        data += bytes([len(block)]) + block
    data += b"\x00\x3B"
    with open(path, "wb") as f:
        f.write(data)


STEEL = (60, 90, 140)
LIGHT = (200, 220, 240)
PAPER = (255, 255, 255)
EDGE = (110, 110, 110)
INK = (150, 160, 170)
GLASS = (180, 220, 255)
GREEN = (40, 140, 60)
ORANGE = (230, 130, 30)


def window_icon(size=32):  # a gear with a magnifier rim: engineering terms, looked up
    k = size / 32  # drawn on a 32-pixel grid, scaled for the menu's larger icons
    return render(size, size, [
        (gear(16 * k, 16 * k, 11 * k, 14.5 * k, 10, 0), STEEL),
        (circle(16 * k, 16 * k, 8 * k), LIGHT),
        (ring(14.5 * k, 14.5 * k, 6.5 * k, 4.3 * k), (20, 40, 80)),
        (segment(19.5 * k, 19.5 * k, 25 * k, 25 * k, 1.8 * k), (20, 40, 80)),
    ])


MENU_ICON_SIZES = (16, 24, 48, 64, 128, 256)  # and 32: the window icon itself


def paper_and_glass(width, height, sheet, glass_c, glass_r, handle_end):
    x0, y0, x1, y1 = sheet
    lines = [(rect(x0 + 3, y, x1 - 3, y + 0.9), INK) for y in range(int(y0) + 4, int(y1) - 2, 3)]
    return render(width, height, [(rect(x0, y0, x1, y1), EDGE), (rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1), PAPER)] + lines + [
        (circle(glass_c[0], glass_c[1], glass_r), GLASS),
        (ring(glass_c[0], glass_c[1], glass_r, glass_r - 2.2), (30, 30, 30)),
        (segment(glass_c[0] + glass_r * 0.7, glass_c[1] + glass_r * 0.7, handle_end[0], handle_end[1], 2.0), (120, 70, 20)),
    ])


def about_picture():  # a magnifying glass over a sheet of paper, 37 x 36
    return paper_and_glass(37, 36, (3, 2, 25, 32), (22, 17), 9, (34, 32))


def result_icon():  # 32 x 32: a sheet with a magnifier, the look-up result
    return paper_and_glass(32, 32, (3, 1, 22, 29), (19, 15), 8, (30, 29))


def community_icon():  # 24 x 24: two people
    return render(24, 24, [
        (circle(15.5, 7.5, 3.8), ORANGE), (segment(15.5, 16, 15.5, 22, 5.5), ORANGE),
        (circle(8.5, 8.5, 4.2), GREEN), (segment(8.5, 17.5, 8.5, 23, 6.0), GREEN),
    ])


def main():
    outputs = [
        (window_icon, os.path.join(TOP, "app", "torvane.png"), write_png),
        (about_picture, os.path.join(TOP, "src", "about", "about.gif"), write_gif),
        (result_icon, os.path.join(TOP, "assets", "tmp", "images", "result.png"), write_png),
        (community_icon, os.path.join(TOP, "assets", "tmp", "images", "6.png"), write_png),
    ]
    for size in MENU_ICON_SIZES:  # the installed icon theme's sizes
        outputs.append((lambda size=size: window_icon(size), os.path.join(TOP, "app", "icons", "%d.png" % size), write_png))
    os.makedirs(os.path.join(TOP, "app", "icons"), exist_ok=True)
    for draw, path, write in outputs:
        palette, rows = quantize(draw())
        write(path, palette, rows)
        print("wrote", os.path.relpath(path, TOP))


if __name__ == "__main__":
    main()
