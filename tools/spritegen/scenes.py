"""Larger pictures: logo, cards, stages, book frames, backgrounds, prayer scenes and the
stations of The Way. Landscape pieces are shared so every view reads as one world."""
import math
import random

import icons as I
from palette import *  # noqa: F401,F403
from svg import f, flame_d, heart_d, rounded_star, rrect_d, star_pts, wave_d


# -- landscape kit -------------------------------------------------------------------------
SKIES = {
    "night": ("#0B1836", "#1F3D73", "#F7D57A"),
    "dawn": ("#2C4A85", "#F2B07A", "#FFE6A8"),
    "day": ("#5E9BDB", "#CFE4F5", "#FFF1C1"),
    "dusk": ("#30336B", "#E08A6A", "#FFD08A"),
    "gold": ("#6C8FC9", "#F6D9A0", "#FFF1C1"),
    "storm": ("#24324F", "#6D7FA0", "#D7E1EE"),
}


def sky(s, w, h, kind):
    top, bot, _ = SKIES[kind]
    s.rect(0, 0, w, h, fill=s.lin([(0, top), (1, bot)]))


def sun(s, x, y, r, kind="day"):
    col = SKIES[kind][2]
    s.glow(x, y, r * 3.2, col, 0.55)
    if kind == "night":
        s.circle(x, y, r * 0.8, fill="#FFF6D6")
        s.circle(x + r * 0.35, y - r * 0.2, r * 0.7, fill=SKIES["night"][0], opacity=0.9)
    else:
        s.circle(x, y, r, fill=col)


def stars(s, w, h, n, seed, colour="#FFF6D6"):
    rnd = random.Random(seed)
    for _ in range(n):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        r = rnd.uniform(1.2, 3.2)
        s.circle(x, y, r, fill=colour, opacity=rnd.uniform(0.4, 0.95))


def hills(s, w, h, base, amp, colour, seed, n=1.5, top_col=None):
    rnd = random.Random(seed)
    fill = s.lin([(0, top_col or colour), (1, colour)]) if top_col else colour
    s.path(wave_d(w, base, amp, n, rnd.uniform(0, 6.28), h, rnd.uniform(0, 3)), fill=fill)


def water(s, w, y0, h, top, bot, seed=1):
    s.rect(0, y0, w, h - y0, fill=s.lin([(0, top), (1, bot)]))
    rnd = random.Random(seed)
    for i in range(14):
        y = y0 + (h - y0) * (0.1 + 0.85 * rnd.random())
        x = rnd.uniform(0, w)
        l = rnd.uniform(30, 90) * (0.5 + (y - y0) / (h - y0))
        s.line(x, y, x + l, y, stroke=WHITE, stroke_width=2.5, stroke_linecap="round", opacity=0.35)


def house(s, x, base, w, h, wall, roof, lit=False, dome=False):
    s.rect(x, base - h, w, h, fill=wall)
    s.rect(x - 2, base - h - 4, w + 4, 6, fill=roof)
    if dome:
        s.path(f"M{f(x + w * 0.15)},{f(base - h)}A{f(w * 0.35)},{f(w * 0.35)} 0 0 1 {f(x + w * 0.85)},{f(base - h)}Z", fill=roof)
    win = "#FFD36B" if lit else "#5A4636"
    s.path(f"M{f(x + w * 0.35)},{f(base - h * 0.2)}V{f(base - h * 0.55)}A{f(w * 0.15)},{f(w * 0.15)} 0 0 1 {f(x + w * 0.65)},{f(base - h * 0.55)}V{f(base - h * 0.2)}Z",
           fill=win, opacity=0.9)


def town(s, x0, base, scale, seed, wall="#E9D3A8", roof="#C9A66B", lit=False, n=7):
    rnd = random.Random(seed)
    x = x0
    for i in range(n):
        w = rnd.uniform(38, 64) * scale
        h = rnd.uniform(34, 70) * scale
        shade = rnd.choice([wall, roof if rnd.random() < 0.2 else wall])
        house(s, x, base + rnd.uniform(-6, 6) * scale, w, h, shade, roof, lit and rnd.random() < 0.7,
              dome=rnd.random() < 0.18)
        x += w * rnd.uniform(0.75, 1.05)
    return x


def palm(s, x, base, h, col="#2F6B4F", trunk="#7A5634"):
    s.path(f"M{f(x)},{f(base)}Q{f(x + h * 0.12)},{f(base - h * 0.5)} {f(x + h * 0.05)},{f(base - h)}", fill="none",
           stroke=trunk, stroke_width=h * 0.07, stroke_linecap="round")
    tx, ty = x + h * 0.05, base - h
    for a in (-160, -125, -90, -55, -20, 190):
        ex = tx + math.cos(math.radians(a)) * h * 0.45
        ey = ty + math.sin(math.radians(a)) * h * 0.3 + h * 0.12
        mx = tx + math.cos(math.radians(a)) * h * 0.25
        my = ty + math.sin(math.radians(a)) * h * 0.25 - h * 0.05
        s.path(f"M{f(tx)},{f(ty)}Q{f(mx)},{f(my)} {f(ex)},{f(ey)}", fill="none", stroke=col, stroke_width=h * 0.07,
               stroke_linecap="round")


def olive(s, x, base, r, col="#6E8B55", trunk="#6B4E34"):
    s.path(f"M{f(x - r * 0.1)},{f(base)}Q{f(x - r * 0.2)},{f(base - r * 0.6)} {f(x)},{f(base - r * 0.9)}", fill="none",
           stroke=trunk, stroke_width=r * 0.22, stroke_linecap="round")
    for dx, dy, rr in ((-0.5, -1.2, 0.6), (0.45, -1.25, 0.6), (0, -1.55, 0.65), (-0.1, -1.05, 0.55)):
        s.circle(x + dx * r, base + dy * r, rr * r, fill=col)
    s.circle(x - 0.2 * r, base - 1.6 * r, 0.3 * r, fill=WHITE, opacity=0.12)


def cypress(s, x, base, h, col="#2F5B45"):
    s.path(f"M{f(x)},{f(base - h)}Q{f(x + h * 0.16)},{f(base - h * 0.45)} {f(x)},{f(base)}Q{f(x - h * 0.16)},{f(base - h * 0.45)} {f(x)},{f(base - h)}Z",
           fill=col)


def figure(s, x, base, h, robe="#6B4E8C", head="#E8C39E", staff=False):
    s.path(f"M{f(x - h * 0.2)},{f(base)}L{f(x - h * 0.1)},{f(base - h * 0.72)}Q{f(x)},{f(base - h * 0.8)} {f(x + h * 0.1)},{f(base - h * 0.72)}"
           f"L{f(x + h * 0.2)},{f(base)}Z", fill=robe)
    s.circle(x, base - h * 0.86, h * 0.12, fill=head)
    if staff:
        s.path(f"M{f(x + h * 0.28)},{f(base)}V{f(base - h * 1.0)}q0,{f(-h * 0.12)} {f(-h * 0.1)},{f(-h * 0.1)}", fill="none",
               stroke="#6B4E34", stroke_width=h * 0.05, stroke_linecap="round")


def sheep(s, x, base, r):
    s.rect(x - r * 0.5, base - r * 0.5, r * 0.14, r * 0.5, fill="#4A3B35")
    s.rect(x + r * 0.35, base - r * 0.5, r * 0.14, r * 0.5, fill="#4A3B35")
    for dx, dy in ((-0.4, -0.7), (0, -0.85), (0.4, -0.7), (-0.2, -0.5), (0.25, -0.5)):
        s.circle(x + dx * r, base + dy * r, r * 0.38, fill="#F4EEE2")
    s.ellipse(x + r * 0.85, base - r * 0.75, r * 0.25, r * 0.2, fill="#4A3B35")


def boat(s, x, y, w, sail=True, hull="#8A5A34", sail_col="#F4EEE2"):
    s.path(f"M{f(x - w / 2)},{f(y)}L{f(x + w / 2)},{f(y)}Q{f(x + w * 0.38)},{f(y + w * 0.2)} {f(x + w * 0.28)},{f(y + w * 0.2)}"
           f"L{f(x - w * 0.3)},{f(y + w * 0.2)}Q{f(x - w * 0.4)},{f(y + w * 0.2)} {f(x - w / 2)},{f(y)}Z", fill=hull)
    if sail:
        s.line(x, y, x, y - w * 0.8, stroke="#5A3A22", stroke_width=w * 0.025)
        s.path(f"M{f(x + w * 0.02)},{f(y - w * 0.78)}Q{f(x + w * 0.4)},{f(y - w * 0.4)} {f(x + w * 0.38)},{f(y - w * 0.08)}L{f(x + w * 0.02)},{f(y - w * 0.08)}Z",
               fill=sail_col)


def cross(s, x, base, h, col="#3B2A22"):
    w = h * 0.09
    s.rect(x - w / 2, base - h, w, h, fill=col, r=w * 0.2)
    s.rect(x - h * 0.3, base - h * 0.75, h * 0.6, w, fill=col, r=w * 0.2)


def dove(s, x, y, r, col=WHITE):
    s.path(f"M{f(x - r)},{f(y - r * 0.1)}Q{f(x - r * 0.3)},{f(y - r * 0.9)} {f(x + r * 0.1)},{f(y - r * 0.2)}"
           f"Q{f(x + r * 0.5)},{f(y - r * 1.1)} {f(x + r * 1.1)},{f(y - r * 0.6)}Q{f(x + r * 0.6)},{f(y + r * 0.1)} {f(x + r * 0.2)},{f(y + r * 0.15)}"
           f"Q{f(x + r * 0.3)},{f(y + r * 0.5)} {f(x - r * 0.1)},{f(y + r * 0.35)}Q{f(x - r * 0.5)},{f(y + r * 0.3)} {f(x - r)},{f(y - r * 0.1)}Z",
           fill=col)
    s.circle(x - r * 0.15, y + r * 0.05, r * 0.05, fill="#3A4A6A")


