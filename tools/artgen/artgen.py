#!/usr/bin/env python3
"""Placeholder art and sound for Emberveil: labelled sprite sheets, effect strips, icons, tiles and
short generated sounds, so that the client has something to draw and play until real art exists.

Regenerate the committed content from the repository root with

    python3 tools/artgen/artgen.py --definitions content/definitions --out content

Output is deterministic (fixed seeds, no clock), so a rerun only changes files whose inputs changed.
Layouts, which the client's slicing relies on:
- Character sheets, sprites/characters/<kind>/<name>.png for each prefabs/<kind>/<name>.prefab that
  the definitions name (outfits, monsters, npcs, pets) plus sprites/characters/body_male.png and
  body_female.png: 13 columns x 21 rows of 64x64 frames, numbered row by row; rows per facing in
  the order Top, Left, Bottom, Right: cast rows 0-3 (7 frames), thrust 4-7 (8), idle 8-11 column 0,
  walk 8-11 columns 1-8, slash 12-15 (6), shoot 16-19 (11), death row 20 (6). Each frame carries
  its animation, facing and frame index on top and its sheet frame number below it; cells no
  animation takes stay empty. Every layer has its own hue and shape, so stacked layers stay told
  apart.
- Effect and projectile strips, sprites/effects/<name>.png and sprites/projectiles/<name>.png:
  square frames as tall as the strip, left to right.
- Icons: every .png path the definitions name, 64x64, labelled with the file's short name.
- Tiles: sprites/floor.png (ground, stone) for the sample map; sprites/tiles/terrain.png (ground,
  wall, water); 32x32 each.
- Sounds: sounds/hit.wav, step.wav, click.wav, music_loop.wav and rain_loop.wav, 16-bit mono PCM at 22050 Hz.
"""
import argparse
import colorsys
import json
import math
import os
import struct
import zlib

FRAME = 64
COLUMNS = 13
ROWS = 21
ICON = 64
TILE = 32
RATE = 22050
FACINGS = "TLBR"
# name, first row, first column, frames; one row per facing except death.
ANIMATIONS = [("CAST", 0, 0, 7), ("THRUST", 4, 0, 8), ("IDLE", 8, 0, 1), ("WALK", 8, 1, 8),
              ("SLASH", 12, 0, 6), ("SHOOT", 16, 0, 11)]
DEATH = ("DEATH", 20, 0, 6)
TEXT_EFFECTS = {"AnimatedText", "ChatText"}  # drawn as text, no frames

WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)

# A 3x5 font, rows top to bottom.
GLYPHS = {
    "A": "010101111101101", "B": "110101110101110", "C": "011100100100011", "D": "110101101101110",
    "E": "111100110100111", "F": "111100110100100", "G": "011100101101011", "H": "101101111101101",
    "I": "111010010010111", "J": "001001001101010", "K": "101101110101101", "L": "100100100100111",
    "M": "101111111101101", "N": "110101101101101", "O": "010101101101010", "P": "110101110100100",
    "Q": "010101101110011", "R": "110101110101101", "S": "011100010001110", "T": "111010010010010",
    "U": "101101101101111", "V": "101101101101010", "W": "101101111111101", "X": "101101010101101",
    "Y": "101101010010010", "Z": "111001010100111", "0": "111101101101111", "1": "010110010010111",
    "2": "110001010100111", "3": "110001010001110", "4": "101101111001001", "5": "111100110001110",
    "6": "011100111101111", "7": "111001010010010", "8": "111101111101111", "9": "111101111001110",
    " ": "000000000000000", "-": "000000111000000", "*": "000101010101000",
}


