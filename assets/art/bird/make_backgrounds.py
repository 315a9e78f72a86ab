# Writes the bird game's two backgrounds as SVG into this folder: python3 make_backgrounds.py
# They are drawn wider and taller than the portrait screen and shown uncut at their own shape,
# centred: a portrait screen sees the middle, a landscape or a taller one sees more of the same
# sky, and nothing is ever stretched.
import os

OUT = os.path.dirname(os.path.abspath(__file__))
WIDE, TALL = 3420, 2400
# Where the portrait screen's 1080 x 1920 sits inside.
X0, Y0 = (WIDE - 1080) // 2, (TALL - 1920) // 2


def svg(name, body):
    with open(os.path.join(OUT, name), 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDE}" height="{TALL}" viewBox="0 0 {WIDE} {TALL}">\n'
                f'{body.strip()}\n</svg>\n')


def puff(x, y, rx, ry):
    return f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}"/>'


# The play field's sky: faint clouds everywhere, the portrait ones where they always were.
clouds = ''
for k, (x, y) in enumerate(((230, 300), (820, 760), (300, 1280), (860, 1640), (-700, 200), (-420, 900),
                            (-860, 1500), (-300, 2000), (1500, 420), (1760, 1100), (1420, 1760), (1900, 2050),
                            (-600, -150), (1300, -120))):
    clouds += puff(X0 + x, Y0 + y, 140 + k % 3 * 10, 44) + puff(X0 + x + 70, Y0 + y - 30, 90, 50)
svg('sky.svg', f'''
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#5BC0F8"/>
      <stop offset="0.6" stop-color="#9EDCFF"/>
      <stop offset="1" stop-color="#D8F3FF"/>
    </linearGradient>
  </defs>
  <rect width="{WIDE}" height="{TALL}" fill="url(#sky)"/>
  <g fill="#FFFFFF" opacity="0.45">
    {clouds}
  </g>''')

# The panels' backdrop: the sun, two clouds and rolling hills across the whole width.
cloud = 'a56 56 0 0 1 94 -32 a72 72 0 0 1 128 32 a48 48 0 0 1 0 88 h-222 a48 48 0 0 1 0 -88 z'
puffs = ''.join(f'<path d="M{X0 + x} {Y0 + y} {cloud}"/>' for x, y in ((90, 640), (780, 1150), (-900, 420), (1500, 820),
                                                                         (-500, 1240), (1850, 300)))


def hills(top, low, high, span):
    d = f'M{-span} {Y0 + top}'
    x = -span
    k = 0
    while x < WIDE + span:
        d += f' C{x + span // 3} {Y0 + (high if k % 2 == 0 else low)} {x + 2 * span // 3} {Y0 + (high if k % 2 == 0 else low)} {x + span} {Y0 + top}'
        x += span
        k += 1
    return d + f' V{TALL + 20} H{-span} Z'


dots = ''.join(f'<circle cx="{X0 + x}" cy="{Y0 + y}" r="14"/>' for x, y in ((180, 1790), (420, 1840), (820, 1810), (-600, 1830),
                                                                              (-260, 1880), (1300, 1850), (1700, 1800)))
reds = ''.join(f'<circle cx="{X0 + x}" cy="{Y0 + y}" r="6"/>' for x, y in ((180, 1790), (420, 1840), (820, 1810), (-600, 1830),
                                                                             (-260, 1880), (1300, 1850), (1700, 1800)))
svg('backdrop.svg', f'''
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#4FB3F0"/>
      <stop offset="1" stop-color="#C9EEFF"/>
    </linearGradient>
  </defs>
  <rect width="{WIDE}" height="{TALL}" fill="url(#sky)"/>
  <circle cx="{X0 + 960}" cy="{Y0 + 110}" r="120" fill="#FFE066" stroke="#FFB703" stroke-width="14"/>
  <g fill="#FFFFFF" stroke="#B9E2F7" stroke-width="8">{puffs}</g>
  <path d="{hills(1540, 1460, 1640, 540)}" fill="#8ED96B" stroke="#4C9A3A" stroke-width="10"/>
  <path d="{hills(1700, 1630, 1770, 660)}" fill="#6CC24A" stroke="#4C9A3A" stroke-width="10"/>
  <g fill="#FFFFFF">{dots}</g>
  <g fill="#FF5A5F">{reds}</g>''')
