# Writes the runner game's pictures as SVG into this folder: python3 make_art.py
import math
import os

OUT = os.path.dirname(os.path.abspath(__file__))
INK = '#2B2B3A'


def svg(name, w, h, body):
    with open(os.path.join(OUT, name), 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body.strip()}\n</svg>\n')


def round_icon(name, colour, glyph):
    svg(name, 200, 200, f'''
  <circle cx="100" cy="104" r="90" fill="{INK}"/>
  <circle cx="100" cy="96" r="88" fill="{colour}" stroke="{INK}" stroke-width="10"/>
  {glyph}''')


# --- the snowy slope Tobal skis down -------------------------------------------------------------
# The backgrounds are drawn wider and taller than the portrait screen and shown uncut at their own
# shape, centred: a portrait screen sees the middle, a landscape or a taller one sees more of the
# same slope and sky, and nothing is ever stretched.
WIDE, TALL = 3420, 2400
X0, Y0 = (WIDE - 1080) // 2, (TALL - 1920) // 2
dots = ''
for i in range(190):
    x = (i * 263 + i * i * 7) % WIDE
    y = (i * 577 + i * i * 13) % TALL
    dots += f'<circle cx="{x}" cy="{y}" r="{6 + i % 4 * 3}" fill="#FFFFFF" opacity="0.8"/>'
tracks = ''.join(f'<path d="M{x} 0 C{x + 60} 600 {x - 60} 1200 {x} 1800 S{x + 40} 2400 {x} 2400" fill="none" stroke="#CFE3F5" stroke-width="10"/>' for x in (X0 + 300, X0 + 780))
svg('background.svg', WIDE, TALL, f'''
  <defs><linearGradient id="snow" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#EAF6FF"/><stop offset="1" stop-color="#C9E6FF"/></linearGradient></defs>
  <rect width="{WIDE}" height="{TALL}" fill="url(#snow)"/>
  {tracks}
  {dots}''')

# The panels' backdrop: a winter evening with hills.
hills1 = ' '.join(f'Q{X0 - 1080 + k * 540 + 270} {1490 + Y0 if k % 2 == 0 else 1720 + Y0} {X0 - 1080 + (k + 1) * 540} {1600 + Y0}' for k in range(-2, 8))
hills2 = ' '.join(f'Q{X0 - 1080 + k * 680 + 340} {1620 + Y0 if k % 2 == 0 else 1820 + Y0} {X0 - 1080 + (k + 1) * 680} {1720 + Y0}' for k in range(-2, 6))
svg('backdrop.svg', WIDE, TALL, f'''
  <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5B8DEF"/><stop offset="0.6" stop-color="#A7C8FF"/><stop offset="1" stop-color="#E8F3FF"/></linearGradient></defs>
  <rect width="{WIDE}" height="{TALL}" fill="url(#sky)"/>
  <path d="M{X0 - 2160} {1600 + Y0} {hills1} V{TALL + 20} H-20 Z" fill="#FFFFFF" stroke="#B9D7F2" stroke-width="10"/>
  <path d="M{X0 - 2440} {1720 + Y0} {hills2} V{TALL + 20} H-20 Z" fill="#F3F9FF" stroke="#B9D7F2" stroke-width="10"/>
  <g fill="#FFFFFF" opacity="0.9">{''.join(f'<circle cx="{(i * 197) % WIDE}" cy="{(i * 331) % (1300 + Y0)}" r="{5 + i % 3 * 3}"/>' for i in range(120))}</g>''')

# --- Tobal and his four skins: a round skier, facing right ---------------------------------------
def tobal(name, suit, hat, scarf, extra=''):
    svg(name, 300, 320, f'''
  <path d="M40 300 L270 300" stroke="{INK}" stroke-width="18" stroke-linecap="round"/>
  <path d="M40 300 L268 300" stroke="#FF595E" stroke-width="8" stroke-linecap="round"/>
  <rect x="95" y="250" width="40" height="44" rx="12" fill="{INK}"/>
  <rect x="165" y="250" width="40" height="44" rx="12" fill="{INK}"/>
  <path d="M150 70 C235 70 270 140 270 190 C270 250 220 275 150 275 C80 275 30 250 30 190 C30 140 65 70 150 70 Z" fill="{suit}" stroke="{INK}" stroke-width="12"/>
  <path d="M150 95 C205 95 235 130 235 165 C235 205 200 225 150 225 C100 225 65 205 65 165 C65 130 95 95 150 95 Z" fill="#FFE0C2" stroke="{INK}" stroke-width="8"/>
  <circle cx="132" cy="155" r="14" fill="{INK}"/><circle cx="192" cy="155" r="14" fill="{INK}"/>
  <circle cx="137" cy="150" r="5" fill="#FFFFFF"/><circle cx="197" cy="150" r="5" fill="#FFFFFF"/>
  <path d="M140 190 Q165 210 190 190" fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>
  <circle cx="105" cy="185" r="13" fill="#FF9EB5"/><circle cx="222" cy="185" r="13" fill="#FF9EB5"/>
  <path d="M60 235 Q150 260 240 235 L250 258 Q150 285 50 258 Z" fill="{scarf}" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>
  <path d="M70 110 C80 40 220 40 230 110 Z" fill="{hat}" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>
  <circle cx="150" cy="34" r="22" fill="#FFFFFF" stroke="{INK}" stroke-width="8"/>
  {extra}''')


