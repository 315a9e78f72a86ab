# Writes the runner game's scene, assets/scenes/Runner.json, keeping the root's own components
# (the games-corner settings, the scene switcher and the back key): python3 make_scene.py
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE = os.path.join(HERE, '..', '..', 'scenes', 'Runner.json')
R = 'RunnerRoot'
NS = 'Zumbalo.Tobal.'
ART = 'art/runner/'
INK = '#2B2B3A'


def obj(name, rect=None, comps=None, children=None, active=True):
    o = {'name': name}
    if not active:
        o['active'] = False
    if rect is not None:
        o['rect'] = rect
    o['components'] = comps or []
    if children:
        o['children'] = children
    return o


def at(w, h, x=0, y=0):
    return {'sizeDelta': [w, h], 'anchoredPosition': [x, y]}


FULL = {'anchorMin': [0, 0], 'anchorMax': [1, 1], 'sizeDelta': [0, 0]}


def image(sprite, ray=False, color=None):
    f = {'sprite': ART + sprite}
    if not ray:
        f['raycastTarget'] = False
    if color:
        f['color'] = color
    return {'type': 'Image', 'fields': f}


def text(t, size, color=INK, bold=True):
    return {'type': 'Text', 'fields': {'text': t, 'fontSize': size, 'alignment': 4, 'bold': bold, 'color': color,
                                       'raycastTarget': False}}


def call(target, typ, op, **kw):
    c = {'target': R + '/' + target if target else R, 'type': typ, 'op': op}
    for k, v in kw.items():
        c[k] = R + '/' + v if k == 'objectArg' else v
    return c


def click():
    return call('Sounds', NS + 'Sounds', 'PlayAudio', objectArg='Sounds/Click')


def button(calls):
    return {'type': 'Button', 'fields': {'onClick': calls}}


def manager(op):
    return call('Manager', NS + 'ManagerGame', op)


def close(panel, kind):
    return call(panel, NS + kind, 'BuildAnimationPanelClose')


def label_button(name, sprite, w, h, x, y, label, size, calls):
    return obj(name, at(w, h, x, y), [image(sprite, ray=True), button(calls)],
               [obj('Label', {'anchorMin': [0, 0], 'anchorMax': [1, 1], 'sizeDelta': [0, -20], 'anchoredPosition': [0, 10]},
                    [text(label, size, '#FFFFFF')])])


def icon_button(name, sprite, size, x, y, calls):
    return obj(name, at(size, size, x, y), [image(sprite, ray=True), button(calls)])


# Leaving for the games corner: what the back key does, with the purse kept first.
leave = [call('Data', NS + 'DataGame', 'SaveCoin'), click(),
         call('', 'IceSettings', 'EnableParents'), call('', 'IceSettings', 'CallEventUIModernMenu'),
         call('', 'SceneManger', 'EnableGameMenu'), call('', 'SceneManger', 'CloseNewScene', arg='Runner'),
         {'target': 'Main:Ads', 'type': 'AdsController', 'op': 'ShowInterstitialPortrait'}]

# --- the play field ------------------------------------------------------------------------------
common = {'levelUp': R + '/Game/LevelUp', 'tobal': R + '/Game/Tobal', 'sounds': R + '/Sounds'}


def piece(name, kind, sprite, w, h, cw, ch, extra, children=None):
    fields = dict(common)
    fields.update(extra)
    return obj(name, at(w, h, 0, -3974), [image(sprite), {'type': 'BoxCollider2D', 'fields': {'size': [cw, ch]}},
                                          {'type': NS + kind, 'fields': fields}], children)


pool = []
order = 'CRCCSCRCSCCR'
for i, k in enumerate(order):
    name = f'Piece{i}'
    if k == 'C':
        burst = obj('Burst', None, [{'type': 'ParticleSystem', 'fields': {
            'playOnAwake': False, 'burstCount': 12, 'startLifetime': 0.5, 'startSpeed': 480, 'startSize': 40,
            'endSizeScale': 0.2, 'startColor': '#FFD23F', 'gravity': 500, 'sprite': ART + 'spark.svg',
            'raycastTarget': False}}])
        pool.append(piece(name, 'Coins', 'coin.svg', 110, 110, 90, 90,
                          {'countCoin': R + '/CountCoins', 'tobalColCoin': R + '/Game/Tobal/Collector',
                           'particle': R + f'/Game/{name}/Burst'}, [burst]))
    elif k == 'R':
        pool.append(piece(name, 'Obstacles', 'rock.svg', 200, 155, 150, 90, {'manager': R + '/Manager'}))
    else:
        pool.append(piece(name, 'Obstacles', 'snowman.svg', 150, 200, 90, 150, {'manager': R + '/Manager'}))

