#include "host/app_life.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_pause.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/video/media_player.hpp"
#include "engine/video/video_player.hpp"

namespace host {

void AppLife::OnEnable() {
    token_ = world().device().backgroundChanged.Subscribe([this](bool in) { OnBackgroundChanged(in); });
    // Wrapped, not replaced: a full-screen ad takes touches through the same filters.
    auto& input = world().input();
    previousPointerFilter_ = input.pointerFilter;
    previousKeyFilter_ = input.keyFilter;
    input.pointerFilter = [this](const engine::PointerInput& p) { return FilterPointer(p); };
    input.keyFilter = [this](int code) { return FilterKey(code); };
    if (auto* platform = world().GetSystem<engine::platform::Platform>())
        drawLayer_ = platform->AddDrawLayer([this](engine::platform::Platform& p) { DrawHeld(p); });
    // A world that starts in the background (a phone that launched the app behind the lock
    // screen) pauses at once.
    if (world().device().inBackground()) OnBackgroundChanged(true);
}

void AppLife::OnDisable() {
    world().device().backgroundChanged.Unsubscribe(token_);
    auto& input = world().input();
    input.pointerFilter = previousPointerFilter_;
    input.keyFilter = previousKeyFilter_;
    if (auto* platform = world().GetSystem<engine::platform::Platform>())
        platform->RemoveDrawLayer(drawLayer_);
    drawLayer_ = 0;
    if (paused_) Resume();
}

bool AppLife::inBackground() const {
    return world().device().inBackground();
}

float AppLife::timeScale() const {
    return world().time().timeScale;
}

void AppLife::OnBackgroundChanged(bool in) {
    if (in) {
        // A second trip out before the child came back to play finds everything paused already.
        if (!paused_) Pause();
        waiting_ = false;
        return;
    }
    if (!paused_) return;
    // A paused video waits for its own play button; only a held game or held sounds wait here.
    if (!holdsTimeScale_ && heldSounds_.empty()) {
        Resume();
        return;
    }
    waiting_ = true;
    engine::log::Info("in front again: paused until the child taps");
}

bool AppLife::PauseGame() {
    bool ownPause = false;
    for (engine::GamePause* pause : world().FindObjectsOfType<engine::GamePause>())
        ownPause = pause->PauseForBackground() || ownPause;
    if (ownPause) return true;
    // The main menu (build index 0) has no game to hold.
    bool game = false;
    for (const auto& scene : world().scenes())
        if (scene->isLoaded() && scene->buildIndex() > 0) game = true;
    if (!game) return false;
    holdsTimeScale_ = true;
    heldTimeScale_ = world().time().timeScale;
    world().time().timeScale = 0;
    return true;
}

void AppLife::Pause() {
    paused_ = true;
    const bool game = PauseGame();
    int videos = 0;
    for (auto* player : world().FindObjectsOfType<engine::video::VideoPlayer>()) {
        if (!player->isPlaying() && !player->isOpening()) continue;
        // Also drops a start still waiting for its address to open.
        player->Pause();
        ++videos;
    }
    for (auto* player : world().FindObjectsOfType<engine::video::MediaPlayer>()) {
        if (!player->isPlaying() && !player->isOpening()) continue;
        player->Pause();
        ++videos;
    }
    heldSounds_.clear();
    for (auto* sound : world().FindObjectsOfType<engine::audio::AudioSource>()) {
        if (!sound->isPlaying()) continue;
        sound->Pause();
        heldSounds_.emplace_back(sound);
    }
    engine::log::Info("sent to the background: {}, {} video(s) paused, {} sound(s) stopped",
                      !game             ? "no game under way"
                      : holdsTimeScale_ ? "the game held at a time scale of 0"
                                        : "the game paused by its own pause",
                      videos, heldSounds_.size());
}

void AppLife::Resume() {
    paused_ = false;
    waiting_ = false;
    // Unless the game has set a time scale of its own meanwhile.
    if (holdsTimeScale_ && world().time().timeScale == 0) world().time().timeScale = heldTimeScale_;
    holdsTimeScale_ = false;
    for (const auto& handle : heldSounds_)
        if (auto* sound = handle.Get()) sound->UnPause();
    engine::log::Info("the child is back: {} sound(s) play on", heldSounds_.size());
    heldSounds_.clear();
}

bool AppLife::FilterPointer(const engine::PointerInput& p) {
    if (p.pointerId == resumingPointer_) {
        if (p.phase == engine::PointerPhase::Up) resumingPointer_ = -1;
        return true;
    }
    // Nothing reaches a game the child cannot see; a finger lifted while away still lifts, so
    // nothing stays pressed.
    if (inBackground() && p.phase != engine::PointerPhase::Up) return true;
    if (waiting_ && p.phase == engine::PointerPhase::Down) {
        const bool held = holdsTimeScale_;
        Resume();
        // An ad over the game still takes its own taps.
        if (previousPointerFilter_ && previousPointerFilter_(p)) return true;
        // A held game did not show it was paused by its own screen: that tap only resumes.
        if (held) {
            resumingPointer_ = p.pointerId;
            return true;
        }
        return false;
    }
    return previousPointerFilter_ && previousPointerFilter_(p);
}

bool AppLife::FilterKey(int code) {
    if (inBackground()) return true;
    // The back key is the child acting too: it resumes and does what it always does.
    if (waiting_) Resume();
    return previousKeyFilter_ && previousKeyFilter_(code);
}

void AppLife::DrawHeld(engine::platform::Platform& platform) const {
    if (!holdsTimeScale_ || !waiting_) return;
    const engine::Vec2 half = platform.canvasSize() * 0.5f;
    const engine::Vec2 screen[4] = {
        {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    platform.DrawQuad(nullptr, screen, {0, 0, 0, 0.45f});
    // A play sign: a triangle pointing right, as a quad whose two right corners meet.
    constexpr float kSize = 150;
    const engine::Vec2 play[4] = {{-kSize * 0.8f, -kSize}, {kSize, 0}, {kSize, 0}, {-kSize * 0.8f, kSize}};
    platform.DrawQuad(nullptr, play, {1, 1, 1, 0.9f});
}

}  // namespace host