tobal('tobal_0.svg', '#FF8C42', '#E63946', '#FFD23F')
tobal('tobal_1.svg', '#3FA9F5', '#1E5AA8', '#FFFFFF', extra=f'<path d="M230 110 L290 96 L282 120 Z" fill="#1E5AA8" stroke="{INK}" stroke-width="6"/>')
tobal('tobal_2.svg', '#FF6FAE', '#9B5DE5', '#7FD1FF', extra=f'<circle cx="95" cy="80" r="14" fill="#FFD23F" stroke="{INK}" stroke-width="5"/><circle cx="205" cy="80" r="14" fill="#FFD23F" stroke="{INK}" stroke-width="5"/>')
tobal('tobal_3.svg', '#4CB944', '#FFD23F', '#E63946', extra=f'<path d="M90 70 L100 20 L125 50 L150 10 L175 50 L200 20 L210 70 Z" fill="#FFD23F" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>')

# --- coins, obstacles and the side limits --------------------------------------------------------
svg('coin.svg', 120, 120, f'''
  <circle cx="60" cy="64" r="52" fill="#C98B00"/>
  <circle cx="60" cy="58" r="52" fill="#FFD23F" stroke="{INK}" stroke-width="8"/>
  <circle cx="60" cy="58" r="34" fill="none" stroke="#FFB703" stroke-width="8"/>
  <path d="M60 34 L66 52 L85 52 L70 63 L76 82 L60 70 L44 82 L50 63 L35 52 L54 52 Z" fill="#FFFFFF" stroke="#C98B00" stroke-width="3"/>''')
svg('rock.svg', 220, 170, f'''
  <path d="M20 150 C10 100 40 50 90 40 C120 10 170 20 190 60 C215 90 215 130 200 150 Z" fill="#8D99AE" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>
  <path d="M30 110 C60 90 70 60 100 55 C130 40 170 60 180 90" fill="none" stroke="#FFFFFF" stroke-width="18" stroke-linecap="round"/>
  <path d="M70 120 L110 100 M140 130 L160 110" stroke="#5C677D" stroke-width="8" stroke-linecap="round"/>''')
svg('snowman.svg', 180, 240, f'''
  <circle cx="90" cy="175" r="58" fill="#FFFFFF" stroke="{INK}" stroke-width="10"/>
  <circle cx="90" cy="85" r="44" fill="#FFFFFF" stroke="{INK}" stroke-width="10"/>
  <circle cx="75" cy="75" r="7" fill="{INK}"/><circle cx="105" cy="75" r="7" fill="{INK}"/>
  <path d="M90 88 L128 98 L90 100 Z" fill="#FF8C42" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>
  <rect x="55" y="22" width="70" height="30" rx="6" fill="{INK}"/><rect x="42" y="46" width="96" height="12" rx="6" fill="{INK}"/>
  <circle cx="90" cy="160" r="7" fill="{INK}"/><circle cx="90" cy="190" r="7" fill="{INK}"/>''')
trees = ''
for k in range(3):
    y = 40 + k * 190
    trees += f'<path d="M60 {y} L110 {y + 150} L10 {y + 150} Z" fill="#2D9C5B" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
    trees += f'<path d="M60 {y} L80 {y + 60} L40 {y + 60} Z" fill="#FFFFFF"/>'
    trees += f'<rect x="50" y="{y + 150}" width="20" height="30" fill="#8B5A2B" stroke="{INK}" stroke-width="6"/>'
svg('trees.svg', 120, 600, trees)
ice = ''
for k in range(3):
    y = 10 + k * 196
    ice += f'<rect x="14" y="{y}" width="92" height="184" rx="18" fill="#9ADCFF" stroke="{INK}" stroke-width="8"/>'
    ice += f'<path d="M34 {y + 30} L54 {y + 20} M34 {y + 60} L74 {y + 40}" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>'
svg('ice.svg', 120, 600, ice)
svg('spark.svg', 60, 60, '<path d="M30 2 L37 23 L58 30 L37 37 L30 58 L23 37 L2 30 L23 23 Z" fill="#FFFFFF"/>')
svg('snowflake.svg', 60, 60, '<g stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"><path d="M30 4 V56 M7 17 L53 43 M7 43 L53 17"/></g>')

# --- panels, badges, buttons and icons -----------------------------------------------------------
svg('panel.svg', 900, 1150, f'''
  <rect x="20" y="34" width="860" height="1100" rx="80" fill="{INK}"/>
  <rect x="20" y="20" width="860" height="1100" rx="80" fill="#FFFFFF" stroke="{INK}" stroke-width="14"/>
  <rect x="60" y="60" width="780" height="1020" rx="60" fill="#EAF6FF"/>''')
