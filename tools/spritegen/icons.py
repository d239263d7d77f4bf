"""Icons, buttons, panels and effects: the game's small pictures, drawn onto an Svg."""
import math
import random

from palette import *  # noqa: F401,F403
from svg import f, flame_d, heart_d, rounded_star, rrect_d, star_pts


# -- currency and items -------------------------------------------------------------------
def coin(s, cx, cy, r):
    s.shadow(cx, cy + r * 0.95, r * 0.9, r * 0.2)
    s.circle(cx, cy + r * 0.07, r, fill=GOLD_D)
    s.circle(cx, cy, r, fill=s.lin([(0, GOLD_L), (0.5, GOLD), (1, "#C98B1A")]))
    s.circle(cx, cy, r * 0.78, fill=s.lin([(0, "#D99A24"), (1, GOLD_L)]))
    s.circle(cx, cy, r * 0.7, fill=s.lin([(0, GOLD_L), (1, GOLD)]))
    # embossed cross
    a, b = r * 0.13, r * 0.42
    cross = (f"M{f(cx - a)},{f(cy - b)}h{f(2 * a)}v{f(b - a - r * 0.1)}h{f(b * 0.75)}v{f(2 * a)}"
             f"h{f(-b * 0.75)}v{f(b + r * 0.1)}h{f(-2 * a)}v{f(-b - r * 0.1)}h{f(-b * 0.75)}v{f(-2 * a)}"
             f"h{f(b * 0.75)}Z")
    s.path(cross, fill=GOLD_D, transform=f"translate(0,{f(r * 0.05)})", opacity=0.55)
    s.path(cross, fill=s.lin([(0, "#FFF6D6"), (1, GOLD_L)]))
    s.path(f"M{f(cx - r * 0.62)},{f(cy - r * 0.35)}A{f(r * 0.72)},{f(r * 0.72)} 0 0 1 {f(cx + r * 0.2)},{f(cy - r * 0.7)}",
           fill="none", stroke=WHITE, stroke_width=r * 0.09, stroke_linecap="round", opacity=0.7)


def gem(s, cx, cy, r):
    s.shadow(cx, cy + r * 0.98, r * 0.85, r * 0.18)
    top, mid, bot = cy - r * 0.62, cy - r * 0.18, cy + r * 0.9
    w1, w2 = r * 0.55, r * 1.0
    outline = [(cx - w1, top), (cx + w1, top), (cx + w2, mid), (cx, bot), (cx - w2, mid)]
    s.poly(outline, fill=GEM_D, stroke="#134A80", stroke_width=r * 0.08, stroke_linejoin="round")
    # crown facets
    s.poly([(cx - w1, top), (cx - w1 * 0.25, top), (cx - w2 * 0.45, mid), (cx - w2, mid)], fill="#7FE3F2")
    s.poly([(cx - w1 * 0.25, top), (cx + w1 * 0.25, top), (cx + w2 * 0.45, mid), (cx - w2 * 0.45, mid)],
           fill=s.lin([(0, "#E6FBFF"), (1, "#9BEAF6")]))
    s.poly([(cx + w1 * 0.25, top), (cx + w1, top), (cx + w2, mid), (cx + w2 * 0.45, mid)], fill="#4FD0E6")
    # pavilion facets
    s.poly([(cx - w2, mid), (cx - w2 * 0.45, mid), (cx, bot)], fill="#2AA6D6")
    s.poly([(cx - w2 * 0.45, mid), (cx + w2 * 0.45, mid), (cx, bot)], fill=s.lin([(0, GEM), (1, "#1E8BC8")]))
    s.poly([(cx + w2 * 0.45, mid), (cx + w2, mid), (cx, bot)], fill="#1A74B8")
    sparkle(s, cx - r * 0.45, top + r * 0.12, r * 0.3, WHITE)


def faith(s, cx, cy, r):
    """Faith: a lamp flame in a soft halo."""
    s.glow(cx, cy + r * 0.05, r * 1.05, GLOW, 0.85)
    base = cy + r * 0.72
    s.path(flame_d(cx, base, r * 1.55, r * 1.1), fill=s.lin([(0, "#FFD36B"), (0.55, FLAME), (1, FLAME_D)]),
           stroke="#E2672E", stroke_width=r * 0.06, stroke_linejoin="round")
    s.path(flame_d(cx, base - r * 0.05, r * 1.05, r * 0.7), fill=s.lin([(0, "#FFF6C8"), (1, "#FFD36B")]))
    s.path(flame_d(cx, base - r * 0.08, r * 0.55, r * 0.36), fill=WHITE, opacity=0.9)