def jar(s, x, base, h, col="#C9A27A"):
    w = h * 0.55
    s.path(f"M{f(x - w * 0.3)},{f(base - h)}H{f(x + w * 0.3)}V{f(base - h * 0.88)}Q{f(x + w * 0.6)},{f(base - h * 0.75)} {f(x + w * 0.5)},{f(base - h * 0.35)}"
           f"Q{f(x + w * 0.42)},{f(base)} {f(x)},{f(base)}Q{f(x - w * 0.42)},{f(base)} {f(x - w * 0.5)},{f(base - h * 0.35)}"
           f"Q{f(x - w * 0.6)},{f(base - h * 0.75)} {f(x - w * 0.3)},{f(base - h * 0.88)}Z", fill=col, stroke="#8A6A4A", stroke_width=2)
    s.ellipse(x, base - h, w * 0.3, h * 0.04, fill="#7A1E3A")
    s.path(f"M{f(x - w * 0.3)},{f(base - h * 0.6)}Q{f(x)},{f(base - h * 0.55)} {f(x + w * 0.3)},{f(base - h * 0.6)}", fill="none",
           stroke="#8A6A4A", stroke_width=2, opacity=0.7)


def fish(s, x, y, r, col="#8FB4D9"):
    s.path(f"M{f(x - r)},{f(y)}Q{f(x - r * 0.2)},{f(y - r * 0.55)} {f(x + r * 0.6)},{f(y)}Q{f(x - r * 0.2)},{f(y + r * 0.55)} {f(x - r)},{f(y)}Z", fill=col)
    s.poly([(x + r * 0.5, y), (x + r, y - r * 0.35), (x + r, y + r * 0.35)], fill=col)
    s.circle(x - r * 0.55, y - r * 0.08, r * 0.07, fill="#23324F")


def loaf(s, x, y, r):
    s.ellipse(x, y, r, r * 0.55, fill="#D9A060")
    s.path(f"M{f(x - r * 0.5)},{f(y - r * 0.1)}q{f(r * 0.2)},{f(-r * 0.3)} {f(r * 0.4)},0m{f(r * 0.2)},0q{f(r * 0.2)},{f(-r * 0.3)} {f(r * 0.4)},0",
           fill="none", stroke="#A8703A", stroke_width=r * 0.08, stroke_linecap="round")


def walls(s, x0, x1, base, h, col="#E2C99A", shade="#C9A66B", gate=True):
    s.rect(x0, base - h, x1 - x0, h, fill=col)
    n = int((x1 - x0) / 26)
    for i in range(n):
        if i % 2 == 0:
            s.rect(x0 + i * 26, base - h - 14, 18, 16, fill=col)
    for yy in range(1, 4):
        s.line(x0, base - h + yy * h / 4, x1, base - h + yy * h / 4, stroke=shade, stroke_width=2, opacity=0.5)
    if gate:
        gx = (x0 + x1) / 2
        s.path(f"M{f(gx - h * 0.35)},{f(base)}V{f(base - h * 0.55)}A{f(h * 0.35)},{f(h * 0.35)} 0 0 1 {f(gx + h * 0.35)},{f(base - h * 0.55)}V{f(base)}Z",
               fill="#5A4030")


def temple(s, cx, base, w, col="#F1DFB8", shade="#C9A66B"):
    h = w * 0.55
    s.rect(cx - w / 2, base - h * 0.12, w, h * 0.12, fill=shade)
    n = 6
    for i in range(n):
        x = cx - w * 0.42 + i * w * 0.84 / (n - 1)
        s.rect(x - w * 0.035, base - h * 0.8, w * 0.07, h * 0.68, fill=col)
    s.rect(cx - w * 0.48, base - h * 0.9, w * 0.96, h * 0.1, fill=col)
    s.poly([(cx - w * 0.5, base - h * 0.9), (cx, base - h * 1.15), (cx + w * 0.5, base - h * 0.9)], fill=shade)


def rays_from(s, x, y, r, n, a0, a1, col, alpha=0.4):
    for i in range(n):
        a = math.radians(a0 + (a1 - a0) * (i + 0.5) / n)
        b = math.radians(a0 + (a1 - a0) * (i + 0.5) / n + (a1 - a0) / n * 0.45)
        s.poly([(x, y), (x + math.cos(a) * r, y + math.sin(a) * r), (x + math.cos(b) * r, y + math.sin(b) * r)],
               fill=s.rad([(0, col, alpha), (1, col, 0)], cx=x, cy=y, r=r, user=True))


def cloud(s, x, y, r, col=WHITE, alpha=0.9):
    for dx, dy, rr in ((-1.0, 0.1, 0.55), (-0.4, -0.25, 0.75), (0.35, -0.15, 0.65), (0.95, 0.12, 0.5)):
        s.circle(x + dx * r, y + dy * r, rr * r, fill=col, opacity=alpha)
    s.rect(x - r * 1.3, y, r * 2.6, r * 0.55, r=r * 0.27, fill=col, opacity=alpha)


def bethlehem_star(s, x, y, r):
    s.glow(x, y, r * 4, "#FFF1C1", 0.65)
    s.path(rounded_star(x, y, r * 1.5, r * 0.3, 4, -90, 0.05), fill="#FFF6D6")
    s.path(rounded_star(x, y, r * 0.7, r * 0.25, 4, -45, 0.05), fill="#FFF6D6", opacity=0.8)


# -- logo ----------------------------------------------------------------------------------
def lamp(s, cx, cy, r, flame=True, glow_r=None):
    """Clay oil lamp, the game's emblem."""
    if flame:
        s.glow(cx + r * 0.55, cy - r * 0.7, glow_r or r * 1.6, GLOW, 0.9)
        s.path(flame_d(cx + r * 0.62, cy - r * 0.22, r * 1.15, r * 0.62), fill=s.lin([(0, "#FFF1A8"), (0.6, FLAME), (1, FLAME_D)]))
        s.path(flame_d(cx + r * 0.62, cy - r * 0.26, r * 0.6, r * 0.32), fill=WHITE, opacity=0.9)
    s.path(f"M{f(cx - r * 1.25)},{f(cy - r * 0.05)}Q{f(cx - r * 0.4)},{f(cy - r * 0.4)} {f(cx + r * 0.35)},{f(cy - r * 0.22)}"
           f"L{f(cx + r * 0.9)},{f(cy - r * 0.32)}Q{f(cx + r * 0.95)},{f(cy + r * 0.15)} {f(cx + r * 0.35)},{f(cy + r * 0.45)}"
           f"Q{f(cx - r * 0.2)},{f(cy + r * 0.75)} {f(cx - r * 0.9)},{f(cy + r * 0.45)}Q{f(cx - r * 1.3)},{f(cy + r * 0.25)} {f(cx - r * 1.25)},{f(cy - r * 0.05)}Z",
           fill=s.lin([(0, GOLD_L), (0.55, GOLD), (1, "#B87A14")]), stroke=GOLD_D, stroke_width=r * 0.07, stroke_linejoin="round")
    s.path(f"M{f(cx - r * 1.25)},{f(cy - r * 0.05)}q{f(-r * 0.35)},{f(-r * 0.05)} {f(-r * 0.3)},{f(r * 0.3)}q{f(r * 0.05)},{f(r * 0.2)} {f(r * 0.35)},{f(r * 0.1)}",
           fill="none", stroke=GOLD_D, stroke_width=r * 0.12, stroke_linecap="round")
    s.ellipse(cx - r * 0.3, cy - r * 0.12, r * 0.32, r * 0.1, fill=INK, opacity=0.65)
    s.path(f"M{f(cx - r * 0.8)},{f(cy + r * 0.2)}Q{f(cx - r * 0.2)},{f(cy + r * 0.42)} {f(cx + r * 0.45)},{f(cy + r * 0.15)}", fill="none",
           stroke="#FFF6D6", stroke_width=r * 0.06, stroke_linecap="round", opacity=0.6)


def logo(s, w, h):
    s.glow_ellipse(w / 2, h * 0.5, w * 0.49, h * 0.49, "#FFF1C1", 0.14)
    lamp(s, w / 2 - 24, h * 0.37, 100, glow_r=min(h * 0.37 - 4, 150))
    size = 150
    base = h * 0.82
    s.text("Lamplight", w / 2, base + 10, size, fill=NIGHT, stroke=NIGHT, stroke_w=26)
    s.text("Lamplight", w / 2, base, size, fill=s.lin([(0, "#FFF6D6"), (0.5, GOLD_L), (1, GOLD)]), stroke=GOLD_D, stroke_w=12)
    I.sparkle(s, w * 0.88, h * 0.5, 22)
    I.sparkle(s, w * 0.11, h * 0.58, 14)


# -- cards and multipliers -----------------------------------------------------------------
def card_back(s, w, h):
    s.path(rrect_d(4, 10, w - 8, h - 12, 30), fill="#050C1C", opacity=0.35)
    s.path(rrect_d(0, 0, w, h - 6, 30), fill=s.lin([(0, GOLD_L), (1, "#C98B1A")]), stroke=GOLD_D, stroke_width=4)
    s.path(rrect_d(12, 12, w - 24, h - 30, 22), fill=s.lin([(0, "#2F64AA"), (1, NIGHT)]))
    s.path(rrect_d(26, 26, w - 52, h - 58, 16), fill="none", stroke=GOLD_L, stroke_width=3, opacity=0.8)
    rnd = random.Random(5)
    for _ in range(26):
        s.circle(rnd.uniform(30, w - 30), rnd.uniform(30, h - 40), rnd.uniform(1.2, 2.6), fill="#FFF6D6", opacity=rnd.uniform(0.3, 0.8))
    cx, cy = w / 2, h / 2 - 4
    s.glow(cx, cy, w * 0.42, GLOW, 0.45)
    s.path(rounded_star(cx, cy, w * 0.26, w * 0.07, 4, -90, 0.06), fill=s.lin([(0, "#FFF6D6"), (1, GOLD)]))
    s.path(rounded_star(cx, cy, w * 0.14, w * 0.05, 4, -45, 0.06), fill=GOLD_L, opacity=0.85)
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        s.path(rounded_star(cx + sx * (w / 2 - 52), cy + sy * (h / 2 - 58), 12, 4, 4, -90, 0.06), fill=GOLD_L)


