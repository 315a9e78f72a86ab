/*
 * Drives the runner's movement, speed level, score, coin display and sounds. While isMove is set,
 * Tobal advances each frame at a speed taken from LevelUp, and Score adds points for the time
 * passed. Those points feed back into the level, but only when a tap calls FlipImage(), which lets
 * LevelUp compare the score with its threshold.
 */
#include "games/runner/movement.hpp"

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/ui/widgets.hpp"
#include "games/shared/side_scroll.hpp"

namespace Zumbalo::Tobal {

namespace SS = Zumbalo::SideScroll;

// --- speed level -----------------------------------------------------------------------------

void LevelUp::OnEnable() {
    // Level and threshold are reset together, since StepLevel works on the pair; a new play would
    // otherwise start against the last one's threshold.
    velocityLevel = SS::kStartVelocityLevel;
    valueValidate = SS::kFirstThreshold;
}

float LevelUp::AdjustLevel() {
    if (score) SS::StepLevel(score->scoreCount, valueValidate, velocityLevel, kVelocityStep);
    return velocityLevel;
}

// --- Tobal -----------------------------------------------------------------------------------

engine::ui::Image* Tobal::Tobal1() const {
    return tobal.Get();
}
void Tobal::SetTobal1(engine::ui::Image* image) {
    tobal = image;
}

void Tobal::Awake() {
    tobal = gameObject().GetComponent<engine::ui::Image>();
    directionRight = {1, 0, 0};
    // Keeps the starting height but takes 0 for x, and OnEnable() puts Tobal back here each time.
    directionInitial = {0, transform().localPosition().y, 0};
    rotationLeft = {0, 180, 0};
    rotationRight = {0, 0, 0};
    // Built once, so a later change to delayTime has no effect on the wait.
    delay = engine::WaitSeconds{delayTime};
}

void Tobal::OnEnable() {
    transform().SetLocalPosition(directionInitial);
    StartRoutine(ActiveParticles(), "ActiveParticles");
}

void Tobal::OnDisable() {
    isMove = false;
    if (particle) particle->Pause();
}

void Tobal::Update() {
    if (!isMove || !levelUp) return;
    // Read anew each frame, so a level gained by a tap shows at once: level 3 gives a run of 2.5.
    velocity = levelUp->velocityLevel - kSlowerThanRise;
    SS::FlyForward(transform(), directionRight, velocity, world().time().deltaTime);
}

void Tobal::FlipImage(engine::ui::Image* image) {
    // Comes before the image check, so a tap without a picture can still raise the level.
    if (levelUp) levelUp->AdjustLevel();
    if (!image) return;
    IsLeft = SS::TurnAround(image->transform(), IsLeft, rotationLeft, rotationRight);
}

engine::Routine Tobal::ActiveParticles() {
    co_await delay;
    if (particle) particle->Play();
}

// --- counters --------------------------------------------------------------------------------

void Score::Update() {
    if (!tobal || !tobal->isMove) return;
    // The fraction is kept between frames and only the text is rounded. A frame of 0.02 seconds
    // adds 0.2 points, and a count of 12.5 shows as 12.
    scoreCount += kPointsPerSecond * world().time().deltaTime;
    if (scoreText) scoreText->SetText(std::to_string(SS::RoundHalfEven(scoreCount)));
}

void Score::OnDisable() {
    scoreCount = 0;
    // The display is hidden now; clearing it keeps the last play's score off the next one's
    // first frame.
    if (scoreText) scoreText->SetText("0");
}

void CountCoins::Update() {
    // Rewritten every frame, so code that changes countCoin need not notify the display.
    if (textCoins) textCoins->SetText(std::to_string(countCoin));
}

// --- sounds ----------------------------------------------------------------------------------

engine::audio::AudioSource* Sounds::ObstaclesAudio() const {
    return obstaclesAudio.Get();
}
void Sounds::SetObstaclesAudio(engine::audio::AudioSource* source) {
    obstaclesAudio = source;
}
engine::audio::AudioSource* Sounds::ApplesAudio() const {
    return coinAudio.Get();
}
void Sounds::SetApplesAudio(engine::audio::AudioSource* source) {
    coinAudio = source;
}

// Set validateClickMusic before calling: playing needs it true and pausing needs it false, so a
// call made ahead of the change does nothing.
void Sounds::PlayMusicGeneral() {
    if (validateClickMusic && soundGeneral) soundGeneral->Play();
}

void Sounds::PauseMusicGeneral() {
    if (!validateClickMusic && soundGeneral) soundGeneral->Pause();
}

void Sounds::PlayAudio(engine::audio::AudioSource* audio) {
    if (audio) audio->Play();
}

// Neither reads nor updates validateClickSound, so the caller has to keep that flag in step.
void Sounds::MuteEffects(bool mute) {
    for (auto& source : buttonsAudios)
        if (source) source->mute = mute;
    if (obstaclesAudio) obstaclesAudio->mute = mute;
    if (coinAudio) coinAudio->mute = mute;
}

}  // namespace Zumbalo::Tobal
