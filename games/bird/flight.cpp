/*
 * Runs the moving state of one play: the speed level, the bird's flight, the growing score and the
 * sound sources. MoveBird::isMove gates both flight and score, so neither advances until it is
 * set, and disabling the bird clears it. The bird reads the level every frame, while the level
 * itself rises when CoinApple calls AdjustLevel.
 */
#include "games/bird/flight.hpp"

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/ui/widgets.hpp"
#include "games/shared/side_scroll.hpp"

namespace Zumbalo::Nubo {

namespace SS = Zumbalo::SideScroll;

// --- speed level -----------------------------------------------------------------------------

void LevelUp::OnEnable() {
    // Every enable goes back to the first level and threshold, so the speed of the last play is
    // not carried over.
    velocityLevel = SS::kStartVelocityLevel;
    valueValidate = SS::kFirstThreshold;
}

float LevelUp::AdjustLevel() {
    // Without a score the level stays as it is and is still returned.
    if (score) SS::StepLevel(score->scoreCount, valueValidate, velocityLevel, kVelocityStep);
    return velocityLevel;
}

// --- the bird --------------------------------------------------------------------------------

void MoveBird::Awake() {
    bird = gameObject().GetComponent<engine::ui::Image>();
    directionRight = {1, 0, 0};
    // Only the height of the placed position is kept, so OnEnable puts the bird back at x = 0.
    directionInitial = {0, transform().localPosition().y, 0};
    rotationLeft = {0, 180, 0};
    rotationRight = {0, 0, 0};
    delay = engine::WaitSeconds{delayTime};
}

void MoveBird::OnEnable() {
    transform().SetLocalPosition(directionInitial);
    StartRoutine(ActiveParticles(), "ActiveParticles");
}

void MoveBird::OnDisable() { isMove = false; }

void MoveBird::Update() {
    if (!isMove || !levelUp) return;
    // At level 3 the bird flies at 2; a step to 3.5 gives 2.5, so the gap to the scroll stays 1.
    velocity = levelUp->velocityLevel - kSlowerThanScroll;
    SS::FlyForward(transform(), directionRight, velocity, world().time().deltaTime);
}

void MoveBird::FlipImage(engine::ui::Image* image) {
    if (!image) return;
    // IsLeft carries the facing from one turn to the next; a null image leaves it unchanged.
    IsLeft = SS::TurnAround(image->transform(), IsLeft, rotationLeft, rotationRight);
}

engine::Routine MoveBird::ActiveParticles() {
    co_await delay;
    if (particle) particle->Play();
}

// --- counters --------------------------------------------------------------------------------

void Score::Update() {
    if (!moveBird || !moveBird->isMove) return;
    // A frame of 0.02 s adds 0.04 points. The fraction stays in the float and only the text is
    // rounded.
    scoreCount += kPointsPerSecond * world().time().deltaTime;
    if (scoreText) scoreText->SetText(std::to_string(SS::RoundHalfEven(scoreCount)));
}

void Score::OnDisable() {
    scoreCount = 0;
    // The display is hidden now; clearing it here keeps the last play's score from showing for
    // the first frame of the next one.
    if (scoreText) scoreText->SetText("0");
}

void CountApple::Update() {
    // Apples raise countApples directly, so the text is rewritten each frame.
    if (textApples) textApples->SetText(std::to_string(countApples));
}

// --- sounds ----------------------------------------------------------------------------------

engine::audio::AudioSource* Sounds::ObstaclesAudio() const { return obstaclesAudio.Get(); }
void Sounds::SetObstaclesAudio(engine::audio::AudioSource* source) { obstaclesAudio = source; }
engine::audio::AudioSource* Sounds::ApplesAudio() const { return applesAudio.Get(); }
void Sounds::SetApplesAudio(engine::audio::AudioSource* source) { applesAudio = source; }

void Sounds::PlaySoundGeneral() {
    if (soundGeneral) soundGeneral->Play();
}

void Sounds::PauseSoundGeneral() {
    if (soundGeneral) soundGeneral->Pause();
}

void Sounds::PlayAudio(engine::audio::AudioSource* audio) {
    if (audio) audio->Play();
}

// Pieces hold handles to these same sources, so muting here silences them too.
void Sounds::MuteEffects(bool mute) {
    for (auto& source : buttonsAudios)
        if (source) source->mute = mute;
    if (obstaclesAudio) obstaclesAudio->mute = mute;
    if (applesAudio) applesAudio->mute = mute;
}

}  // namespace Zumbalo::Nubo
