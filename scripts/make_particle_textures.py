#!/usr/bin/env python3
"""Writes the particle presets' textures into res/: small white shapes whose alpha is the shape, so the
emitters' colours tint them. Deterministic; run again after changing a shape."""

import math
import os
import random
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res")


def write_png(path, size, alpha):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            a = max(0.0, min(1.0, alpha[y * size + x]))
            rows += bytes((255, 255, 255, int(a * 255 + 0.5)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def field(size, shade):
    """shade(u, v) with u, v in [-1, 1] from the centre, v up."""
    out = []
    for y in range(size):
        for x in range(size):
            u = (x + 0.5) / size * 2 - 1
            v = 1 - (y + 0.5) / size * 2
            out.append(shade(u, v))
    return out


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def glow(u, v, power=2.0):
    d = math.hypot(u, v)
    return max(0.0, 1 - d) ** power


def star(u, v, rays, sharpness):
    d = math.hypot(u, v)
    a = math.atan2(v, u)
    spike = abs(math.cos(a * rays / 2)) ** sharpness
    return max(0.0, 1 - d / (0.15 + 0.85 * spike)) ** 2


class Noise:
    """Smooth value noise on a small lattice, seeded for each texture."""

    def __init__(self, seed, cells):
        rnd = random.Random(seed)
        self.cells = cells
        self.grid = [[rnd.random() for _ in range(cells + 1)] for _ in range(cells + 1)]

    def __call__(self, u, v):
        x = (u + 1) / 2 * self.cells
        y = (v + 1) / 2 * self.cells
        i, j = min(int(x), self.cells - 1), min(int(y), self.cells - 1)
        fx, fy = smooth(x - i), smooth(y - j)
        g = self.grid
        top = g[j][i] * (1 - fx) + g[j][i + 1] * fx
        bottom = g[j + 1][i] * (1 - fx) + g[j + 1][i + 1] * fx
        return top * (1 - fy) + bottom * fy


def cloud(seed, softness):
    coarse, fine = Noise(seed, 4), Noise(seed + 1, 9)

    def shade(u, v):
        n = 0.65 * coarse(u, v) + 0.35 * fine(u, v)
        return glow(u, v, softness) * (0.45 + 0.9 * n)

    return shade


def petal(u, v):
    # An ellipse with a notch at its tip.
    e = (u / 0.55) ** 2 + (v / 0.95) ** 2
    body = smooth((1 - e) / 0.15)
    notch = smooth((math.hypot(u, v - 0.95) - 0.18) / 0.08)
    return body * notch


def ring(u, v, radius, width):
    d = math.hypot(u, v)
    return smooth(1 - abs(d - radius) / width)


def bubble(u, v):
    d = math.hypot(u, v)
    inside = smooth((0.9 - d) / 0.06)
    shell = 0.25 + 0.75 * smooth((d - 0.45) / 0.45)
    highlight = glow((u + 0.35) / 0.3, (v - 0.35) / 0.3, 1.5)
    return min(1.0, inside * shell + highlight)


def leaf(u, v):
    # A pointed leaf along the diagonal.
    a, b = (u + v) / math.sqrt(2), (u - v) / math.sqrt(2)
    half_width = 0.42 * max(0.0, 1 - a * a)
    return smooth((half_width - abs(b)) / 0.06) * smooth((0.95 - abs(a)) / 0.05)


def shard(u, v):
    # A rough stone: a pentagon with a noisy rim.
    rim = Noise(17, 6)
    a = math.atan2(v, u)
    r = 0.7 + 0.15 * math.cos(5 * a + 0.6) + 0.1 * (rim(u, v) - 0.5)
    return smooth((r - math.hypot(u, v)) / 0.05) * (0.75 + 0.25 * rim(u * 2 % 1, v))


def flame(u, v):
    shape = cloud(29, 1.3)
    return shape(u, v * 0.85 + 0.1) * smooth((1 - math.hypot(u, v)) / 0.3)


TEXTURES = {
    "Flash": (128, lambda u, v: min(1.0, glow(u, v, 2.5) + 0.8 * star(u, v, 4, 40))),
    "Smoke": (64, cloud(5, 1.4)),
    "Soul": (64, lambda u, v: glow(u, v, 1.6)),
    "WideShine": (64, lambda u, v: min(1.0, star(u, v, 4, 60) + 0.6 * glow(u, v, 6))),
    "ClearSakura": (32, petal),
    "ClearShine": (64, lambda u, v: min(1.0, star(u, v, 4, 60) + 0.6 * glow(u, v, 6))),
    "Darkness": (64, cloud(11, 1.2)),
    "DropPower": (32, lambda u, v: min(1.0, glow(u, v, 1.2) + smooth((0.35 - math.hypot(u, v)) / 0.1))),
    "Dust": (16, lambda u, v: glow(u, v, 1.5)),
    "Earth01": (32, leaf),
    "Earth02": (64, shard),
    "Fire": (64, flame),
    "FireAll": (64, flame),
    "Fog": (128, cloud(23, 2.2)),
    "Light": (64, lambda u, v: min(1.0, star(u, v, 6, 30) + 0.5 * glow(u, v, 3))),
    "PoisonAttack": (32, bubble),
    "PoisonState": (32, lambda u, v: max(bubble(u, v), ring(u, v, 0.82, 0.1))),
    "RecoveryShine": (64, lambda u, v: min(1.0, star(u, v, 4, 60) + 0.6 * glow(u, v, 6))),
    "WithstandShine": (64, lambda u, v: min(1.0, star(u, v, 4, 60) + 0.6 * glow(u, v, 6))),
}


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, (size, shade) in TEXTURES.items():
        write_png(os.path.join(ROOT, name + ".png"), size, field(size, shade))
    print("wrote %d textures to %s" % (len(TEXTURES), os.path.normpath(ROOT)), file=sys.stderr)


if __name__ == "__main__":
    main()