# Side limits: a column of pieces each side from far below up past the top; each jumps from the
# reset point above the field back to -5400, so the column never ends.
limits = []
spacing = 6660 / 11
for side, x, sprite in (('L', -480, 'trees.svg'), ('R', 480, 'ice.svg')):
    for k in range(11):
        fields = dict(common)
        fields.update({'manager': R + '/Manager', 'pointResetPosition': R + '/Game/ResetPoint'})
        limits.append(obj(f'Limit{side}{k}', at(120, 600, x, round(1200 - k * spacing)),
                          [image(sprite), {'type': 'BoxCollider2D', 'fields': {'size': [70, 600]}},
                           {'type': NS + 'ObstaclesLimits', 'fields': fields}]))

tobal = obj('Tobal', at(180, 192, 0, 520), [
    image('tobal_0.svg'), {'type': 'BoxCollider2D', 'fields': {'size': [110, 130], 'offset': [0, -10]}},
    {'type': NS + 'Tobal', 'fields': {'levelUp': R + '/Game/LevelUp', 'particle': R + '/Game/Tobal/Snow',
                                      'tobal': R + '/Game/Tobal'}}], [
    obj('Collector', at(170, 180), [{'type': 'BoxCollider2D', 'fields': {'size': [170, 180]}}]),
    obj('Snow', at(10, 10, 0, -90), [{'type': 'ParticleSystem', 'fields': {
        'playOnAwake': False, 'looping': True, 'burstCount': 6, 'rateOverTime': 14, 'startLifetime': 0.8, 'startSpeed': 220,
        'startSize': 34, 'endSizeScale': 0.3, 'startColor': '#FFFFFF', 'gravity': -200,
        'sprite': ART + 'snowflake.svg', 'raycastTarget': False}}])])

game = obj('Game', FULL, [], [
    obj('TapArea', FULL, [{'type': 'Image', 'fields': {'color': '#FFFFFF00'}}, button([
        call('Sounds', NS + 'Sounds', 'PlayAudio', objectArg='Sounds/Turn'),
        call('Game/Tobal', NS + 'Tobal', 'FlipImage', objectArg='Game/Tobal')])]),
    obj('LevelUp', None, [{'type': NS + 'LevelUp', 'fields': {'score': R + '/Score'}}]),
    obj('Spawner', at(760, 40, 0, -1100), [{'type': 'Image', 'fields': {'color': '#FFFFFF00', 'raycastTarget': False}},
                                           {'type': NS + 'GeneratorObjects', 'fields': {
                                               'objects': [R + f'/Game/Piece{i}' for i in range(len(order))],
                                               'delayTime': 1.6, 'timeInitial': 3.4, 'score': R + '/Score'}}]),
    *pool, *limits,
    obj('ResetPoint', at(1400, 100, 0, 1610), [{'type': 'BoxCollider2D'}]),
    tobal,
    icon_button('HomeButton', 'icon_home.svg', 150, -430, 840, leave),
], active=False)

# --- displays and panels -------------------------------------------------------------------------
score = obj('Score', at(300, 125, -20, 840), [{'type': NS + 'Score', 'fields': {'scoreText': R + '/Score/Value',
                                                                              'tobal': R + '/Game/Tobal'}}], [
    obj('Badge', at(300, 125), [image('badge.svg')]),
    obj('Value', at(280, 120, 0, 2), [text('0', 90)])], active=False)
coins = obj('CountCoins', at(240, 125, 330, 840), [{'type': NS + 'CountCoins', 'fields': {
    'textCoins': R + '/CountCoins/Value', 'countCoin': 0}}], [
    obj('Badge', at(240, 125), [image('badge.svg')]),
    obj('Coin', at(80, 80, -66, 4), [image('coin.svg')]),
    obj('Value', at(130, 120, 40, 2), [text('0', 80)])], active=False)