def sparkle(s, cx, cy, r, colour=WHITE, opacity=1.0):
    d = (f"M{f(cx)},{f(cy - r)}Q{f(cx + r * 0.12)},{f(cy - r * 0.12)} {f(cx + r)},{f(cy)}"
         f"Q{f(cx + r * 0.12)},{f(cy + r * 0.12)} {f(cx)},{f(cy + r)}"
         f"Q{f(cx - r * 0.12)},{f(cy + r * 0.12)} {f(cx - r)},{f(cy)}"
         f"Q{f(cx - r * 0.12)},{f(cy - r * 0.12)} {f(cx)},{f(cy - r)}Z")
    s.path(d, fill=colour, opacity=opacity)


def heart(s, cx, cy, r, full=True, big=False):
    if big:
        s.glow(cx, cy, r * 1.5, "#FFB0B4" if full else MIST, 0.55 if full else 0.3)
    s.path(heart_d(cx, cy + r * 0.09, r), fill="#8E1E2A" if full else GREY_D)
    if full:
        s.path(heart_d(cx, cy, r), fill=s.lin([(0, "#FF8A8F"), (0.45, HEART), (1, "#B92C3A")]))
        s.path(heart_d(cx, cy, r * 0.8), fill="none", stroke="#FFFFFF", stroke_width=r * 0.04, opacity=0.25)
    else:
        s.path(heart_d(cx, cy, r), fill=s.lin([(0, "#D9DEE6"), (1, GREY)]))
        # a soft crack: the heart is spent until it comes back
        s.path(f"M{f(cx + r * 0.05)},{f(cy - r * 0.45)}l{f(-r * 0.2)},{f(r * 0.35)}l{f(r * 0.25)},{f(r * 0.15)}"
               f"l{f(-r * 0.18)},{f(r * 0.42)}", fill="none", stroke=GREY_D, stroke_width=r * 0.09,
               stroke_linecap="round", stroke_linejoin="round")
    s.ellipse(cx - r * 0.45, cy - r * 0.38, r * 0.22, r * 0.13, fill=WHITE, opacity=0.7,
              transform=f"rotate(-35 {f(cx - r * 0.45)} {f(cy - r * 0.38)})")


# -- boxes ----------------------------------------------------------------------------------
CHEST = {
    1: dict(body=("#B7773F", "#8A5226"), band=("#D9DEE6", "#8D96A8"), trim="#5E3415", gem=None),
    2: dict(body=("#3E78C4", "#1F4E8C"), band=("#EEF3FA", "#9FB3CF"), trim="#15305C", gem=GEM),
    3: dict(body=("#F2C04E", "#C98B1A"), band=("#FFF1C1", "#E8B03A"), trim="#8A5A0C", gem="#E0484F"),
}