def card_face(s, w, h):
    s.path(rrect_d(4, 10, w - 8, h - 12, 30), fill="#050C1C", opacity=0.35)
    s.path(rrect_d(0, 0, w, h - 6, 30), fill=s.lin([(0, GOLD_L), (1, "#C98B1A")]), stroke=GOLD_D, stroke_width=4)
    s.path(rrect_d(12, 12, w - 24, h - 30, 22), fill=s.lin([(0, "#FFFDF6"), (1, PARCH2)]))
    s.glow(w / 2, h / 2 - 10, w * 0.45, GLOW, 0.9)
    I.rays(s, w / 2, h / 2 - 10, w * 0.46, 12, GOLD_L, 0.35)
    s.path(rrect_d(26, 26, w - 52, h - 58, 16), fill="none", stroke=PARCH_E, stroke_width=3)


def multiplier(s, w, h, m):
    txt = f"\u00d7{m}"
    size = 118
    tw = s.text_width(txt, size)
    if tw > w - 30:
        size = size * (w - 30) / tw
    base = h * 0.74
    s.text(txt, w / 2, base + 7, size, fill="#3A1600", stroke="#3A1600", stroke_w=22)
    s.text(txt, w / 2, base, size, fill=s.lin([(0, "#FFF6D6"), (0.45, GOLD_L), (1, "#E39A1E")]), stroke=INK, stroke_w=14)
    I.sparkle(s, w * 0.86, h * 0.2, 14)


# -- level screen pieces -------------------------------------------------------------------
STAGE_FILL = {1: ("#2B4275", "#1A2B52", "#3C5590"), 2: ("#4F86C6", ROYAL, GOLD_L), 3: (GOLD_L, "#D08F1C", GOLD_D)}


def stage(s, part, state):
    w, h = s.w, s.h
    top, bot, rim = STAGE_FILL[state]
    r = 34 if part != 3 else 44
    s.path(rrect_d(6, 12, w - 12, h - 14, r), fill="#050C1C", opacity=0.35)
    s.path(rrect_d(4, 4, w - 8, h - 14, r), fill=s.lin([(0, top), (1, bot)]), stroke=rim, stroke_width=5)
    s.path(rrect_d(18, 12, w - 36, (h - 14) * 0.3, r * 0.6), fill=WHITE, opacity=0.18)
    if part == 1:
        # the start: a little flag of dawn
        s.path(rounded_star(w - 26, 26, 11, 4, 4, -90, 0.06), fill=GOLD_L if state != 1 else LOCKBLUE, opacity=0.9)
    if part == 3:
        s.glow(w / 2, h / 2 - 6, w * 0.45, GLOW, 0.5 if state == 2 else 0.15)
    if state == 2:
        s.path(rrect_d(0, 0, w, h - 6, r + 4), fill="none", stroke=GOLD_L, stroke_width=3, opacity=0.6)


def stage_dot(s, passed):
    c = s.w / 2
    s.circle(c, c + 5, 44, fill="#050C1C", opacity=0.35)
    if passed:
        s.circle(c, c, 44, fill=s.lin([(0, GOLD_L), (1, "#D08F1C")]), stroke=GOLD_D, stroke_width=5)
    else:
        s.circle(c, c, 44, fill=s.lin([(0, "#2B4275"), (1, "#1A2B52")]), stroke="#5A73A8", stroke_width=5)
        s.circle(c, c, 14, fill="#5A73A8")


def marker(s, w, h):
    c = w / 2
    s.glow(c, h * 0.5, w * 0.48, GLOW, 0.6)
    lamp(s, c - 6, h * 0.6, 36)


def gold_frame(s, w, h):
    s.path(rrect_d(0, 0, w, h, 60), fill="none", stroke=GOLD_D, stroke_width=20)
    s.path(rrect_d(4, 4, w - 8, h - 8, 56), fill="none", stroke=s.lin([(0, GOLD_L), (0.5, GOLD), (1, "#C98B1A")]), stroke_width=16)
    s.path(rrect_d(20, 20, w - 40, h - 40, 42), fill="none", stroke=GOLD_L, stroke_width=3, opacity=0.8)
    for x, y in ((40, 40), (w - 40, 40), (40, h - 40), (w - 40, h - 40)):
        s.path(rounded_star(x, y, 20, 6, 4, -90, 0.06), fill="#FFF6D6")


def loop_light(s, w, h):
    for i, (op, sw) in enumerate(((0.15, 40), (0.3, 22), (0.7, 8))):
        s.path(rrect_d(20, 20, w - 40, h - 40, 70), fill="none", stroke=GLOW, stroke_width=sw, opacity=op)
    for k in range(8):
        x = 20 + (w - 40) * (k % 4) / 3
        y = 20 if k < 4 else h - 20
        I.sparkle(s, x, y, 18, WHITE, 0.9)


def card_glow(s, w, h):
    for op, sw in ((0.12, 36), (0.25, 20), (0.6, 8)):
        s.path(rrect_d(30, 30, w - 60, h - 60, 34), fill="none", stroke=GLOW, stroke_width=sw, opacity=op)


# -- main screen book ----------------------------------------------------------------------
def book(s, w, h, frame):
    """Frame 1 closed; 2-5 the cover swings open; 6-8 the pages shine brighter."""
    cx, base = w / 2, h * 0.86
    bw, bh = w * 0.42, h * 0.6
    top = base - bh
    s.shadow(cx, base + 16, w * 0.44, 26, 0.35)
    glow_k = {6: 0.35, 7: 0.65, 8: 1.0}.get(frame, 0.0)
    if glow_k:
        gy = top + bh * 0.3
        s.glow(cx, gy, gy * 0.98, GLOW, 0.85 * glow_k)
        I.rays(s, cx, gy, gy * 0.98 * (0.75 + 0.25 * glow_k), 12, GLOW, 0.45 * glow_k)
    if frame == 1:
        # closed book, cover facing us
        s.path(rrect_d(cx - bw * 0.62, top, bw * 1.24, bh, 24), fill="#0F2A52")
        s.path(rrect_d(cx - bw * 0.6, top - 6, bw * 1.2, bh, 22), fill=s.lin([(0, "#2F64AA"), (1, "#163A72")]),
               stroke=GOLD_D, stroke_width=5)
        s.path(rrect_d(cx - bw * 0.5, top + 12, bw, bh - 36, 14), fill="none", stroke=GOLD_L, stroke_width=4)
        cross_w = bw * 0.1
        s.rect(cx - cross_w / 2, top + bh * 0.18, cross_w, bh * 0.5, r=4, fill=s.lin([(0, GOLD_L), (1, GOLD)]))
        s.rect(cx - bw * 0.22, top + bh * 0.3, bw * 0.44, cross_w, r=4, fill=s.lin([(0, GOLD_L), (1, GOLD)]))
        s.rect(cx + bw * 0.58, top + 8, 12, bh - 24, fill=PARCH2)
        return
    # open pages (left and right), drawn as gentle curves
    for sx in (-1, 1):
        x_out = cx + sx * bw * 1.05
        s.path(f"M{f(cx)},{f(top + 18)}Q{f(cx + sx * bw * 0.5)},{f(top - 12)} {f(x_out)},{f(top + 6)}L{f(x_out)},{f(base - 8)}"
               f"Q{f(cx + sx * bw * 0.5)},{f(base - 30)} {f(cx)},{f(base)}Z", fill="#163A72", stroke=GOLD_D, stroke_width=4)
        s.path(f"M{f(cx)},{f(top + 10)}Q{f(cx + sx * bw * 0.5)},{f(top - 20)} {f(x_out - sx * 10)},{f(top - 4)}L{f(x_out - sx * 10)},{f(base - 20)}"
               f"Q{f(cx + sx * bw * 0.5)},{f(base - 42)} {f(cx)},{f(base - 12)}Z", fill=s.lin([(0, "#FFFDF6"), (1, PARCH2)], x1=0.5 - sx * 0.5, x2=0.5 + sx * 0.5, y1=0, y2=0))
        for k in range(7):
            y = top + 40 + k * (bh - 90) / 6
            s.path(f"M{f(cx + sx * 26)},{f(y + 8)}Q{f(cx + sx * bw * 0.5)},{f(y - 14)} {f(x_out - sx * 34)},{f(y)}", fill="none",
                   stroke=PARCH_E, stroke_width=5, stroke_linecap="round", opacity=0.7)
    if frame <= 5:
        # the cover, swinging from the right page over to the left: its width shrinks to the spine
        # and grows again. Before the spine we see its face with the cross, foreshortened; past it,
        # its plain lining. It lands under the left pages in frame 6, so it never lies over them.
        t = (frame - 1) / 5.0
        ang = math.pi * t
        cw = bw * 1.05 * math.cos(ang)
        lift = math.sin(ang) * 40
        xe = cx + cw
        face = cw > 0
        s.path(f"M{f(cx)},{f(top + 14)}L{f(xe)},{f(top + 6 - lift)}L{f(xe)},{f(base - 8 - lift)}L{f(cx)},{f(base)}Z",
               fill=s.lin([(0, "#2F64AA"), (1, "#163A72")]) if face else s.lin([(0, "#4F86C6"), (1, "#1F4E8C")]),
               stroke=GOLD_D, stroke_width=5, stroke_linejoin="round")
        if face and cw > 30:
            # the cross of frame 1, squeezed to the cover's width
            k = cw / (bw * 1.2)
            mx, dy = cx + cw * 0.5, -lift * 0.5
            cross_w = bw * 0.1
            gold = s.lin([(0, GOLD_L), (1, GOLD)])
            s.rect(mx - cross_w * k / 2, top + bh * 0.18 + dy, cross_w * k, bh * 0.5, r=4 * k, fill=gold)
            s.rect(mx - bw * 0.22 * k, top + bh * 0.3 + dy, bw * 0.44 * k, cross_w, r=4 * k, fill=gold)
        elif not face and -cw > 30:
            # the lining's gold inner line
            inset = 14
            x0, x1 = xe + inset, cx - inset
            s.path(f"M{f(x1)},{f(top + 28)}L{f(x0)},{f(top + 20 - lift)}L{f(x0)},{f(base - 22 - lift)}L{f(x1)},{f(base - 14)}Z",
                   fill="none", stroke=GOLD_L, stroke_width=3, opacity=0.8)
    s.rect(cx - 4, top + 14, 8, bh - 14, fill=GOLD_D, opacity=0.6)
    if frame >= 7:
        for i, (dx, dy, r) in enumerate(((-0.6, -0.2, 14), (0.55, -0.35, 18), (0.1, -0.75, 12), (-0.25, -0.55, 10))):
            I.sparkle(s, cx + dx * bw, top + dy * bh + (frame - 7) * -12, r)


