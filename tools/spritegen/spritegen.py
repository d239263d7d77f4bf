#!/usr/bin/env python3
"""Writes the game's sprite pictures (SVG) under Assets/App/Sprite.

The SVGs are committed; this is the tool that drew them. Run it after changing a picture:
    python3 tools/spritegen/spritegen.py [--only PREFIX]
Sizes are the pictures' native sizes in the 1080 x 1920 reference layout (see STYLE.md)."""
import argparse
import csv
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import icons as I  # noqa: E402
import scenes as S  # noqa: E402
from palette import *  # noqa: E402,F401,F403
from svg import Svg, f, rrect_d  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Assets", "App", "Sprite"))
REGISTRY = []


def sprite(name, w, h):
    def deco(fn):
        REGISTRY.append((name, w, h, fn))
        return fn
    return deco


def many(names_sizes):
    def deco(fn):
        for name, w, h, arg in names_sizes:
            REGISTRY.append((name, w, h, (lambda a: (lambda s: fn(s, a)))(arg)))
        return fn
    return deco


# -- Common -------------------------------------------------------------------------------
@sprite("Common/imgGold", 120, 120)
def _(s): I.coin(s, 60, 56, 50)


@sprite("Common/imgDiamond", 120, 120)
def _(s): I.gem(s, 60, 60, 52)


@sprite("Common/imgFaith", 120, 120)
def _(s): I.faith(s, 60, 62, 50)


@many([("Common/imgHeart1", 110, 110, (True, False)), ("Common/imgHeart2", 110, 110, (False, False)),
       ("Common/imgHeartB1", 320, 320, (True, True)), ("Common/imgHeartB2", 320, 320, (False, True))])
def _(s, a):
    full, big = a
    r = s.w * (0.3 if big else 0.42)
    I.heart(s, s.w / 2, s.h / 2, r, full, big)


@sprite("Common/imgBox1", 300, 300)
def _(s):
    s.glow(150, 150, 150, GLOW, 0.35)
    I.gift(s, 150, 175, 220)


# The reward dialog's gift box opening, shown after imgBox1.
@many([(f"Common/imgBoxOpen{i}", 300, 300, i - 1) for i in range(1, 6)])
def _(s, frame):
    s.glow(150, 150, 150, GLOW, 0.35)
    I.gift_open(s, 150, 175, 220, frame)


# The offer's title: the panel ribbon (as Common/imgPanelTitle) with the reward heaped on its
# upper edge; the ribbon's face stays clear for the title text laid over it.
def adfree_title(s, money):
    I.ribbon(s, 380, 160, 740, 120)
    s.glow(380, 64, 80, GLOW, 0.8)
    if money == "gold":
        for dx, dy, r in [(-68, 18, 37), (68, 18, 37), (-34, 2, 40), (34, 2, 40), (0, -11, 45)]:
            I.coin(s, 380 + dx, 66 + dy, r)
    else:
        for dx, dy, r in [(-72, 20, 36), (72, 20, 36), (0, -6, 52)]:
            I.gem(s, 380 + dx, 66 + dy, r)
    I.sparkle(s, 490, 24, 16)
    I.sparkle(s, 268, 38, 11)


@sprite("Common/imgAdFreeTitleGold", 760, 240)
def _(s): adfree_title(s, "gold")


@sprite("Common/imgAdFreeTitleDiamond", 760, 240)
def _(s): adfree_title(s, "gem")


@many([("Common/btnPrimary", 560, 160, "primary"), ("Common/btnSecondary", 560, 160, "secondary"),
       ("Common/btnGreen", 560, 160, "green"), ("Common/btnDisabled", 560, 160, "disabled"),
       ("Common/btnSmallPrimary", 360, 120, "primary"), ("Common/btnSmallSecondary", 360, 120, "secondary")])
def _(s, kind):
    I.pill(s, 4, 4, s.w - 8, s.h - 8, kind)


@many([("Common/btnClose", 110, 110, "rose"), ("Common/btnBack", 110, 110, "blue"),
       ("Common/btnSetting", 110, 110, "blue"), ("Common/btnRank", 110, 110, "gold"),
       ("Common/btnAdd", 64, 64, "green")])
