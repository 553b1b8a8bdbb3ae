#!/usr/bin/env python3
"""Draws the project view's cell pictures into resources/art/taskscope as X pixmaps,
16 pixels high, pixel by pixel so they stay crisp when doubled: 244 blank; 205-213
percent squares filled in nine steps, 213 a red cross; priority badges 201 (1), 204
(2), 202 (3), 214-216 and 218-220 (4 to 9); 245 a note with a pencil; 246 a paper
clip. Run it again after changing a picture: taskscope_art.py <folder>."""

import math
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


if __name__ == "__main__":
    main()
