#!/usr/bin/env python3
"""Extracts the glyph outlines the sprites draw as shapes (logo, multiplier digits) from the
committed fonts into glyphs.json, so spritegen.py itself needs nothing beyond Python.
Needs fontTools (Debian: python3-fonttools); run only when the glyph set changes."""
import json
import os
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = os.path.join(HERE, "..", "..", "Assets", "App", "Font")
WANTED = {
    "Comfortaa-Bold.ttf": "Lamplight0123456789x\u00d7+LEVEL",
    "Quicksand-Bold.ttf": "0123456789x\u00d7+",
}


def main():
    out = {}
    for name, chars in WANTED.items():
        font = TTFont(os.path.join(FONTS, name))
        cmap = font.getBestCmap()
        gs = font.getGlyphSet()
        entry = {"unitsPerEm": font["head"].unitsPerEm,
                 "ascender": font["hhea"].ascent, "descender": font["hhea"].descent,
                 "glyphs": {}}
        for ch in sorted(set(chars)):
            gname = cmap.get(ord(ch))
            if gname is None:
                print(f"{name}: no glyph for {ch!r}", file=sys.stderr)
                continue
            pen = SVGPathPen(gs)
            gs[gname].draw(pen)
            entry["glyphs"][ch] = {"d": pen.getCommands(), "adv": gs[gname].width}
        out[os.path.splitext(name)[0]] = entry
    with open(os.path.join(HERE, "glyphs.json"), "w", encoding="utf-8") as f:
        json.dump(out, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
