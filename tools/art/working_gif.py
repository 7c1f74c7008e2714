#!/usr/bin/env python3
"""Draws resources/working.gif, the "Working..." animation shown while an AI provider answers.

Six hexagons in the program's colours (teal, violet, amber) sit in a ring; a soft wave of colour
goes round it, each hexagon swelling a little and filling in as the wave passes, then fading back
to a pale outline. 150 x 150 pixels on white, 24 frames of 60 ms, looping. Needs ImageMagick's
`convert` (scripts/deps.sh installs it).

    python3 tools/art/working_gif.py [output.gif]
"""
import math
import os
import subprocess
import sys
import tempfile

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'resources', 'working.gif')

SIZE = 150
FRAMES = 24
DELAY_CS = 6  # hundredths of a second per frame
SCALE = 4     # drawn large, then reduced: smooth edges without a ragged palette

# Same palette as the rest of the art (tools/art/generate_art.py).
TEAL, TEAL_D = '#1BA8B8', '#117A87'
VIOLET, VIOLET_D = '#9370DB', '#6A4BBE'
AMBER, AMBER_D = '#F2A541', '#C97F1F'
SLATE = '#5D6B7E'
COLOURS = [(TEAL, TEAL_D), (VIOLET, VIOLET_D), (AMBER, AMBER_D)] * 2


def rgb(c):
    c = c.lstrip('#')
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def mix(c1, c2, t):
    a, b = rgb(c1), rgb(c2)
    return '#%02X%02X%02X' % tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def hexagon(cx, cy, r):
    """Pointy-top hexagon, as the program draws its hexagon shapes."""
    pts = []
    for k in range(6):
        a = math.radians(60 * k - 90)
        pts.append('%.1f,%.1f' % ((cx + r * math.cos(a)) * SCALE, (cy + r * math.sin(a)) * SCALE))
    return ' '.join(pts)


def frame_commands(i):
    cmds = []
    ring = 40
    for k in range(6):
        angle = math.radians(60 * k - 90)
        cx, cy = SIZE / 2 + ring * math.cos(angle), SIZE / 2 + ring * math.sin(angle)
        # The wave: 1 when it stands on this hexagon, easing to 0 half a turn away.
        phase = (i / FRAMES - k / 6) % 1.0
        wave = max(0.0, math.cos(2 * math.pi * min(phase, 1 - phase))) ** 2
        fill_c, line_c = COLOURS[k]
        fill = mix('#FFFFFF', fill_c, 0.18 + 0.82 * wave)
        line = mix('#D5DCE3', line_c, wave)
        r = 15 + 3 * wave
        cmds += ['-fill', fill, '-stroke', line, '-strokewidth', str(2.5 * SCALE),
                 '-draw', 'polygon ' + hexagon(cx, cy, r)]
    # A quiet hexagon outline in the middle holds the ring together.
    cmds += ['-fill', 'none', '-stroke', mix('#FFFFFF', SLATE, 0.35), '-strokewidth',
             str(2 * SCALE), '-draw', 'polygon ' + hexagon(SIZE / 2, SIZE / 2, 12)]
    return cmds


def main():
    with tempfile.TemporaryDirectory() as tmp:
        frames = []
        for i in range(FRAMES):
            path = os.path.join(tmp, 'f%02d.png' % i)
            subprocess.run(['convert', '-size', '%dx%d' % (SIZE * SCALE, SIZE * SCALE),
                            'xc:white'] + frame_commands(i) +
                           ['-resize', '%dx%d' % (SIZE, SIZE), path], check=True)
            frames.append(path)
        # One palette for every frame, no dithering: the frames stay calm, without speckles.
        palette = os.path.join(tmp, 'palette.png')
        subprocess.run(['convert'] + frames + ['+append', '+dither', '-colors', '255', palette],
                       check=True)
        subprocess.run(['convert', '-delay', str(DELAY_CS), '-loop', '0'] + frames +
                       ['+dither', '-remap', palette, '-strip', OUT], check=True)


if __name__ == '__main__':
    main()
