#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/.

Usage: make_seeds.py   (from anywhere; rewrites the corpus folders it owns)

The seeds are the program's own outputs and the host tests' tables of cases:
the navigation CSS at the window's starting values (the text nav_css_test.cpp
holds the generator to) and the background rule, in each encoding a kept file
may have; the colour codes and the integer boxes' texts of the host tests; the
loupe's cases of loupe_test.cpp, encoded the way loupe.cpp reads its input.
The sixty skins are not here, as the build generates them (engine/skins.py);
two small ones are, made from skin 1 without its note, padding and texture (one
with a texture of 4 x 2), so that mutations land on the sections that matter.
The unpacker's seeds are two skins packed as the build packs them (one cut short).
"""
import os
import re
import shutil
import struct
import sys
import zlib

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "..", ".."))
corpus = os.path.join(here, "corpus")


def c_literal(body):
    """The bytes of a C string literal's body (no surrounding quotes)."""
    out = bytearray()
    raw = body.encode("utf-8")
    i = 0
    while i < len(raw):
        c = raw[i]
        if c != 0x5C:  # backslash
            out.append(c)
            i += 1
            continue
        e = chr(raw[i + 1])
        i += 2
        if e == "x":
            m = re.match(rb"[0-9a-fA-F]+", raw[i:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += len(m.group(0))
        elif e in "uU":
            digits = 4 if e == "u" else 8
            out += chr(int(raw[i:i + digits], 16)).encode("utf-8")
            i += digits
        elif e in "01234567":
            m = re.match(rb"[0-7]{0,2}", raw[i:])
            out.append(int(e + m.group(0).decode(), 8))
            i += len(m.group(0))
        else:
            out += {"n": b"\n", "r": b"\r", "t": b"\t", '"': b'"', "\\": b"\\", "'": b"'"}[e]
    return bytes(out)


def first_literals(path, start, end):
    """The first string literal of every table row `{"...", ...}` between two markers."""
    text = open(os.path.join(root, path), encoding="utf-8").read()
    text = text[text.index(start):text.index(end, text.index(start))]
    return [c_literal(m.group(1)) for m in re.finditer(r'\{\s*"((?:[^"\\]|\\.)*)"', text)]


def starting_css():
    """The navigation CSS at the window's starting values, as nav_css_test.cpp writes it out."""
    text = open(os.path.join(root, "tests/host/nav_css_test.cpp"), encoding="utf-8").read()
    block = text[text.index("const std::string startingCss ="):]
    block = block[:block.index(";\n\n")]
    return b"".join(c_literal(m.group(1)) for m in re.finditer(r'"((?:[^"\\]|\\.)*)"', block))


def write(target, files):
    folder = os.path.join(corpus, target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, data in files:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def numbered(prefix, items):
    return [("%s-%02d" % (prefix, i + 1), item) for i, item in enumerate(items)]


nav = starting_css()
background_rule = (b"body{background-image:url(%s);background-repeat:no-repeat;"
                   b"background-position:center;background-attachment:fixed;}")
background = background_rule % "http://img.example/背景 1920.jpg".encode("utf-8")
with_chinese = nav.replace(b"http://XX.png", "http://图片.店铺/所有分类.png".encode("utf-8"))


def spaced(css):
    """A pretty-printer's way with the rules (as css_reading_test.cpp reformats them)."""
    out = []
    for line in css.decode("utf-8").split("\r\n"):
        out.append(line.replace("{", " {\n    ").replace(";}", " ;\n}\n"))
    return "\n".join(out).encode("utf-8")


numbers = nav.replace(b"margin:0 0 px 0", b"margin:0 0 10px 0").replace(b"padding:0px px", b"padding:0px -5px")
write("css_reading", [
    ("numbers.css", numbers),
    ("starting-values.css", nav),
    ("starting-values-lf.css", nav.replace(b"\r\n", b"\n")),
    ("one-line.css", nav.replace(b"\r\n", b"")),
    ("reformatted.css", spaced(nav)),
    ("chinese-address.css", with_chinese),
    ("background-empty.css", background_rule % b""),
    ("background.css", background),
    ("both-pages.css", nav + background + b"\r\n"),
])

text = with_chinese + background
write("text_file", [
    ("utf8.css", text),
    ("utf8-with-mark.css", b"\xEF\xBB\xBF" + text),
    ("utf16le-with-mark.css", b"\xFF\xFE" + text.decode("utf-8").encode("utf-16-le")),
    ("utf16be-with-mark.css", b"\xFE\xFF" + text.decode("utf-8").encode("utf-16-be")),
    ("code-page-936.css", text.decode("utf-8").encode("gbk")),
    ("code-page-936-also-utf8.css", "url(图片.png)".encode("gbk")),
    ("utf16-surrogate-pair.txt", b"\xFF\xFE" + "a😀b".encode("utf-16-le")),
    ("not-text.png", b"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"),
    ("empty.txt", b""),
])

write("colour_code", numbered("case", first_literals(
    "tests/host/colour_text_test.cpp", "TEST(ColourCode, ReadsEveryFormDecoratorsPaste", "for (const Case& c")) + [
    ("generated", b"#e4393c")])

write("integer_box", numbered("box", first_literals(
    "tests/host/integer_box_test.cpp", "TEST(IntegerBox, LeavingRewritesTheLeadingWholeNumber", "for (const Case& c")) +
    numbered("css", first_literals(
        "tests/host/css_reading_test.cpp", "TEST(CssReading, NumbersAsAnIntegerBoxHoldsThem", "for (const Case& c")))


def loupe_case(dpi, monitor, pointer):
    """The input loupe.cpp reads: the scale, the monitor's corner, its size over
    the loupe's (an even choice byte: taken as it is), the pointer's offset."""
    zoom = max(1, (8 * dpi + 48) // 96)
    border = max(1, (dpi + 48) // 96)
    width = 11 * zoom + 2 * border
    height = 11 * zoom + (20 * dpi + 48) // 96 + 3 * border
    left, top, right, bottom = monitor
    data = (dpi - 24).to_bytes(2, "big")
    data += (left + (1 << 20)).to_bytes(3, "big") + (top + (1 << 20)).to_bytes(3, "big")
    data += b"\0" + (right - left - width).to_bytes(2, "big")
    data += b"\0" + (bottom - top - height).to_bytes(2, "big")
    data += (pointer[0] - left).to_bytes(3, "big") + (pointer[1] - top).to_bytes(3, "big")
    return data


primary, left_above, right = (0, 0, 1920, 1080), (-1280, -1024, 0, 0), (1920, 300, 3200, 1324)
cases = [
    (96, primary, (500, 400)), (96, primary, (0, 0)), (96, primary, (1919, 400)), (96, primary, (1810, 400)),
    (96, primary, (1811, 400)), (96, primary, (500, 1070)), (96, primary, (1919, 1079)),
    (96, left_above, (-600, -500)), (96, left_above, (-1280, -1024)), (96, left_above, (-1, -1)),
    (96, right, (1920, 300)), (96, right, (3199, 1323)),
    (144, primary, (1900, 1000)), (192, (0, 0, 3840, 2160), (3839, 0)),
    (96, (-100, 50, 0, 170), (-100, 50)), (96, (-100, 50, 0, 170), (-50, 110)),
]
write("loupe", [("case-%02d" % (i + 1), loupe_case(*c)) for i, c in enumerate(cases)])


def small_skins():
    """Skin 1 without its note, padding and texture; and with a 4 x 2 texture."""
    sys.path.insert(0, os.path.join(root, "engine"))
    import skins
    blob = skins.build(*skins.LOOKS[0], skins.SIZES[0])
    kept, at = [], 16
    while at < len(blob):
        tag, length = blob[at:at + 4], struct.unpack("<I", blob[at + 4:at + 8])[0]
        if tag in (b"NAME", b"PALT", b"METR", b"GLYF"):
            kept.append(blob[at:at + 8 + length])
        at += 8 + length

    def sealed(sections):
        body = b"".join(sections)
        data = b".SHE" + struct.pack("<HHII", 1, len(sections), 16 + len(body), 0) + body
        return data[:12] + struct.pack("<I", zlib.crc32(data) & 0xFFFFFFFF) + data[16:]

    texture = skins.section("TEXR", struct.pack("<HH", 4, 2) + bytes([128, 140, 150, 160, 100, 110, 120, 128]))
    return [("small.she", sealed(kept)), ("small-with-texture.she", sealed(kept + [texture]))]


write("skin_format", small_skins())


def packed_skins():
    """Skin 17's first 2,000 bytes and all of skin 41 (small: no texture), packed as the build packs them."""
    sys.path.insert(0, os.path.join(root, "engine"))
    import packing
    import skins
    looks = {row[0]: row for row in skins.LOOKS}
    skin17 = skins.build(*looks[17], skins.SIZES[16])
    skin41 = skins.build(*looks[41], skins.SIZES[40])
    return [("skin-17-head", packing.pack(skin17[:2000])), ("skin-41", packing.pack(skin41))]


write("packed", packed_skins())
