/*
 * Turns the events of a match-3 game into text, sound and movement. PostInject subscribes the
 * handlers, Update polls the clock, score and combo, and the rest runs on tweens that go on after
 * the call that started them. For that reason their callbacks hold handles and test them instead
 * of keeping raw pointers. Inject has to supply the settings and the label factory, and OnEnable
 * creates the audio sources that the handlers play on. A scoring play takes a label from the
 * factory, which flies to the score and hands itself back to its pool.
 */
#include "games/match3/hud.hpp"

#include <cmath>
#include <functional>

#include <fmt/core.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/stored_settings.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"
#include "games/match3/number_format.hpp"

namespace tw = engine::tween;
using engine::Color;
using engine::Handle;
using engine::Vec3;

namespace {

// The handle is tested at each read, so a tween that outlives the graphic gets white instead of
// reading a dead object.
std::function<Color()> ColorOf(engine::ui::Graphic* g) {
    return [h = Handle<engine::ui::Graphic>(g)] { return h ? h->color : Color::White(); };
}
std::function<void(Color)> SetColorOf(engine::ui::Graphic* g) {
    return [h = Handle<engine::ui::Graphic>(g)](Color c) {
        if (h) h->color = c;
    };
}
std::function<float()> VolumeOf(engine::audio::AudioSource* s) {
    return [h = Handle<engine::audio::AudioSource>(s)] { return h ? h->volume : 0.0f; };
}
std::function<void(float)> SetVolumeOf(engine::audio::AudioSource* s) {
    return [h = Handle<engine::audio::AudioSource>(s)](float v) {
        if (h) h->volume = v;
    };
}

// The clock pulses red in its last seconds.
constexpr Color kRed{1, 0.15f, 0.15f, 1};
constexpr int kWarningSeconds = 15;
constexpr float kPulseDuration = 1;
constexpr int kSecondsPerMinute = 60;

// The combo bar fills with the combo and changes colour up to combo 5.
constexpr float kProgressDuration = 1;
constexpr float kBarColorDuration = 0.2f;
constexpr int kBarColors = 5;

// The play sound rises an octave over five combo steps; larger plays have their own sounds.
constexpr float kPitchStepsPerOctave = 5;
constexpr int kMediumPlay = 5;
constexpr int kLargePlay = 7;

// The punches at the top combo: the bar's frame, then the board.
constexpr Vec3 kBarPunch{0.35f, 0.35f, 0.35f};
constexpr float kBarPunchDuration = 0.15f;
constexpr int kBarPunchVibrato = 10;
constexpr float kBarPunchElasticity = 1;
constexpr Vec3 kBoardPunch{0.1f, 0.1f, 0.1f};
constexpr float kBoardPunchDuration = 0.25f;
constexpr int kBoardPunchVibrato = 20;
constexpr float kBoardPunchElasticity = 5;

// A score label pops up large on its tile, settles, then flies into the score as it fades.
constexpr float kLabelPopScale = 5;
constexpr float kLabelSettleDuration = 0.15f;
constexpr float kLabelFlightDuration = 1;
constexpr float kLabelWaitBonused = 0.5f;
constexpr float kLabelWait = 0.25f;
constexpr float kLabelFadeInDuration = 0.15f;
constexpr float kLabelFadeOutDuration = 1;
// A bonus label is tilted by up to this many whole degrees either way and shakes once shown.
constexpr int kLabelTiltDegrees = 45;
constexpr float kLabelShakeDuration = 0.5f;
constexpr float kLabelShakeStrength = 10;
constexpr int kLabelShakeVibrato = 50;
constexpr float kLabelShakeRandomness = 90;

// Music fades in at the start and crossfades to the end music at time up.
constexpr float kMusicFadeInDuration = 2;
constexpr float kMusicFadeOutDuration = 1;
// The final screen shows a while after the last play, once the score has settled.
constexpr double kEndScreenDelay = 1.5;

}  // namespace

// --- UIPoolableScore ----------------------------------------------------------------------

void UIPoolableScore::OnSpawned(engine::di::Pool<UIPoolableScore>* fromPool) {
    pool = fromPool;
    // Labels are used again, and a flag left from the last flight would make ForceDespawn return
    // at once.
    leaving_ = false;
    // A bonus label may have been tilted the last time round.
    if (scoreTextTransform) scoreTextTransform->transform().SetLocalEulerAngles({0, 0, 0});
}

