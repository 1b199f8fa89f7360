#!/usr/bin/python3
"""Writes the seeds of the picture and font fuzz targets: small pictures in the colour types,
depths and layouts the image reader must handle (fuzz/corpus/fuzz_image_file/), and small
bitmap fonts in the BDF text format (fuzz/corpus/fuzz_font_file/). Needs Pillow (Debian's
python3-pil); gives the same bytes when run again."""
import os
from PIL import Image

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "corpus")
OUT = os.path.join(CORPUS, "fuzz_image_file")
FONTS = os.path.join(CORPUS, "fuzz_font_file")

# 8 x 8 glyphs, one hex byte a row.
GLYPHS = {
    "space": (32, ["00"] * 8),
    "A": (65, ["18", "24", "42", "42", "7E", "42", "42", "00"]),
    "B": (66, ["7C", "42", "42", "7C", "42", "42", "7C", "00"]),
    "period": (46, ["00", "00", "00", "00", "00", "18", "18", "00"]),
}


def bdf(glyphs, bits_per_pixel=None):
    lines = ["STARTFONT 2.1", "FONT -vantor-seed-medium-r-normal--8-80-75-75-c-80-iso8859-1",
             "SIZE 8 75 75" + (" %d" % bits_per_pixel if bits_per_pixel else ""), "FONTBOUNDINGBOX 8 8 0 -1",
             "STARTPROPERTIES 4", "FONT_ASCENT 7", "FONT_DESCENT 1", 'CHARSET_REGISTRY "ISO8859"',
             'CHARSET_ENCODING "1"', "ENDPROPERTIES", "CHARS %d" % len(glyphs)]
    for name, (code, rows) in glyphs.items():
        if bits_per_pixel == 8:
            rows = ["".join("FF" if int(row, 16) >> (7 - bit) & 1 else "00" for bit in range(8)) for row in rows]
        lines += ["STARTCHAR " + name, "ENCODING %d" % code, "SWIDTH 500 0", "DWIDTH 8 0", "BBX 8 8 0 -1", "BITMAP"]
        lines += rows + ["ENDCHAR"]
    lines.append("ENDFONT")
    return "\n".join(lines) + "\n"


def gradient(mode, size=(6, 4)):
    image = Image.new("RGBA", size)
    for y in range(size[1]):
        for x in range(size[0]):
            image.putpixel((x, y), (x * 40 % 256, y * 60 % 256, (x + y) * 20 % 256, 255 - x * 30 % 256))
    return image.convert(mode)


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {
        "rgba.png": (gradient("RGBA"), {}),
        "rgb.png": (gradient("RGB"), {}),
        "grey.png": (gradient("L"), {}),
        "grey-alpha.png": (gradient("LA"), {}),
        "palette.png": (gradient("RGB").convert("P"), {"transparency": 0}),
        "one-bit.png": (gradient("1"), {}),
        "sixteen-bit.png": (gradient("L").convert("I").point(lambda v: v * 257), {}),
        "rgb.bmp": (gradient("RGB"), {}),
    }
    for name, (image, options) in seeds.items():
        image.save(os.path.join(OUT, name), **options)
    os.makedirs(FONTS, exist_ok=True)
    for name, text in {"mono.bdf": bdf(GLYPHS), "grey.bdf": bdf(GLYPHS, 8),
                       "one-glyph.bdf": bdf({"A": GLYPHS["A"]})}.items():
        with open(os.path.join(FONTS, name), "w", newline="\n") as out:
            out.write(text)


if __name__ == "__main__":
    main()