def chest(s, cx, cy, w, q, open_=False):
    c = CHEST[q]
    h = w * 0.72
    x0, y0 = cx - w / 2, cy - h * 0.2
    bh = h * 0.62
    s.shadow(cx, y0 + bh + w * 0.03, w * 0.55, w * 0.07)
    if open_:
        s.glow(cx, y0, min(w * 0.75, cx - 2, y0 - 2), GLOW, 0.95)
        reach = min(w * 0.95, y0 - 4)
        for i in range(7):
            a = -90 + (i - 3) * 17
            ax, ay = math.cos(math.radians(a)), math.sin(math.radians(a))
            bx, by = math.cos(math.radians(a + 5)), math.sin(math.radians(a + 5))
            s.poly([(cx - w * 0.05, y0), (cx + ax * reach, y0 + ay * reach),
                    (cx + bx * reach, y0 + by * reach), (cx + w * 0.05, y0)],
                   fill=s.lin([(0, GLOW, 0.85), (1, GLOW, 0)], x1=0.5, y1=1, x2=0.5, y2=0), opacity=0.8)
    # body
    s.path(rrect_d(x0, y0, w, bh, w * 0.07), fill=s.lin([(0, c["body"][0]), (1, c["body"][1])]),
           stroke=c["trim"], stroke_width=w * 0.025)
    for k in range(1, 4):
        s.line(x0 + w * 0.05, y0 + bh * k / 4, x0 + w * 0.95, y0 + bh * k / 4, stroke=c["trim"],
               stroke_width=w * 0.008, opacity=0.35)
    for bx in (x0 + w * 0.14, x0 + w * 0.86):
        s.rect(bx - w * 0.05, y0, w * 0.1, bh, fill=s.lin([(0, c["band"][0]), (1, c["band"][1])]),
               stroke=c["trim"], stroke_width=w * 0.012)
    if open_:
        # lid tipped back, inside dark, treasure glow
        s.path(f"M{f(x0 + w * 0.02)},{f(y0)}L{f(x0 + w * 0.08)},{f(y0 - h * 0.55)}"
               f"Q{f(cx)},{f(y0 - h * 0.78)} {f(x0 + w * 0.92)},{f(y0 - h * 0.55)}L{f(x0 + w * 0.98)},{f(y0)}Z",
               fill=s.lin([(0, c["body"][1]), (1, c["body"][0])]), stroke=c["trim"], stroke_width=w * 0.025)
        s.ellipse(cx, y0 + w * 0.01, w * 0.46, w * 0.06, fill=GLOW)
        for i, (dx, dy) in enumerate([(-0.25, -0.02), (0.0, -0.06), (0.22, -0.03), (-0.1, -0.1), (0.12, -0.11)]):
            coin(s, cx + dx * w, y0 + dy * w, w * 0.07)
    else:
        lid_h = h * 0.4
        s.path(f"M{f(x0)},{f(y0)}V{f(y0 - lid_h * 0.45)}Q{f(x0)},{f(y0 - lid_h)} {f(cx)},{f(y0 - lid_h)}"
               f"Q{f(x0 + w)},{f(y0 - lid_h)} {f(x0 + w)},{f(y0 - lid_h * 0.45)}V{f(y0)}Z",
               fill=s.lin([(0, c["body"][0]), (1, c["body"][1])], y1=0, y2=1), stroke=c["trim"],
               stroke_width=w * 0.025, stroke_linejoin="round")
        s.path(f"M{f(x0 + w * 0.1)},{f(y0 - lid_h * 0.55)}Q{f(cx)},{f(y0 - lid_h * 0.98)} {f(x0 + w * 0.9)},{f(y0 - lid_h * 0.55)}",
               fill="none", stroke=WHITE, stroke_width=w * 0.025, stroke_linecap="round", opacity=0.35)
        for bx in (x0 + w * 0.14, x0 + w * 0.86):
            s.path(f"M{f(bx - w * 0.05)},{f(y0)}V{f(y0 - lid_h * 0.62)}Q{f(bx)},{f(y0 - lid_h * 0.78)} "
                   f"{f(bx + w * 0.05)},{f(y0 - lid_h * 0.66)}V{f(y0)}Z",
                   fill=s.lin([(0, c["band"][0]), (1, c["band"][1])]), stroke=c["trim"], stroke_width=w * 0.012)
        s.rect(x0 - w * 0.01, y0 - w * 0.025, w * 1.02, w * 0.05, r=w * 0.02,
               fill=s.lin([(0, c["band"][0]), (1, c["band"][1])]), stroke=c["trim"], stroke_width=w * 0.012)
    # lock plate
    s.path(rrect_d(cx - w * 0.1, y0 - w * 0.04, w * 0.2, w * 0.22, w * 0.04),
           fill=s.lin([(0, c["band"][0]), (1, c["band"][1])]), stroke=c["trim"], stroke_width=w * 0.015)
    if c["gem"]:
        s.circle(cx, y0 + w * 0.045, w * 0.045, fill=c["gem"], stroke=c["trim"], stroke_width=w * 0.008)
        s.circle(cx - w * 0.015, y0 + w * 0.03, w * 0.013, fill=WHITE, opacity=0.8)
    else:
        s.circle(cx, y0 + w * 0.045, w * 0.03, fill=c["trim"])
    if q == 3:
        sparkle(s, x0 + w * 0.9, y0 - h * 0.42, w * 0.07)
        sparkle(s, x0 + w * 0.06, y0 + bh * 0.3, w * 0.05)