class Image:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray(width * height * 4)

    def rect(self, x, y, w, h, colour):
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, self.width), min(y + h, self.height)
        if x1 <= x0:
            return
        span = bytes(colour) * (x1 - x0)
        for row in range(y0, y1):
            start = (row * self.width + x0) * 4
            self.pixels[start:start + len(span)] = span

    def text(self, x, y, text, colour=WHITE, scale=1, backdrop=True):
        """Draws upper-case text on a black box one pixel wider than the glyphs all round."""
        text = text.upper()
        if backdrop:
            self.rect(x - 1, y - 1, len(text) * 4 * scale + 1, 5 * scale + 2, BLACK)
        for i, ch in enumerate(text):
            bits = GLYPHS.get(ch, GLYPHS["*"])
            for k, bit in enumerate(bits):
                if bit == "1":
                    self.rect(x + (i * 4 + k % 3) * scale, y + k // 3 * scale, scale, scale, colour)

    def ring(self, cx, cy, outer, inner, colour):
        for row in range(-outer, outer + 1):
            half = int(math.sqrt(max(outer * outer - row * row, 0)))
            gap = int(math.sqrt(inner * inner - row * row)) if abs(row) < inner else -1
            if gap < 0:
                self.rect(cx - half, cy + row, 2 * half + 1, 1, colour)
            else:
                self.rect(cx - half, cy + row, half - gap, 1, colour)
                self.rect(cx + gap + 1, cy + row, half - gap, 1, colour)


def png_bytes(image):
    raw = bytearray()
    stride = image.width * 4
    for row in range(image.height):
        raw.append(0)
        raw += image.pixels[row * stride:(row + 1) * stride]

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))


def wav_bytes(samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE" + b"fmt " +
            struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data)


