#!/usr/bin/env python3
"""Draws the program icon (a teal tile with two orbits round a nucleus) and writes it as a .ico
with 32-bit images of 16, 24, 32, 48, 64, 128 and 256 pixels. Usage: make_icon.py OUT.ico"""
import math
import struct
import sys

SIZES = (16, 24, 32, 48, 64, 128, 256)
TILE = (0x0F, 0x76, 0x6E)  # teal
ORBIT = (0xFF, 0xFF, 0xFF)
NUCLEUS = (0xF5, 0x9E, 0x0B)  # amber


def rounded_square(x, y, half, radius):
    qx, qy = abs(x) - half + radius, abs(y) - half + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def ellipse_ring(x, y, a, b, angle, thickness):
    c, s = math.cos(angle), math.sin(angle)
    u, v = c * x + s * y, -s * x + c * y
    f = math.hypot(u / a, v / b)
    if f == 0.0:
        return min(a, b)
    gradient = math.hypot(u / (a * a), v / (b * b)) / f
    return abs((f - 1.0) / gradient) - thickness / 2


def over(dst, colour, alpha):
    r, g, b, a = dst
    out = alpha + a * (1 - alpha)
    if out == 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda s, d: (s * alpha + d * a * (1 - alpha)) / out
    return (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), out)


def coverage(distance_px):
    return min(max(0.5 - distance_px, 0.0), 1.0)


def draw(size):
    """Rows top to bottom of (r, g, b, a) in 0..255."""
    scale = size / 2.0
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            # Centre of the pixel in units where the tile spans -1..1.
            x, y = (px + 0.5) / scale - 1.0, (py + 0.5) / scale - 1.0
            pixel = (0.0, 0.0, 0.0, 0.0)
            pixel = over(pixel, TILE, coverage(rounded_square(x, y, 0.94, 0.26) * scale))
            ring = max(0.07, 1.6 / scale)
            for angle in (math.pi / 4, -math.pi / 4):
                d = ellipse_ring(x, y, 0.72, 0.3, angle, ring)
                pixel = over(pixel, ORBIT, coverage(d * scale))
            pixel = over(pixel, NUCLEUS, coverage((math.hypot(x, y) - 0.17) * scale))
            row.append(tuple(round(v) if i < 3 else round(v * 255) for i, v in enumerate(pixel)))
        rows.append(row)
    return rows


def dib(size):
    rows = draw(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for px, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[px // 8] |= 0x80 >> (px % 8)
        mask += bits
    return header + pixels + mask


def main():
    images = [dib(size) for size in SIZES]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        side = 0 if size == 256 else size
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