def gift(s, cx, cy, w):
    h = w * 0.62
    x0, y0 = cx - w / 2, cy - h * 0.25
    s.shadow(cx, y0 + h + w * 0.02, w * 0.55, w * 0.07)
    s.path(rrect_d(x0 + w * 0.05, y0, w * 0.9, h, w * 0.06), fill=s.lin([(0, "#3E78C4"), (1, "#1F4E8C")]),
           stroke="#15305C", stroke_width=w * 0.02)
    s.path(rrect_d(x0 - w * 0.01, y0 - w * 0.2, w * 1.02, w * 0.22, w * 0.05), fill=s.lin([(0, "#5C93D6"), (1, "#2F64AA")]),
           stroke="#15305C", stroke_width=w * 0.02)
    s.rect(cx - w * 0.08, y0 - w * 0.2, w * 0.16, h + w * 0.2, fill=s.lin([(0, GOLD_L), (1, GOLD)], x2=1, y2=0),
           stroke=GOLD_D, stroke_width=w * 0.012)
    # bow
    for sx in (-1, 1):
        s.path(f"M{f(cx)},{f(y0 - w * 0.2)}C{f(cx + sx * w * 0.12)},{f(y0 - w * 0.5)} {f(cx + sx * w * 0.4)},{f(y0 - w * 0.42)} "
               f"{f(cx + sx * w * 0.3)},{f(y0 - w * 0.22)}C{f(cx + sx * w * 0.24)},{f(y0 - w * 0.14)} {f(cx + sx * w * 0.1)},{f(y0 - w * 0.18)} {f(cx)},{f(y0 - w * 0.2)}Z",
               fill=s.lin([(0, GOLD_L), (1, GOLD)]), stroke=GOLD_D, stroke_width=w * 0.014, stroke_linejoin="round")
    s.circle(cx, y0 - w * 0.21, w * 0.06, fill=GOLD, stroke=GOLD_D, stroke_width=w * 0.012)
    sparkle(s, x0 + w * 0.85, y0 + h * 0.25, w * 0.06)
    for i in range(5):
        rs = random.Random(i * 7 + 3)
        s.circle(x0 + w * (0.2 + 0.14 * i), y0 + h * (0.35 + 0.4 * rs.random()), w * 0.018, fill=GOLD_L, opacity=0.6)


# -- symbols -------------------------------------------------------------------------------
def tick(s, cx, cy, r, disc=True):
    if disc:
        s.circle(cx, cy + r * 0.08, r, fill=GREEN_D)
        s.circle(cx, cy, r, fill=s.lin([(0, "#6CCB7E"), (1, GREEN)]))
    d = f"M{f(cx - r * 0.48)},{f(cy + r * 0.02)}L{f(cx - r * 0.12)},{f(cy + r * 0.38)}L{f(cx + r * 0.5)},{f(cy - r * 0.36)}"
    if not disc:
        s.path(d, fill="none", stroke=GREEN_D, stroke_width=r * 0.42, stroke_linecap="round", stroke_linejoin="round")
    s.path(d, fill="none", stroke=WHITE, stroke_width=r * 0.24, stroke_linecap="round", stroke_linejoin="round")


def lock(s, cx, cy, r):
    s.path(f"M{f(cx - r * 0.42)},{f(cy)}V{f(cy - r * 0.3)}A{f(r * 0.42)},{f(r * 0.42)} 0 0 1 {f(cx + r * 0.42)},{f(cy - r * 0.3)}V{f(cy)}",
           fill="none", stroke="#7C869A", stroke_width=r * 0.2, stroke_linecap="round")
    s.path(f"M{f(cx - r * 0.42)},{f(cy)}V{f(cy - r * 0.3)}A{f(r * 0.42)},{f(r * 0.42)} 0 0 1 {f(cx + r * 0.42)},{f(cy - r * 0.3)}V{f(cy)}",
           fill="none", stroke="#D9DEE6", stroke_width=r * 0.1, stroke_linecap="round")
    s.path(rrect_d(cx - r * 0.7, cy - r * 0.1, r * 1.4, r * 1.05, r * 0.22), fill=s.lin([(0, GOLD_L), (1, "#C98B1A")]),
           stroke=GOLD_D, stroke_width=r * 0.07)
    s.circle(cx, cy + r * 0.33, r * 0.14, fill=INK)
    s.rect(cx - r * 0.05, cy + r * 0.35, r * 0.1, r * 0.28, r=r * 0.04, fill=INK)


def star(s, cx, cy, r, filled=True):
    s.path(rounded_star(cx, cy + r * 0.07, r, r * 0.48), fill=GOLD_D if filled else "#1A2B52")
    if filled:
        s.path(rounded_star(cx, cy, r, r * 0.48), fill=s.lin([(0, "#FFE9A6"), (0.5, GOLD), (1, "#D08F1C")]))
        s.path(rounded_star(cx, cy - r * 0.05, r * 0.55, r * 0.26), fill=WHITE, opacity=0.25)
    else:
        s.path(rounded_star(cx, cy, r, r * 0.48), fill="#2B4275", stroke="#5A73A8", stroke_width=r * 0.06)


