#!/usr/bin/env python3
"""Generates the SVG art of the program into the resources folder and a manifest for preview."""
import math, os

ROOT = os.environ.get('ART_OUT', os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'resources'))
MANIFEST = []

# ---------------------------------------------------------------- palette
TEAL, TEAL_L, TEAL_D = '#1BA8B8', '#7ADBE4', '#117A87'
SLATE, SLATE_L = '#2F3B4C', '#5D6B7E'
AMBER, AMBER_L, AMBER_D = '#F2A541', '#FBD38D', '#C97F1F'
CORAL, CORAL_L, CORAL_D = '#E4572E', '#F39273', '#B8401C'
GREEN, GREEN_L, GREEN_D = '#59E285', '#A4F2BD', '#27A857'
VIOLET, VIOLET_L, VIOLET_D = '#9370DB', '#D9CCF5', '#6A4BBE'
PAPER, PAPER_S = '#FFFFFF', '#E8EEF3'
STEEL, STEEL_L = '#AEBBC8', '#DDE5EC'
NOTE, NOTE_L = '#FFD34E', '#FFE89A'
INK = '#1E2430'  # cursor outlines


def hexrgb(c):
    c = c.lstrip('#')
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def mix(c1, c2, t):
    a, b = hexrgb(c1), hexrgb(c2)
    return '#%02X%02X%02X' % tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def light(c, t=0.45):
    return mix(c, '#FFFFFF', t)


def dark(c, t=0.35):
    return mix(c, '#000000', t)


def f(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def pts(points):
    return ' '.join('%s,%s' % (f(x), f(y)) for x, y in points)


def pathd(points, close=True):
    d = 'M' + ' L'.join('%s %s' % (f(x), f(y)) for x, y in points)
    return d + (' Z' if close else '')


def hexpts(cx, cy, r, flat=False):
    a0 = 0 if flat else -90
    return [(cx + r * math.cos(math.radians(a0 + 60 * i)), cy + r * math.sin(math.radians(a0 + 60 * i)))
            for i in range(6)]


def rot(angle_deg, tx, ty, s=1.0):
    a = math.radians(angle_deg)
    c, si = math.cos(a) * s, math.sin(a) * s
    return 'matrix(%s %s %s %s %s %s)' % (f(c), f(si), f(-si), f(c), f(tx), f(ty))


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.body, self.n = [], [], 0

    def lin(self, c1, c2, x1=0, y1=0, x2=0, y2=1, user=False, stops=None):
        self.n += 1
        gid = 'g%d' % self.n
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        stops = stops or [(0, c1), (1, c2)]
        st = ''.join('<stop offset="%s" stop-color="%s"/>' % (f(o), c) for o, c in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), units, st))
        return 'url(#%s)' % gid

    def rad(self, c1, c2, cx=0.35, cy=0.3, r=0.8, user=False):
        self.n += 1
        gid = 'g%d' % self.n
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s"%s>'
                         '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></radialGradient>'
                         % (gid, f(cx), f(cy), f(r), f(cx), f(cy), units, c1, c2))
        return 'url(#%s)' % gid

    def fill(self, c, t=0.4):
        """Soft top-to-bottom gradient of a base colour, as the shapes of the canvas have."""
        return self.lin(light(c, t), c)

    def add(self, tag, **a):
        attrs = []
        for k, v in a.items():
            if v is None:
                continue
            k = k.rstrip('_').replace('_', '-')
            attrs.append('%s="%s"' % (k, f(v) if isinstance(v, (int, float)) else v))
        self.body.append('<%s %s/>' % (tag, ' '.join(attrs)))

    def raw(self, s):
        self.body.append(s)

    def g(self, transform):
        self.body.append('<g transform="%s">' % transform)

    def end(self):
        self.body.append('</g>')

    # convenience shapes
    def path(self, d, fill='none', stroke=None, sw=None, cap='round', join='round', **k):
        self.add('path', d=d, fill=fill, stroke=stroke, stroke_width=sw,
                 stroke_linecap=cap if stroke else None, stroke_linejoin=join if stroke else None, **k)

    def line(self, x1, y1, x2, y2, stroke, sw, cap='round', **k):
        self.add('line', x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=sw, stroke_linecap=cap, **k)

    def rect(self, x, y, w, h, fill='none', stroke=None, sw=None, rx=None, **k):
        self.add('rect', x=x, y=y, width=w, height=h, rx=rx, ry=rx, fill=fill, stroke=stroke, stroke_width=sw,
                 stroke_linejoin='round' if stroke else None, **k)

    def circle(self, cx, cy, r, fill='none', stroke=None, sw=None, **k):
        self.add('circle', cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw, **k)

    def poly(self, points, fill='none', stroke=None, sw=None, **k):
        self.add('polygon', points=pts(points), fill=fill, stroke=stroke, stroke_width=sw,
                 stroke_linejoin='round' if stroke else None, **k)

    def text(self):
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
               % (self.w, self.h, self.w, self.h)]
        if self.defs:
            out.append('<defs>' + ''.join(self.defs) + '</defs>')
        out += self.body
        out.append('</svg>')
        return '\n'.join(out) + '\n'


def save(svg, rel, group, hot=(0, 0), label=None):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as fh:
        fh.write(svg.text())
    MANIFEST.append('%s %s %d %d %d %d %s' % (group, path, svg.w, svg.h, hot[0], hot[1],
                                              label or os.path.splitext(os.path.basename(rel))[0]))


# ================================================================ shared drawings

def hexagon(s, cx, cy, r, colour, flat=False, stroke=SLATE, sw=1.5, t=0.45):
    s.poly(hexpts(cx, cy, r, flat), fill=s.fill(colour, t), stroke=stroke, sw=sw)


def page(s, x, y, w, h, fold=5, stroke=SLATE, sw=1.5, fillc=PAPER):
    """A sheet of paper with its top-right corner folded."""
    d = pathd([(x, y), (x + w - fold, y), (x + w, y + fold), (x + w, y + h), (x, y + h)])
    s.path(d, fill=s.lin(fillc, PAPER_S), stroke=stroke, sw=sw)
    s.path(pathd([(x + w - fold, y), (x + w - fold, y + fold), (x + w, y + fold)], close=False),
           fill=STEEL_L, stroke=stroke, sw=sw)


def text_lines(s, x, y, widths, gap, colour=SLATE_L, sw=1.5):
    for i, w in enumerate(widths):
        s.line(x, y + i * gap, x + w, y + i * gap, colour, sw)