// Colours the text, tilts a bonus label and writes the points. It counts on OnSpawned having set
// the rotation to zero, as the tilt is added to the angle the text has.
void UIPoolableScore::SetUp(int points, bool isBonused) {
    engine::ui::Text* text = scoreTextTransform.Get();
    if (!text) {
        engine::log::Error("score label {} has no text", gameObject().name);
        return;
    }
    text->color = isBonused ? bonusColor : Color::White();
    if (isBonused) {
        Vec3 angles = text->transform().localEulerAngles();
        const int tilt = world().random().Range(-kLabelTiltDegrees, kLabelTiltDegrees);
        angles.z += static_cast<float>(tilt);
        text->transform().SetLocalEulerAngles(angles);
    }
    Handle<UIPoolableScore> self(this);
    // Only a bonus label shakes, once this 0.15-second fade has ended; the handle covers a label
    // destroyed in the meantime.
    tw::DoFade(ColorOf(text), SetColorOf(text), 1, kLabelFadeInDuration, text)
        .OnComplete([self, isBonused] {
            if (!self || !isBonused) return;
            tw::ShakeOptions shake;
            shake.vibrato = kLabelShakeVibrato;
            shake.randomness = kLabelShakeRandomness;
            shake.snapping = false;
            shake.fadeOut = true;
            tw::DoShakePosition(self->transform(), kLabelShakeDuration, kLabelShakeStrength, shake);
        });
    text->text = "+" + Zumbalo::Match3::FormatN0(points);
}

// Does nothing for a label without a pool or already on its way out, so one flight hands it back
// once.
void UIPoolableScore::ForceDespawn() {
    if (!pool || leaving_) return;
    leaving_ = true;
    engine::ui::Text* text = scoreTextTransform.Get();
    Handle<UIPoolableScore> self(this);
    const auto back = [self] {
        if (self && self->pool) self->pool->Despawn(self.Get());
    };
    if (!text) {
        back();
        return;
    }
    tw::DoFade(ColorOf(text), SetColorOf(text), 0, kLabelFadeOutDuration, text).OnComplete(back);
}

// --- ResetMatch3 --------------------------------------------------------------------------

namespace Zumbalo::Match3::Detail {

engine::Routine ResetMatch3::EnableWhenLoaded() {
    std::function<bool()> loaded = [this] {
        engine::Scene* active = world().activeScene();
        return active && active->isLoaded();
    };
    co_await engine::WaitUntil{loaded};
    match3MiniGame = world().FindObjectOfType<Match3MiniGame>(true);
    if (Match3MiniGame* root = match3MiniGame.Get())
        if (engine::GameObject* content = root->gameObject().GetChild(0)) content->SetActive(true);
}

}  // namespace Zumbalo::Match3::Detail

// --- UIMatch3HUD --------------------------------------------------------------------------