def panel(name, kind, children, fields=None, extra=None, active=False, size=(900, 1150), y=0):
    comps = [image('panel.svg' if size == (900, 1150) else 'message.svg', ray=True),
             {'type': NS + kind, **({'fields': fields} if fields else {})}]
    return obj(name, at(size[0], size[1], 0, y), comps + (extra or []), children, active)


# The pictures of Tobal on the panels wear the skin he wears in the game.
wears_skin = {'type': NS + 'SkinPicture', 'fields': {'tobal': R + '/Game/Tobal'}}

start = panel('Start', 'Start', [
    obj('Logo', at(800, 320, 0, 380), [image('logo.svg'), {'type': NS + 'LogoAnimation'}], [
        obj('Title', at(760, 200, 0, 40), [text('Tobal', 160, '#FF8C42')])]),
    # Tobal stands on the slope above the play button; the home button stays inside the border.
    obj('Tobal', at(220, 235, 0, 130), [image('tobal_0.svg'), wears_skin]),
    label_button('Play', 'button_green.svg', 600, 200, 0, -100, '¡Jugar!', 90,
                 [click(), close('Start', 'Start'), manager('EnableReady')]),
    icon_button('Tutorial', 'icon_help.svg', 170, -300, -305, [click(), manager('EnableTutorial')]),
    icon_button('Best', 'icon_trophy.svg', 170, -100, -305, [click(), manager('EnableHighScore')]),
    icon_button('Store', 'icon_store.svg', 170, 100, -305, [click(), manager('EnableStore')]),
    icon_button('Settings', 'icon_settings.svg', 170, 300, -305, [click(), manager('EnableSettings')]),
    icon_button('Home', 'icon_home.svg', 124, 0, -468, leave),
], active=True)

back_to_start = [click(), manager('EnableStart')]
tutorial = panel('Tutorial', 'Tutorial', [
    obj('Title', at(820, 150, 0, 440), [text('¿Cómo se juega?', 80, '#3FA9F5')]),
    obj('Tobal', at(200, 213, -250, 250), [image('tobal_0.svg')]),
    obj('Hand', at(130, 162, -250, 80), [image('hand.svg')]),
    obj('Turn', at(480, 200, 120, 190), [text('Toca la pantalla para girar', 54)]),
    obj('Coin', at(110, 110, -250, -80), [image('coin.svg')]),
    obj('Coins', at(480, 160, 120, -80), [text('Junta monedas', 56, '#C98B00')]),
    obj('Rock', at(180, 140, -250, -250), [image('rock.svg')]),
    obj('Avoid', at(480, 200, 120, -250), [text('No choques con las rocas ni los bordes', 50, '#E63946')]),
    icon_button('Back', 'icon_back.svg', 160, 0, -455, back_to_start)])

ready = obj('Ready', at(520, 520, 0, 0), [image('message.svg'), {'type': NS + 'Ready', 'fields': {
    'tobal': R + '/Game/Tobal', 'text': R + '/Ready/Number', 'manager': R + '/Manager'}}], [
    obj('Number', at(400, 360, 0, 20), [text('3', 300, '#FF8C42')]),
    obj('Hint', at(1000, 100, 0, -330), [text('¡Toca para girar!', 66)]),
    obj('Hand', at(130, 162, 0, -470), [image('hand.svg')])], active=False)

game_over = panel('GameOver', 'PanelGameOver', [
    obj('Title', at(840, 150, 0, 440), [text('¡Fin del juego!', 86, '#E63946')]),
    obj('Tobal', at(220, 235, 0, 250), [image('tobal_0.svg'), wears_skin]),
    obj('NewScore', at(840, 120, 0, 60), [text('Resultado actual: 0', 70)]),
    obj('MaxScore', at(840, 110, 0, -50), [text('Mejor Puntaje: 0', 62, '#FF8C42')]),
    label_button('Again', 'button_green.svg', 600, 220, 0, -240, '¡Otra vez!', 84,
                 [click(), close('GameOver', 'PanelGameOver'), manager('EnableReady')]),
    icon_button('Menu', 'icon_back.svg', 160, -140, -450, back_to_start),
    icon_button('Home', 'icon_home.svg', 160, 140, -450, leave),
], fields={'newScore': R + '/GameOver/NewScore', 'maxScore': R + '/GameOver/MaxScore', 'score': R + '/Score',
           'valueMaxScore': 0},
   # The best score and the purse are kept as soon as the panel has its texts.
   extra=[{'type': 'EventInitializer', 'fields': {'MyEvent': [call('Data', NS + 'DataGame', 'SaveScore'),
                                                             call('Data', NS + 'DataGame', 'SaveCoin')]}}])

