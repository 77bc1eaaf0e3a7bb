#!/usr/bin/env python3
"""Draws the loading screen's pictures (content/sprites/Loading0.png ... Loading7.png): a street's
skyline against the sky at eight times of day, dark enough for the white counter over them.
Only the standard library: run it again after changing the look, and commit the pictures."""
import random
import struct
import sys
import zlib
from pathlib import Path

W, H = 320, 180
SKIES = [  # top and horizon colours
    ((20, 24, 60), (190, 90, 60)),    # dusk
    ((10, 12, 30), (40, 50, 110)),    # night
    ((40, 70, 130), (160, 170, 190)), # grey morning
    ((60, 20, 50), (220, 120, 70)),   # sunset
    ((15, 40, 45), (70, 130, 120)),   # green haze
    ((30, 30, 35), (110, 100, 90)),   # smog
    ((25, 15, 70), (150, 80, 160)),   # violet night
    ((50, 80, 140), (230, 180, 110)), # dawn
]


def png(path, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(data)


def picture(index):
    top, low = SKIES[index]
    rnd = random.Random(index)
    # The skyline: blocks of houses along the street, a few lit windows.
    heights = []
    x = 0
    while x < W:
        w = rnd.randint(18, 46)
        heights += [rnd.randint(40, 110)] * w
        x += w
    rows = []
    for y in range(H):
        t = y / (H - 1)
        sky = [int(a + (b - a) * t) for a, b in zip(top, low)]
        row = []
        for x in range(W):
            if y >= H - heights[x]:
                c = [12, 12, 16]
                if (x % 9 in (2, 3, 4)) and (y % 11 in (3, 4, 5, 6)) and ((x // 9 * 31 + y // 11 * 17 + index) % 5 == 0):
                    c = [230, 190, 90]
                row += c
            else:
                row += sky
        rows.append(row)
    return rows


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content" / "sprites")
    out.mkdir(parents=True, exist_ok=True)
    for i in range(len(SKIES)):
        png(out / f"Loading{i}.png", picture(i))


if __name__ == "__main__":
    main()