def _(s, kind):
    c = s.w / 2
    r = s.w * 0.44
    I.round_button(s, c, c - s.w * 0.03, r, kind)
    cy = c - s.w * 0.03
    if s.w == 64:
        s.path(f"M{f(c - r * 0.5)},{f(cy)}H{f(c + r * 0.5)}M{f(c)},{f(cy - r * 0.5)}V{f(cy + r * 0.5)}",
               fill="none", stroke=WHITE, stroke_width=r * 0.3, stroke_linecap="round")
    elif kind == "rose":
        I.cross_x(s, c, cy, r * 0.38)
    elif kind == "gold":
        I.trophy(s, c, cy, r * 0.62)
    elif "Setting" in s.name:
        I.gear(s, c, cy, r * 0.55)
    else:
        s.path(f"M{f(c + r * 0.15)},{f(cy - r * 0.45)}L{f(c - r * 0.3)},{f(cy)}L{f(c + r * 0.15)},{f(cy + r * 0.45)}",
               fill="none", stroke=WHITE, stroke_width=r * 0.24, stroke_linecap="round", stroke_linejoin="round")


@sprite("Common/imgAd", 80, 80)
def _(s):
    I.round_button(s, 40, 38, 35, "green")
    I.play_icon(s, 40, 38, 18)


@sprite("Common/imgTick", 96, 96)
def _(s): I.tick(s, 48, 45, 40)


@sprite("Common/imgLock", 96, 96)
def _(s): I.lock(s, 48, 50, 40)


@sprite("Common/imgStar", 96, 96)
def _(s): I.star(s, 48, 48, 42)


@sprite("Common/imgStarEmpty", 96, 96)
def _(s): I.star(s, 48, 48, 42, filled=False)


@many([("Common/imgArrowDown", 90, 90, "down"), ("Common/imgArrowUp", 90, 90, "up"),
       ("Common/imgArrowLeft", 90, 90, "left"), ("Common/imgArrowRight", 90, 90, "right")])
def _(s, d): I.arrow(s, 45, 43, 38, d)


@sprite("Common/imgHand", 150, 170)
def _(s): I.hand(s, 82, 92, 70)


@sprite("Common/imgRedDot", 44, 44)
def _(s):
    s.circle(22, 22, 19, fill=WHITE)
    s.circle(22, 22, 15, fill=s.lin([(0, "#FF7F7A"), (1, "#D6363C")]))


@sprite("Common/imgPanel", 900, 1100)
def _(s): I.parchment_panel(s, 0, 0, 900, 1100)


@sprite("Common/imgPanelSmall", 860, 620)
def _(s): I.parchment_panel(s, 0, 0, 860, 620)


@sprite("Common/imgPanelBlue", 900, 1100)
def _(s): I.blue_panel(s, 0, 0, 900, 1100)


@sprite("Common/imgPanelTitle", 760, 170)
def _(s): I.ribbon(s, 380, 80, 740, 120)


@sprite("Common/imgBarBg", 300, 84)
def _(s):
    s.path(rrect_d(2, 6, 296, 72, 36), fill=NIGHT, opacity=0.55)
    s.path(rrect_d(2, 6, 296, 72, 36), fill="none", stroke=SKY, stroke_width=3, opacity=0.7)


@sprite("Common/imgTipBg", 820, 120)
def _(s):
    s.path(rrect_d(0, 0, 820, 120, 60), fill=s.lin([(0, NIGHT, 0), (0.15, NIGHT, 0.85), (0.85, NIGHT, 0.85), (1, NIGHT, 0)],
                                                   x2=1, y2=0))


@sprite("Common/imgProgressBg", 600, 44)
def _(s):
    s.path(rrect_d(0, 0, 600, 44, 22), fill=NIGHT)
    s.path(rrect_d(3, 3, 594, 38, 19), fill="#0A1630", stroke="#2B4275", stroke_width=2)


@sprite("Common/imgProgressFill", 600, 44)
def _(s):
    s.path(rrect_d(3, 3, 594, 38, 19), fill=s.lin([(0, GOLD_L), (0.5, GOLD), (1, "#D08F1C")]))
    s.path(rrect_d(14, 8, 572, 10, 5), fill=WHITE, opacity=0.45)


@sprite("Common/imgGuideRing", 360, 360)
def _(s):
    # A lamp-lit ring around the button a guide points at: glow inside and out, a gold line.
    s.circle(180, 180, 176, fill=s.rad([(0, GLOW, 0), (0.62, GLOW, 0), (0.74, GLOW, 0.55), (0.82, GOLD_L, 0.9),
                                        (0.88, GLOW, 0.45), (1, GLOW, 0)]))
    s.circle(180, 180, 146, fill="none", stroke=GOLD_L, stroke_width=6, opacity=0.95)


