# Writes the elevator game's pictures as SVG into this folder: python3 make_art.py
import math
import os

OUT = os.path.dirname(os.path.abspath(__file__))
os.makedirs(OUT, exist_ok=True)
INK = '#2B2B3A'

def svg(name, w, h, body):
    with open(os.path.join(OUT, name), 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body.strip()}\n</svg>\n')

def round_icon(name, colour, glyph):
    svg(name, 200, 200, f'''
  <circle cx="100" cy="104" r="90" fill="{INK}"/>
  <circle cx="100" cy="96" r="88" fill="{colour}" stroke="{INK}" stroke-width="10"/>
  {glyph}''')

# --- background: the building with its lift shaft and three floors -----------------------------
# Canvas y of the stops: -520, -40, 440 (svg y 1480, 1000, 520); the floor under each is 130 lower.
floors = [1610, 1130, 650]
windows = ''
for top in (360, 760, 1240):
    for x in (110, 250, 740, 880):
        windows += f'<rect x="{x}" y="{top + 70}" width="90" height="110" rx="14" fill="#BDE8FF" stroke="{INK}" stroke-width="8"/>'
        windows += f'<path d="M{x + 45} {top + 70} V{top + 180} M{x} {top + 125} H{x + 90}" stroke="{INK}" stroke-width="6"/>'
slabs = ''
for i, y in enumerate(floors):
    slabs += f'<rect x="-10" y="{y}" width="1100" height="30" fill="#C98B5B" stroke="{INK}" stroke-width="8"/>'
    # The door frame of the stop.
    slabs += f'<path d="M380 {y} V{y - 290} H700 V{y}" fill="none" stroke="#FF9F1C" stroke-width="16" stroke-linejoin="round"/>'
building = f'''
  <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8FD8FF"/><stop offset="1" stop-color="#D9F4FF"/></linearGradient></defs>
  <rect width="1080" height="1920" fill="url(#sky)"/>
  <g fill="#FFFFFF" stroke="#7FB8D8" stroke-width="10">
    <path d="M60 300 q0 -60 70 -60 q30 -50 90 -30 q50 -25 85 25 q60 0 60 65 z"/>
    <path d="M780 260 q0 -50 60 -50 q25 -45 80 -25 q45 -20 75 20 q50 0 50 55 z"/>
  </g>
  <path d="M40 360 L540 250 L1040 360 Z" fill="#FF595E" stroke="{INK}" stroke-width="12" stroke-linejoin="round"/>
  <rect x="60" y="350" width="960" height="1300" fill="#FFE3B3" stroke="{INK}" stroke-width="12"/>
  {windows}
  <rect x="390" y="360" width="300" height="1290" fill="#5B6C8F" stroke="{INK}" stroke-width="10"/>
  <path d="M420 360 V1650 M660 360 V1650" stroke="#A7B4CC" stroke-width="12"/>
  <path d="M540 360 V1650" stroke="#485672" stroke-width="6" stroke-dasharray="24 18"/>
  {slabs}
  <rect x="-10" y="1640" width="1100" height="300" fill="#7ED957" stroke="#4E9E43" stroke-width="12"/>
  <g fill="#4E9E43"><circle cx="120" cy="1760" r="14"/><circle cx="300" cy="1820" r="10"/><circle cx="820" cy="1780" r="14"/><circle cx="960" cy="1850" r="10"/></g>
'''
svg('background.svg', 1080, 1920, building)
# Behind the panels the building is dimmed. The dim is part of the picture, so the screen is one
# opaque copy instead of the building and a blend over the whole of it.
svg('background_dim.svg', 1080, 1920, building + '<rect width="1080" height="1920" fill="#1B3A6B" fill-opacity="0.4"/>')

