#!/usr/bin/python3
"""Builds the CJK fallback font: Noto Sans CJK SC cut down to the characters the content tables
use that the Latin faces (Quicksand, Comfortaa) lack, so Chinese texts draw without shipping a
20 MB font.

    tools/fontsubset/fontsubset.py            # rewrite Assets/App/Font/NotoSansCJKsc-Subset.otf
    tools/fontsubset/fontsubset.py --check    # exit 1 when the committed subset is out of date

Run it after adding texts in a new script to content/tables/*.csv (the content check names any
character no shipped font covers). Needs fonts-noto-cjk and python3-fonttools (scripts/setup).
"""
import argparse
import csv
import glob
import io
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
SOURCE_FACE = "Noto Sans CJK SC"
OUT = os.path.join(ROOT, "Assets", "App", "Font", "NotoSansCJKsc-Subset.otf")
LATIN = ["Quicksand-Regular.ttf", "Quicksand-Medium.ttf", "Quicksand-Bold.ttf", "Comfortaa-Bold.ttf"]


def table_characters(tables_dir):
    chars = set()
    for path in sorted(glob.glob(os.path.join(tables_dir, "*.csv"))):
        with open(path, encoding="utf-8", newline="") as f:
            for row in csv.reader(f):
                for cell in row:
                    chars.update(cell)
    return {c for c in chars if not c.isspace() and ord(c) >= 0x20}


def needed(chars):
    """Characters some Latin face lacks: any label may fall back, whatever face it names."""
    cmaps = [TTFont(os.path.join(ROOT, "Assets", "App", "Font", name)).getBestCmap() for name in LATIN]
    return sorted(c for c in chars if any(ord(c) not in cmap for cmap in cmaps))


def source_face():
    for font in TTCollection(SOURCE).fonts:
        if font["name"].getDebugName(1) == SOURCE_FACE:
            return font
    sys.exit(f"fontsubset: no face {SOURCE_FACE!r} in {SOURCE}")


def build(chars):
    font = source_face()
    missing = [c for c in chars if ord(c) not in font.getBestCmap()]
    if missing:
        sys.exit("fontsubset: the source font has no glyph for " + " ".join(f"U+{ord(c):04X} {c}" for c in missing))
    options = subset.Options()
    options.layout_features = ["*"]        # keep vertical/locale forms the shaper may ask for
    options.name_IDs = ["*"]               # keep the copyright and licence records
    options.notdef_outline = True
    options.hinting = False                # FreeType's light autohinter draws these at UI sizes
    options.desubroutinize = True          # smaller after compression, simpler CFF
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    font.recalcTimestamp = False  # the same tables give the same bytes
    buf = io.BytesIO()
    font.save(buf)
    return buf.getvalue()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tables", default=os.path.join(ROOT, "content", "tables"))
    ap.add_argument("--out", default=OUT)
    ap.add_argument("--check", action="store_true", help="fail when the committed subset lacks a character")
    args = ap.parse_args()

    chars = needed(table_characters(args.tables))
    if args.check:
        have = TTFont(args.out).getBestCmap() if os.path.exists(args.out) else {}
        lacking = [c for c in chars if ord(c) not in have]
        if lacking:
            print("fontsubset: the subset lacks " + "".join(lacking) + "; run tools/fontsubset/fontsubset.py", file=sys.stderr)
            return 1
        return 0
    data = build(chars)
    with open(args.out, "wb") as f:
        f.write(data)
    print(f"fontsubset: {len(chars)} characters, {len(data)} bytes -> {os.path.relpath(args.out, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