@sprite("Common/imgDim", 64, 64)
def _(s): s.rect(0, 0, 64, 64, fill=NIGHT, opacity=0.7)


@sprite("Common/imgLogo", 900, 420)
def _(s): S.logo(s, 900, 420)


@sprite("Common/fxGlow", 400, 400)
def _(s): s.glow(200, 200, 200, GLOW, 0.9)


@sprite("Common/fxRays", 640, 640)
def _(s):
    I.rays(s, 320, 320, 320, 14, GLOW, 0.6)
    s.glow(320, 320, 160, GLOW, 0.7)


@sprite("Common/fxSparkle", 120, 120)
def _(s):
    s.glow(60, 60, 58, GLOW, 0.6)
    I.sparkle(s, 60, 60, 50)


@many([(f"Common/fxConfetti{i}", 640, 640, i - 1) for i in range(1, 5)])
def _(s, frame): I.confetti(s, 640, 640, frame)


# Particle pictures are white (or near white) so each emitter tints them with its own colours.
@sprite("Common/fxDot", 64, 64)
def _(s): s.glow(32, 32, 32, WHITE, 1.0)


@sprite("Common/fxPiece", 24, 40)
def _(s):
    s.rect(1, 1, 22, 38, r=5, fill=WHITE)
    s.rect(3, 3, 8, 34, r=3, fill="#E6E6E6")


@sprite("Common/fxStar", 64, 64)
def _(s):
    s.glow(32, 32, 30, WHITE, 0.5)
    I.sparkle(s, 32, 32, 28, WHITE, 1.0)


# -- Battle -------------------------------------------------------------------------------
@many([(f"Battle/box{q}", 300, 260, q) for q in (1, 2, 3)])
def _(s, q): I.chest(s, 150, 150, 250, q)


@many([(f"Battle/boxOpen{q}", 300, 320, q) for q in (1, 2, 3)])
def _(s, q): I.chest(s, 150, 215, 250, q, open_=True)


@many([("Battle/option1", 900, 150, "neutral"), ("Battle/option2", 900, 150, "right"),
       ("Battle/option3", 900, 150, "wrong")])
def _(s, kind):
    I.pill(s, 4, 4, 892, 142, kind, r=44)
    if kind == "right":
        I.tick(s, 820, 66, 30, disc=False)
    elif kind == "wrong":
        I.cross_x(s, 820, 66, 16, WHITE, 10)


@sprite("Battle/imgCardBg1", 300, 420)
def _(s): S.card_back(s, 300, 420)


@sprite("Battle/imgCardBg2", 300, 420)
def _(s): S.card_face(s, 300, 420)


@many([(f"Battle/imgMult{m}", 240, 150, m) for m in (1, 2, 3, 5, 8)])
def _(s, m): S.multiplier(s, 240, 150, m)


@many([(f"Battle/imgStage{p}_{st}", w, h, (p, st)) for p, w, h in ((1, 150, 130), (2, 150, 130), (3, 200, 170))
       for st in (1, 2, 3)])
def _(s, a): S.stage(s, *a)


@sprite("Battle/imgStageWait", 120, 120)
def _(s): S.stage_dot(s, False)


@sprite("Battle/imgStagePassed", 120, 120)
def _(s): S.stage_dot(s, True)


@sprite("Battle/imgGou", 80, 80)
def _(s): I.tick(s, 40, 38, 32)


@sprite("Battle/imgCur", 150, 150)
def _(s): S.marker(s, 150, 150)


@sprite("Battle/imgQueBg", 1000, 1000)
def _(s): I.parchment_panel(s, 0, 0, 1000, 1000, r=56, gold=False)


@sprite("Battle/imgQueBgGold", 1000, 1000)
def _(s): S.gold_frame(s, 1000, 1000)


@sprite("Battle/imgHint", 100, 100)
def _(s): I.bulb(s, 50, 58, 40)


@sprite("Battle/imgLevel", 620, 170)
def _(s): I.ribbon(s, 310, 85, 600, 120, top=GOLD_L, bot="#D08F1C", edge=GOLD_D)


@sprite("Battle/fxLoopLight", 1040, 1040)
def _(s): S.loop_light(s, 1040, 1040)