def arrow(s, cx, cy, r, direction="down"):
    rot = {"down": 0, "up": 180, "left": 90, "right": -90}[direction]
    with s.group(transform=f"rotate({rot} {f(cx)} {f(cy)})"):
        d = (f"M{f(cx - r * 0.3)},{f(cy - r * 0.8)}H{f(cx + r * 0.3)}V{f(cy - r * 0.1)}H{f(cx + r * 0.75)}"
             f"L{f(cx)},{f(cy + r * 0.8)}L{f(cx - r * 0.75)},{f(cy - r * 0.1)}H{f(cx - r * 0.3)}Z")
        s.path(d, fill=GOLD_D, stroke=GOLD_D, stroke_width=r * 0.22, stroke_linejoin="round",
               transform=f"translate(0,{f(r * 0.08)})")
        s.path(d, fill=s.lin([(0, "#FFE9A6"), (1, GOLD)]), stroke="#FFF6D6", stroke_width=r * 0.1, stroke_linejoin="round")


def hand(s, cx, cy, r):
    """Pointing hand, fingertip at the top-left of the box."""
    with s.group(transform=f"rotate(-20 {f(cx)} {f(cy)})"):
        sk, out = "#FFE0C2", "#B9774E"
        # palm and curled fingers
        s.path(rrect_d(cx - r * 0.42, cy - r * 0.05, r * 0.95, r * 0.85, r * 0.28), fill=sk, stroke=out, stroke_width=r * 0.06)
        for i in range(3):
            s.path(rrect_d(cx - r * 0.02 + i * r * 0.18, cy - r * 0.22, r * 0.2, r * 0.42, r * 0.1), fill=sk,
                   stroke=out, stroke_width=r * 0.05)
        # index finger
        s.path(rrect_d(cx - r * 0.34, cy - r * 0.95, r * 0.26, r * 1.1, r * 0.13), fill=sk, stroke=out, stroke_width=r * 0.06)
        s.path(rrect_d(cx - r * 0.42, cy + r * 0.25, r * 0.95, r * 0.55, r * 0.26), fill=sk)
        # cuff
        s.path(rrect_d(cx - r * 0.46, cy + r * 0.72, r * 1.03, r * 0.3, r * 0.08), fill=s.lin([(0, SKY), (1, ROYAL)]),
               stroke=DEEP, stroke_width=r * 0.05)
        s.ellipse(cx - r * 0.24, cy - r * 0.8, r * 0.06, r * 0.1, fill=WHITE, opacity=0.7)


def cross_x(s, cx, cy, r, colour=WHITE, w=None):
    w = w or r * 0.28
    s.path(f"M{f(cx - r)},{f(cy - r)}L{f(cx + r)},{f(cy + r)}M{f(cx + r)},{f(cy - r)}L{f(cx - r)},{f(cy + r)}",
           fill="none", stroke=colour, stroke_width=w, stroke_linecap="round")


def round_button(s, cx, cy, r, kind="blue"):
    top, bot, edge = {"blue": ("#5C93D6", ROYAL, "#0F2A52"), "gold": (GOLD_L, "#D99A24", GOLD_D),
                      "rose": ("#F08B7F", "#C4473F", "#86251F"), "green": ("#7BD68A", GREEN, GREEN_D)}[kind]
    s.shadow(cx, cy + r * 0.95, r * 0.95, r * 0.2)
    s.circle(cx, cy + r * 0.1, r, fill=edge)
    s.circle(cx, cy, r, fill=s.lin([(0, top), (1, bot)]))
    s.path(f"M{f(cx - r * 0.7)},{f(cy - r * 0.25)}A{f(r * 0.78)},{f(r * 0.78)} 0 0 1 {f(cx + r * 0.7)},{f(cy - r * 0.25)}",
           fill="none", stroke=WHITE, stroke_width=r * 0.1, stroke_linecap="round", opacity=0.3)


def gear(s, cx, cy, r, colour=WHITE):
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (1, 2) else r * 0.76
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    s.poly(pts, fill=colour, stroke=colour, stroke_width=r * 0.08, stroke_linejoin="round")
    s.circle(cx, cy, r * 0.33, fill=ROYAL)