# -- backgrounds ---------------------------------------------------------------------------
def background(s, w, h, kind):
    if kind in ("main", "loading"):
        s.rect(0, 0, w, h, fill=s.lin([(0, "#0B1836"), (0.55, DEEP), (1, "#2C4A85")]))
        stars(s, w, h * 0.6, 90, 3)
        s.glow(w / 2, h * 0.42, w * 0.8, "#FFE6A8", 0.28)
        rays_from(s, w / 2, h * 0.42, h * 0.55, 14, 0, 360, "#FFE6A8", 0.035)
        hills(s, w, h, h * 0.8, 40, "#1A3564", 4, 1.2, "#24467A")
        hills(s, w, h, h * 0.86, 35, "#132A52", 6, 1.6)
        hills(s, w, h, h * 0.93, 25, "#0E1F3D", 9, 2.2)
        if kind == "loading":
            s.glow(w / 2, h * 0.35, w * 0.45, GLOW, 0.35)
    elif kind == "battle":
        s.rect(0, 0, w, h, fill=s.lin([(0, "#0B1836"), (0.5, "#1A3868"), (1, "#2C4A85")]))
        stars(s, w, h * 0.7, 70, 8)
        s.rect(w / 2 - 180, 0, 360, h, fill=s.lin([(0, GLOW, 0), (0.5, GLOW, 0.09), (1, GLOW, 0)], x2=1, y2=0))
        hills(s, w, h, h * 0.9, 30, "#132A52", 2, 1.3)
    elif kind == "quiz":
        s.rect(0, 0, w, h, fill=s.lin([(0, "#1A3868"), (1, "#24508F")]))
        s.glow(w / 2, h * 0.25, w * 0.7, MIST, 0.18)
        rnd = random.Random(14)
        for _ in range(24):
            s.circle(rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(30, 120), fill=MIST, opacity=rnd.uniform(0.02, 0.06))
    elif kind == "pray":
        s.rect(0, 0, w, h, fill=s.lin([(0, "#1B1E4F"), (0.55, "#3B3C7E"), (1, "#D9937A")]))
        stars(s, w, h * 0.45, 60, 21)
        s.glow(w / 2, h * 0.95, w * 0.9, "#FFD9A0", 0.45)
        hills(s, w, h, h * 0.9, 30, "#2A2550", 5, 1.3)
    elif kind == "theway":
        s.rect(0, 0, w, h, fill=s.lin([(0, PARCH), (1, "#E9D3A8")]))
        rnd = random.Random(2)
        for _ in range(40):
            s.circle(rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(20, 90), fill=PARCH_E, opacity=rnd.uniform(0.04, 0.1))
        s.rect(0, 0, w, 260, fill=s.lin([(0, DEEP), (1, DEEP, 0)]))


# -- prayer pictures -------------------------------------------------------------------------
PRAY_THEMES = ["hands", "dove", "bible", "lamp", "cross", "shepherd"]


def pray_scene(s, x, y, w, h, idx, seed=0):
    """Scene idx (1-6) drawn into the box (x, y, w, h)."""
    theme = PRAY_THEMES[idx - 1]
    sc = min(w, h) / 360
    cx, cy = x + w / 2, y + h / 2
    if theme == "hands":
        s.rect(x, y, w, h, fill=s.lin([(0, "#3B3C7E"), (1, "#E8A886")]))
        s.glow(cx, y + h * 0.3, w * 0.6, GLOW, 0.7)
        rays_from(s, cx, y + h * 0.3, w * 0.8, 12, 0, 360, GLOW, 0.18)
        with s.group(transform=f"translate({f(x)},{f(y)})"):
            hills(s, w, h, h * 0.82, 16 * sc, "#3A2E5E", seed + 2)
        # praying hands: two mirrored palms
        for sx in (-1, 1):
            s.path(f"M{f(cx)},{f(cy - 95 * sc)}Q{f(cx + sx * 12 * sc)},{f(cy - 100 * sc)} {f(cx + sx * 30 * sc)},{f(cy - 40 * sc)}"
                   f"L{f(cx + sx * 50 * sc)},{f(cy + 30 * sc)}Q{f(cx + sx * 55 * sc)},{f(cy + 60 * sc)} {f(cx + sx * 30 * sc)},{f(cy + 75 * sc)}"
                   f"L{f(cx)},{f(cy + 80 * sc)}Z", fill="#F4CFA8", stroke="#B9774E", stroke_width=3 * sc, stroke_linejoin="round")
        s.path(f"M{f(cx - 44 * sc)},{f(cy + 70 * sc)}h{f(88 * sc)}v{f(40 * sc)}h{f(-88 * sc)}Z", fill=s.lin([(0, "#6B4E8C"), (1, "#4A3468")]))
        s.line(cx, cy - 92 * sc, cx, cy + 78 * sc, stroke="#B9774E", stroke_width=2.5 * sc)
    elif theme == "dove":
        s.rect(x, y, w, h, fill=s.lin([(0, "#5E9BDB"), (1, "#CFE4F5")]))
        s.glow(cx, cy - 20 * sc, w * 0.6, GLOW, 0.8)
        rays_from(s, cx, y - 20 * sc, h * 1.1, 10, 50, 130, GLOW, 0.35)
        cloud(s, x + w * 0.2, y + h * 0.75, 40 * sc, WHITE, 0.85)
        cloud(s, x + w * 0.82, y + h * 0.8, 34 * sc, WHITE, 0.8)
        dove(s, cx, cy, 80 * sc)
        s.path(f"M{f(cx + 75 * sc)},{f(cy - 38 * sc)}q{f(25 * sc)},{f(5 * sc)} {f(35 * sc)},{f(25 * sc)}", fill="none", stroke="#5E8B4A",
               stroke_width=5 * sc, stroke_linecap="round")
        for k in range(3):
            s.ellipse(cx + (92 + k * 8) * sc, cy - (30 - k * 9) * sc, 7 * sc, 4 * sc, fill="#6E9B55")
    elif theme == "bible":
        s.rect(x, y, w, h, fill=s.lin([(0, "#1F3D73"), (1, "#2C4A85")]))
        s.glow(cx, cy - 30 * sc, w * 0.65, GLOW, 0.85)
        rays_from(s, cx, cy - 10 * sc, w * 0.75, 14, 180, 360, GLOW, 0.3)
        for sx in (-1, 1):
            s.path(f"M{f(cx)},{f(cy + 10 * sc)}Q{f(cx + sx * 60 * sc)},{f(cy - 10 * sc)} {f(cx + sx * 125 * sc)},{f(cy + 5 * sc)}"
                   f"L{f(cx + sx * 125 * sc)},{f(cy + 95 * sc)}Q{f(cx + sx * 60 * sc)},{f(cy + 80 * sc)} {f(cx)},{f(cy + 100 * sc)}Z",
                   fill=PARCH, stroke=GOLD_D, stroke_width=3 * sc)
            for k in range(4):
                yy = cy + (25 + k * 17) * sc
                s.path(f"M{f(cx + sx * 18 * sc)},{f(yy + 4 * sc)}Q{f(cx + sx * 60 * sc)},{f(yy - 8 * sc)} {f(cx + sx * 105 * sc)},{f(yy)}",
                       fill="none", stroke=PARCH_E, stroke_width=4 * sc, stroke_linecap="round")
        s.path(f"M{f(cx - 130 * sc)},{f(cy + 95 * sc)}Q{f(cx - 60 * sc)},{f(cy + 85 * sc)} {f(cx)},{f(cy + 108 * sc)}Q{f(cx + 60 * sc)},{f(cy + 85 * sc)} {f(cx + 130 * sc)},{f(cy + 95 * sc)}"
               f"V{f(cy + 110 * sc)}Q{f(cx + 60 * sc)},{f(cy + 100 * sc)} {f(cx)},{f(cy + 122 * sc)}Q{f(cx - 60 * sc)},{f(cy + 100 * sc)} {f(cx - 130 * sc)},{f(cy + 110 * sc)}Z",
               fill="#7A1E3A")
        s.path(f"M{f(cx + 8 * sc)},{f(cy + 100 * sc)}v{f(40 * sc)}l{f(6 * sc)},{f(-6 * sc)}l{f(6 * sc)},{f(6 * sc)}v{f(-40 * sc)}Z", fill=HEART)
        for dx, dy, r in ((-70, -70, 10), (60, -95, 13), (10, -120, 8)):
            I.sparkle(s, cx + dx * sc, cy + dy * sc, r * sc)
    elif theme == "lamp":
        s.rect(x, y, w, h, fill=s.lin([(0, "#0B1836"), (1, "#1F3D73")]))
        stars(s, w, h, 0, 0)
        rnd = random.Random(seed + 31)
        for _ in range(30):
            s.circle(x + rnd.uniform(0, w), y + rnd.uniform(0, h * 0.6), rnd.uniform(1, 2.6) * sc, fill="#FFF6D6", opacity=rnd.uniform(0.3, 0.9))
        s.rect(x, y + h * 0.74, w, h * 0.26, fill="#3B2A22")
        s.rect(x, y + h * 0.74, w, 6 * sc, fill="#5A4030")
        lamp(s, cx - 10 * sc, cy + 40 * sc, 72 * sc)
    elif theme == "cross":
        s.rect(x, y, w, h, fill=s.lin([(0, "#2C4A85"), (0.6, "#F2B07A"), (1, "#FFE6A8")]))
        s.glow(cx, y + h * 0.66, w * 0.7, "#FFE6A8", 0.9)
        rays_from(s, cx, y + h * 0.66, w * 0.9, 16, 180, 360, GLOW, 0.3)
        s.circle(cx, y + h * 0.68, 40 * sc, fill="#FFF1C1")
        with s.group(transform=f"translate({f(x)},{f(y)})"):
            hills(s, w, h, h * 0.75, 22 * sc, "#6B4E5E", seed + 5)
            hills(s, w, h, h * 0.86, 14 * sc, "#4A3448", seed + 8)
        cross(s, cx, y + h * 0.74, 160 * sc, "#3B2230")
    elif theme == "shepherd":
        s.rect(x, y, w, h, fill=s.lin([(0, "#F6D9A0"), (1, "#CFE4F5")]))
        sun(s, x + w * 0.75, y + h * 0.28, 30 * sc, "gold")
        with s.group(transform=f"translate({f(x)},{f(y)})"):
            hills(s, w, h, h * 0.62, 20 * sc, "#8FB46A", seed + 1, 1.2, "#A7C77E")
            hills(s, w, h, h * 0.78, 16 * sc, "#6E9B55", seed + 3, 1.5)
        figure(s, cx - 40 * sc, y + h * 0.86, 150 * sc, robe="#7A5634", staff=True)
        sheep(s, cx + 60 * sc, y + h * 0.88, 42 * sc)
        sheep(s, cx + 120 * sc, y + h * 0.8, 30 * sc)
        sheep(s, cx - 120 * sc, y + h * 0.9, 34 * sc)


