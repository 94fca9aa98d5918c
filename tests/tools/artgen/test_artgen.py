"""The placeholder-art generator: layouts the client slices, labels, coverage of the definitions,
valid sound files, deterministic output, and committed content that matches the generator."""
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import wave
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
TOOL = os.path.join(ROOT, "tools", "artgen", "artgen.py")
DEFINITIONS = os.path.join(ROOT, "content", "definitions")
CONTENT = os.path.join(ROOT, "content")
FRAME, COLUMNS, ROWS = 64, 13, 21


def decode_png(path):
    """Width, height and RGBA rows of an 8-bit RGBA PNG, every chunk's checksum verified."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, header, kinds = 8, b"", None, []
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        assert zlib.crc32(kind + body) & 0xFFFFFFFF == crc, f"{path}: bad {kind} checksum"
        kinds.append(kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    assert kinds[0] == b"IHDR" and kinds[-1] == b"IEND", path
    width, height, depth, colour_type, _, _, interlace = header
    assert (depth, colour_type, interlace) == (8, 6, 0), path
    raw = zlib.decompress(idat)
    stride = width * 4 + 1
    assert len(raw) == stride * height, path
    rows = []
    for y in range(height):
        assert raw[y * stride] == 0, f"{path}: row {y} uses a filter"
        rows.append(raw[y * stride + 1:(y + 1) * stride])
    return width, height, rows


def pixel(rows, x, y):
    return tuple(rows[y][x * 4:x * 4 + 4])


def named(definitions, suffix):
    found = set()

    def walk(value):
        if isinstance(value, dict):
            for v in value.values():
                walk(v)
        elif isinstance(value, list):
            for v in value:
                walk(v)
        elif isinstance(value, str) and value.endswith(suffix):
            found.add(value)

    for name in os.listdir(definitions):
        if name.endswith(".json"):
            with open(os.path.join(definitions, name), encoding="utf-8") as f:
                walk(json.load(f))
    return found


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder)
                  for d, _, names in os.walk(folder) for f in names)


class ArtgenTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.out = os.path.join(cls.temp.name, "a")
        cls.again = os.path.join(cls.temp.name, "b")
        for out in (cls.out, cls.again):
            subprocess.run([sys.executable, TOOL, "--definitions", DEFINITIONS, "--out", out],
                           check=True, stdout=subprocess.DEVNULL)
        cls.files = files_under(cls.out)

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def path(self, relative):
        return os.path.join(self.out, relative)

    def test_two_runs_write_identical_bytes(self):
        self.assertEqual(self.files, files_under(self.again))
        for name in self.files:
            with open(self.path(name), "rb") as a, open(os.path.join(self.again, name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)

    def test_character_sheets_have_thirteen_columns_of_square_frames(self):
        sheets = [f for f in self.files if f.startswith("sprites/characters/")]
        for prefab in named(DEFINITIONS, ".prefab"):
            kind, name = prefab.split("/")[1:]
            if kind in ("outfits", "monsters", "npcs", "pets"):
                self.assertIn(f"sprites/characters/{kind}/{name[:-7]}.png", sheets)
        self.assertIn("sprites/characters/body_male.png", sheets)
        self.assertIn("sprites/characters/body_female.png", sheets)
        for sheet in sheets:
            width, height, _ = decode_png(self.path(sheet))
            self.assertEqual((width, height), (COLUMNS * FRAME, ROWS * FRAME), sheet)

    def test_frames_carry_their_label_and_untaken_cells_stay_empty(self):
        _, _, rows = decode_png(self.path("sprites/characters/body_male.png"))
        glyphs = {"W": "101101111111101", "L": "100100100100111", "0": "111101101101111",
                  "D": "110101101101110", "5": "111100110001110"}
        # frame number, character, its place in the top label
        cases = [(118, "W", 0), (118, "L", 5), (118, "0", 7),   # walk, Left, first walk frame
                 (265, "D", 0), (265, "5", 8)]                 # death, last frame
        for frame, ch, place in cases:
            x0 = frame % COLUMNS * FRAME + 2 + place * 4
            y0 = frame // COLUMNS * FRAME + 2
            drawn = "".join("1" if pixel(rows, x0 + k % 3, y0 + k // 3) == (255, 255, 255, 255)
                            else "0" for k in range(15))
            self.assertEqual(drawn, glyphs[ch], f"frame {frame}, character {place}")
        for frame in (7, 12, 103, 116, 162, 219, 266, 272):
            x0, y0 = frame % COLUMNS * FRAME, frame // COLUMNS * FRAME
            alpha = {pixel(rows, x, y)[3] for y in range(y0, y0 + FRAME)
                     for x in range(x0, x0 + FRAME)}
            self.assertEqual(alpha, {0}, f"frame {frame} should be empty")

    def test_each_outfit_layer_has_its_own_hue(self):
        torso = {}
        for sheet in (f for f in self.files if f.startswith("sprites/characters/outfits/")):
            _, _, rows = decode_png(self.path(sheet))
            colour = pixel(rows, 32, 10 * FRAME + 32)  # idle, Bottom, mid-torso
            self.assertEqual(colour[3], 255, sheet)
            self.assertNotIn(colour, torso, f"{sheet} shares a colour with {torso.get(colour)}")
            torso[colour] = sheet
        self.assertGreater(len(torso), 1)

    def test_every_icon_the_definitions_name_is_produced(self):
        for icon in named(DEFINITIONS, ".png"):
            self.assertIn(icon, self.files)
            width, height, _ = decode_png(self.path(icon))
            self.assertEqual((width, height), (64, 64), icon)

    def test_effects_are_strips_of_square_frames(self):
        with open(os.path.join(DEFINITIONS, "effects.json"), encoding="utf-8") as f:
            effects = json.load(f)["Effects"]
        for effect in effects:
            name = os.path.basename(effect["EffectPrefab"])[:-7]
            strip = f"sprites/effects/{name}.png"
            if effect["EffectId"] in ("AnimatedText", "ChatText"):
                self.assertNotIn(strip, self.files)
                continue
            width, height, _ = decode_png(self.path(strip))
            self.assertEqual(height, 64, strip)
            self.assertEqual(width % height, 0, strip)
            self.assertGreaterEqual(width // height, 2, strip)

    def test_sample_map_tilesets_exist_in_their_declared_size(self):
        maps = os.path.join(CONTENT, "maps")
        with open(os.path.join(maps, "sample.tmj"), encoding="utf-8") as f:
            tilesets = json.load(f)["tilesets"]
        for tileset in tilesets:
            image = os.path.relpath(os.path.normpath(os.path.join(maps, tileset["image"])), CONTENT)
            width, height, _ = decode_png(self.path(image))
            self.assertEqual((width, height), (tileset["imagewidth"], tileset["imageheight"]))
        width, height, _ = decode_png(self.path("sprites/tiles/terrain.png"))
        self.assertEqual((width, height), (96, 32))

    def test_sounds_are_valid_mono_pcm(self):
        for name in ("hit", "step", "click", "music_loop", "rain_loop"):
            path = self.path(f"sounds/{name}.wav")
            with wave.open(path, "rb") as w:
                self.assertEqual((w.getnchannels(), w.getsampwidth(), w.getframerate()),
                                 (1, 2, 22050), name)
                frames = w.readframes(w.getnframes())
            self.assertEqual(os.path.getsize(path), 44 + len(frames), name)
            samples = struct.unpack(f"<{len(frames) // 2}h", frames)
            self.assertGreater(max(abs(s) for s in samples), 3000, f"{name} is near silent")
            if name == "music_loop":  # loops without a click
                self.assertLess(abs(samples[0]) + abs(samples[-1]), 200)

    def test_committed_content_is_what_the_generator_makes(self):
        for name in self.files:
            committed = os.path.join(CONTENT, name)
            self.assertTrue(os.path.exists(committed), f"{name} is not committed; rerun artgen")
            if name.endswith(".png"):
                same = decode_png(committed) == decode_png(self.path(name))
            else:  # a last-bit difference of another maths library is no change
                with open(committed, "rb") as a, open(self.path(name), "rb") as b:
                    old, new = a.read(), b.read()
                same = old[:44] == new[:44] and all(
                    abs(x[0] - y[0]) <= 1 for x, y in zip(struct.iter_unpack("<h", old[44:]),
                                                    struct.iter_unpack("<h", new[44:])))
            self.assertTrue(same, f"{name} differs from the generator's output; rerun artgen")


if __name__ == "__main__":
    unittest.main()