def union(s, parts, fillc, outline, o):
    """Draws overlapping parts as one outlined figure: all outlines first, then all fills.
    parts: ('cap', x1, y1, x2, y2, w) capsules, ('poly', points), ('rect', x, y, w, h, rx), ('circle', cx, cy, r)."""
    for layer in (0, 1):
        for p in parts:
            k = p[0]
            if k == 'cap':
                _, x1, y1, x2, y2, w = p
                s.line(x1, y1, x2, y2, outline if layer == 0 else fillc, w + 2 * o if layer == 0 else w)
            elif k == 'poly':
                if layer == 0:
                    s.poly(p[1], fill=outline, stroke=outline, sw=2 * o)
                else:
                    s.poly(p[1], fill=fillc)
            elif k == 'rect':
                _, x, y, w, h, rx = p
                if layer == 0:
                    s.rect(x, y, w, h, fill=outline, stroke=outline, sw=2 * o, rx=rx)
                else:
                    s.rect(x, y, w, h, fill=fillc, rx=rx)
            elif k == 'circle':
                _, cx, cy, r = p
                s.circle(cx, cy, r + (o if layer == 0 else 0), fill=outline if layer == 0 else fillc)


def stadium_d(cx, cy, length, height):
    """Path of a stadium (pill) centred on (cx, cy), horizontal."""
    r = height / 2
    x0, x1 = cx - length / 2 + r, cx + length / 2 - r
    return ('M%s %s H%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s Z'
            % (f(x0), f(cy - r), f(x1), f(r), f(r), f(x1), f(cy + r), f(x0), f(r), f(r), f(x0), f(cy - r)))


def chain(s, cx, cy, size, outer, inner, fillc, angle=-45, broken=False, spark=CORAL):
    """Two interlocked chain links on a diagonal. size = overall length of the chain."""
    L = size * 0.62          # length of one link (centre line)
    H = size * 0.30          # height of one link (centre line)
    off = size * 0.19        # distance of each link's centre from the chain's centre
    if broken:
        L, off = size * 0.46, size * 0.33
    s.g(rot(angle, cx, cy))
    links = [(-off, 0), (off, 0)]
    for lx, ly in links:
        d = stadium_d(lx, ly, L, H)
        s.path(d, stroke=fillc if False else outer, sw=inner + 2 * (outer_w(size)))
        s.path(d, stroke=fillc, sw=inner)
    if not broken:
        # the left link passes over the right one on its lower side: redraw a piece of it
        lx = -off
        r = H / 2
        x1 = lx + L / 2 - r
        d = 'M%s %s H%s A%s %s 0 0 0 %s %s' % (f(x1 - r * 0.9), f(r), f(x1), f(r), f(r), f(x1 + r), f(0))
        s.path(d, stroke=outer, sw=inner + 2 * outer_w(size), cap='butt')
        s.path(d, stroke=fillc, sw=inner, cap='butt')
    s.end()
    if broken:
        # sparks in the gap
        for a in (angle - 90 - 22, angle - 90 + 22, angle + 90 - 22, angle + 90 + 22):
            u, v = math.cos(math.radians(a)), math.sin(math.radians(a))
            s.line(cx + u * size * 0.1, cy + v * size * 0.1, cx + u * size * 0.21, cy + v * size * 0.21, spark,
                   max(1.2, size * 0.06))


def outer_w(size):
    return max(1.0, size * 0.05)


def pointer(s, tx, ty, scale=1.0, fillc=PAPER, stroke=INK):
    """The standard arrow pointer with its tip on (tx, ty) (a pixel centre)."""
    p = [(0, 0), (0, 13), (3.1, 10.1), (5.2, 14.6), (7.2, 13.7), (5.2, 9.3), (9.3, 9.3)]
    p = [(tx + x * scale, ty + y * scale) for x, y in p]
    s.poly(p, fill=fillc, stroke=stroke, sw=1)


def crosshair(s, x, y, arm=4.5):
    cx, cy = x + 0.5, y + 0.5
    for lw, c, a in ((3, PAPER, arm + 0.5), (1, INK, arm)):
        s.line(cx - a, cy, cx + a, cy, c, lw, cap='square' if lw == 1 else 'round')
        s.line(cx, cy - a, cx, cy + a, c, lw, cap='square' if lw == 1 else 'round')


def gear_d(cx, cy, r_out, r_in, teeth, hole=None):
    pts_ = []
    n = teeth * 4
    for i in range(n):
        a = 2 * math.pi * i / n - math.pi / 2
        r = r_out if (i % 4) in (1, 2) else r_in
        # widen the teeth a bit at their base
        pts_.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = pathd(pts_)
    if hole:
        d += ' M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z' % (
            f(cx + hole), f(cy), f(hole), f(hole), f(cx - hole), f(cy), f(hole), f(hole), f(cx + hole), f(cy))
    return d


def gear(s, cx, cy, r, colour=SLATE_L, stroke=SLATE, sw=1.2, centre=TEAL, teeth=8):
    pts_ = []
    n = teeth * 4
    for i in range(n):
        a = 2 * math.pi * (i + 0.5) / n - math.pi / 2
        rr = r if (i % 4) in (1, 2) else r * 0.74
        pts_.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    s.poly(pts_, fill=s.lin(light(colour, 0.5), colour), stroke=stroke, sw=sw)
    s.circle(cx, cy, r * 0.36, fill=centre, stroke=stroke, sw=sw)


def eraser(s, tx, ty, angle, length, width, rubber=CORAL, sleeve=STEEL_L, stroke=INK, sw=1.2, rubber_part=0.42):
    """An eraser whose working end is centred on (tx, ty), its body going along angle."""
    s.g(rot(angle, tx, ty))
    h = width / 2
    rl = length * rubber_part
    s.rect(0, -h, length, width, fill=s.lin(light(sleeve, 0.4), sleeve), stroke=stroke, sw=sw, rx=1.5)
    s.path('M%s %s H1.5 A1.5 1.5 0 0 0 0 %s V%s A1.5 1.5 0 0 0 1.5 %s H%s Z'
           % (f(rl), f(-h), f(-h + 1.5), f(h - 1.5), f(h), f(rl)),
           fill=s.lin(light(rubber, 0.3), rubber), stroke=stroke, sw=sw)
    s.end()


def pencil(s, tx, ty, angle, length, width, body=TEAL, stroke=INK, sw=1.1):
    """A pencil whose point is at (tx, ty), its body going along angle."""
    s.g(rot(angle, tx, ty))
    h = width / 2
    tip = width * 1.25
    s.path(pathd([(tip, -h), (length, -h), (length, h), (tip, h)]), fill=s.lin(light(body, 0.4), body, 0, 0, 0, 1),
           stroke=stroke, sw=sw)
    s.line(length - width * 0.9, -h, length - width * 0.9, h, stroke, sw * 0.9)
    s.path(pathd([(0, 0), (tip, -h), (tip, h)]), fill='#F6D7A7', stroke=stroke, sw=sw)
    s.path(pathd([(0, 0), (tip * 0.42, -h * 0.42), (tip * 0.42, h * 0.42)]), fill=stroke)
    s.end()


