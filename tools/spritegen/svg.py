"""Small SVG writer for the sprite generator.

Everything it emits stays inside what SDL_image's SVG rasteriser draws: paths and basic shapes,
linear and radial gradients, group transforms, opacity and dashed strokes. No text, filters,
clip paths, masks or <use>; glows are radial gradients that fade to transparent."""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

with open(os.path.join(HERE, "glyphs.json"), encoding="utf-8") as _f:
    GLYPHS = json.load(_f)


def f(v):
    """Compact number formatting for coordinates."""
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{f(v) if isinstance(v, (int, float)) else v}"')
    return " ".join(out)


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    # -- paint servers -------------------------------------------------------------------
    def _id(self, p):
        self._n += 1
        return f"{p}{self._n}"

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """Linear gradient; stops are (offset, colour[, opacity]). Coordinates are fractions of
        the shape's box unless user=True."""
        gid = self._id("l")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        if not user:  # the rasteriser reads box fractions only as percentages
            x1, y1, x2, y2 = (_pct(v) for v in (x1, y1, x2, y2))
        s = "".join(_stop(st) for st in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" '
                         f'y2="{f(y2)}"{units}>{s}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self._id("r")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        if not user:
            cx, cy, r = _pct(cx), _pct(cy), _pct(r)
            if fx is not None:
                fx, fy = _pct(fx), _pct(fy)
        fxy = ""
        if fx is not None:
            fxy = f' fx="{f(fx)}" fy="{f(fy)}"'
        s = "".join(_stop(st) for st in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{fxy}'
                         f'{units}>{s}</radialGradient>')
        return f"url(#{gid})"

    # -- shapes --------------------------------------------------------------------------
    def add(self, s):
        self.body.append(s)

    def rect(self, x, y, w, h, r=0, **kw):
        self.add(f'<rect {attrs(x=x, y=y, width=w, height=h, rx=r or None, ry=r or None, **kw)}/>')

    def circle(self, cx, cy, r, **kw):
        self.add(f'<circle {attrs(cx=cx, cy=cy, r=r, **kw)}/>')

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.add(f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, **kw)}/>')

    def path(self, d, **kw):
        self.add(f'<path {attrs(d=d, **kw)}/>')

    def poly(self, pts, **kw):
        p = " ".join(f"{f(float(x))},{f(float(y))}" for x, y in pts)
        self.add(f'<polygon {attrs(points=p, **kw)}/>')

    def line(self, x1, y1, x2, y2, **kw):
        self.add(f'<line {attrs(x1=x1, y1=y1, x2=x2, y2=y2, **kw)}/>')

    def group(self, transform=None, opacity=None):
        return _Group(self, transform, opacity)

    def glow(self, cx, cy, r, colour, alpha=0.8):
        self.circle(cx, cy, r, fill=self.rad([(0, colour, alpha), (0.45, colour, alpha * 0.45),
                                              (1, colour, 0)]))

    def glow_ellipse(self, cx, cy, rx, ry, colour, alpha=0.8):
        self.ellipse(cx, cy, rx, ry, fill=self.rad([(0, colour, alpha), (0.45, colour, alpha * 0.45), (1, colour, 0)]))

    def shadow(self, cx, cy, rx, ry, alpha=0.28):
        self.ellipse(cx, cy, rx, ry, fill=self.rad([(0, "#0A1630", alpha), (0.6, "#0A1630", alpha * 0.6),
                                                    (1, "#0A1630", 0)]))

    def text(self, s, cx, baseline, size, font="Comfortaa-Bold", fill="#FFFFFF", stroke=None,
             stroke_w=0, tracking=0.0, shadow=None):
        """Glyph outlines of s, centred on cx, as filled paths (the rasteriser has no text)."""
        fnt = GLYPHS[font]
        scale = size / fnt["unitsPerEm"]
        width = sum(fnt["glyphs"][c]["adv"] for c in s) + tracking * fnt["unitsPerEm"] * (len(s) - 1)
        x = cx - width * scale / 2
        layers = []
        if shadow:
            layers.append((shadow[0], None, 0, shadow[1]))
        if stroke:
            layers.append((stroke, stroke, stroke_w, 0))
        layers.append((fill, None, 0, 0))
        for paint, st, sw, dy in layers:
            xx = x
            parts = []
            for c in s:
                g = fnt["glyphs"][c]
                if g["d"]:
                    parts.append(f'<path transform="translate({f(xx)},{f(baseline + dy)}) '
                                 f'scale({f(scale)},{f(-scale)})" d="{g["d"]}"/>')
                xx += (g["adv"] + tracking * fnt["unitsPerEm"]) * scale
            extra = ""
            if st:
                extra = (f' stroke="{st}" stroke-width="{f(sw / scale)}" stroke-linejoin="round" '
                         f'stroke-linecap="round"')
            self.add(f'<g fill="{paint}"{extra}>{"".join(parts)}</g>')
        return width * scale

    def text_width(self, s, size, font="Comfortaa-Bold", tracking=0.0):
        fnt = GLYPHS[font]
        scale = size / fnt["unitsPerEm"]
        return (sum(fnt["glyphs"][c]["adv"] for c in s)
                + tracking * fnt["unitsPerEm"] * (len(s) - 1)) * scale

    def render(self):
        d = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">{d}{"".join(self.body)}</svg>\n')