svg('badge.svg', 300, 125, f'<rect x="6" y="14" width="288" height="105" rx="52" fill="{INK}"/><rect x="6" y="6" width="288" height="105" rx="52" fill="#FFFFFF" stroke="{INK}" stroke-width="8"/>')
svg('button_green.svg', 600, 220, f'''
  <rect x="10" y="30" width="580" height="180" rx="90" fill="{INK}"/>
  <rect x="10" y="10" width="580" height="180" rx="90" fill="#4CB944" stroke="{INK}" stroke-width="12"/>
  <rect x="60" y="34" width="480" height="40" rx="20" fill="#FFFFFF" opacity="0.35"/>''')
svg('message.svg', 800, 500, f'''
  <rect x="14" y="30" width="772" height="460" rx="60" fill="{INK}"/>
  <rect x="14" y="14" width="772" height="460" rx="60" fill="#FFF6D5" stroke="{INK}" stroke-width="12"/>''')
svg('frame_sale.svg', 320, 360, f'<rect x="10" y="10" width="300" height="340" rx="40" fill="#FFFFFF" stroke="#8D99AE" stroke-width="12" stroke-dasharray="30 16"/>')
svg('frame_owned.svg', 320, 360, f'<rect x="10" y="10" width="300" height="340" rx="40" fill="#E2FBD7" stroke="#4CB944" stroke-width="14"/>')
svg('highlight.svg', 360, 400, '<rect x="8" y="8" width="344" height="384" rx="50" fill="none" stroke="#FFD23F" stroke-width="16"/>')
svg('hand.svg', 130, 162, f'''
  <path d="M50 20 C50 5 75 5 75 20 V80 C80 70 100 70 102 85 C108 78 124 82 124 98 V120 C124 145 105 158 80 158 H68 C45 158 30 140 25 120 L12 86 C8 74 24 66 32 78 L50 104 Z" fill="#FFE0C2" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>''')
# The logo's slope under the title text; the scene writes the name on it.
svg('logo.svg', 800, 320, f'''
  <path d="M40 260 Q400 330 760 260" fill="none" stroke="#7FD1FF" stroke-width="24" stroke-linecap="round"/>
  <path d="M120 300 L40 300 M760 300 L680 300" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>''')

round_icon('icon_home.svg', '#FF8C42', f'<path d="M50 100 L100 52 L150 100 M66 92 V146 H134 V92" fill="none" stroke="#FFFFFF" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>')
round_icon('icon_back.svg', '#3FA9F5', f'<path d="M120 56 L76 96 L120 136" fill="none" stroke="#FFFFFF" stroke-width="18" stroke-linecap="round" stroke-linejoin="round"/>')
round_icon('icon_trophy.svg', '#FFD23F', f'<path d="M68 56 H132 V86 C132 112 116 126 100 126 C84 126 68 112 68 86 Z M68 66 H50 C50 92 62 100 72 100 M132 66 H150 C150 92 138 100 128 100 M100 126 V144 M76 150 H124" fill="#FFFFFF" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>')
round_icon('icon_settings.svg', '#8D99AE', ''.join(f'<rect x="92" y="40" width="16" height="30" rx="4" fill="#FFFFFF" transform="rotate({a} 100 96)"/>' for a in range(0, 360, 45)) + f'<circle cx="100" cy="96" r="34" fill="#FFFFFF"/><circle cx="100" cy="96" r="14" fill="#8D99AE"/>')
round_icon('icon_store.svg', '#FF6FAE', f'<path d="M56 78 H144 L136 146 H64 Z" fill="#FFFFFF" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/><path d="M76 78 C76 44 124 44 124 78" fill="none" stroke="#FFFFFF" stroke-width="12"/>')
round_icon('icon_help.svg', '#4CB944', '<path d="M72 76 C72 44 128 44 128 76 C128 100 100 100 100 118" fill="none" stroke="#FFFFFF" stroke-width="16" stroke-linecap="round"/><circle cx="100" cy="146" r="11" fill="#FFFFFF"/>')
note = '<path d="M84 130 V62 L138 50 V118" fill="none" stroke="#FFFFFF" stroke-width="12"/><circle cx="74" cy="132" r="16" fill="#FFFFFF"/><circle cx="128" cy="120" r="16" fill="#FFFFFF"/>'
speaker = '<path d="M52 80 H78 L110 54 V138 L78 112 H52 Z" fill="#FFFFFF"/>'
cross = f'<path d="M48 48 L152 144" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>'
round_icon('icon_music_on.svg', '#9B5DE5', note)
round_icon('icon_music_off.svg', '#B8B8C8', note + cross)
round_icon('icon_sound_on.svg', '#3FA9F5', speaker + '<path d="M126 74 Q144 96 126 118 M138 60 Q166 96 138 132" fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round"/>')
round_icon('icon_sound_off.svg', '#B8B8C8', speaker + cross)
# The mark on a skin the child owns: a tap on it chooses the skin.
round_icon('owned.svg', '#4CB944', '<path d="M58 98 L88 128 L144 68" fill="none" stroke="#FFFFFF" stroke-width="20" stroke-linecap="round" stroke-linejoin="round"/>')