def framed(s, w, h, draw, r=36):
    s.path(rrect_d(4, 10, w - 8, h - 12, r), fill="#050C1C", opacity=0.35)
    s.path(rrect_d(0, 0, w, h - 6, r), fill=s.lin([(0, GOLD_L), (1, "#C98B1A")]), stroke=GOLD_D, stroke_width=4)
    s.add(f'<g>')
    draw()
    s.add("</g>")


def pray_picture(s, w, h, idx):
    # Frame first as a backing, the scene inset, then a rim on top to tidy the corners.
    s.path(rrect_d(4, 10, w - 8, h - 12, 40), fill="#050C1C", opacity=0.35)
    s.path(rrect_d(0, 0, w, h - 6, 40), fill=s.lin([(0, GOLD_L), (1, "#C98B1A")]), stroke=GOLD_D, stroke_width=4)
    inner = 14
    pray_scene(s, inner, inner, w - 2 * inner, h - 6 - 2 * inner, idx, seed=idx)
    # round the inner corners: paint the corner wedges in the frame colour
    corner(s, inner, inner, w - 2 * inner, h - 6 - 2 * inner, 26, GOLD)
    s.path(rrect_d(inner, inner, w - 2 * inner, h - 6 - 2 * inner, 26), fill="none", stroke=GOLD_D, stroke_width=3)


def corner(s, x, y, w, h, r, col):
    """Covers the square corners of a picture so it looks rounded (no clip paths to lean on)."""
    for (cx, cy, sx, sy) in ((x, y, 1, 1), (x + w, y, -1, 1), (x, y + h, 1, -1), (x + w, y + h, -1, -1)):
        s.path(f"M{f(cx)},{f(cy)}h{f(sx * r)}A{f(r)},{f(r)} 0 0 {0 if sx * sy > 0 else 1} {f(cx)},{f(cy + sy * r)}Z", fill=col)


def pray_progress(s, part, state):
    w, h = s.w, s.h
    top, bot, rim = STAGE_FILL[state]
    r = 30
    s.path(rrect_d(6, 12, w - 12, h - 14, r), fill="#050C1C", opacity=0.35)
    if part == 1:
        d = rrect_d(4, 4, w - 8, h - 14, r)
    elif part == 2:
        d = rrect_d(4, 4, w - 8, h - 14, r * 0.6)
    else:
        d = rrect_d(4, 4, w - 8, h - 14, r * 1.4)
    s.path(d, fill=s.lin([(0, top), (1, bot)]), stroke=rim, stroke_width=5)
    s.path(rrect_d(18, 12, w - 36, (h - 14) * 0.28, 14), fill=WHITE, opacity=0.16)
    if part == 1:
        s.path(rounded_star(28, 28, 12, 4, 4, -90, 0.06), fill=GOLD_L if state != 1 else LOCKBLUE, opacity=0.9)
    if part == 3:
        s.glow(w / 2, h / 2, w * 0.5, GLOW, 0.55 if state != 1 else 0.12)
    if state == 3:
        I.sparkle(s, w - 24, 24, 12)


def pray_highlight(s, w, h):
    s.glow(w / 2, h / 2, w / 2, GLOW, 0.75)
    s.path(rrect_d(20, 20, w - 40, h - 40, 46), fill="none", stroke=GOLD_L, stroke_width=10)
    s.path(rrect_d(34, 34, w - 68, h - 68, 36), fill="none", stroke=WHITE, stroke_width=3, opacity=0.6)
    for x, y in ((20, 20), (w - 20, 20), (20, h - 20), (w - 20, h - 20)):
        I.sparkle(s, x, y, 22)