class _Group:
    def __init__(self, svg, transform, opacity):
        self.svg, self.transform, self.opacity = svg, transform, opacity

    def __enter__(self):
        self.svg.add(f'<g {attrs(transform=self.transform, opacity=self.opacity)}>')
        return self.svg

    def __exit__(self, *a):
        self.svg.add("</g>")


def _pct(v):
    return f"{f(float(v) * 100)}%"


def _stop(st):
    off, col = st[0], st[1]
    op = st[2] if len(st) > 2 else 1
    o = f' stop-opacity="{f(float(op))}"' if op != 1 else ""
    return f'<stop offset="{f(float(off))}" stop-color="{col}"{o}/>'


# -- path builders ------------------------------------------------------------------------
def star_pts(cx, cy, R, r, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        rr = R if i % 2 == 0 else r
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def rounded_star(cx, cy, R, r, n=5, rot=-90, k=0.18):
    """Star with softened tips, as a path of quadratic curves."""
    pts = star_pts(cx, cy, R, r, n, rot)
    m = len(pts)
    d = []
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        a = (p1[0] + (p0[0] - p1[0]) * k, p1[1] + (p0[1] - p1[1]) * k)
        b = (p1[0] + (p2[0] - p1[0]) * k, p1[1] + (p2[1] - p1[1]) * k)
        d.append(("M" if i == 0 else "L") + f"{f(a[0])},{f(a[1])}")
        d.append(f"Q{f(p1[0])},{f(p1[1])} {f(b[0])},{f(b[1])}")
    return "".join(d) + "Z"


def heart_d(cx, cy, s):
    """Heart of width ~2s centred at (cx, cy)."""
    return (f"M{f(cx)},{f(cy + 0.95 * s)}"
            f"C{f(cx - 0.2 * s)},{f(cy + 0.75 * s)} {f(cx - 1.05 * s)},{f(cy + 0.2 * s)} {f(cx - 1.0 * s)},{f(cy - 0.35 * s)}"
            f"C{f(cx - 0.95 * s)},{f(cy - 0.9 * s)} {f(cx - 0.25 * s)},{f(cy - 1.0 * s)} {f(cx)},{f(cy - 0.5 * s)}"
            f"C{f(cx + 0.25 * s)},{f(cy - 1.0 * s)} {f(cx + 0.95 * s)},{f(cy - 0.9 * s)} {f(cx + 1.0 * s)},{f(cy - 0.35 * s)}"
            f"C{f(cx + 1.05 * s)},{f(cy + 0.2 * s)} {f(cx + 0.2 * s)},{f(cy + 0.75 * s)} {f(cx)},{f(cy + 0.95 * s)}Z")


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{f(x + r)},{f(y)}H{f(x + w - r)}A{f(r)},{f(r)} 0 0 1 {f(x + w)},{f(y + r)}"
            f"V{f(y + h - r)}A{f(r)},{f(r)} 0 0 1 {f(x + w - r)},{f(y + h)}H{f(x + r)}"
            f"A{f(r)},{f(r)} 0 0 1 {f(x)},{f(y + h - r)}V{f(y + r)}A{f(r)},{f(r)} 0 0 1 {f(x + r)},{f(y)}Z")


def wave_d(w, base, amp, n, phase, h, seed_wobble=0.0):
    """Closed hill band: a smooth curve at height base ± amp across w, filled down to h."""
    pts = []
    steps = 24
    for i in range(steps + 1):
        x = w * i / steps
        y = base - amp * math.sin(phase + n * math.pi * 2 * i / steps) \
            - amp * 0.35 * math.sin(phase * 1.7 + n * 2.3 * math.pi * 2 * i / steps + seed_wobble)
        pts.append((x, y))
    d = f"M0,{f(float(h))}L{f(pts[0][0])},{f(pts[0][1])}"
    for i in range(1, len(pts)):
        (x0, y0), (x1, y1) = pts[i - 1], pts[i]
        mx = (x0 + x1) / 2
        d += f"Q{f(x0)},{f(y0)} {f(mx)},{f((y0 + y1) / 2)}"
    d += f"L{f(float(w))},{f(pts[-1][1])}L{f(float(w))},{f(float(h))}Z"
    return d


def flame_d(cx, base, h, w):
    """Teardrop flame standing on (cx, base), height h and width w."""
    return (f"M{f(cx)},{f(base - h)}"
            f"C{f(cx + w * 0.2)},{f(base - h * 0.7)} {f(cx + w * 0.55)},{f(base - h * 0.5)} {f(cx + w * 0.5)},{f(base - h * 0.25)}"
            f"C{f(cx + w * 0.48)},{f(base - h * 0.05)} {f(cx + w * 0.25)},{f(base)} {f(cx)},{f(base)}"
            f"C{f(cx - w * 0.25)},{f(base)} {f(cx - w * 0.48)},{f(base - h * 0.05)} {f(cx - w * 0.5)},{f(base - h * 0.25)}"
            f"C{f(cx - w * 0.55)},{f(base - h * 0.5)} {f(cx - w * 0.2)},{f(base - h * 0.7)} {f(cx)},{f(base - h)}Z")