def note_paper(s, x, y, w, h, fold, stroke=SLATE, sw=1.5, lines=True, lw=1.3, colour=NOTE):
    d = pathd([(x, y), (x + w, y), (x + w, y + h - fold), (x + w - fold, y + h), (x, y + h)])
    s.path(d, fill=s.lin(light(colour, 0.45), colour), stroke=stroke, sw=sw)
    s.path(pathd([(x + w, y + h - fold), (x + w - fold, y + h - fold), (x + w - fold, y + h)]),
           fill=dark(colour, 0.12), stroke=stroke, sw=sw)
    if lines:
        m = w * 0.22
        s.line(x + m, y + h * 0.34, x + w - m, y + h * 0.34, stroke, lw)
        s.line(x + m, y + h * 0.58, x + w - m - fold * 0.6, y + h * 0.58, stroke, lw)


def badge(s, cx, cy, r, colour, kind, sw=1.6):
    s.circle(cx, cy, r, fill=s.fill(colour, 0.25), stroke=PAPER, sw=1.2)
    a = r * 0.5
    if kind == 'plus':
        s.line(cx - a, cy, cx + a, cy, PAPER, sw)
        s.line(cx, cy - a, cx, cy + a, PAPER, sw)
    else:
        a *= 0.85
        s.line(cx - a, cy - a, cx + a, cy + a, PAPER, sw)
        s.line(cx - a, cy + a, cx + a, cy - a, PAPER, sw)


def arrowhead(s, tipx, tipy, angle, length, half, colour):
    a = math.radians(angle)
    bx, by = tipx - length * math.cos(a), tipy - length * math.sin(a)
    px, py = -math.sin(a) * half, math.cos(a) * half
    s.poly([(tipx, tipy), (bx + px, by + py), (bx - px, by - py)], fill=colour, stroke=colour, sw=1)


def magnifier(s, cx, cy, r, hx, hy, ring=SLATE, glass=TEAL_L, sw=2.2, handle_w=4):
    s.line(cx + r * 0.7, cy + r * 0.7, hx, hy, SLATE, handle_w + 2)
    s.line(cx + r * 0.7 + 1.2, cy + r * 0.7 + 1.2, hx, hy, AMBER, handle_w - 0.2)
    s.circle(cx, cy, r, fill=s.lin(light(glass, 0.75), light(glass, 0.2)), stroke=ring, sw=sw)
    s.path('M%s %s A%s %s 0 0 1 %s %s' % (f(cx - r * 0.55), f(cy - r * 0.15), f(r * 0.6), f(r * 0.6),
                                          f(cx - r * 0.1), f(cy - r * 0.58)), stroke=PAPER, sw=1.3)


def hand_open(s, fillc, outline, o):
    """A spread open hand, index fingertip at about (5, 5), for a 32 x 32 box."""
    parts = [
        ('rect', 10.5, 12.5, 14, 15, 6),
        ('cap', 12.5, 15, 7.0, 7.0, 3.6),      # index, up-left
        ('cap', 16, 14, 14.6, 3.6, 3.6),       # middle
        ('cap', 19.6, 14, 20.6, 4.6, 3.6),     # ring
        ('cap', 22.6, 16, 26.2, 9.4, 3.4),     # little
        ('cap', 13, 22, 6.2, 18.4, 3.8),       # thumb
        ('rect', 13, 24, 10.5, 6.5, 2),         # wrist
    ]
    union(s, parts, fillc, outline, o)


def hand_point(s, fillc, outline, o):
    """A pointing hand; the tip of the index finger reaches (16, 0)."""
    w = 5.0
    top = o + w / 2
    parts = [
        ('cap', 16.5, top, 16.5, 16, w),      # index
        ('cap', 21, 12.6, 21, 17.5, 4),       # middle, folded
        ('cap', 25, 13.6, 25, 18.5, 4),       # ring
        ('cap', 28.5, 15.4, 28.5, 19.5, 3),   # little
        ('cap', 14.5, 22, 9.2, 16.4, 4.0),    # thumb
        ('rect', 14, 14.8, 16, 12.5, 5),      # palm
        ('rect', 16, 24, 12, 7, 1.5),         # wrist
    ]
    union(s, parts, fillc, outline, o)
    # knuckle creases
    for x, y0 in ((19.5, 12.5), (23.5, 13.2), (27.5, 14.4)):
        s.line(x, y0, x, y0 + 4.5, outline, 1)


# ================================================================ pictograms

def pictograms():
    s = Svg(32, 32)
    chain(s, 16, 16, 30, SLATE, 3.2, PAPER)
    save(s, 'pictograms/link.svg', 'picto')

    s = Svg(24, 24)
    note_paper(s, 3.5, 2.5, 17, 19, 6, stroke=SLATE, sw=1.5, lw=1.5)
    save(s, 'pictograms/note.svg', 'picto')


# ================================================================ cursors