@sprite("Battle/fxCardGlow", 360, 480)
def _(s): S.card_glow(s, 360, 480)


@sprite("Battle/fxBoxRays", 640, 640)
def _(s):
    I.rays(s, 320, 320, 320, 10, GOLD_L, 0.7)
    s.glow(320, 320, 200, GLOW, 0.8)


# -- Main screen ---------------------------------------------------------------------------
@many([(f"Main/imgBook{i}", 760, 600, i) for i in range(1, 9)])
def _(s, i): S.book(s, 760, 600, i)


# -- Backgrounds ---------------------------------------------------------------------------
@many([(f"Bg/{n}", 1080, 1920, n) for n in ("main", "battle", "quiz", "pray", "theway", "loading")])
def _(s, n): S.background(s, 1080, 1920, n)


# -- Prayer --------------------------------------------------------------------------------
@many([(f"Pray/p{i}", 360, 360, i) for i in range(1, 7)])
def _(s, i): S.pray_picture(s, 360, 360, i)


@many([(f"Pray/pgs{p}_{st}", w, h, (p, st)) for p, w, h in ((1, 180, 150), (2, 180, 150), (3, 240, 200))
       for st in (1, 2, 3)])
def _(s, a): S.pray_progress(s, *a)


@sprite("Pray/imgHL", 400, 400)
def _(s): S.pray_highlight(s, 400, 400)


@sprite("Pray/imgReward", 220, 96)
def _(s):
    I.pill(s, 2, 2, 216, 92, "primary")
    I.faith(s, 52, 48, 26)


@sprite("Pray/imgFull", 1000, 720)
def _(s): S.pray_full(s, 1000, 720)


@many([(f"PrayQuesBg/{i}", 964, 340, i) for i in range(1, 31)])
def _(s, i): S.pray_banner(s, 964, 340, i)


# -- The Way -------------------------------------------------------------------------------
def theway_places():
    """Station id -> place name from the source table, when it is there."""
    path = os.path.join(ROOT, "..", "..", "..", "content", "tables", "tbtheway.csv")
    places = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8", newline="") as fh:
            for row in csv.DictReader(fh):
                try:
                    places[int(row["Id"])] = row.get("Name2", "")
                except (KeyError, ValueError):
                    continue
    return places


PLACES = theway_places()


@many([(f"TheWayBg/{i}", 960, 420, i) for i in range(1, max([len(S.STATIONS)] + list(PLACES)) + 1)])
def _(s, i): S.station(s, 960, 420, i, PLACES.get(i))


# One map point per station of the table (the default order when there is no table).
WAY_STATIONS = len(PLACES) or len(S.STATIONS)


@sprite("TheWay/imgMap", 2048, 720)
def _(s): S.way_map(s, 2048, 720, WAY_STATIONS, path_only=False)


@sprite("TheWay/imgPath", 2048, 720)
def _(s): S.way_map(s, 2048, 720, WAY_STATIONS, path_only=True)


@sprite("TheWay/imgPoint", 64, 64)
def _(s):
    s.glow(32, 32, 32, GLOW, 0.7)
    s.circle(32, 32, 14, fill=GOLD, stroke=WHITE, stroke_width=5)


@sprite("TheWay/imgCur", 110, 140)
def _(s): S.pin(s, 110, 140)


@sprite("TheWay/imgCard", 980, 460)
def _(s):
    s.path(rrect_d(4, 10, 972, 446, 40), fill="#0A1630", opacity=0.35)
    s.path(rrect_d(0, 0, 980, 450, 40), fill=s.lin([(0, GOLD_L), (1, "#C98B1A")]), stroke=GOLD_D, stroke_width=4)
    s.path(rrect_d(10, 10, 960, 430, 32), fill=PARCH)


@sprite("TheWay/imgLockMask", 960, 420)
def _(s):
    s.path(rrect_d(0, 0, 960, 420, 30), fill=NIGHT, opacity=0.35)
    I.lock(s, 480, 200, 60)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", default="")
    ap.add_argument("--root", default=ROOT)
    a = ap.parse_args()
    n = 0
    for name, w, h, fn in REGISTRY:
        if not name.startswith(a.only):
            continue
        s = Svg(w, h)
        s.name = name
        fn(s)
        path = os.path.join(a.root, name + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(s.render())
        n += 1
    print(f"spritegen: wrote {n} sprites under {a.root}")


if __name__ == "__main__":
    main()