def trophy(s, cx, cy, r):
    s.path(f"M{f(cx - r * 0.55)},{f(cy - r * 0.7)}H{f(cx + r * 0.55)}V{f(cy - r * 0.2)}A{f(r * 0.55)},{f(r * 0.6)} 0 0 1 {f(cx - r * 0.55)},{f(cy - r * 0.2)}Z",
           fill=s.lin([(0, GOLD_L), (1, GOLD)]), stroke=GOLD_D, stroke_width=r * 0.07)
    for sx in (-1, 1):
        s.path(f"M{f(cx + sx * r * 0.55)},{f(cy - r * 0.55)}h{f(sx * r * 0.25)}q{f(sx * r * 0.05)},{f(r * 0.45)} {f(-sx * r * 0.3)},{f(r * 0.55)}",
               fill="none", stroke=GOLD, stroke_width=r * 0.12, stroke_linecap="round")
    s.rect(cx - r * 0.1, cy + r * 0.25, r * 0.2, r * 0.3, fill=GOLD_D)
    s.path(rrect_d(cx - r * 0.4, cy + r * 0.5, r * 0.8, r * 0.25, r * 0.06), fill=GOLD, stroke=GOLD_D, stroke_width=r * 0.06)
    s.path(rounded_star(cx, cy - r * 0.3, r * 0.22, r * 0.1), fill="#FFF6D6")


def play_icon(s, cx, cy, r):
    """Video-ad mark: rounded screen with a play triangle."""
    s.path(rrect_d(cx - r, cy - r * 0.7, r * 2, r * 1.4, r * 0.3), fill=WHITE)
    s.poly([(cx - r * 0.28, cy - r * 0.38), (cx + r * 0.45, cy), (cx - r * 0.28, cy + r * 0.38)], fill=GREEN,
           stroke=GREEN, stroke_width=r * 0.12, stroke_linejoin="round")


def bulb(s, cx, cy, r):
    """Hint: a small clay lamp with a flame."""
    s.glow(cx, cy - r * 0.35, r * 0.9, GLOW, 0.8)
    s.path(flame_d(cx + r * 0.15, cy - r * 0.05, r * 0.85, r * 0.5), fill=s.lin([(0, "#FFF1A8"), (1, FLAME)]))
    s.path(f"M{f(cx - r * 0.95)},{f(cy + r * 0.05)}Q{f(cx - r * 0.2)},{f(cy - r * 0.1)} {f(cx + r * 0.35)},{f(cy - r * 0.02)}"
           f"L{f(cx + r * 0.95)},{f(cy - r * 0.15)}Q{f(cx + r * 0.8)},{f(cy + r * 0.55)} {f(cx)},{f(cy + r * 0.6)}"
           f"Q{f(cx - r * 0.7)},{f(cy + r * 0.6)} {f(cx - r * 0.95)},{f(cy + r * 0.05)}Z",
           fill=s.lin([(0, GOLD_L), (1, "#C98B1A")]), stroke=GOLD_D, stroke_width=r * 0.07, stroke_linejoin="round")
    s.ellipse(cx - r * 0.25, cy + r * 0.08, r * 0.2, r * 0.07, fill=INK, opacity=0.6)


# -- buttons and panels --------------------------------------------------------------------
BUTTON = {
    "primary": ("#FFE08A", GOLD, "#D08F1C", GOLD_D, "#FFF6D6"),
    "secondary": ("#6FA2E0", "#3A6FB8", ROYAL, "#0F2A52", "#CFE0F6"),
    "green": ("#8FE09B", "#4DB866", GREEN, GREEN_D, "#E2F7E5"),
    "disabled": ("#D9DEE6", GREY_L, GREY, GREY_D, "#F1F3F6"),
    "neutral": (PARCH, PARCH, PARCH2, "#B99A62", WHITE),
    "right": ("#A4E6AD", "#5CC274", GREEN, GREEN_D, "#E2F7E5"),
    "wrong": ("#F7B1A8", "#E27266", RED, RED_D, "#FDE3DF"),
}


def pill(s, x, y, w, h, kind, r=None):
    a, b, c, edge, hi = BUTTON[kind]
    r = h / 2 if r is None else r
    depth = h * 0.09
    s.path(rrect_d(x, y + depth, w, h - depth, r), fill=edge)
    s.path(rrect_d(x, y, w, h - depth, r), fill=s.lin([(0, a), (0.45, b), (1, c)]), stroke=edge,
           stroke_width=max(2, h * 0.025))
    s.path(rrect_d(x + h * 0.12, y + h * 0.07, w - h * 0.24, (h - depth) * 0.36, r * 0.7), fill=hi, opacity=0.45)