def cursors():
    # flat hexagon: crosshair at (5, 5)
    s = Svg(32, 32)
    s.poly(hexpts(20, 20.5, 11, flat=True), fill=s.fill(TEAL, 0.45), stroke=INK, sw=1.5)
    crosshair(s, 5, 5)
    save(s, 'cursors/flathexagon.svg', 'cursor', (5, 5))

    def corner_shape(name, draw):
        s = Svg(32, 32)
        draw(s)
        pointer(s, 0.5, 0.5)
        save(s, 'cursors/%s.svg' % name, 'cursor', (0, 0))

    corner_shape('hexagon', lambda s: s.poly(hexpts(21, 20.5, 10.5), fill=s.fill(TEAL, 0.45), stroke=INK, sw=1.5))
    corner_shape('circle', lambda s: s.circle(20.5, 20.5, 10, fill=s.fill(VIOLET, 0.45), stroke=INK, sw=1.5))
    corner_shape('rectangle', lambda s: s.rect(10.5, 12.5, 20, 16, fill=s.fill(AMBER, 0.45), stroke=INK, sw=1.5))
    corner_shape('roundedrectangle',
                 lambda s: s.rect(10.5, 12.5, 20, 16, rx=5, fill=s.fill(GREEN, 0.45), stroke=INK, sw=1.5))

    # link and break link: pointer tip at (5, 5), chain to the lower right
    s = Svg(32, 32)
    chain(s, 21, 21, 20, INK, 2.2, PAPER)
    pointer(s, 5.5, 5.5, 0.9)
    save(s, 'cursors/link.svg', 'cursor', (5, 5))

    s = Svg(32, 32)
    chain(s, 21, 21, 21, INK, 2.2, PAPER, broken=True)
    pointer(s, 5.5, 5.5, 0.9)
    save(s, 'cursors/breaklink.svg', 'cursor', (5, 5))

    # delete: an eraser, its working end on (5, 5)
    s = Svg(32, 32)
    eraser(s, 5.2, 5.2, 45, 25, 11)
    save(s, 'cursors/delete.svg', 'cursor', (5, 5))

    # paint (24 x 24): a brush, the bristles' tip on (5, 5)
    s = Svg(24, 24)
    s.g(rot(45, 5.3, 5.3))
    s.path('M0 0 C1.5 -3.2 5 -3.4 6.5 -3 L6.5 3 C5 3.4 1.5 3.2 0 0 Z', fill=s.lin(TEAL_L, TEAL_D, 0, 0, 1, 0),
           stroke=INK, sw=1.1)
    s.rect(6.5, -3.2, 4.5, 6.4, fill=s.lin(STEEL_L, STEEL), stroke=INK, sw=1.1, rx=0.6)
    s.path('M11 -2.3 L21 -1.6 A1.6 1.6 0 0 1 21 1.6 L11 2.3 Z', fill=s.lin(AMBER_L, AMBER_D), stroke=INK, sw=1.1)
    s.end()
    save(s, 'cursors/paint.svg', 'cursor', (5, 5))

    # move: the pointer with six-colour four-way arrows
    s = Svg(32, 32)
    cx, cy, R = 20, 20, 11.2
    hw, sh, hl = 3.7, 1.4, 4.4

    def arm(angle):
        a = math.radians(angle)
        ux, uy = math.cos(a), math.sin(a)
        px, py = -uy, ux
        tip = (cx + ux * R, cy + uy * R)
        base = (cx + ux * (R - hl), cy + uy * (R - hl))
        return [tip, (base[0] + px * hw, base[1] + py * hw), (base[0] + px * sh, base[1] + py * sh),
                (cx + px * sh, cy + py * sh), (cx - px * sh, cy - py * sh),
                (base[0] - px * sh, base[1] - py * sh), (base[0] - px * hw, base[1] - py * hw)]

    arms = [(-90, TEAL), (0, AMBER), (90, CORAL), (180, VIOLET)]
    for a, c in arms:
        s.poly(arm(a), fill=INK, stroke=INK, sw=2.4)
    for a, c in arms:
        s.poly(arm(a), fill=c)
    s.circle(cx, cy, 2.6, fill=GREEN, stroke=INK, sw=1.1)
    pointer(s, 0.5, 0.5)
    save(s, 'cursors/move.svg', 'cursor', (0, 0))

    # pointing hand, fingertip on (16, 0)
    s = Svg(32, 32)
    hand_point(s, PAPER, INK, 1.0)
    save(s, 'cursors/pointing.svg', 'cursor', (16, 0))

    # note: a pencil whose point is on (5, 5), over a sticky note
    s = Svg(32, 32)
    note_paper(s, 12.5, 13.5, 17, 16, 5, stroke=INK, sw=1.3, lw=1.2)
    pencil(s, 5.3, 5.3, 45, 19, 5.2)
    save(s, 'cursors/note.svg', 'cursor', (5, 5))

    # erase note: an eraser on (5, 5), over a sticky note with a coral cross
    s = Svg(32, 32)
    note_paper(s, 12.5, 13.5, 17, 16, 5, stroke=INK, sw=1.3, lines=False)
    s.line(17, 17.5, 24, 24.5, CORAL_D, 2.2)
    s.line(24, 17.5, 17, 24.5, CORAL_D, 2.2)
    eraser(s, 5.2, 5.2, 45, 15, 8)
    save(s, 'cursors/erasenote.svg', 'cursor', (5, 5))

    # panning: an open hand, index fingertip on (5, 5)
    s = Svg(32, 32)
    hand_open(s, PAPER, INK, 1.1)
    save(s, 'cursors/panning.svg', 'cursor', (5, 5))


# ================================================================ ribbon

def rib(name, w=32, h=None):
    return Svg(w, h or w)