class Lcg:
    """A fixed-seed generator of our own, so output never depends on the library's random."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 0x100000000


def hue_colour(name, saturation=0.65, value=0.85):
    return colour_of((zlib.crc32(name.encode()) % 360) / 360.0, saturation, value)


def colour_of(hue, saturation=0.65, value=0.85):
    r, g, b = colorsys.hsv_to_rgb(hue % 1.0, saturation, value)
    return (round(r * 255), round(g * 255), round(b * 255), 255)


def short_words(name, width):
    return [word[:width] for word in name.split("_") if word][:3]


# ---- character sheets ----

SKIN = {"body_male": (214, 160, 110, 255), "body_female": (236, 188, 140, 255)}


def draw_figure(img, x, y, base, kind, anim, facing, index, frames):
    """One pose: walking swings the legs, one-shots reach out towards the facing, death sinks."""
    progress = index / max(frames - 1, 1)
    sink = round(progress * 14) if anim == "DEATH" else 0
    stride = (2 if index % 2 else -2) if anim == "WALK" else 0
    bob = index % 2 if anim == "WALK" else 0
    dark = tuple(round(c * 0.7) for c in base[:3]) + (255,)
    top = y + 16 + bob + sink
    if kind in ("body", "skin"):
        img.rect(x + 27, top, 10, 10, base)                            # head
        img.rect(x + 26, top + 10, 12, 16 - sink // 2, base)           # torso
        img.rect(x + 27 + stride, top + 26 - sink // 2, 4, 12 - sink // 2, dark)  # legs
        img.rect(x + 33 - stride, top + 26 - sink // 2, 4, 12 - sink // 2, dark)
        eyes = {"T": [], "L": [28], "B": [29, 33], "R": [34]}.get(facing, [29, 33])
        for ex in eyes:
            img.rect(x + ex, top + 3, 2, 2, BLACK)
    if kind in ("outfit", "skin"):
        img.rect(x + 24, top + 10, 16, 14 - sink // 2, base if kind == "outfit" else dark)
        img.rect(x + 26 + stride, top + 24 - sink // 2, 5, 8, dark)
        img.rect(x + 33 - stride, top + 24 - sink // 2, 5, 8, dark)
    if anim not in ("IDLE", "WALK", "DEATH") and kind != "outfit":
        reach = 4 + round(progress * 8)
        arm = {"T": (x + 31, top + 6 - reach, 2, reach), "B": (x + 31, top + 20, 2, reach),
               "L": (x + 26 - reach, top + 14, reach, 2), "R": (x + 38, top + 14, reach, 2)}
        img.rect(*arm[facing], WHITE if anim == "CAST" else dark)


SHEET_CELLS = [(anim, row + d, col, frames, FACINGS[d])
               for anim, row, col, frames in ANIMATIONS for d in range(4)] + [DEATH + ("*",)]
_labels = []


def sheet_labels():
    """The labels of every sheet, drawn once: figures stay clear of the label bands."""
    if not _labels:
        img = Image(COLUMNS * FRAME, ROWS * FRAME)
        for anim, row, col, frames, facing in SHEET_CELLS:
            for i in range(frames):
                x, y = (col + i) * FRAME, row * FRAME
                img.text(x + 2, y + 2, f"{anim} {facing} {i}")
                img.text(x + 2, y + FRAME - 7, str(row * COLUMNS + col + i))
        _labels.append(img.pixels)
    return _labels[0]


def character_sheet(base, kind):
    img = Image(COLUMNS * FRAME, ROWS * FRAME)
    img.pixels[:] = sheet_labels()
    for anim, row, col, frames, facing in SHEET_CELLS:
        for i in range(frames):
            draw_figure(img, (col + i) * FRAME, row * FRAME, base, kind, anim, facing, i, frames)
    return img


# ---- effects, icons, tiles ----

def effect_strip(name, frames, size):
    img = Image(frames * size, size)
    colour = hue_colour(name, 0.8, 1.0)
    for i in range(frames):
        outer = 4 + round((size // 2 - 6) * (i + 1) / frames)
        img.ring(i * size + size // 2, size // 2, outer, max(outer - 4, 0), colour)
        label = short_words(name, 7)[0] if size >= 48 else ""
        img.text(i * size + 2, 2, f"{label} {i}".strip())
    return img


def icon(name):
    img = Image(ICON, ICON)
    colour = hue_colour(name)
    img.rect(0, 0, ICON, ICON, tuple(round(c * 0.5) for c in colour[:3]) + (255,))
    if "frame" not in name:  # star frames are borders over a background
        img.rect(3, 3, ICON - 6, ICON - 6, colour)
    else:
        img.rect(3, 3, ICON - 6, ICON - 6, (0, 0, 0, 0))
    for line, word in enumerate(short_words(name, 7)):
        img.text(4, 6 + line * 14, word, scale=2)
    return img


def speckle(img, x, y, colour, seed, specks):
    rng = Lcg(seed)
    img.rect(x, y, TILE, TILE, colour)
    for _ in range(specks):
        px, py = int(rng.next() * TILE), int(rng.next() * TILE)
        shade = 0.8 + rng.next() * 0.4
        img.rect(x + px, y + py, 2, 2, tuple(min(255, round(c * shade)) for c in colour[:3]) + (255,))


def floor_tiles():
    img = Image(2 * TILE, TILE)
    speckle(img, 0, 0, (88, 140, 64, 255), 1, 24)
    speckle(img, TILE, 0, (128, 128, 136, 255), 2, 16)
    img.rect(TILE, 0, TILE, 1, (96, 96, 104, 255))
    img.rect(TILE, 0, 1, TILE, (96, 96, 104, 255))
    return img


def terrain_tiles():
    img = Image(3 * TILE, TILE)
    speckle(img, 0, 0, (88, 140, 64, 255), 3, 24)
    img.rect(TILE, 0, TILE, TILE, (150, 72, 52, 255))
    mortar = (200, 190, 170, 255)
    for row in range(4):
        img.rect(TILE, row * 8, TILE, 1, mortar)
        for col in range(3):
            img.rect(TILE + (col * 12 + (6 if row % 2 else 0)) % TILE, row * 8, 1, 8, mortar)
    img.rect(2 * TILE, 0, TILE, TILE, (40, 90, 170, 255))
    for row in range(4, TILE, 8):
        for col in range(0, TILE, 8):
            img.rect(2 * TILE + col + (row // 8) % 2 * 4, row, 4, 1, (120, 170, 230, 255))
    return img


# ---- sounds ----

def envelope(t, length, attack=0.005):
    return min(1.0, t / attack) * max(0.0, 1.0 - t / length)


def sounds():
    rng = Lcg(7)
    hit = [(0.6 * (rng.next() * 2 - 1) + 0.5 * math.sin(2 * math.pi * 110 * n / RATE)) *
           math.exp(-n / RATE * 25) for n in range(int(0.18 * RATE))]
    step, smooth = [], 0.0
    for n in range(int(0.08 * RATE)):
        smooth += 0.25 * ((rng.next() * 2 - 1) - smooth)
        step.append(1.5 * smooth * envelope(n / RATE, 0.08))
    click = [0.5 * (1 if (n * 1000 * 2 // RATE) % 2 else -1) * envelope(n / RATE, 0.03)
             for n in range(int(0.03 * RATE))]
    notes = [261.63, 329.63, 392.00, 329.63, 293.66, 349.23, 440.00, 349.23]  # two bars, looped
    music = []
    for note in notes:
        for n in range(int(0.5 * RATE)):
            t = n / RATE
            bass = 0.15 * math.sin(2 * math.pi * note / 2 * t)
            music.append((0.3 * math.sin(2 * math.pi * note * t) + bass) * envelope(t, 0.5, 0.01))
    rain, smooth = [], 0.0
    for n in range(RATE):  # a second of soft noise, looped while it rains
        smooth += 0.4 * ((rng.next() * 2 - 1) - smooth)
        rain.append(0.35 * smooth)
    return {"hit": hit, "step": step, "click": click, "music_loop": music, "rain_loop": rain}


# ---- what the definitions name ----

def named_paths(definitions):
    """Every string value in the definition files, in file order, without repeats."""
    seen = {}

    def walk(value):
        if isinstance(value, dict):
            for v in value.values():
                walk(v)
        elif isinstance(value, list):
            for v in value:
                walk(v)
        elif isinstance(value, str):
            seen.setdefault(value, None)

    for name in sorted(os.listdir(definitions)):
        if name.endswith(".json"):
            with open(os.path.join(definitions, name), encoding="utf-8") as f:
                walk(json.load(f))
    return list(seen)


def effect_frames(definitions):
    with open(os.path.join(definitions, "effects.json"), encoding="utf-8") as f:
        effects = json.load(f)["Effects"]
    return {os.path.basename(e["EffectPrefab"])[:-len(".prefab")]:
            max(2, min(8, round(e.get("Duration", 0.5) * 10)))
            for e in effects if e["EffectId"] not in TEXT_EFFECTS}


def generate(definitions, out):
    files = {}
    paths = named_paths(definitions)
    for path in paths:
        if path.endswith(".png"):
            files[path] = png_bytes(icon(os.path.basename(path)[:-4]))
    layers = []
    for path in paths:
        parts = path.split("/")
        if len(parts) == 3 and parts[0] == "prefabs" and path.endswith(".prefab"):
            kind, name = parts[1], parts[2][:-len(".prefab")]
            if kind in ("outfits", "monsters", "npcs", "pets"):
                layers.append((kind, name))
            elif kind == "projectiles":
                files[f"sprites/projectiles/{name}.png"] = png_bytes(effect_strip(name, 4, 32))
    # Hues a golden-ratio step apart, so that no two layers share one however many there are.
    for i, (kind, name) in enumerate(layers):
        sheet = character_sheet(colour_of(i * 0.618034), "outfit" if kind == "outfits" else "skin")
        files[f"sprites/characters/{kind}/{name}.png"] = png_bytes(sheet)
    for name, frames in effect_frames(definitions).items():
        files[f"sprites/effects/{name}.png"] = png_bytes(effect_strip(name, frames, FRAME))
    for body in SKIN:
        files[f"sprites/characters/{body}.png"] = png_bytes(character_sheet(SKIN[body], "body"))
    files["sprites/floor.png"] = png_bytes(floor_tiles())
    files["sprites/tiles/terrain.png"] = png_bytes(terrain_tiles())
    for name, samples in sounds().items():
        files[f"sounds/{name}.wav"] = wav_bytes(samples)
    for path, data in sorted(files.items()):
        target = os.path.join(out, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)
    return sorted(files)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--definitions", required=True, help="folder of definition .json files")
    parser.add_argument("--out", required=True, help="content folder to write into")
    args = parser.parse_args()
    written = generate(args.definitions, args.out)
    print(f"{len(written)} files written under {args.out}")


if __name__ == "__main__":
    main()