# --- the character and its four skins ----------------------------------------------------------
def chick(name, body, belly, wing, extra_back='', extra_front=''):
    svg(name, 400, 440, f'''
  {extra_back}
  <path d="M200 40 C300 40 360 140 360 250 C360 360 290 420 200 420 C110 420 40 360 40 250 C40 140 100 40 200 40 Z" fill="{body}" stroke="{INK}" stroke-width="14"/>
  <path d="M200 250 C260 250 300 300 300 350 C300 400 250 412 200 412 C150 412 100 400 100 350 C100 300 140 250 200 250 Z" fill="{belly}"/>
  <path d="M46 250 C10 230 10 300 60 300" fill="{wing}" stroke="{INK}" stroke-width="12"/>
  <path d="M354 250 C390 230 390 300 340 300" fill="{wing}" stroke="{INK}" stroke-width="12"/>
  <circle cx="150" cy="190" r="30" fill="#FFFFFF" stroke="{INK}" stroke-width="10"/>
  <circle cx="250" cy="190" r="30" fill="#FFFFFF" stroke="{INK}" stroke-width="10"/>
  <circle cx="156" cy="196" r="14" fill="{INK}"/>
  <circle cx="244" cy="196" r="14" fill="{INK}"/>
  <path d="M170 240 L230 240 L200 280 Z" fill="#FF8C42" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>
  <circle cx="110" cy="260" r="22" fill="#FF9EB5"/>
  <circle cx="290" cy="260" r="22" fill="#FF9EB5"/>
  <path d="M150 418 L140 436 M250 418 L260 436" stroke="#FF8C42" stroke-width="14" stroke-linecap="round"/>
  {extra_front}''')

tuft = f'<path d="M180 44 C170 10 200 0 205 30 C215 0 245 12 222 48" fill="#FFD23F" stroke="{INK}" stroke-width="12" stroke-linejoin="round"/>'
chick('player_0.svg', '#FFD23F', '#FFE889', '#FFB703', extra_back=tuft)
cap = f'<path d="M78 120 C90 40 310 40 322 120 Z" fill="#1E88E5" stroke="{INK}" stroke-width="12" stroke-linejoin="round"/><path d="M300 112 C340 110 380 120 392 136 L300 132 Z" fill="#1E88E5" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/><circle cx="200" cy="70" r="14" fill="#FFFFFF" stroke="{INK}" stroke-width="6"/>'
chick('player_1.svg', '#7FD1FF', '#CDEEFF', '#3FA9F5', extra_front=cap)
bow = f'<path d="M200 60 L130 20 C110 40 110 90 130 100 Z M200 60 L270 20 C290 40 290 90 270 100 Z" fill="#FF4FA3" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/><circle cx="200" cy="60" r="20" fill="#FF4FA3" stroke="{INK}" stroke-width="10"/><circle cx="320" cy="330" r="18" fill="#FFFFFF" stroke="{INK}" stroke-width="6"/><circle cx="320" cy="330" r="7" fill="#FFD23F"/>'
chick('player_2.svg', '#FF9EC8', '#FFD3E6', '#FF6FAE', extra_front=bow)
crown = f'<path d="M120 100 L130 20 L170 64 L200 8 L230 64 L270 20 L280 100 Z" fill="#FFD23F" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/><circle cx="200" cy="76" r="12" fill="#FF595E" stroke="{INK}" stroke-width="5"/><path d="M40 300 C20 380 60 420 120 420" fill="none" stroke="#E63946" stroke-width="20" stroke-linecap="round"/>'
chick('player_3.svg', '#8BE36B', '#CFF5C0', '#4CB944', extra_front=crown)

# --- what slides across the lanes ----------------------------------------------------------------
spikes = ''
for k in range(12):
    a = 2 * math.pi * k / 12
    a1, a2 = a - 0.2, a + 0.2
    p = lambda r, t: f'{100 + r * math.cos(t):.1f} {100 + r * math.sin(t):.1f}'
    spikes += f'<path d="M{p(62, a1)} L{p(94, a)} L{p(62, a2)} Z" fill="#7B3FC9" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
svg('enemy_spiky.svg', 200, 200, f'''
  {spikes}
  <circle cx="100" cy="100" r="64" fill="#9B5DE5" stroke="{INK}" stroke-width="10"/>
  <circle cx="78" cy="94" r="15" fill="#FFFFFF" stroke="{INK}" stroke-width="6"/><circle cx="122" cy="94" r="15" fill="#FFFFFF" stroke="{INK}" stroke-width="6"/>
  <circle cx="81" cy="97" r="7" fill="{INK}"/><circle cx="119" cy="97" r="7" fill="{INK}"/>
  <path d="M58 70 L94 84 M142 70 L106 84" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>
  <path d="M76 132 Q100 114 124 132" fill="none" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>''')