high_score = panel('HighScore', 'PanelHighScore', [
    obj('Trophy', at(300, 300, 0, 280), [image('icon_trophy.svg')]),
    obj('MaxScore', at(840, 140, 0, 30), [text('Máximo Puntaje: 0', 68, '#FF8C42')]),
    obj('Coin', at(130, 130, -90, -150), [image('coin.svg')]),
    obj('Coins', at(240, 140, 80, -150), [text('0', 90)]),
    icon_button('Back', 'icon_back.svg', 190, 0, -420, back_to_start),
], fields={'textHighScore': R + '/HighScore/MaxScore', 'textCoins': R + '/HighScore/Coins',
           'gameOver': R + '/GameOver', 'countCoins': R + '/CountCoins'})

settings = panel('Settings', 'PanelSettings', [
    obj('Title', at(820, 150, 0, 420), [text('Ajustes', 90, '#3FA9F5')]),
    icon_button('Music', 'icon_music_on.svg', 240, -190, 120, [click(), call('Settings', NS + 'PanelSettings', 'ClickButtonMusic')]),
    obj('MusicLabel', at(360, 100, -190, -50), [text('Música', 62)]),
    icon_button('Effects', 'icon_sound_on.svg', 240, 190, 120, [click(), call('Settings', NS + 'PanelSettings', 'ClickButtonSound')]),
    obj('EffectsLabel', at(360, 100, 190, -50), [text('Sonidos', 62)]),
    icon_button('Back', 'icon_back.svg', 190, 0, -400, back_to_start),
], fields={'sounds': R + '/Sounds', 'spriteEnableSound': ART + 'icon_sound_on.svg',
           'spriteDisableSound': ART + 'icon_sound_off.svg', 'spriteEnableMusic': ART + 'icon_music_on.svg',
           'spriteDisableMusic': ART + 'icon_music_off.svg', 'imageSound': R + '/Settings/Effects',
           'imageMusic': R + '/Settings/Music', 'dataGame': R + '/Data'})

skins = []
for i, (x, y) in enumerate(((-200, 200), (200, 200), (-200, -230), (200, -230))):
    entry = f'Store/Skin{i}'
    skins.append(obj(f'Skin{i}', at(300, 340, x, y), [
        image('frame_owned.svg' if i == 0 else 'frame_sale.svg', ray=True),
        button([click(), call(entry, NS + 'BuyPlayer', 'IsSelected')]),
        {'type': NS + 'BuyPlayer', 'fields': {'buy': i == 0, 'store': R + '/Store', 'buyYes': ART + 'frame_owned.svg',
                                              'dataGame': R + '/Data', 'indexPlayer': i,
                                              'buyButton': R + f'/{entry}/Buy', 'ownedMark': R + f'/{entry}/Owned'}}], [
        obj('Picture', at(220, 235, 0, 30), [image(f'tobal_{i}.svg'), {'type': 'TweenAnimation', 'fields': {
            'animationType': 2, 'endValue': [1.12, 1.12, 1], 'duration': 0.45, 'ease': 'InOutSine', 'loops': -1,
            'loopType': 1, 'autoPlay': False}}]),
        # The price with a coin; once the skin is owned the button gives way to the owned mark, and a
        # tap there chooses the skin.
        obj('Buy', at(230, 84, 0, -135), [image('button_green.svg', ray=True), button(
            [click(), call(entry, NS + 'BuyPlayer', 'Purchase'), call('Data', NS + 'DataGame', 'SaveCoin')])], [
            obj('Coin', at(60, 60, -42, 8), [image('coin.svg')]),
            obj('Label', at(100, 84, 34, 8), [text('10', 46, '#FFFFFF')])], active=i != 0),
        obj('Owned', at(100, 100, 0, -135), [image('owned.svg')], active=i == 0)]))