namespace Zumbalo::Match3::UI {

int UIMatch3HUD::TopScore() const {
    return attached() ? world().settings().GetInt(kTopScoreKey, 0) : 0;
}

void UIMatch3HUD::Inject(const engine::di::Container& c) {
    settings = c.Resolve<Match3Settings>();
    scoreFactory = c.Resolve<UIPoolableScore::Factory>();
}

void UIMatch3HUD::PostInject(const engine::di::Container& c) { PostInject(c.Resolve<IMatch3ForUI>()); }

// Each call with a game adds seven subscriptions and none is removed here, so call it once for a
// game. With null, match3 is empty and Update does nothing.
void UIMatch3HUD::PostInject(IMatch3ForUI* game) {
    match3 = game;
    if (!match3) return;
    // The game state outlives no HUD of its scene, but a HUD destroyed early must not be called.
    Handle<UIMatch3HUD> self(this);
    match3->Matched().Subscribe([self](int size, int points, Vec3 pos) {
        if (self) self->OnMatched(size, points, pos);
    });
    match3->MatchPrepare().Subscribe([self] {
        if (self) self->OnMatchPrepare();
    });
    match3->MatchStarted().Subscribe([self] {
        if (self) self->OnMatchStarted();
    });
    match3->MatchEndStarted().Subscribe([self] {
        if (self) self->OnMatchEndStarted();
    });
    match3->MatchEndFinished().Subscribe([self] {
        if (self) self->OnMatchEndFinished();
    });
    match3->MatchFailed().Subscribe([self] {
        if (self) self->OnMatchFailed();
    });
    match3->ComboUpdated().Subscribe([self] {
        if (self) self->OnComboUpdated();
    });
    // Brings the bar to the present combo without waiting for the first event.
    OnComboUpdated();
}

void UIMatch3HUD::OnEnable() { InitializedMatch3(); }

// Three separate sources let the combo pitch change on matchSource without bending the music or
// the other effects. The music gets its clip here, at volume 0, and waits for OnMatchStarted to
// play.
void UIMatch3HUD::InitializedMatch3() {
    const auto addSource = [this] {
        auto* source = gameObject().AddComponent<engine::audio::AudioSource>();
        source->playOnAwake = false;
        return source;
    };
    fxSource = addSource();
    matchSource = addSource();
    musicSource = addSource();
    if (comboBar) barImage = comboBar->GetComponent<engine::ui::Image>();
    if (comboText) comboText->text = "0%";
    if (comboBar) comboBar->transform().SetAnchorMax({0, 1});
    progressTween = tw::Tween();
    musicSource->clip = idleMusic;
    musicSource->volume = 0;
    musicSource->loop = true;
}

void UIMatch3HUD::OnComboUpdated() {
    if (!match3 || !settings) return;
    const int combo = match3->CurrentCombo();
    // An event that repeats the same combo would only restart the tweens. lastCombo begins at -1,
    // so the first real combo gets through.
    if (combo == lastCombo) return;
    // Combo 1 is the empty bar and maxCombo the full one. With maxCombo 5 the span is 4, so combo
    // 3 gives 2 / 4 = 0.5. A maxCombo of 1 has no span and shows a full bar instead of dividing by
    // zero.
    const int span = settings->maxCombo - 1;
    UpdateProgress(span > 0 ? static_cast<float>(combo - 1) / static_cast<float>(span) : 1.0f);
    lastCombo = combo;
    SetBarColor();
}

void UIMatch3HUD::UpdateProgress(float progress) {
    // Two tweens on one anchor would pull against each other. The new one starts from the width
    // the bar has now, as its getter reads the live anchor.
    progressTween.Kill();
    engine::GameObject* bar = comboBar.Get();
    if (!bar) return;
    Handle<engine::GameObject> h(bar);
    progressTween = tw::DoFloat([h] { return h ? h->transform().anchorMax().x : 0.0f; },
                                [h](float v) {
                                    if (h) h->transform().SetAnchorMax({v, 1});
                                },
                                progress, kProgressDuration, bar)
                        .SetEase(tw::Ease::OutExpo);
}

void UIMatch3HUD::SetBarColor() {
    engine::ui::Image* image = barImage.Get();
    if (!image || !match3) return;
    tw::KillTweensOf(image, false);
    const Color colors[kBarColors] = {colorCombo1, colorCombo2, colorCombo3, colorCombo4, colorCombo5};
    const int combo = match3->CurrentCombo();
    // Above the last colour the bar keeps the colour it has.
    if (combo >= 1 && combo <= kBarColors)
        tw::DoColor(ColorOf(image), SetColorOf(image), colors[combo - 1], kBarColorDuration, image);
}

// Combo 1 and below play at 1.0, combo 2 at 1.2 and combo 6 at 2.0, twice the pitch. There is no
// upper limit here.
float UIMatch3HUD::PitchFor(int combo) {
    return combo < 2 ? 1.0f : 1.0f + static_cast<float>(combo - 1) / kPitchStepsPerOctave;
}

const engine::AudioClip* UIMatch3HUD::MatchSoundFor(int matchSize) const {
    // Plays under 5 tiles take clip 0, 5 and 6 tiles take clip 1, and 7 or more take clip 2.
    const std::size_t index = matchSize < kMediumPlay ? 0 : matchSize < kLargePlay ? 1 : 2;
    return index < matchSounds.size() ? &matchSounds[index] : nullptr;
}

void UIMatch3HUD::OnMatched(int matchSize, int points, Vec3 itemPos) {
    if (!match3 || !settings) return;
    const int combo = match3->CurrentCombo();
    if (matchSource) matchSource->pitch = PitchFor(combo);
    const engine::AudioClip* clip = MatchSoundFor(matchSize);
    // Only the exact top combo gives the punches and the extra sound. ShowScoreVFX uses the same
    // test for a bonus label, so the two have to change together.
    if (combo == settings->maxCombo) {
        if (comboBarContainer) {
            tw::KillTweensOf(comboBarContainer->transform(), true);
            tw::DoPunchScale(comboBarContainer->transform(), kBarPunch, kBarPunchDuration, kBarPunchVibrato,
                             kBarPunchElasticity);
        }
        if (gridTransform) {
            tw::KillTweensOf(gridTransform->transform(), true);
            tw::DoPunchScale(gridTransform->transform(), kBoardPunch, kBoardPunchDuration, kBoardPunchVibrato,
                             kBoardPunchElasticity);
        }
        if (fxSource && comboMatchSound) fxSource->PlayOneShot(comboMatchSound);
    }
    ShowScoreVFX(points, itemPos);
    // Too few clips in the scene is reported, while an empty clip is passed over in silence; the
    // label comes before both.
    if (!clip) engine::log::Error("match-3 HUD: no play sound for {} tiles", matchSize);
    else if (matchSource && *clip) matchSource->PlayOneShot(*clip);
}

void UIMatch3HUD::ShowScoreVFX(int points, Vec3 itemPos) {
    if (!scoreFactory || !match3 || !settings) return;
    const bool isBonused = match3->CurrentCombo() == settings->maxCombo;
    UIPoolableScore* label = scoreFactory->Create();
    if (!label) return;
    label->SetUp(points, isBonused);
    label->gameObject().SetParent(&gameObject(), false);
    // Set after the parent, so that the change of parent cannot move the label off its tile.
    label->transform().SetPosition(itemPos);
    label->transform().SetLocalScale({kLabelPopScale, kLabelPopScale, kLabelPopScale});
    Handle<UIPoolableScore> l(label);
    Handle<UIMatch3HUD> self(this);
    // The label shrinks from 5 to 1 in 0.15 seconds, waits 0.25 seconds, or 0.5 for a bonus, and
    // then flies for 1 second.
    tw::DoScale(label->transform(), 1.0f, kLabelSettleDuration).OnComplete([l, self, isBonused] {
        if (!l || !self) return;
        // Into the score where it stands now, in world space like the tile it left: the path
        // from the board to the score stays on screen whatever the HUD's own placement.
        const Vec3 p =
            self->currentScore ? self->currentScore->transform().position() : l->transform().position();
        tw::DoMove(l->transform(), p, kLabelFlightDuration)
            .SetDelay(isBonused ? kLabelWaitBonused : kLabelWait)
            .SetEase(isBonused ? tw::Ease::OutExpo : tw::Ease::OutCirc)
            .OnStart([l] {
                // The fade takes the same 1 second as the flight, so the label is invisible and
                // back in the pool about when it arrives.
                if (l) l->ForceDespawn();
            });
    });
}

void UIMatch3HUD::OnMatchFailed() {
    if (fxSource && matchFailedSound) fxSource->PlayOneShot(matchFailedSound);
}

void UIMatch3HUD::OnMatchPrepare() {
    if (fxSource && prepareSound) fxSource->PlayOneShot(prepareSound);
    if (prepareAnim) prepareAnim->SetActive(true);
}

void UIMatch3HUD::OnMatchStarted() {
    if (engine::audio::AudioSource* music = musicSource.Get()) {
        music->volume = 0;
        music->Play();
        tw::DoFloat(VolumeOf(music), SetVolumeOf(music), 1, kMusicFadeInDuration, music);
    }
    if (startAnim) startAnim->SetActive(true);
}

void UIMatch3HUD::OnMatchEndStarted() {
    if (engine::audio::AudioSource* music = musicSource.Get()) {
        Handle<engine::audio::AudioSource> h(music);
        // A match ended within its first 2 seconds still has the fade-in running, and both tweens
        // would write the volume.
        tw::KillTweensOf(music, false);
        tw::DoFloat(VolumeOf(music), SetVolumeOf(music), 0, kMusicFadeOutDuration, music)
            .OnComplete([h, clip = endMusic] {
                // The clip was copied into the callback, so the change of music needs the source
                // alone, not the HUD.
                engine::audio::AudioSource* m = h.Get();
                if (!m) return;
                m->Stop();
                m->clip = clip;
                m->Play();
                tw::DoFloat(VolumeOf(m), SetVolumeOf(m), 1, kMusicFadeInDuration, m);
            });
    }
    if (endStartAnim) endStartAnim->SetActive(true);
}

void UIMatch3HUD::OnMatchEndFinished() {
    if (!match3) return;
    const int score = match3->Score();
    // Stored before the texts are written, so a new record shows at once: with 900 stored and 950
    // scored, the top line shows 950. An equal or lower score writes nothing.
    if (TopScore() < score) world().settings().SetInt(kTopScoreKey, score);
    if (finalScore) finalScore->text = "PUNTAJE\n" + FormatN0(score);
    if (finalTopScore) finalTopScore->text = "TOP\n" + FormatN0(TopScore());
    StartRoutine(DelayedEnd(), "DelayedEnd");
}

engine::Routine UIMatch3HUD::DelayedEnd() {
    co_await engine::WaitSeconds{kEndScreenDelay};
    if (endFinishAnim) endFinishAnim->SetActive(true);
}

void UIMatch3HUD::ResetTimer() {
    if (!timer) return;
    timer->color = Color::White();
    // The pulse loops without end, so it has to be killed or it would paint over the white.
    tw::KillTweensOf(timer.Get(), false);
}

void UIMatch3HUD::Update() {
    if (!match3) return;
    // Whole seconds, cut toward zero: 75.9 gives 75, shown as 01:15.
    const int whole = static_cast<int>(std::trunc(match3->CurrentTime()));
    const int minutes = whole / kSecondsPerMinute;
    const int seconds = whole % kSecondsPerMinute;
    if (engine::ui::Text* clock = timer.Get()) {
        clock->text = fmt::format("{:02}:{:02}", minutes, seconds);
        if (minutes == 0) {
            // The tween count keeps one pulse running instead of adding another at each Update.
            if (seconds < kWarningSeconds && tw::CountTweensOf(clock) == 0)
                tw::DoColor(ColorOf(clock), SetColorOf(clock), kRed, kPulseDuration, clock)
                    .SetLoops(-1, tw::LoopType::Yoyo);
            // Drops the pulse if the time has gone up again within the last minute. At exactly 15
            // neither test holds, so the clock stays as it is.
            if (seconds > kWarningSeconds && tw::CountTweensOf(clock) > 0) ResetTimer();
            // Comes after the test that starts the pulse, which also holds at 0, so the clock ends
            // white.
            if (seconds == 0 && tw::CountTweensOf(clock) > 0) ResetTimer();
        }
    }
    if (currentScore) currentScore->text = FormatN0(match3->Score());
    if (comboText) comboText->text = "x" + std::to_string(match3->CurrentCombo());
}

void UIMatch3HUD::RestartGame() {
    resetMatch3 = world().FindObjectOfType<Detail::ResetMatch3>();
    if (Detail::ResetMatch3* reset = resetMatch3.Get()) reset->EnableMatch3();
    // A fresh game in place: the game's own scene is loaded anew, over whatever it was opened on.
    engine::Scene* own = gameObject().scene();
    if (!own) return;
    // As the active scene it is replaced by a single load; otherwise it is unloaded and added
    // again, which leaves the scene underneath in place.
    if (own == world().activeScene()) {
        world().LoadScene(own->buildIndex(), engine::LoadMode::Single);
        return;
    }
    // Copied first, since the scene object may not survive the unload.
    const std::string name = own->name();
    world().UnloadSceneAsync(name);
    world().LoadSceneAsync(name, engine::LoadMode::Additive);
}

// Reloads the active scene alone, which also drops a game opened on top of it.
void UIMatch3HUD::RestartGameHome() {
    engine::Scene* active = world().activeScene();
    if (!active) {
        engine::log::Error("match-3 home: no active scene to reload");
        return;
    }
    world().LoadScene(active->buildIndex(), engine::LoadMode::Single);
}

}  // namespace Zumbalo::Match3::UI