def parchment_panel(s, x, y, w, h, r=48, gold=True):
    s.path(rrect_d(x + 6, y + 14, w - 12, h - 8, r), fill="#0A1630", opacity=0.35)
    if gold:
        s.path(rrect_d(x, y, w, h, r), fill=s.lin([(0, GOLD_L), (0.5, GOLD), (1, "#C98B1A")]), stroke=GOLD_D, stroke_width=4)
        x, y, w, h, r = x + 14, y + 14, w - 28, h - 28, r - 12
    s.path(rrect_d(x, y, w, h, r), fill=s.lin([(0, PARCH), (0.7, PARCH), (1, PARCH2)]))
    s.path(rrect_d(x + 10, y + 10, w - 20, h - 20, max(4, r - 8)), fill="none", stroke=PARCH_E, stroke_width=3,
           stroke_dasharray="2 10", stroke_linecap="round")
    s.rect(x + r, y + 6, w - 2 * r, 10, r=5, fill=WHITE, opacity=0.6)


def blue_panel(s, x, y, w, h, r=48):
    s.path(rrect_d(x + 6, y + 14, w - 12, h - 8, r), fill="#050C1C", opacity=0.4)
    s.path(rrect_d(x, y, w, h, r), fill=s.lin([(0, GOLD_L), (1, "#C98B1A")]), stroke=GOLD_D, stroke_width=4)
    s.path(rrect_d(x + 10, y + 10, w - 20, h - 20, r - 8), fill=s.lin([(0, "#2A5EA3"), (1, DEEP)]))
    s.path(rrect_d(x + 22, y + 22, w - 44, h - 44, r - 16), fill="none", stroke=SKY, stroke_width=2, opacity=0.6)


def ribbon(s, cx, cy, w, h, top="#5C93D6", bot=ROYAL, edge="#0F2A52"):
    tail = h * 0.55
    for sx in (-1, 1):
        x = cx + sx * (w / 2 - tail * 0.6)
        s.poly([(x, cy - h * 0.2), (x + sx * tail * 1.3, cy - h * 0.2), (x + sx * tail * 0.8, cy + h * 0.2),
                (x + sx * tail * 1.3, cy + h * 0.6), (x, cy + h * 0.6)], fill=bot, stroke=edge, stroke_width=3,
               stroke_linejoin="round")
    s.path(rrect_d(cx - w / 2 + tail * 0.6, cy - h / 2, w - tail * 1.2, h, h * 0.22),
           fill=s.lin([(0, top), (1, bot)]), stroke=edge, stroke_width=4)
    s.path(rrect_d(cx - w / 2 + tail * 0.6 + 10, cy - h / 2 + 8, w - tail * 1.2 - 20, h - 16, h * 0.18),
           fill="none", stroke=GOLD_L, stroke_width=3, opacity=0.8)


# -- effects -------------------------------------------------------------------------------
def rays(s, cx, cy, r, n=12, colour=GLOW, alpha=0.55, width_deg=None):
    width_deg = width_deg or 180 / n
    for i in range(n):
        a0 = math.radians(i * 360 / n - width_deg / 2)
        a1 = math.radians(i * 360 / n + width_deg / 2)
        s.poly([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a1), cy + r * math.sin(a1))],
               fill=s.rad([(0, colour, alpha), (0.7, colour, alpha * 0.3), (1, colour, 0)], cx=cx, cy=cy, r=r, user=True))


CONFETTI = [GOLD, GOLD_L, "#5C93D6", "#F08B7F", "#8FD694", WHITE, "#B9A2F0"]


def confetti(s, w, h, frame, frames=4, seed=11):
    """One frame of a confetti burst: pieces fly out from the centre and drift down."""
    rnd = random.Random(seed)
    t = (frame + 1) / frames
    cx, cy = w / 2, h / 2
    for i in range(46):
        ang = rnd.uniform(0, 2 * math.pi)
        sp = rnd.uniform(0.35, 1.0)
        dist = sp * (0.5 * w) * (1 - (1 - t) ** 2)
        x = cx + math.cos(ang) * dist
        y = cy + math.sin(ang) * dist * 0.8 + (t ** 2) * h * 0.22 * sp
        col = CONFETTI[i % len(CONFETTI)]
        rot = rnd.uniform(0, 360) + frame * rnd.uniform(40, 120)
        alpha = 1.0 if t < 0.8 else 0.65
        size = rnd.uniform(10, 20) * (1.1 - 0.25 * t)
        kind = i % 3
        if kind == 0:
            s.rect(x - size / 2, y - size * 0.3, size, size * 0.6, r=2, fill=col, opacity=alpha,
                   transform=f"rotate({f(rot)} {f(x)} {f(y)})")
        elif kind == 1:
            s.circle(x, y, size * 0.35, fill=col, opacity=alpha)
        else:
            sparkle(s, x, y, size * 0.6, col, alpha)