def pray_full(s, w, h):
    I.parchment_panel(s, 0, 0, w, h, r=48)
    cw, ch = 280, 280
    gx, gy = (w - 3 * cw - 2 * 24) / 2, 60
    for i in range(6):
        x = gx + (i % 3) * (cw + 24)
        y = gy + (i // 3) * (ch + 24)
        s.path(rrect_d(x - 6, y - 6, cw + 12, ch + 12, 30), fill=s.lin([(0, GOLD_L), (1, "#C98B1A")]), stroke=GOLD_D, stroke_width=3)
        pray_scene(s, x, y, cw, ch, i + 1, seed=i + 1)
        corner(s, x, y, cw, ch, 22, GOLD)
    for dx in (0.1, 0.5, 0.9):
        I.sparkle(s, w * dx, h - 20, 16)


PRAY_TINTS = ["#FFF1C1", "#FFD9A0", "#CFE4F5", "#F6D9A0", "#FFFFFF"]


def pray_banner(s, w, h, i):
    """Banner of prayer piece i: the scene of its picture group, opened a little wider with each piece."""
    g = (i - 1) // 5 + 1
    k = (i - 1) % 5 + 1
    # The scene drawn taller than the banner so its subject fills the height.
    pray_scene(s, 0, -h * 0.22, w, h * 1.42, g, seed=i)
    rnd = random.Random(i * 5)
    for _ in range(3 + k):
        I.sparkle(s, rnd.uniform(40, w - 40), rnd.uniform(30, h * 0.55), rnd.uniform(8, 16), WHITE, 0.8)
    s.rect(0, 0, w, h, fill=s.lin([(0, NIGHT, 0.0), (0.7, NIGHT, 0.0), (1, NIGHT, 0.35)]))
    # five lights in the corner, lit up to this piece
    for j in range(5):
        x = w - 60 - (4 - j) * 40
        lit = j < k
        if lit:
            s.glow(x, h - 36, 26, GLOW, 0.9)
        s.circle(x, h - 36, 10, fill=GOLD_L if lit else "#6B7385", stroke=WHITE if lit else GREY_L, stroke_width=3)


# -- The Way -------------------------------------------------------------------------------
# Default order of the pilgrimage; when the station table exists its place names decide instead.
STATIONS = [
    ("bethlehem", "night"), ("shepherds", "night"), ("nazareth", "day"), ("jordan", "day"),
    ("wilderness", "gold"), ("cana", "dusk"), ("capernaum", "day"), ("galilee", "storm"),
    ("beatitudes", "day"), ("tabgha", "gold"), ("bethsaida", "dawn"), ("nain", "day"),
    ("caesarea", "day"), ("tabor", "dawn"), ("well", "day"), ("jericho", "gold"),
    ("bethany", "day"), ("olives", "dusk"), ("temple", "gold"), ("bethesda", "day"),
    ("siloam", "gold"), ("upperroom", "night"), ("gethsemane", "night"), ("caiaphas", "night"),
    ("crossway", "dusk"), ("golgotha", "storm"), ("tomb", "dawn"), ("emmaus", "dusk"),
    ("jerusalem", "gold"), ("shore", "dawn"), ("ascension", "day"), ("pentecost", "gold"),
]
STATION_KEYWORDS = {
    "bethlehem": ["bethlehem"], "shepherds": ["shepherd"], "nazareth": ["nazareth"],
    "jordan": ["jordan"], "wilderness": ["wilderness", "desert"], "cana": ["cana"],
    "capernaum": ["capernaum"], "galilee": ["sea of galilee", "galilee", "gennesaret"],
    "beatitudes": ["beatitude", "sermon"], "tabgha": ["tabgha", "loaves", "near bethsaida"], "bethsaida": ["bethsaida", "magdala"],
    "nain": ["nain"], "caesarea": ["caesarea"], "tabor": ["tabor", "transfig", "holy mount"], "well": ["well", "sychar", "samaria"],
    "jericho": ["jericho"], "bethany": ["bethany"], "olives": ["olives", "olivet"], "temple": ["temple"],
    "bethesda": ["bethesda"], "siloam": ["siloam"], "upperroom": ["upper room"], "gethsemane": ["gethsemane"],
    "caiaphas": ["caiaphas", "high priest", "praetorium", "pilate"], "crossway": ["way of the cross", "via dolorosa"],
    "golgotha": ["golgotha", "calvary"], "tomb": ["tomb", "sepulchre", "garden"], "emmaus": ["emmaus"],
    "jerusalem": ["jerusalem", "gate"], "shore": ["shore", "tiberias", "breakfast"], "ascension": ["ascension"],
    "pentecost": ["pentecost"],
}


def station_key(i, place=None):
    """The view for station i: from its place name when the table gives one, else the default order."""
    if place:
        low = place.lower()
        for key, tod in STATIONS:
            if any(word in low for word in STATION_KEYWORDS[key]):
                return key, tod
    return STATIONS[(i - 1) % len(STATIONS)]


def station(s, w, h, i, place=None):
    key, tod = station_key(i, place)
    rnd = random.Random(i * 13)
    sky(s, w, h, tod)
    if tod == "night":
        stars(s, w, h * 0.7, 70, i)
    sx, sy = rnd.uniform(w * 0.6, w * 0.85), rnd.uniform(h * 0.18, h * 0.32)
    far, mid, near = {"night": ("#233E72", "#1A3060", "#122448"), "day": ("#A7C2DA", "#8FB46A", "#6E9B55"),
                      "gold": ("#D9B98A", "#C9A06A", "#A8804E"), "dusk": ("#8A6A8E", "#6B4E6E", "#4A3650"),
                      "dawn": ("#B98A9A", "#8A6A7A", "#5E4A5E"), "storm": ("#5A6A88", "#3E4C6A", "#2A3550")}[tod]
    if key not in ("golgotha", "upperroom"):
        sun(s, sx, sy, 34, tod)
    if key == "wilderness":
        hills(s, w, h, h * 0.6, 40, "#E0B57A", i, 1.1, "#EBC792")
        hills(s, w, h, h * 0.75, 30, "#C9955A", i + 1, 1.6)
        for x in (w * 0.2, w * 0.7):
            s.path(f"M{f(x)},{f(h * 0.84)}q10,-50 50,-56q30,-4 40,20q30,-12 44,10q14,14 16,26Z", fill="#9C7346")
            s.path(f"M{f(x + 20)},{f(h * 0.8)}q14,-30 34,-36", fill="none", stroke="#B88A58", stroke_width=5, stroke_linecap="round")
        palm(s, w * 0.5, h * 0.86, 120, col="#5E7B45")
        hills(s, w, h, h * 0.92, 12, "#A87A48", i + 2, 2)
    elif key in ("jordan", "galilee", "shore", "capernaum"):
        hills(s, w, h, h * 0.48, 24, far, i, 1.2)
        water(s, w, h * 0.55, h, "#4F86C6" if tod != "storm" else "#3E5A80", "#1F4E8C" if tod != "storm" else "#22365E", i)
        if key == "jordan":
            s.path(f"M0,{f(h * 0.75)}Q{f(w * 0.3)},{f(h * 0.62)} {f(w * 0.55)},{f(h * 0.7)}T{f(w)},{f(h * 0.66)}V{f(h)}H0Z", fill=near)
            for x in range(30, 360, 26):
                s.path(f"M{x},{f(h * 0.8)}q6,-50 {rnd.uniform(-8, 14):.1f},-{rnd.uniform(60, 90):.0f}", fill="none", stroke="#5E8B4A", stroke_width=5, stroke_linecap="round")
            dove(s, w * 0.62, h * 0.3, 44)
            rays_from(s, w * 0.62, 0, h * 1.1, 8, 70, 110, GLOW, 0.3)
        elif key == "galilee":
            boat(s, w * 0.45, h * 0.7, 220, hull="#6B4A2A", sail_col="#E9E1D0")
            for k in range(6):
                x = rnd.uniform(0, w)
                s.path(f"M{f(x)},{f(h * 0.85)}q30,-22 60,0t60,0", fill="none", stroke=WHITE, stroke_width=4, opacity=0.5)
        elif key == "shore":
            s.path(f"M0,{f(h * 0.8)}Q{f(w * 0.5)},{f(h * 0.7)} {f(w)},{f(h * 0.78)}V{f(h)}H0Z", fill="#D9B98A")
            s.glow(w * 0.3, h * 0.8, 90, FLAME, 0.8)
            s.path(flame_d(w * 0.3, h * 0.84, 60, 40), fill=FLAME)
            fish(s, w * 0.4, h * 0.88, 24, "#C9A27A")
            fish(s, w * 0.46, h * 0.9, 20, "#C9A27A")
            boat(s, w * 0.75, h * 0.66, 160, sail=False)
        else:
            s.path(f"M{f(w * 0.45)},{f(h * 0.62)}H{f(w)}V{f(h)}H{f(w * 0.3)}Z", fill="#D9B98A")
            town(s, w * 0.5, h * 0.64, 1.1, i, n=6)
            temple(s, w * 0.82, h * 0.66, 150)
            boat(s, w * 0.22, h * 0.72, 130)
    elif key in ("bethlehem", "shepherds"):
        hills(s, w, h, h * 0.62, 30, far, i, 1.3)
        hills(s, w, h, h * 0.78, 24, mid, i + 1, 1.1)
        if key == "bethlehem":
            town(s, w * 0.25, h * 0.72, 1.4, i, wall="#3A4F7E", roof="#2A3A60", lit=True, n=8)
            bethlehem_star(s, w * 0.5, h * 0.2, 14)
        else:
            for x, y, r in ((0.2, 0.88, 26), (0.35, 0.84, 22), (0.62, 0.9, 28), (0.78, 0.86, 20)):
                sheep(s, w * x, h * y, r)
            figure(s, w * 0.48, h * 0.9, 120, robe="#5A4030", staff=True)
            s.glow(w * 0.3, h * 0.2, 160, GLOW, 0.7)
            rays_from(s, w * 0.3, h * 0.2, 400, 12, 0, 360, GLOW, 0.2)
        hills(s, w, h, h * 0.92, 12, near, i + 2, 2)
    elif key in ("temple", "jerusalem", "olives"):
        hills(s, w, h, h * 0.62, 22, far, i, 1.2)
        if key == "olives":
            walls(s, w * 0.45, w * 0.95, h * 0.6, 60)
            temple(s, w * 0.7, h * 0.5, 160)
            hills(s, w, h, h * 0.78, 30, "#6E8B55", i + 1, 1.0)
            for x in (0.1, 0.25, 0.4, 0.85):
                olive(s, w * x, h * 0.95, 44)
        else:
            walls(s, w * 0.05, w * 0.95, h * 0.85, 110 if key == "jerusalem" else 70)
            if key == "temple":
                temple(s, w * 0.5, h * 0.68, 360)
                rays_from(s, sx, sy, w, 10, 90, 200, GLOW, 0.25)
            else:
                temple(s, w * 0.72, h * 0.58, 180)
                town(s, w * 0.12, h * 0.6, 1.0, i, n=5)
                palm(s, w * 0.08, h, 220)
                palm(s, w * 0.93, h, 200)
        s.rect(0, h * 0.85, w, h * 0.15, fill="#C9A66B")
    elif key == "golgotha":
        s.glow(w * 0.5, h * 0.35, 300, "#FFE6A8", 0.35)
        hills(s, w, h, h * 0.62, 20, far, i, 1.0)
        s.path(f"M{f(w * 0.2)},{f(h)}Q{f(w * 0.5)},{f(h * 0.4)} {f(w * 0.8)},{f(h)}Z", fill="#3A3046")
        cross(s, w * 0.5, h * 0.56, 200, "#1E1A28")
        cross(s, w * 0.36, h * 0.72, 130, "#1E1A28")
        cross(s, w * 0.64, h * 0.72, 130, "#1E1A28")
    elif key == "tomb":
        hills(s, w, h, h * 0.6, 20, far, i, 1.0)
        s.path(f"M{f(w * 0.25)},{f(h)}V{f(h * 0.45)}Q{f(w * 0.45)},{f(h * 0.2)} {f(w * 0.7)},{f(h * 0.4)}V{f(h)}Z", fill="#A8907A")
        s.glow(w * 0.47, h * 0.7, 150, GLOW, 0.95)
        s.path(f"M{f(w * 0.4)},{f(h)}V{f(h * 0.62)}A{f(w * 0.07)},{f(w * 0.07)} 0 0 1 {f(w * 0.54)},{f(h * 0.62)}V{f(h)}Z", fill="#FFF6D6")
        s.circle(w * 0.64, h * 0.8, 70, fill="#8A7460", stroke="#6B5846", stroke_width=6)
        s.rect(0, h * 0.9, w, h * 0.1, fill="#6E9B55")
        for x in (0.1, 0.85, 0.93):
            s.path(rounded_star(w * x, h * 0.9, 14, 5, 5), fill=WHITE)
    elif key == "emmaus":
        hills(s, w, h, h * 0.55, 26, far, i, 1.2)
        hills(s, w, h, h * 0.7, 30, mid, i + 1, 1.0)
        s.path(f"M{f(w * 0.62)},{f(h * 0.58)}Q{f(w * 0.5)},{f(h * 0.7)} {f(w * 0.58)},{f(h * 0.8)}T{f(w * 0.45)},{f(h)}H{f(w * 0.75)}Q{f(w * 0.7)},{f(h * 0.8)} {f(w * 0.66)},{f(h * 0.58)}Z",
               fill="#D9B98A")
        for k, x in enumerate((0.5, 0.57, 0.64)):
            figure(s, w * x, h * 0.94, 120, robe=("#6B4E8C", "#5A4030", "#F4EEE2")[k])
        cypress(s, w * 0.15, h * 0.9, 200, near)
        cypress(s, w * 0.9, h * 0.88, 160, near)
    elif key in ("upperroom", "gethsemane"):
        if key == "upperroom":
            s.rect(0, 0, w, h, fill=s.lin([(0, "#5A4030"), (1, "#3B2A22")]))
            for k in range(3):
                x = w * (0.25 + k * 0.25)
                s.path(f"M{f(x - 60)},{f(h * 0.6)}V{f(h * 0.25)}A60,60 0 0 1 {f(x + 60)},{f(h * 0.25)}V{f(h * 0.6)}Z", fill="#1F3D73")
                stars(s, 0, 0, 0, 0)
                s.circle(x + 20, h * 0.25, 4, fill="#FFF6D6")
            s.glow(w / 2, h * 0.7, 260, FLAME, 0.45)
            s.rect(w * 0.15, h * 0.72, w * 0.7, 24, r=8, fill="#8A5A34")
            s.rect(w * 0.18, h * 0.75, w * 0.64, h * 0.25, fill="#6B4A2A")
            loaf(s, w * 0.42, h * 0.7, 34)
            s.path(f"M{f(w * 0.55)},{f(h * 0.72)}l-14,-50h56l-14,50Z", fill=GOLD, stroke=GOLD_D, stroke_width=3)
            lamp(s, w * 0.68, h * 0.69, 26)
        else:
            hills(s, w, h, h * 0.6, 24, far, i, 1.2)
            walls(s, w * 0.55, w * 0.98, h * 0.6, 50, col="#3A4F7E", shade="#2A3A60", gate=False)
            s.rect(0, h * 0.82, w, h * 0.18, fill="#122448")
            for x, r in ((0.12, 60), (0.32, 52), (0.55, 64), (0.8, 56)):
                olive(s, w * x, h * 0.98, r, col="#2F4F55", trunk="#1E2A36")
            s.path(rounded_star(w * 0.45, h * 0.78, 16, 6, 4), fill=GLOW, opacity=0.5)
    elif key in ("tabor", "beatitudes", "caesarea", "ascension", "pentecost"):
        if key == "tabor":
            s.path(f"M{f(w * 0.1)},{f(h)}Q{f(w * 0.5)},{f(h * 0.05)} {f(w * 0.9)},{f(h)}Z", fill=mid)
            s.glow(w * 0.5, h * 0.3, 220, WHITE, 0.9)
            rays_from(s, w * 0.5, h * 0.3, 500, 16, 0, 360, WHITE, 0.25)
            cloud(s, w * 0.3, h * 0.25, 44)
        elif key == "beatitudes":
            hills(s, w, h, h * 0.45, 20, far, i, 1.0)
            water(s, w, h * 0.5, h, "#8FB8E0", "#4F86C6", i)
            s.path(f"M0,{f(h * 0.55)}Q{f(w * 0.6)},{f(h * 0.45)} {f(w)},{f(h * 0.75)}V{f(h)}H0Z", fill="#8FB46A")
            for k in range(12):
                x = w * 0.1 + k * w * 0.055 + rnd.uniform(-8, 8)
                figure(s, x, h * (0.88 + 0.05 * (k % 2)), rnd.uniform(60, 80), robe=rnd.choice(["#6B4E8C", "#5A4030", "#F4EEE2", "#3A6FB8", "#A8704E"]))
            figure(s, w * 0.78, h * 0.72, 110, robe="#F4EEE2")
            s.glow(w * 0.78, h * 0.6, 80, GLOW, 0.7)
        elif key == "caesarea":
            s.path(f"M{f(w * 0.5)},{f(h)}V{f(h * 0.2)}Q{f(w * 0.7)},{f(h * 0.1)} {f(w)},{f(h * 0.15)}V{f(h)}Z", fill="#B99A7A")
            for k in range(4):
                s.path(f"M{f(w * 0.6 + k * 80)},{f(h * 0.55)}a30,40 0 0 1 60,0v60h-60Z", fill="#5A4636")
            water(s, w, h * 0.8, h, "#8FB8E0", "#4F86C6", i)
            cypress(s, w * 0.1, h * 0.85, 220, "#3F6B4F")
            cypress(s, w * 0.2, h * 0.85, 170, "#3F6B4F")
            olive(s, w * 0.35, h * 0.85, 48)
        else:
            hills(s, w, h, h * 0.78, 30, mid, i, 1.1)
            cloud(s, w * 0.5, h * 0.3, 80)
            rays_from(s, w * 0.5, h * 0.3, 500, 12, 180, 360, GLOW, 0.35)
            if key == "pentecost":
                for k in range(7):
                    x = w * (0.2 + k * 0.1)
                    s.path(flame_d(x, h * 0.7, 60, 34), fill=FLAME)
                    s.path(flame_d(x, h * 0.69, 30, 16), fill="#FFF1A8")
            else:
                for x in (0.4, 0.5, 0.6):
                    figure(s, w * x, h * 0.92, 90, robe=rnd.choice(["#6B4E8C", "#5A4030", "#3A6FB8"]))
    elif key in ("bethesda", "siloam"):
        hills(s, w, h, h * 0.5, 20, far, i, 1.2)
        s.rect(0, h * 0.55, w, h * 0.45, fill="#E2C99A")
        water(s, w, h * 0.72, h, "#8FC0E8", "#3A78C0", i)
        if key == "bethesda":
            for k in range(7):
                x = w * (0.08 + k * 0.14)
                s.rect(x - 12, h * 0.3, 24, h * 0.42, fill="#F1DFB8")
            s.rect(w * 0.04, h * 0.27, w * 0.92, 22, fill="#D9BF8C")
            for k in range(6):
                x = w * (0.15 + k * 0.14)
                s.path(f"M{f(x - 50)},{f(h * 0.72)}V{f(h * 0.42)}A50,50 0 0 1 {f(x + 50)},{f(h * 0.42)}V{f(h * 0.72)}Z", fill="#C9A66B", opacity=0.5)
        else:
            for k in range(5):
                s.rect(w * 0.1 + k * 26, h * (0.6 + k * 0.025), w * 0.8 - k * 52, 12, fill="#C9A66B")
            town(s, w * 0.55, h * 0.5, 0.9, i, n=6)
            jar(s, w * 0.2, h * 0.72, 70)
    elif key == "bethsaida":
        hills(s, w, h, h * 0.48, 24, far, i, 1.2)
        water(s, w, h * 0.55, h, "#8FB8E0", "#2F64AA", i)
        s.path(f"M0,{f(h * 0.7)}Q{f(w * 0.4)},{f(h * 0.62)} {f(w * 0.6)},{f(h)}H0Z", fill="#D9B98A")
        town(s, w * 0.02, h * 0.68, 0.9, i, n=5)
        for k in range(3):
            x0 = w * (0.08 + k * 0.1)
            for j in range(6):
                s.line(x0 + j * 10, h * 0.74, x0 + j * 10 + 14, h * 0.92, stroke="#6B5846", stroke_width=2)
                s.line(x0, h * 0.76 + j * 6, x0 + 70, h * 0.76 + j * 6, stroke="#6B5846", stroke_width=2)
        boat(s, w * 0.62, h * 0.7, 150)
        boat(s, w * 0.82, h * 0.64, 110, sail=False)
    elif key == "nain":
        hills(s, w, h, h * 0.55, 28, far, i, 1.2)
        hills(s, w, h, h * 0.7, 26, mid, i + 1, 1.0)
        walls(s, w * 0.3, w * 0.8, h * 0.72, 80)
        town(s, w * 0.34, h * 0.5, 0.8, i, n=6)
        s.path(f"M{f(w * 0.5)},{f(h * 0.72)}Q{f(w * 0.45)},{f(h * 0.85)} {f(w * 0.3)},{f(h)}H{f(w * 0.6)}Q{f(w * 0.55)},{f(h * 0.85)} {f(w * 0.56)},{f(h * 0.72)}Z", fill="#D9B98A")
        for k, x in enumerate((0.36, 0.42, 0.48)):
            figure(s, w * x, h * 0.95, 90, robe=("#6B4E8C", "#F4EEE2", "#5A4030")[k])
        cypress(s, w * 0.12, h * 0.92, 190, near)
    elif key == "caiaphas":
        s.rect(0, h * 0.2, w, h * 0.8, fill="#3A3046")
        for k in range(4):
            x = w * (0.15 + k * 0.24)
            s.path(f"M{f(x - 70)},{f(h * 0.75)}V{f(h * 0.4)}A70,70 0 0 1 {f(x + 70)},{f(h * 0.4)}V{f(h * 0.75)}Z", fill="#1A2B52")
        s.rect(0, h * 0.75, w, h * 0.25, fill="#5A4636")
        s.glow(w * 0.5, h * 0.82, 160, FLAME, 0.8)
        s.path(flame_d(w * 0.5, h * 0.88, 80, 56), fill=FLAME)
        s.path(flame_d(w * 0.5, h * 0.87, 40, 28), fill="#FFF1A8")
        for x in (0.4, 0.6):
            figure(s, w * x, h * 0.95, 100, robe="#2A2036")
        # the rooster on the wall
        s.path(f"M{f(w * 0.84)},{f(h * 0.2)}q-20,-6 -28,-26q14,2 22,-10q6,14 20,12q-2,16 -14,24Z", fill="#1E1A28")
        s.rect(w * 0.84 - 14, h * 0.2, 4, 12, fill="#1E1A28")
    elif key == "crossway":
        s.rect(0, 0, w, h, fill=s.lin([(0, "#8A6A8E"), (1, "#E08A6A")]))
        s.rect(0, 0, w * 0.28, h, fill="#C9A66B")
        s.rect(w * 0.72, 0, w * 0.28, h, fill="#B99A7A")
        for k in range(3):
            y = h * (0.15 + k * 0.3)
            s.path(f"M{f(w * 0.28)},{f(y + 40)}Q{f(w * 0.5)},{f(y - 30)} {f(w * 0.72)},{f(y + 40)}V{f(y + 60)}Q{f(w * 0.5)},{f(y - 10)} {f(w * 0.28)},{f(y + 60)}Z", fill="#A8804E")
        for k in range(6):
            s.rect(w * 0.28, h * (0.72 + k * 0.05), w * 0.44, h * 0.05, fill="#D9BF8C" if k % 2 else "#C9A66B")
        with s.group(transform=f"rotate(-25 {f(w * 0.5)} {f(h * 0.6)})"):
            cross(s, w * 0.5, h * 0.85, 200, "#5A3A22")
        figure(s, w * 0.46, h * 0.95, 120, robe="#F4EEE2")
    else:
        # towns in hills: nazareth, cana, tabgha, well, jericho, bethany
        hills(s, w, h, h * 0.55, 28, far, i, 1.2)
        hills(s, w, h, h * 0.7, 26, mid, i + 1, 1.0)
        if key == "nazareth":
            town(s, w * 0.45, h * 0.66, 1.1, i, n=7)
            cypress(s, w * 0.15, h * 0.9, 180, near)
            cypress(s, w * 0.22, h * 0.9, 140, near)
            s.rect(0, h * 0.86, w, h * 0.14, fill=near)
            s.rect(w * 0.3, h * 0.8, 120, 16, fill="#8A5A34")
            s.rect(w * 0.31, h * 0.8, 10, 50, fill="#6B4A2A")
            s.rect(w * 0.3 + 100, h * 0.8, 10, 50, fill="#6B4A2A")
        elif key == "cana":
            town(s, w * 0.05, h * 0.66, 1.0, i, lit=True, n=8)
            s.rect(0, h * 0.8, w, h * 0.2, fill="#6B4E6E")
            for k in range(6):
                jar(s, w * (0.2 + k * 0.12), h * 0.96, 110 + (k % 2) * 14)
            for k in range(8):
                x = w * (0.08 + k * 0.12)
                s.line(x, 0, x, 40 + (k % 3) * 12, stroke="#5A4636", stroke_width=2)
                s.glow(x, 46 + (k % 3) * 12, 20, "#FFD36B", 0.9)
        elif key == "tabgha":
            water(s, w, h * 0.62, h, "#8FB8E0", "#4F86C6", i)
            s.path(f"M0,{f(h * 0.8)}Q{f(w * 0.5)},{f(h * 0.7)} {f(w)},{f(h * 0.85)}V{f(h)}H0Z", fill="#C9A66B")
            s.path(f"M{f(w * 0.32)},{f(h * 0.78)}H{f(w * 0.68)}L{f(w * 0.63)},{f(h * 0.98)}H{f(w * 0.37)}Z", fill="#A8703A", stroke="#7A4E26", stroke_width=4)
            for k in range(5):
                loaf(s, w * (0.38 + k * 0.06), h * 0.75 - (k % 2) * 12, 30)
            fish(s, w * 0.42, h * 0.66, 36, "#8FB4D9")
            fish(s, w * 0.58, h * 0.64, 36, "#8FB4D9")
        elif key == "well":
            s.rect(0, h * 0.82, w, h * 0.18, fill="#C9A66B")
            s.path(f"M{f(w * 0.38)},{f(h * 0.86)}V{f(h * 0.66)}H{f(w * 0.62)}V{f(h * 0.86)}Z", fill="#A8907A", stroke="#6B5846", stroke_width=4)
            s.ellipse(w * 0.5, h * 0.66, w * 0.12, 14, fill="#6B5846")
            s.path(f"M{f(w * 0.4)},{f(h * 0.66)}V{f(h * 0.35)}H{f(w * 0.6)}V{f(h * 0.66)}", fill="none", stroke="#6B4A2A", stroke_width=8)
            jar(s, w * 0.68, h * 0.9, 80)
            palm(s, w * 0.85, h * 0.9, 220)
        elif key == "jericho":
            s.rect(0, h * 0.8, w, h * 0.2, fill="#D9B98A")
            for x in (0.1, 0.22, 0.75, 0.88):
                palm(s, w * x, h * 0.95, rnd.uniform(180, 240))
            olive(s, w * 0.5, h * 0.95, 80, col="#5E8B4A")
            figure(s, w * 0.53, h * 0.72, 40, robe="#5A4030")
        else:  # bethany
            town(s, w * 0.5, h * 0.68, 1.1, i, n=6)
            s.rect(0, h * 0.84, w, h * 0.16, fill=near)
            s.path(f"M{f(w * 0.08)},{f(h * 0.88)}V{f(h * 0.6)}Q{f(w * 0.2)},{f(h * 0.45)} {f(w * 0.34)},{f(h * 0.6)}V{f(h * 0.88)}Z", fill="#A8907A")
            s.path(f"M{f(w * 0.16)},{f(h * 0.88)}V{f(h * 0.7)}A30,30 0 0 1 {f(w * 0.16 + 60)},{f(h * 0.7)}V{f(h * 0.88)}Z", fill="#FFF1C1")
            s.glow(w * 0.16 + 30, h * 0.78, 80, GLOW, 0.7)
            olive(s, w * 0.42, h * 0.95, 46)
    # soft vignette so the card's text reads
    s.rect(0, h * 0.6, w, h * 0.4, fill=s.lin([(0, NIGHT, 0), (1, NIGHT, 0.35)]))


def pin(s, w, h):
    cx = w / 2
    s.shadow(cx, h - 10, 30, 8, 0.4)
    s.path(f"M{f(cx)},{f(h - 12)}C{f(cx - 20)},{f(h - 50)} {f(cx - 46)},{f(h * 0.5)} {f(cx - 46)},{f(h * 0.38)}A46,46 0 1 1 {f(cx + 46)},{f(h * 0.38)}"
           f"C{f(cx + 46)},{f(h * 0.5)} {f(cx + 20)},{f(h - 50)} {f(cx)},{f(h - 12)}Z",
           fill=s.lin([(0, "#FF8A7F"), (1, "#C4473F")]), stroke="#86251F", stroke_width=4)
    s.circle(cx, h * 0.38, 24, fill=PARCH)
    I.faith(s, cx, h * 0.38 + 2, 16)


MAP_POINTS = None


def way_points(w, h, n):
    """Station positions along the winding path: the first station at the east (right) end, the
    last at the west, by the sea. The panel's layout places its map points from this same list."""
    pts = []
    for k in range(n):
        t = k / max(1, n - 1)
        x = w - 120 - t * (w - 240)
        y = h * 0.5 + math.sin(t * math.pi * 3.2) * h * 0.26 + math.sin(t * math.pi * 7.1) * h * 0.05
        pts.append((x, y))
    return pts


def way_map(s, w, h, n, path_only=False):
    pts = way_points(w, h, n)
    d = f"M{f(pts[0][0])},{f(pts[0][1])}"
    for k in range(1, len(pts)):
        (x0, y0), (x1, y1) = pts[k - 1], pts[k]
        d += f"Q{f(x0 + (x1 - x0) * 0.5)},{f(y0)} {f((x0 + x1) / 2)},{f((y0 + y1) / 2)}T{f(x1)},{f(y1)}"
    if path_only:
        s.path(d, fill="none", stroke=GOLD_D, stroke_width=26, stroke_linecap="round", stroke_linejoin="round")
        s.path(d, fill="none", stroke=GOLD_L, stroke_width=16, stroke_linecap="round", stroke_linejoin="round")
        return
    s.rect(0, 0, w, h, fill=s.lin([(0, "#F6E7C6"), (1, "#E9D3A8")]))
    # the sea to the west, the lake and the river to the east of the middle, hills scattered
    s.path(f"M0,0H{f(w * 0.08)}Q{f(w * 0.12)},{f(h * 0.3)} {f(w * 0.07)},{f(h * 0.55)}T{f(w * 0.09)},{f(h)}H0Z", fill="#9CC3E3")
    s.path(f"M{f(w * 0.08)},0Q{f(w * 0.12)},{f(h * 0.3)} {f(w * 0.07)},{f(h * 0.55)}T{f(w * 0.09)},{f(h)}", fill="none", stroke="#7AA8D0", stroke_width=6)
    s.ellipse(w * 0.42, h * 0.2, 120, 80, fill="#9CC3E3", stroke="#7AA8D0", stroke_width=6)
    s.path(f"M{f(w * 0.42)},{f(h * 0.27)}Q{f(w * 0.47)},{f(h * 0.5)} {f(w * 0.44)},{f(h * 0.7)}T{f(w * 0.48)},{f(h * 0.86)}", fill="none",
           stroke="#7AA8D0", stroke_width=14, stroke_linecap="round")
    s.ellipse(w * 0.49, h * 0.92, 60, 110, fill="#9CC3E3", stroke="#7AA8D0", stroke_width=6)
    rnd = random.Random(77)
    for _ in range(40):
        x, y = rnd.uniform(w * 0.1, w), rnd.uniform(0, h)
        r = rnd.uniform(30, 70)
        s.path(f"M{f(x - r)},{f(y)}Q{f(x)},{f(y - r * 0.9)} {f(x + r)},{f(y)}Z", fill=rnd.choice(["#D9BF8C", "#CDB07A", "#BFD09A"]), opacity=0.7)
    for _ in range(30):
        x, y = rnd.uniform(w * 0.1, w), rnd.uniform(0, h)
        olive(s, x, y, 12, col="#8FAA6A", trunk="#8A6A4A")
    # the path, dashed until walked
    s.path(d, fill="none", stroke="#B99A62", stroke_width=16, stroke_linecap="round", stroke_dasharray="2 26")
    for k, (x, y) in enumerate(pts):
        s.circle(x, y, 14, fill=PARCH, stroke="#B99A62", stroke_width=5)
    # compass
    cx, cy = w - 120, 120
    s.circle(cx, cy, 60, fill=PARCH, stroke=GOLD_D, stroke_width=5)
    s.poly([(cx, cy - 52), (cx + 12, cy), (cx, cy + 52), (cx - 12, cy)], fill=GOLD_D)
    s.poly([(cx - 52, cy), (cx, cy - 10), (cx + 52, cy), (cx, cy + 10)], fill="#B99A62")
    s.path(f"M0,0H{f(w)}V{f(h)}H0Z", fill="none", stroke=GOLD_D, stroke_width=10)