svg('enemy_cloud.svg', 200, 200, f'''
  <path d="M30 130 q-10 -50 40 -55 q15 -45 65 -35 q45 0 45 45 q30 10 20 45 z" fill="#6B7A8F" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>
  <path d="M104 132 L84 170 H104 L92 198 L132 154 H110 L124 132 Z" fill="#FFD23F" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <circle cx="82" cy="100" r="12" fill="#FFFFFF" stroke="{INK}" stroke-width="5"/><circle cx="124" cy="100" r="12" fill="#FFFFFF" stroke="{INK}" stroke-width="5"/>
  <circle cx="84" cy="102" r="6" fill="{INK}"/><circle cx="122" cy="102" r="6" fill="{INK}"/>
  <path d="M64 80 L96 90 M142 80 L110 90" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>''')
svg('diamond.svg', 200, 200, f'''
  <path d="M50 70 L80 36 H120 L150 70 L100 168 Z" fill="#3BC9F5" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>
  <path d="M50 70 H150 M80 36 L100 70 L120 36 M100 70 V168 M70 70 L100 168 M130 70 L100 168" fill="none" stroke="#1E88E5" stroke-width="5"/>
  <path d="M62 66 L84 42 H98 L86 66 Z" fill="#FFFFFF" opacity="0.7"/>
  <path d="M160 22 L166 38 L182 44 L166 50 L160 66 L154 50 L138 44 L154 38 Z" fill="#FFE066" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>''')
svg('thief.svg', 200, 200, f'''
  <path d="M40 70 L30 24 L78 50 Z M160 70 L170 24 L122 50 Z" fill="#8D8D9B" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>
  <ellipse cx="100" cy="104" rx="70" ry="62" fill="#B3B3C0" stroke="{INK}" stroke-width="10"/>
  <path d="M34 96 Q100 60 166 96 Q166 124 130 120 Q100 104 70 120 Q34 124 34 96 Z" fill="{INK}"/>
  <circle cx="74" cy="100" r="11" fill="#FFFFFF"/><circle cx="126" cy="100" r="11" fill="#FFFFFF"/>
  <circle cx="76" cy="102" r="5" fill="{INK}"/><circle cx="124" cy="102" r="5" fill="{INK}"/>
  <ellipse cx="100" cy="136" rx="12" ry="8" fill="{INK}"/>
  <path d="M84 150 Q100 160 116 150" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
  <path d="M150 150 q30 -10 40 20 q-10 25 -40 20 z" fill="#C98B5B" stroke="{INK}" stroke-width="6"/>''')

# --- fruits ---------------------------------------------------------------------------------------
svg('fruit_apple.svg', 160, 160, f'''
  <path d="M80 44 C100 24 150 30 146 84 C142 130 110 150 80 136 C50 150 18 130 14 84 C10 30 60 24 80 44 Z" fill="#FF4D4D" stroke="{INK}" stroke-width="9"/>
  <path d="M80 46 C80 30 84 18 92 10" fill="none" stroke="#8B5A2B" stroke-width="9" stroke-linecap="round"/>
  <path d="M90 24 C110 6 132 14 132 14 C124 34 104 36 90 24 Z" fill="#4CB944" stroke="{INK}" stroke-width="6"/>
  <ellipse cx="46" cy="72" rx="10" ry="18" fill="#FFFFFF" opacity="0.5"/>''')
svg('fruit_pear.svg', 160, 160, f'''
  <path d="M80 20 C100 20 104 50 112 66 C130 84 142 104 136 124 C128 150 32 150 24 124 C18 104 30 84 48 66 C56 50 60 20 80 20 Z" fill="#B5E550" stroke="{INK}" stroke-width="9"/>
  <path d="M80 22 V6" stroke="#8B5A2B" stroke-width="9" stroke-linecap="round"/>
  <ellipse cx="56" cy="104" rx="9" ry="16" fill="#FFFFFF" opacity="0.5"/>''')
svg('fruit_orange.svg', 160, 160, f'''
  <circle cx="80" cy="86" r="62" fill="#FF9F1C" stroke="{INK}" stroke-width="9"/>
  <path d="M80 26 C96 8 118 12 118 12 C110 32 92 34 80 26 Z" fill="#4CB944" stroke="{INK}" stroke-width="6"/>
  <g fill="#E07B00"><circle cx="60" cy="80" r="4"/><circle cx="98" cy="70" r="4"/><circle cx="88" cy="112" r="4"/><circle cx="112" cy="100" r="4"/></g>
  <ellipse cx="52" cy="70" rx="9" ry="16" fill="#FFFFFF" opacity="0.5"/>''')
