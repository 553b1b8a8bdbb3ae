#!/usr/bin/env python3
"""Draws the project view's cell pictures into resources/art/taskscope as X pixmaps,
16 pixels high, pixel by pixel so they stay crisp when doubled: 244 blank; 205-213
percent squares filled in nine steps, 213 a red cross; priority badges 201 (1), 204
(2), 202 (3), 214-216 and 218-220 (4 to 9); 245 a note with a pencil; 246 a paper
clip; and the tool-bar picture of the project view command, a sheet with a tree,
as the 24-bit bitmap sys/Taskscope.bmp beside the art folder's resources. Run it
again after changing a picture: taskscope_art.py <art folder> <sys folder>."""

import math
import struct
import sys
from pathlib import Path

SIZE = 16
DIGITS = {  # 5 x 7 glyphs
    1: ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    2: [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    3: ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    4: ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    5: ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    6: [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    7: ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    8: [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    9: [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
}


def blank():
    return [[" "] * SIZE for _ in range(SIZE)]


def write(folder, number, pixels, colours):
    name = f"bitmap_{number}"
    lines = [f"{SIZE} {SIZE} {len(colours)} 1"]
    lines += [f"{key} c {value}" for key, value in colours.items()]
    lines += ["".join(row) for row in pixels]
    body = ",\n".join(f'"{line}"' for line in lines)
    (folder / f"bitmap-{number}.xpm").write_text(f"/* XPM */\nstatic const char *{name}[] = {{\n{body}\n}};\n")


def percent_square(fraction):
    """A 12 x 12 frame whose inside fills from the bottom by the fraction."""
    pixels = blank()
    for y in range(2, 14):
        for x in range(2, 14):
            pixels[y][x] = "k" if y in (2, 13) or x in (2, 13) else "w"
    filled = round(10 * fraction)
    for y in range(13 - filled, 13):
        for x in range(3, 13):
            pixels[y][x] = "g"
    return pixels


def red_cross():
    pixels = percent_square(0)
    for i in range(3, 13):
        for d in (0, 1):
            if 3 <= i + d <= 12:
                pixels[i][i + d] = "r"
                pixels[i][15 - i - d] = "r"
    return pixels


def badge(digit):
    pixels = blank()
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - 7.5, y - 7.5)
            if r <= 7.2:
                pixels[y][x] = "o" if r > 6.2 else "b"
    for row, text in enumerate(DIGITS[digit]):
        for column, mark in enumerate(text):
            if mark == "#":
                pixels[4 + row][5 + column] = "d"
    return pixels


def note():
    pixels = blank()
    for y in range(1, 15):
        for x in range(2, 12):
            pixels[y][x] = "k" if y in (1, 14) or x in (2, 11) else "w"
    for y in (4, 6, 8, 10):
        for x in range(4, 10):
            pixels[y][x] = "g"
    for i in range(6):  # a pencil across the lower right corner
        x, y = 9 + i // 1, 13 - i
        if x < SIZE:
            pixels[y][min(x, 15)] = "y"
            if x + 1 < SIZE:
                pixels[y][x + 1] = "o"
    pixels[14][8] = "k"
    return pixels


def paper_clip():
    pixels = blank()
    outer = [(x, 2) for x in range(6, 11)] + [(11, y) for y in range(3, 12)] + [(5, y) for y in range(3, 14)]
    outer += [(x, 14) for x in range(6, 9)] + [(9, y) for y in range(5, 14)] + [(x, 12) for x in range(7, 11)]
    outer += [(7, y) for y in range(5, 12)] + [(8, 4)]
    for x, y in outer:
        pixels[y][x] = "k"
    return pixels


def command_picture():
    """A sheet: blue header row, grey lines, and a small tree in its first column."""
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            colour = (0xC0, 0xC0, 0xC0)  # the tool bar's grey shows around the sheet
            if 1 <= x <= 14 and 1 <= y <= 14:
                colour = (0xFF, 0xFF, 0xFF)
                if y <= 3:
                    colour = (0x3C, 0x64, 0xB4)
                elif x in (1, 14) or y in (14, 6, 9, 12) or x == 6:
                    colour = (0x80, 0x80, 0x80)
                elif (x == 3 and 7 <= y <= 11) or (y in (8, 11) and 3 <= x <= 5):
                    colour = (0x20, 0x20, 0x20)
            elif x in (0, 15) or y in (0, 15):
                colour = (0x40, 0x40, 0x40) if 0 < x < 15 or 0 < y < 15 else (0xC0, 0xC0, 0xC0)
            row.append(colour)
        rows.append(row)
    return rows


def write_bmp(path, rows):
    """An uncompressed 24-bit bitmap, bottom row first."""
    stride = (SIZE * 3 + 3) & ~3
    pixels = b""
    for row in reversed(rows):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        pixels += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    path.write_bytes(header + info + pixels)


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("resources/art/taskscope")
    folder.mkdir(parents=True, exist_ok=True)
    square = {" ": "None", "k": "#404040", "w": "#FFFFFF", "g": "#3C8C3C", "r": "#D21E1E"}
    steps = [0, 0.10, 0.25, 0.35, 0.50, 0.65, 0.75, 0.90]
    for choice, fraction in enumerate(steps):
        write(folder, 205 + choice, percent_square(fraction), square)
    write(folder, 213, red_cross(), square)
    write(folder, 244, blank(), {" ": "None"})
    badges = {1: (201, "#D22828", "#FFFFFF"), 2: (204, "#2856C8", "#FFFFFF"), 3: (202, "#2E9A3C", "#FFFFFF")}
    for digit, number in zip(range(4, 10), (214, 215, 216, 218, 219, 220)):
        badges[digit] = (number, "#F0C814", "#000000")
    for digit, (number, fill, ink) in badges.items():
        write(folder, number, badge(digit), {" ": "None", "b": fill, "o": "#505050", "d": ink})
    write(folder, 245, note(), {" ": "None", "k": "#404040", "w": "#FFFFF0", "g": "#8C8C8C", "y": "#F0B428",
                                "o": "#A05A14"})
    write(folder, 246, paper_clip(), {" ": "None", "k": "#505A6E"})
    sys_folder = Path(sys.argv[2]) if len(sys.argv) > 2 else Path("resources/sys")
    sys_folder.mkdir(parents=True, exist_ok=True)
    write_bmp(sys_folder / "Taskscope.bmp", command_picture())


if __name__ == "__main__":
    main()