def ribbon():
    R = lambda s, name: save(s, 'ribbon/%s.svg' % name, 'ribbon')

    # ---- Shapes panel
    s = rib('hexagon'); hexagon(s, 16, 16, 13.5, TEAL); R(s, 'hexagon')
    s = rib('flat'); hexagon(s, 16, 16.5, 14, TEAL, flat=True); R(s, 'flat_hexagon')
    s = rib('rect'); s.rect(3.75, 7.75, 24.5, 17.5, fill=s.fill(AMBER), stroke=SLATE, sw=1.5); R(s, 'rectangle')
    s = rib('rrect'); s.rect(3.75, 7.75, 24.5, 17.5, rx=5.5, fill=s.fill(GREEN), stroke=SLATE, sw=1.5)
    R(s, 'rounded_rectangle')
    s = rib('circle'); s.circle(16, 16, 12.5, fill=s.fill(VIOLET), stroke=SLATE, sw=1.5); R(s, 'circle')

    s = rib('title')
    s.path('M6 5 H26 V11 H23.5 L22.5 8.5 H18.5 V23.5 L21 24.2 V27 H11 V24.2 L13.5 23.5 V8.5 H9.5 L8.5 11 H6 Z',
           fill=s.lin('#4A5B70', SLATE), stroke=SLATE, sw=1)
    s.line(4, 29.5, 28, 29.5, TEAL, 2, cap='round')
    R(s, 'title')

    s = rib('line')
    s.line(7, 25, 25, 7, SLATE, 2.5)
    for x, y in ((7, 25), (25, 7)):
        s.circle(x, y, 3.5, fill=s.fill(TEAL, 0.5), stroke=SLATE, sw=1.3)
    R(s, 'line')

    # ---- Actions panel
    s = rib('copy')
    page(s, 4.5, 3.5, 16, 20, fold=5)
    text_lines(s, 8, 11.5, [8, 6], 4, SLATE_L, 1.4)
    page(s, 11.5, 8.5, 16, 20, fold=5)
    text_lines(s, 15, 16.5, [8.5, 8.5, 6], 3.5, TEAL, 1.6)
    R(s, 'copy')

    s = rib('paste')
    s.rect(4.5, 5.5, 19, 23, rx=2.5, fill=s.fill(AMBER, 0.3), stroke=SLATE, sw=1.5)
    s.rect(9.5, 3.5, 9, 5, rx=1.5, fill=s.lin(STEEL_L, STEEL), stroke=SLATE, sw=1.3)
    page(s, 13.5, 12.5, 14, 16, fold=4)
    text_lines(s, 16.5, 19, [8, 8, 5.5], 3.2, TEAL, 1.6)
    R(s, 'paste')

    s = rib('undo', 16)
    s.path('M4.5 6.5 H10 A3.6 3.6 0 0 1 10 13.7 H5.5', stroke=TEAL_D, sw=2)
    s.poly([(1, 6.5), (5.6, 2.6), (5.6, 10.4)], fill=TEAL_D, stroke=TEAL_D, sw=0.8)
    R(s, 'undo')
    s = rib('redo', 16)
    s.path('M11.5 6.5 H6 A3.6 3.6 0 0 0 6 13.7 H10.5', stroke=TEAL_D, sw=2)
    s.poly([(15, 6.5), (10.4, 2.6), (10.4, 10.4)], fill=TEAL_D, stroke=TEAL_D, sw=0.8)
    R(s, 'redo')

    s = rib('selection')
    s.rect(3.5, 3.5, 20, 18, fill=TEAL, fill_opacity=0.15, stroke=TEAL_D, sw=1.5, stroke_dasharray='3,2')
    pointer(s, 14.5, 11.5, 1.3, stroke=SLATE)
    R(s, 'selection')

    s = rib('delete')
    eraser(s, 7, 24, -45, 23, 12, stroke=SLATE, sw=1.5, rubber_part=0.45)
    s.line(15, 28.5, 28, 28.5, SLATE_L, 1.5)
    s.line(4, 28.5, 11, 28.5, CORAL, 1.5)
    R(s, 'delete')

    s = rib('link'); chain(s, 16, 16, 29, SLATE, 2.8, TEAL_L); R(s, 'link')
    s = rib('break'); chain(s, 16, 16, 30, SLATE, 2.8, TEAL_L, broken=True); R(s, 'break_link')

    s = rib('addnote')
    note_paper(s, 3.5, 4.5, 21, 21, 7)
    badge(s, 24, 24, 6.5, GREEN_D, 'plus', 2)
    R(s, 'add_note')
    s = rib('delnote')
    note_paper(s, 3.5, 4.5, 21, 21, 7)
    badge(s, 24, 24, 6.5, CORAL, 'cross', 2)
    R(s, 'delete_note')

    s = rib('properties', 24)
    hexagon(s, 9.5, 10, 8, TEAL, sw=1.3)
    gear(s, 16.5, 16.5, 6.8, sw=1.1, centre=PAPER)
    R(s, 'properties')

    # ---- Colours panel (24 x 24 toggles)
    s = rib('shape_colour', 24)
    hexagon(s, 10, 13, 9, TEAL, sw=1.3)
    s.g(rot(-45 - 90, 12.5, 12))
    s.path('M0 0 C1.3 -2.7 4.2 -2.9 5.5 -2.5 L5.5 2.5 C4.2 2.9 1.3 2.7 0 0 Z', fill=CORAL, stroke=SLATE, sw=1)
    s.rect(5.5, -2.7, 3.8, 5.4, fill=s.lin(STEEL_L, STEEL), stroke=SLATE, sw=1, rx=0.5)
    s.path('M9.3 -2 L16 -1.4 A1.4 1.4 0 0 1 16 1.4 L9.3 2 Z', fill=s.lin(AMBER_L, AMBER_D), stroke=SLATE, sw=1)
    s.end()
    R(s, 'shape_colour')

    s = rib('text_colour', 24)
    s.path('M5 17 L10.5 2.5 H13.5 L19 17 H16 L14.6 13 H9.4 L8 17 Z M10.3 10.5 H13.7 L12 5.7 Z',
           fill=SLATE, fill_rule='evenodd')
    s.rect(3.5, 18.5, 17, 4, rx=1, fill=s.lin(CORAL_L, CORAL), stroke=SLATE, sw=1)
    R(s, 'text_colour')

    # ---- Cluster panel
    s = rib('cluster')
    s.rect(2.75, 3.75, 26.5, 24.5, rx=4, fill=s.lin('#F1ECFC', VIOLET_L), stroke=VIOLET_D, sw=1.5)
    s.path('M2.75 9.5 V7.75 A4 4 0 0 1 6.75 3.75 H25.25 A4 4 0 0 1 29.25 7.75 V9.5 Z', fill=s.fill(VIOLET, 0.25),
           stroke=VIOLET_D, sw=1.5)
    s.line(7, 6.75, 16, 6.75, PAPER, 1.5)
    for cx, cy, c in ((11.4, 15.6, TEAL), (20.6, 15.6, AMBER), (16, 23.2, TEAL)):
        hexagon(s, cx, cy, 5, c, sw=1.1)
    R(s, 'cluster')

    s = rib('reorganise', 16)
    s.rect(0.75, 0.75, 14.5, 14.5, rx=2.5, fill=VIOLET_L, stroke=VIOLET_D, sw=1.5)
    for x in (3, 9):
        for y in (3, 9):
            s.rect(x, y, 4, 4, fill=TEAL if (x + y) % 12 else AMBER, rx=0.5)
    R(s, 'reorganise')

    s = rib('uncluster', 24)
    s.rect(1.75, 6.75, 15.5, 15.5, rx=3, fill=VIOLET_L, fill_opacity=0.6, stroke=VIOLET_D, sw=1.3,
           stroke_dasharray='2.5,1.8')
    hexagon(s, 7.5, 15.5, 4.2, TEAL, sw=1)
    hexagon(s, 18.5, 6.5, 4.6, AMBER, sw=1)
    s.line(11.5, 13, 13.5, 11, SLATE, 1.4)
    arrowhead(s, 15, 9.5, -45, 3.2, 2.2, SLATE)
    R(s, 'uncluster')

    # ---- Connection panel (24 x 24)
    def conn_tail(s, x, y):
        s.circle(x, y, 2.8, fill=s.fill(TEAL, 0.4), stroke=SLATE, sw=1.1)

    s = rib('straight', 24)
    s.line(5, 19, 16.5, 7.5, SLATE, 2)
    arrowhead(s, 20.5, 3.5, -45, 6.5, 3.6, SLATE)
    conn_tail(s, 5, 19)
    R(s, 'straight_arrow')

    s = rib('stairs', 24)
    s.path('M4.5 19.5 H11.5 V6.5 H16', stroke=SLATE, sw=2, join='miter', cap='butt')
    arrowhead(s, 22, 6.5, 0, 6.5, 3.6, SLATE)
    conn_tail(s, 4.5, 19.5)
    R(s, 'stairs_arrow')

    s = rib('curved', 24)
    s.path('M4.5 19.5 C13 19.5 8 6 16 6', stroke=SLATE, sw=2)
    arrowhead(s, 22, 6, 0, 6.5, 3.6, SLATE)
    conn_tail(s, 4.5, 19.5)
    R(s, 'curved_arrow')

    # ---- Model page
    s = rib('new')
    page(s, 6.5, 3.5, 19, 25, fold=6)
    s.path('M24 17 L25.3 21.7 L30 23 L25.3 24.3 L24 29 L22.7 24.3 L18 23 L22.7 21.7 Z', fill=AMBER,
           stroke=AMBER_D, sw=0.8)
    R(s, 'new')

    s = rib('new_shapes')
    page(s, 5.5, 2.5, 21, 27, fold=6)
    hexagon(s, 12, 11, 4.5, TEAL, sw=1.1)
    s.rect(16.5, 14.5, 7, 5, fill=s.fill(AMBER), stroke=SLATE, sw=1.1)
    s.circle(12, 22, 3.5, fill=s.fill(VIOLET), stroke=SLATE, sw=1.1)
    s.circle(20, 24.5, 2.6, fill=s.fill(GREEN), stroke=SLATE, sw=1.1)
    R(s, 'new_with_shapes')

    s = rib('open')
    s.path('M3.5 26.5 V7.5 A1.5 1.5 0 0 1 5 6 H11.5 L14 8.5 H24.5 A1.5 1.5 0 0 1 26 10 V13', fill=s.fill(AMBER_D, 0.3),
           stroke=SLATE, sw=1.5)
    page(s, 8.5, 9.5, 15, 12, fold=3, sw=1.2)
    s.path('M3.5 26.5 L8 14.5 H30 L25.5 26.5 Z', fill=s.lin(AMBER_L, AMBER), stroke=SLATE, sw=1.5)
    R(s, 'open')

    s = rib('import_text')
    page(s, 5.5, 3.5, 21, 25, fold=6)
    s.rect(5.5, 3.5, 15, 5, fill=TEAL, fill_opacity=0.0)
    text_lines(s, 9.5, 11.5, [9, 13, 13, 10, 12], 3.6, SLATE_L, 1.6)
    s.line(9.5, 11.5, 18.5, 11.5, TEAL, 2.2)
    R(s, 'import_text')

    def floppy(s, x, y, sz, body=TEAL):
        k = sz / 26.0
        X = lambda v: x + v * k
        Y = lambda v: y + v * k
        s.path(pathd([(X(0), Y(0)), (X(21), Y(0)), (X(26), Y(5)), (X(26), Y(26)), (X(0), Y(26))]),
               fill=s.fill(body, 0.3), stroke=SLATE, sw=1.5)
        s.rect(X(5), Y(0), 14 * k, 8 * k, fill=s.lin(STEEL_L, STEEL), stroke=SLATE, sw=1.1)
        s.rect(X(14.5), Y(1.6), 2.6 * k, 4.8 * k, fill=SLATE)
        s.rect(X(4), Y(13), 18 * k, 13 * k, fill=PAPER, stroke=SLATE, sw=1.1)
        s.line(X(7), Y(17.5), X(19), Y(17.5), SLATE_L, 1.2)
        s.line(X(7), Y(21.5), X(16), Y(21.5), SLATE_L, 1.2)

    s = rib('save'); floppy(s, 3, 3, 26); R(s, 'save')
    s = rib('save_as'); floppy(s, 2, 2, 22); pencil(s, 14.5, 29.5, -45, 19, 5.4, body=AMBER, stroke=SLATE); R(s, 'save_as')

    s = rib('save_picture')
    s.rect(2.75, 4.75, 26.5, 21.5, rx=2, fill=s.lin('#D8F3F7', '#A9E3EC'), stroke=SLATE, sw=1.5)
    s.circle(21.5, 11, 3, fill=AMBER, stroke=AMBER_D, sw=0.8)
    s.path('M3.5 23 L11.5 13 L17 19.5 L20.5 16 L28.5 24 V25.5 H3.5 Z', fill=s.fill(GREEN_D, 0.35))
    s.rect(2.75, 4.75, 26.5, 21.5, rx=2, stroke=SLATE, sw=1.5)
    floppy(s, 18.5, 18.5, 12.5)
    R(s, 'save_picture')

    s = rib('snap')
    s.path('M7 15 V10.5 A8 8 0 0 1 23 10.5 V15', stroke=SLATE, sw=7.5, cap='butt')
    s.path('M7 15 V10.5 A8 8 0 0 1 23 10.5 V15', stroke=s.lin(CORAL_L, CORAL, 0, 0, 1, 0), sw=4.8, cap='butt')
    for x in (7, 23):
        s.rect(x - 3.1, 14.5, 6.2, 4.2, fill=s.lin(PAPER, STEEL), stroke=SLATE, sw=1.3)
    hexagon(s, 15, 25.5, 5.2, TEAL, sw=1.2)
    R(s, 'snap')

    s = rib('print')
    page(s, 9.5, 2.5, 13, 9, fold=0.01, sw=1.3)
    s.rect(3.5, 10.5, 25, 12, rx=2.5, fill=s.lin('#6E7E93', SLATE), stroke=SLATE, sw=1.5)
    s.rect(8.5, 17.5, 15, 12, fill=PAPER, stroke=SLATE, sw=1.3)
    text_lines(s, 11, 22, [10, 7], 3.5, TEAL, 1.5)
    s.circle(24.5, 14, 1.3, fill=GREEN)
    R(s, 'print')

    s = rib('preview')
    page(s, 3.5, 2.5, 18, 24, fold=5)
    text_lines(s, 7, 9, [9, 11, 6], 3.6, SLATE_L, 1.4)
    magnifier(s, 18, 19, 6, 27.5, 28.5, sw=1.8, handle_w=3.4)
    R(s, 'preview')

    s = rib('page_setup')
    s.path(pathd([(2.5, 6.5), (23.5, 6.5), (29.5, 12.5), (29.5, 25.5), (2.5, 25.5)]), fill=s.lin(PAPER, PAPER_S),
           stroke=SLATE, sw=1.5)
    s.path(pathd([(23.5, 6.5), (23.5, 12.5), (29.5, 12.5)], close=False), fill=STEEL_L, stroke=SLATE, sw=1.5)
    s.rect(6.5, 10.5, 13, 11, stroke=TEAL_D, sw=1.2, stroke_dasharray='2,1.5')
    gear(s, 23.5, 23.5, 7.2, sw=1.2, centre=PAPER)
    R(s, 'page_setup')

    s = rib('brainstorming')
    for a in (-90, -45, -135, 0, 180):
        r = math.radians(a)
        s.line(16 + 11.5 * math.cos(r), 12 + 11.5 * math.sin(r), 16 + 14.5 * math.cos(r), 12 + 14.5 * math.sin(r),
               AMBER_D, 1.6)
    s.path('M16 3.5 A8.5 8.5 0 0 1 21 18.8 V21.5 H11 V18.8 A8.5 8.5 0 0 1 16 3.5 Z',
           fill=s.rad('#FFF6D5', AMBER, 0.4, 0.35, 0.75), stroke=SLATE, sw=1.5)
    s.path('M13.5 18 V14 L16 16 L18.5 14 V18', stroke=AMBER_D, sw=1.1)
    s.rect(11, 21.5, 10, 6, rx=1.5, fill=s.lin(STEEL_L, STEEL), stroke=SLATE, sw=1.3)
    s.line(11.5, 24.5, 20.5, 24.5, SLATE, 1)
    s.path('M13.5 27.5 A2.5 2 0 0 0 18.5 27.5', fill=SLATE, stroke=SLATE, sw=1.3)
    R(s, 'brainstorming')

    def sparkle(s, cx, cy, r, colour, stroke=None, sw=0.8):
        k = r * 0.28
        s.path('M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z' % (
            f(cx), f(cy - r), f(cx + k), f(cy - k), f(cx + r), f(cy), f(cx + k), f(cy + k), f(cx), f(cy + r),
            f(cx - k), f(cy + k), f(cx - r), f(cy), f(cx - k), f(cy - k), f(cx), f(cy - r)),
            fill=colour, stroke=stroke, sw=sw)

    s = rib('ask_ai')
    s.path('M6 4.5 H23 A3.5 3.5 0 0 1 26.5 8 V18 A3.5 3.5 0 0 1 23 21.5 H13 L7 27 V21.5 H6 '
           'A3.5 3.5 0 0 1 2.5 18 V8 A3.5 3.5 0 0 1 6 4.5 Z', fill=s.fill(TEAL, 0.3), stroke=SLATE, sw=1.5)
    sparkle(s, 13, 13, 6.5, PAPER)
    sparkle(s, 20.5, 9.5, 3, PAPER)
    sparkle(s, 26, 25.5, 4.5, AMBER, AMBER_D)
    R(s, 'ask_ai')

    s = rib('collapse')
    s.rect(3.75, 12.75, 24.5, 6.5, rx=2.5, fill=s.fill(VIOLET, 0.3), stroke=VIOLET_D, sw=1.5)
    s.line(7.5, 16, 16, 16, PAPER, 1.5)
    for y0, y1 in ((2.5, 7.5), (29.5, 24.5)):
        s.line(16, y0, 16, y1 + (0 if y0 < y1 else 0), SLATE, 2)
        arrowhead(s, 16, y1 + (2.5 if y0 < y1 else -2.5), 90 if y0 < y1 else -90, 5, 3.6, SLATE)
    R(s, 'collapse')

    s = rib('expand')
    s.rect(3.75, 10.75, 24.5, 10.5, rx=2.5, fill=s.lin('#F1ECFC', VIOLET_L), stroke=VIOLET_D, sw=1.5)
    s.path('M3.75 14.5 V13.25 A2.5 2.5 0 0 1 6.25 10.75 H25.75 A2.5 2.5 0 0 1 28.25 13.25 V14.5 Z',
           fill=s.fill(VIOLET, 0.3), stroke=VIOLET_D, sw=1.5)
    hexagon(s, 12, 17.5, 2.8, TEAL, sw=0.9)
    hexagon(s, 18.5, 17.5, 2.8, AMBER, sw=0.9)
    for y0, tip in ((7.5, 1.5), (24.5, 30.5)):
        s.line(16, y0, 16, (y0 + tip) / 2, SLATE, 2)
        arrowhead(s, 16, tip, -90 if tip < y0 else 90, 5, 3.6, SLATE)
    R(s, 'expand')

    s = rib('distill')
    for cx, c in ((9, VIOLET), (16, TEAL), (23, AMBER)):
        hexagon(s, cx, 5.2, 3.6, c, sw=1)
    s.path('M3.5 10.5 H28.5 L18.5 19.5 V23 H13.5 V19.5 Z', fill=s.lin(STEEL_L, STEEL), stroke=SLATE, sw=1.5)
    s.path('M7 12 H25', stroke=PAPER, sw=1.3)
    hexagon(s, 16, 26.8, 4.4, TEAL, sw=1.2)
    R(s, 'distill')

    s = rib('show_icons', 16)
    note_paper(s, 0.5, 6.5, 9, 9, 3, sw=1, lines=False)
    s.line(2.5, 10, 6.5, 10, SLATE, 1)
    s.g(rot(-45, 10.6, 5.4))
    s.path(stadium_d(-2.4, 0, 7.6, 3.6), stroke=TEAL_D, sw=1.5)
    s.path(stadium_d(2.4, 0, 7.6, 3.6), stroke=TEAL_D, sw=1.5)
    s.end()
    R(s, 'show_icons')

    s = rib('show_numbers', 16)
    hexagon(s, 8, 8, 7.5, TEAL, sw=1)
    s.path('M5.2 5.6 L6.6 4.5 V11.5', stroke=PAPER, sw=1.4, join='miter')
    s.path('M8.6 5.7 C8.8 4.2 11.6 4.1 11.6 6.1 C11.6 7.6 8.7 9.4 8.5 11.5 H11.9', stroke=PAPER, sw=1.4)
    R(s, 'show_numbers')

    s = rib('parameters')
    gear(s, 16, 16, 13.5, colour=SLATE_L, sw=1.5, centre=TEAL, teeth=9)
    R(s, 'parameters')

    # ---- Display page
    s = rib('full', 30)
    s.rect(7.5, 8.5, 15, 13, rx=1.5, fill=s.fill(TEAL, 0.4), stroke=SLATE, sw=1.5)
    for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        cx, cy = 15 + sx * 12, 15 + sy * 12
        s.path('M%s %s V%s M%s %s H%s' % (f(cx), f(cy - sy * 5.5), f(cy), f(cx), f(cy), f(cx - sx * 5.5)),
               stroke=SLATE, sw=2)
        s.line(cx - sx * 1.5, cy - sy * 1.5, cx - sx * 5, cy - sy * 5, SLATE, 1.6)
    R(s, 'full_screen')

    s = rib('zoom_in')
    magnifier(s, 13, 13, 9.5, 28, 28)
    s.line(8.5, 13, 17.5, 13, SLATE, 2.4)
    s.line(13, 8.5, 13, 17.5, SLATE, 2.4)
    R(s, 'zoom_in')

    s = rib('zoom_out')
    magnifier(s, 13, 13, 9.5, 28, 28)
    s.line(8.5, 13, 17.5, 13, SLATE, 2.4)
    R(s, 'zoom_out')

    s = rib('zoom_fit')
    for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        cx, cy = 16 + sx * 12.5, 16 + sy * 12.5
        s.path('M%s %s V%s H%s' % (f(cx), f(cy - sy * 6), f(cy), f(cx - sx * 6)), stroke=TEAL_D, sw=2.2)
    hexagon(s, 12.2, 13, 4.4, TEAL, sw=1.1)
    hexagon(s, 19.8, 13, 4.4, AMBER, sw=1.1)
    hexagon(s, 16, 19.6, 4.4, VIOLET, sw=1.1)
    R(s, 'zoom_to_fit')

    s = rib('panning')
    hand_open(s, s.lin(PAPER, '#E6EBF0'), SLATE, 1.2)
    R(s, 'panning')

    # ---- Alignment panel
    def bars(s, w, h, vertical_line, where):
        """Two bars aligned on a guide; vertical_line: guide is vertical (left/centre/right)."""
        if vertical_line:
            L1, L2 = 15, 10
            x = {'left': 4.5, 'centre': 12, 'right': 19.5}[where]
            for i, (L, c, y) in enumerate(((L1, TEAL, 3.5), (L2, AMBER, 12.5))):
                x0 = {'left': x + 1.5, 'centre': x - L / 2, 'right': x - 1.5 - L}[where]
                s.rect(x0, y, L, 6, rx=1, fill=s.fill(c, 0.35), stroke=SLATE, sw=1)
            s.line(x, 1, x, 21, SLATE, 1.5 if where != 'centre' else 1.3,
                   stroke_dasharray='2,1.5' if where == 'centre' else None)
        else:
            L1, L2 = 15, 10
            y = {'top': 4.5, 'middle': 12, 'bottom': 19.5}[where]
            for L, c, x in ((L1, TEAL, 3.5), (L2, AMBER, 12.5)):
                y0 = {'top': y + 1.5, 'middle': y - L / 2, 'bottom': y - 1.5 - L}[where]
                s.rect(x, y0, 6, L, rx=1, fill=s.lin(light(c, 0.35), c, 0, 0, 1, 0), stroke=SLATE, sw=1)
            s.line(1, y, 21, y, SLATE, 1.5 if where != 'middle' else 1.3,
                   stroke_dasharray='2,1.5' if where == 'middle' else None)

    for where in ('left', 'centre', 'right'):
        s = Svg(24, 22); bars(s, 24, 22, True, where); R(s, 'align_' + where)
    for where in ('top', 'middle', 'bottom'):
        s = Svg(22, 24); bars(s, 22, 24, False, where); R(s, 'align_' + where)