svg('fruit_strawberry.svg', 160, 160, f'''
  <path d="M20 52 C40 36 120 36 140 52 C150 90 110 146 80 152 C50 146 10 90 20 52 Z" fill="#FF3366" stroke="{INK}" stroke-width="9"/>
  <path d="M40 46 L56 20 L70 40 L80 14 L90 40 L104 20 L120 46 Z" fill="#4CB944" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
  <g fill="#FFE066"><circle cx="52" cy="76" r="5"/><circle cx="80" cy="70" r="5"/><circle cx="108" cy="76" r="5"/><circle cx="64" cy="104" r="5"/><circle cx="96" cy="104" r="5"/><circle cx="80" cy="130" r="5"/></g>''')

# --- panels, badges and buttons -------------------------------------------------------------------
svg('panel.svg', 900, 1300, f'''
  <rect x="10" y="10" width="880" height="1280" rx="70" fill="#FFF6E0" stroke="{INK}" stroke-width="16"/>
  <rect x="44" y="44" width="812" height="1212" rx="50" fill="none" stroke="#FF9F1C" stroke-width="12" stroke-dasharray="30 22"/>''')
# The start panel is shorter than the others: panel.svg squeezed to 900 x 1100, drawn in the
# picture itself so it is rasterised at the size it is shown. Squeezing turns its strokes into
# bands of two widths and its dashes into shorter ones on the sides, so everything is a fill.
def dashed_rounded_rect(x0, y0, x1, y1, r, width, on, off):
    """Fills of the dashes of a rounded rectangle's stroke, dashed from the middle of the top
    edge clockwise, as a stroke's dash pattern runs; a dash across the start is one piece."""
    quarter = math.pi / 2
    # (start, direction or arc centre and start angle, length) along the centre line.
    pieces = [('line', (x0 + r, y0), (1, 0), x1 - x0 - 2 * r), ('arc', (x1 - r, y0 + r), -quarter, quarter * r),
              ('line', (x1, y0 + r), (0, 1), y1 - y0 - 2 * r), ('arc', (x1 - r, y1 - r), 0, quarter * r),
              ('line', (x1 - r, y1), (-1, 0), x1 - x0 - 2 * r), ('arc', (x0 + r, y1 - r), quarter, quarter * r),
              ('line', (x0, y1 - r), (0, -1), y1 - y0 - 2 * r), ('arc', (x0 + r, y0 + r), 2 * quarter, quarter * r)]
    total = sum(p[3] for p in pieces)
    half = width / 2

    def num(v):
        return f'{v:.3f}'.rstrip('0').rstrip('.')

    def at(piece, t, side):  # side: +1 outside, -1 inside
        kind, origin, how, _ = piece
        if kind == 'line':
            return origin[0] + how[0] * t + how[1] * half * side, origin[1] + how[1] * t - how[0] * half * side
        angle = how + t / r
        return origin[0] + (r + half * side) * math.cos(angle), origin[1] + (r + half * side) * math.sin(angle)

    def portions(s0, s1):  # (piece, t0, t1) covering [s0, s1], which may run past the start
        out, base = [], 0.0
        for _ in range(2):
            for p in pieces:
                a, b = max(s0, base), min(s1, base + p[3])
                if b > a:
                    out.append((p, a - base, b - base))
                base += p[3]
        return out

    def dash(s0, s1):
        parts = portions(s0, s1)
        x, y = at(parts[0][0], parts[0][1], 1)
        d = f'M{num(x)} {num(y)}'
        for p, t0, t1 in parts:
            x, y = at(p, t1, 1)
            d += f'L{num(x)} {num(y)}' if p[0] == 'line' else f'A{num(r + half)} {num(r + half)} 0 0 1 {num(x)} {num(y)}'
        x, y = at(parts[-1][0], parts[-1][2], -1)
        d += f'L{num(x)} {num(y)}'
        for p, t0, t1 in reversed(parts):
            x, y = at(p, t0, -1)
            d += f'L{num(x)} {num(y)}' if p[0] == 'line' else f'A{num(r - half)} {num(r - half)} 0 0 0 {num(x)} {num(y)}'
        return d + 'Z'

    period = on + off
    spans = [(k * period, k * period + on) for k in range(int(total // period) + 1) if k * period < total]
    if spans[-1][1] > total:
        # The last dash runs on over the start, into the first: one piece, as the stroke's are.
        spans = spans[1:-1] + [(spans[-1][0], total + on)]
    return ''.join(dash(s0, s1) for s0, s1 in spans)

squeeze = 1100 / 1300
svg('panel_start.svg', 900, 1100, f'''
  <g transform="scale(1 {squeeze:.9f})">
    <rect x="2" y="2" width="896" height="1296" rx="78" fill="{INK}"/>
    <rect x="18" y="18" width="864" height="1264" rx="62" fill="#FFF6E0"/>
    <path d="{dashed_rounded_rect(44, 44, 856, 1256, 50, 12, 30, 22)}" fill="#FF9F1C"/>
  </g>''')
svg('message.svg', 800, 700, f'''
  <rect x="10" y="10" width="780" height="680" rx="70" fill="#FFFFFF" stroke="{INK}" stroke-width="16"/>
  <rect x="40" y="40" width="720" height="620" rx="50" fill="none" stroke="#3BC9F5" stroke-width="10" stroke-dasharray="26 20"/>''')
svg('button_green.svg', 600, 220, f'''
  <rect x="8" y="20" width="584" height="192" rx="90" fill="#23894A" stroke="{INK}" stroke-width="12"/>
  <rect x="8" y="8" width="584" height="184" rx="90" fill="#3DBE6B" stroke="{INK}" stroke-width="12"/>
  <rect x="60" y="30" width="480" height="40" rx="20" fill="#FFFFFF" opacity="0.35"/>''')
svg('badge.svg', 320, 140, f'''
  <rect x="8" y="8" width="304" height="124" rx="62" fill="#FFFFFF" stroke="{INK}" stroke-width="12"/>''')
star = f'<path d="M60 22 L72 52 L104 54 L80 74 L88 106 L60 88 L32 106 L40 74 L16 54 L48 52 Z" fill="#FFD23F" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
svg('star.svg', 120, 120, star)
svg('trophy.svg', 300, 300, f'''
  <path d="M90 40 H210 V120 C210 190 90 190 90 120 Z" fill="#FFD23F" stroke="{INK}" stroke-width="12" stroke-linejoin="round"/>
  <path d="M90 60 H44 C44 130 90 140 96 140 M210 60 H256 C256 130 210 140 204 140" fill="none" stroke="{INK}" stroke-width="12"/>
  <rect x="134" y="176" width="32" height="50" fill="#FFB703" stroke="{INK}" stroke-width="10"/>
  <rect x="90" y="222" width="120" height="40" rx="10" fill="#C98B5B" stroke="{INK}" stroke-width="10"/>
  <path d="M150 70 L160 96 L188 98 L166 114 L174 140 L150 124 L126 140 L134 114 L112 98 L140 96 Z" fill="#FFFFFF"/>''')
svg('hand.svg', 200, 200, f'''
  <circle cx="92" cy="52" r="34" fill="none" stroke="#FF9F1C" stroke-width="8" stroke-dasharray="14 10"/>
  <path d="M80 56 C80 40 104 40 104 56 V104 C110 90 132 94 130 110 C140 100 158 106 154 124 C164 118 180 126 176 144 C170 176 150 196 112 196 C80 196 62 180 50 150 L36 116 C30 100 50 92 60 104 L80 130 Z" fill="#FFE0BD" stroke="{INK}" stroke-width="9" stroke-linejoin="round"/>''')

white = '#FFFFFF'
round_icon('icon_play.svg', '#3DBE6B', f'<path d="M78 52 L146 96 L78 140 Z" fill="{white}" stroke="{white}" stroke-width="10" stroke-linejoin="round"/>')
round_icon('icon_pause.svg', '#FF9F1C', f'<rect x="62" y="52" width="28" height="88" rx="8" fill="{white}"/><rect x="110" y="52" width="28" height="88" rx="8" fill="{white}"/>')
round_icon('icon_home.svg', '#FF595E', f'<path d="M100 40 L160 96 H142 V154 H58 V96 H40 Z" fill="{white}" stroke-linejoin="round"/><rect x="88" y="116" width="24" height="38" fill="#FF595E"/>')
round_icon('icon_back.svg', '#3FA9F5', f'<path d="M124 46 L70 96 L124 146" fill="none" stroke="{white}" stroke-width="22" stroke-linecap="round" stroke-linejoin="round"/>')
round_icon('icon_menu.svg', '#9B5DE5', f'<path d="M56 62 H144 M56 96 H144 M56 130 H144" stroke="{white}" stroke-width="18" stroke-linecap="round"/>')
round_icon('icon_store.svg', '#9B5DE5', f'<path d="M58 82 L80 52 H120 L142 82 L100 150 Z" fill="{white}" stroke="{white}" stroke-width="6" stroke-linejoin="round"/><path d="M58 82 H142" stroke="#9B5DE5" stroke-width="6"/>')
round_icon('icon_trophy.svg', '#FFB703', f'<path d="M66 50 H134 V90 C134 120 66 120 66 90 Z" fill="{white}"/><rect x="92" y="118" width="16" height="24" fill="{white}"/><rect x="70" y="140" width="60" height="16" rx="6" fill="{white}"/><path d="M66 60 H46 C46 90 66 96 70 96 M134 60 H154 C154 90 134 96 130 96" fill="none" stroke="{white}" stroke-width="10"/>')
round_icon('icon_help.svg', '#3FA9F5', f'<path d="M70 74 C70 40 130 40 130 74 C130 100 100 100 100 124" fill="none" stroke="{white}" stroke-width="20" stroke-linecap="round"/><circle cx="100" cy="154" r="13" fill="{white}"/>')
round_icon('icon_settings.svg', '#2EC4B6', f'<path d="M80 140 V56 L140 44 V128" fill="none" stroke="{white}" stroke-width="14"/><circle cx="68" cy="140" r="20" fill="{white}"/><circle cx="128" cy="128" r="20" fill="{white}"/>')
round_icon('icon_music_on.svg', '#3DBE6B', f'<path d="M80 140 V56 L140 44 V128" fill="none" stroke="{white}" stroke-width="14"/><circle cx="68" cy="140" r="20" fill="{white}"/><circle cx="128" cy="128" r="20" fill="{white}"/>')
round_icon('icon_music_off.svg', '#9E9E9E', f'<path d="M80 140 V56 L140 44 V128" fill="none" stroke="{white}" stroke-width="14"/><circle cx="68" cy="140" r="20" fill="{white}"/><circle cx="128" cy="128" r="20" fill="{white}"/><path d="M40 40 L160 156" stroke="#FF595E" stroke-width="18" stroke-linecap="round"/>')
round_icon('icon_sound_on.svg', '#3DBE6B', f'<path d="M50 76 H76 L112 46 V146 L76 116 H50 Z" fill="{white}"/><path d="M128 70 C142 84 142 108 128 122 M142 54 C166 78 166 114 142 138" fill="none" stroke="{white}" stroke-width="10" stroke-linecap="round"/>')
round_icon('icon_sound_off.svg', '#9E9E9E', f'<path d="M50 76 H76 L112 46 V146 L76 116 H50 Z" fill="{white}"/><path d="M40 40 L160 156" stroke="#FF595E" stroke-width="18" stroke-linecap="round"/>')

# --- the store's frames: for sale (price 50 with a diamond) and bought (a tick) -------------------
def frame(name, fill, band, band_glyph):
    svg(name, 380, 470, f'''
  <rect x="10" y="10" width="360" height="450" rx="50" fill="{fill}" stroke="{INK}" stroke-width="14"/>
  <rect x="10" y="350" width="360" height="110" rx="50" fill="{band}" stroke="{INK}" stroke-width="14"/>
  {band_glyph}''')
five_zero = (f'<path d="M150 372 H118 L114 402 C130 394 154 398 154 418 C154 442 122 446 110 434" fill="none" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>'
             f'<ellipse cx="190" cy="406" rx="22" ry="32" fill="none" stroke="#FFFFFF" stroke-width="12"/>'
             f'<path d="M236 392 L252 374 H280 L296 392 L266 440 Z" fill="#3BC9F5" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
frame('frame_sale.svg', '#E3ECF7', '#9B5DE5', five_zero)
frame('frame_owned.svg', '#E4F8DA', '#3DBE6B', f'<path d="M140 404 L178 438 L246 370" fill="none" stroke="#FFFFFF" stroke-width="20" stroke-linecap="round" stroke-linejoin="round"/>')
svg('panel_tall.svg', 920, 1560, f'''
  <rect x="10" y="10" width="900" height="1540" rx="70" fill="#FFF6E0" stroke="{INK}" stroke-width="16"/>
  <rect x="44" y="44" width="832" height="1472" rx="50" fill="none" stroke="#9B5DE5" stroke-width="12" stroke-dasharray="30 22"/>''')