# A message dims the whole screen with a backdrop that takes every tap under it.
def message(name, line, colour):
    return obj(name, {'anchorMin': [0, 0], 'anchorMax': [1, 1], 'sizeDelta': [4000, 4000]}, [{'type': 'Image', 'fields': {'color': '#2B2B3A99'}}], [
        obj('Card', at(800, 500, 0, 0), [image('message.svg', ray=True)]),
        obj('Text', at(720, 220, 0, 80), [text(line, 66, colour)]),
        label_button('Ok', 'button_green.svg', 320, 130, 0, -140, 'OK', 60,
                     [click(), call('Store', NS + 'Store', 'DisableSkyBuy', objectArg='Store/' + name)])], active=False)


store = panel('Store', 'Store', [
    obj('Title', at(500, 140, -130, 480), [text('Tienda', 86, '#FF6FAE')]),
    obj('CoinIcon', at(90, 90, 200, 480), [image('coin.svg')]),
    obj('Coin', at(180, 120, 320, 480), [text('0', 72)]),
    *skins,
    icon_button('Back', 'icon_back.svg', 124, 0, -472, back_to_start),
    message('SkinBuyYes', '¡Nuevo traje para Tobal!', '#4CB944'),
    message('SkinBuyNo', 'Te faltan monedas: junta 50', '#E63946'),
], fields={'buyPlayers': [R + f'/Store/Skin{i}' for i in range(4)], 'countCoins': R + '/CountCoins',
           'tobal': R + '/Game/Tobal', 'coin': R + '/Store/Coin', 'skinBuyYes': R + '/Store/SkinBuyYes',
           'skinBuyNo': R + '/Store/SkinBuyNo'}, size=(900, 1150))

manager_obj = obj('Manager', None, [{'type': NS + 'ManagerGame', 'fields': {
    'game': R + '/Game', 'gameOver': R + '/GameOver', 'ready': R + '/Ready', 'score': R + '/Score',
    'countCoins': R + '/CountCoins', 'backGroundUI': R + '/BackGroundUI', 'start': R + '/Start',
    'highScore': R + '/HighScore', 'settings': R + '/Settings', 'tutorial': R + '/Tutorial', 'store': R + '/Store',
    'finishGame': [{'target': R + '/Game/Tobal/Snow', 'type': 'ParticleSystem', 'op': 'Stop'}]}}])
# Before Sounds, so the saved music switch holds from the first frame.
data = obj('Data', None, [{'type': NS + 'DataGame', 'fields': {
    'countCoins': R + '/CountCoins', 'store': R + '/Store', 'panelGameOver': R + '/GameOver',
    'panelSettings': R + '/Settings', 'sounds': R + '/Sounds'}}])


def source(name, clip, **kw):
    f = {'clip': 'sounds/runner/' + clip, 'playOnAwake': False}
    f.update(kw)
    return obj(name, None, [{'type': 'AudioSource', 'fields': f}])


sounds = obj('Sounds', None, [{'type': NS + 'Sounds', 'fields': {
    'buttonsAudios': [R + '/Sounds/Click', R + '/Sounds/Turn'], 'soundGeneral': R + '/Sounds/Music',
    'obstaclesAudio': R + '/Sounds/Hit', 'coinAudio': R + '/Sounds/Coin'}}], [
    source('Music', 'music.ogg', loop=True, volume=0.45), source('Click', 'click.ogg'),
    source('Turn', 'turn.ogg', volume=0.7), source('Hit', 'hit.ogg'), source('Coin', 'coin.ogg')])

with open(SCENE) as f:
    scene = json.load(f)
root = scene['objects'][0]
keep = [c for c in root['components'] if c['type'] in ('Canvas', 'IceSettings', 'SceneManger', 'BackButton')]
for c in keep:
    if c['type'] == 'BackButton':
        c['fields'] = {'BackButtonEvent': leave}
root['components'] = keep
root['children'] = [
    # Both pictures are wider and taller than any screen and shown at their own shape, centred.
    obj('Background', at(3420, 2400), [image('background.svg')]),
    game, score, coins,
    obj('BackGroundUI', at(3420, 2400), [image('backdrop.svg', ray=True)]),
    start, tutorial, ready, game_over, high_score, settings, store,
    manager_obj, data, sounds,
]
scene['objects'] = [root]
with open(SCENE, 'w') as f:
    json.dump(scene, f, indent=2, ensure_ascii=False)
    f.write('\n')