def gift_open(s, cx, cy, w, frame):
    """The gift box opening, frame 0 (lid lifting) to 4 (open, light pouring out)."""
    h = w * 0.62
    x0, y0 = cx - w / 2, cy - h * 0.25
    lift = [0.02, 0.05, 0.08, 0.1, 0.11][frame] * w
    tilt = [-3, 8, 16, 22, 26][frame]
    light = [0.0, 0.35, 0.6, 0.85, 1.0][frame]
    s.shadow(cx, y0 + h + w * 0.02, w * 0.55, w * 0.07)
    if light > 0:
        # Everything stays inside the picture: a glow or beam cut by its edge shows as a
        # lighter square behind the box.
        s.glow_ellipse(cx, y0 - w * 0.12, w * (0.35 + 0.27 * light), w * (0.3 + 0.15 * light), GLOW, 0.9 * light)
        top = y0 - w * 0.55 * light
        for i in range(5):
            a = -60 + 30 * i
            s.path(f"M{f(cx - w * 0.3)},{f(y0)}L{f(cx + w * 0.3)},{f(y0)}L{f(cx + w * 0.3 + w * 0.006 * a)},{f(top)}"
                   f"L{f(cx - w * 0.3 + w * 0.006 * a)},{f(top)}Z", fill=s.lin([(0, GLOW, 0), (1, GLOW, 0.1 * light)]))
    s.path(rrect_d(x0 + w * 0.05, y0, w * 0.9, h, w * 0.06), fill=s.lin([(0, "#3E78C4"), (1, "#1F4E8C")]),
           stroke="#15305C", stroke_width=w * 0.02)
    s.rect(cx - w * 0.08, y0, w * 0.16, h, fill=s.lin([(0, GOLD_L), (1, GOLD)], x2=1, y2=0),
           stroke=GOLD_D, stroke_width=w * 0.012)
    if light > 0:
        s.glow_ellipse(cx, y0 + w * 0.01, w * 0.42, w * 0.05, WHITE, 0.9 * light)
    with s.group(transform=f"translate({f(w * 0.12 * light)},{f(-lift)}) rotate({tilt} {f(cx)} {f(y0 - w * 0.1)})"):
        s.path(rrect_d(x0 - w * 0.01, y0 - w * 0.2, w * 1.02, w * 0.22, w * 0.05),
               fill=s.lin([(0, "#5C93D6"), (1, "#2F64AA")]), stroke="#15305C", stroke_width=w * 0.02)
        s.rect(cx - w * 0.08, y0 - w * 0.2, w * 0.16, w * 0.22, fill=s.lin([(0, GOLD_L), (1, GOLD)], x2=1, y2=0),
               stroke=GOLD_D, stroke_width=w * 0.012)
        for sx in (-1, 1):
            s.path(f"M{f(cx)},{f(y0 - w * 0.2)}C{f(cx + sx * w * 0.12)},{f(y0 - w * 0.5)} {f(cx + sx * w * 0.4)},{f(y0 - w * 0.42)} "
                   f"{f(cx + sx * w * 0.3)},{f(y0 - w * 0.22)}C{f(cx + sx * w * 0.24)},{f(y0 - w * 0.14)} {f(cx + sx * w * 0.1)},{f(y0 - w * 0.18)} {f(cx)},{f(y0 - w * 0.2)}Z",
                   fill=s.lin([(0, GOLD_L), (1, GOLD)]), stroke=GOLD_D, stroke_width=w * 0.014, stroke_linejoin="round")
        s.circle(cx, y0 - w * 0.21, w * 0.06, fill=GOLD, stroke=GOLD_D, stroke_width=w * 0.012)
    if frame >= 3:
        sparkle(s, cx - w * 0.32, y0 - w * 0.45, w * 0.05 * (frame - 1))
        sparkle(s, cx + w * 0.36, y0 - w * 0.3, w * 0.04 * (frame - 1))