# ================================================================ splash and icon

def splash():
    s = Svg(225, 223)
    s.rect(0, 0, 225, 223, fill=s.lin('#FFFFFF', '#E3F1F4', 0, 0, 0.4, 1))
    # faint large hexagon pattern in the corner for depth
    for cx, cy, r in ((206, 18, 30), (18, 200, 26)):
        s.poly(hexpts(cx, cy, r), fill=TEAL, fill_opacity=0.06)
    cx, cy, r = 112.5, 77, 27.5
    w = math.sqrt(3) * r
    cells = [  # (dx, dy, colour)
        (-0.5, -1, TEAL_L), (0.5, -1, AMBER),
        (-1, 0, VIOLET), (0, 0, TEAL), (1, 0, '#14919F'),
        (-0.5, 1, TEAL), (0.5, 1, GREEN),
    ]
    # lone ideas joined to the cluster (drawn first: the hexagons cover the line ends)
    lone_hex = (cx - 1.5 * w + 2, cy - 48)
    lone_circle = (cx + 1.5 * w - 2, cy + 1.5 * r + 16)
    s.line(lone_hex[0], lone_hex[1], cx - 0.5 * w, cy - 1.5 * r, SLATE_L, 1.6)
    s.line(lone_circle[0], lone_circle[1], cx + 0.5 * w, cy + 1.5 * r, SLATE_L, 1.6)
    for dx, dy, c in cells:
        x, y = cx + dx * w, cy + dy * 1.5 * r
        s.poly(hexpts(x + 2.5, y + 3.5, r - 1.6), fill=SLATE, fill_opacity=0.10)
    for dx, dy, c in cells:
        x, y = cx + dx * w, cy + dy * 1.5 * r
        s.poly(hexpts(x, y, r - 1.6), fill=s.lin(light(c, 0.45), c, 0.2, 0, 0.7, 1), stroke=dark(c, 0.25), sw=1.2)
        s.path(pathd(hexpts(x, y, r - 5)[4:] + hexpts(x, y, r - 5)[:1], close=False), stroke=PAPER,
               sw=1.4, stroke_opacity=0.45)
    s.poly(hexpts(lone_hex[0], lone_hex[1], 11), fill=s.fill(CORAL, 0.35), stroke=dark(CORAL, 0.25), sw=1.1)
    s.circle(lone_circle[0], lone_circle[1], 9, fill=s.fill(VIOLET, 0.35), stroke=dark(VIOLET, 0.25), sw=1.1)
    # the band y = 150..205 stays plain for the title and version texts
    s.rect(0, 208, 225, 15, fill=s.lin(TEAL, TEAL_D, 0, 0, 1, 0))
    s.rect(6.5, 6.5, 212, 197, rx=10, stroke=TEAL, sw=1, stroke_opacity=0.35)
    save(s, 'splash.svg', 'brand', label='splash')


def icon():
    s = Svg(256, 256)
    r = 66
    w = math.sqrt(3) * r
    cx, cy = 128, 128
    cells = [(-0.5, -0.75, TEAL), (0.5, -0.75, VIOLET), (0, 0.75, AMBER)]
    for dx, dy, c in cells:
        x, y = cx + dx * w, cy + dy * r
        s.poly(hexpts(x, y, r - 4), fill=s.lin(light(c, 0.4), c, 0.2, 0, 0.7, 1), stroke=dark(c, 0.3), sw=9)
        hp = hexpts(x, y, r - 20)
        s.path(pathd(hp[4:] + hp[:1], close=False), stroke=PAPER, sw=9, stroke_opacity=0.5)
    save(s, 'icon.svg', 'brand', label='icon')


if __name__ == '__main__':
    pictograms()
    cursors()
    ribbon()
    splash()
    icon()
    with open('/tmp/art-preview/manifest.txt', 'w') as fh:
        fh.write('\n'.join(MANIFEST) + '\n')
    print(len(MANIFEST), 'files')
