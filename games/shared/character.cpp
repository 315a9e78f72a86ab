/*
 * Drives one play of a side-scroller: the character's run, the speed level, the score and pickup
 * counters, and the sounds. Mover::isMove gates both the run and the score, so hiding the
 * character stops both. The mover reads the level from LevelUp each frame, and the score is what a
 * level step is judged by. Enable and disable hooks put the play's state back to its start, and
 * the tuning chooses between the games' variants.
 */
#include "games/shared/character.hpp"

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/ui/widgets.hpp"
#include "games/shared/side_scroll.hpp"

namespace Zumbalo::SideScroll {

// --- speed level -----------------------------------------------------------------------------

void LevelUp::OnEnable() {
    velocityLevel = kStartVelocityLevel;
    valueValidate = kFirstThreshold;
}

float LevelUp::AdjustLevel() {
    // Without a score the level comes back unchanged.
    if (score) StepLevel(score->scoreCount, valueValidate, velocityLevel, tuning().velocityStep);
    return velocityLevel;
}

// --- the character ---------------------------------------------------------------------------

void Mover::Awake() {
    image = gameObject().GetComponent<engine::ui::Image>();
    directionRight = {1, 0, 0};
    // Only the height is kept: a character placed at (120, -300, 0) begins each play at (0, -300,
    // 0), because OnEnable moves it here.
    directionInitial = {0, transform().localPosition().y, 0};
    rotationLeft = {0, 180, 0};
    rotationRight = {0, 0, 0};
    // The wait is fixed here, so a later change of delayTime does not reach ActiveParticles.
    delay = engine::WaitSeconds{delayTime};
}

void Mover::OnEnable() {
    transform().SetLocalPosition(directionInitial);
    StartRoutine(ActiveParticles(), "ActiveParticles");
}

void Mover::OnDisable() {
    isMove = false;
    if (tuning().pausesParticlesOnHide && particle) particle->Pause();
}

void Mover::Update() {
    if (!isMove || !levelUp) return;
    velocity = levelUp->velocityLevel - tuning().slowerThanScroll;
    FlyForward(transform(), directionRight, velocity, world().time().deltaTime);
}

void Mover::FlipImage(engine::ui::Image* picture) {
    // Comes before the picture check, so under levelStepOnTap a call without a picture still asks
    // for a level step.
    if (tuning().levelStepOnTap && levelUp) levelUp->AdjustLevel();
    if (!picture) return;
    IsLeft = TurnAround(picture->transform(), IsLeft, rotationLeft, rotationRight);
}

engine::Routine Mover::ActiveParticles() {
    co_await delay;
    if (particle) particle->Play();
}

// --- counters --------------------------------------------------------------------------------

void Score::Update() {
    if (!mover || !mover->isMove) return;
    // The count keeps its fractions and only the text is rounded, halves going to the even number:
    // 2.5 shows as 2 and 3.5 as 4.
    scoreCount += tuning().pointsPerSecond * world().time().deltaTime;
    if (scoreText) scoreText->SetText(std::to_string(RoundHalfEven(scoreCount)));
}

void Score::OnDisable() {
    scoreCount = 0;
    // The display is hidden now; clearing it keeps the last play's score off the next one's
    // first frame.
    if (scoreText) scoreText->SetText("0");
}

void Counter::Update() {
    if (text) text->SetText(std::to_string(count));
}

void Counter::OnDisable() {
    if (!tuning().keepsPickups) count = 0;
}

// --- sounds ----------------------------------------------------------------------------------

engine::audio::AudioSource* Sounds::ObstaclesAudio() const { return obstaclesAudio.Get(); }
void Sounds::SetObstaclesAudio(engine::audio::AudioSource* source) { obstaclesAudio = source; }
engine::audio::AudioSource* Sounds::ApplesAudio() const { return pickupAudio.Get(); }
void Sounds::SetApplesAudio(engine::audio::AudioSource* source) { pickupAudio = source; }

void Sounds::OnEnable() {
    if (tuning().musicFollowsSwitch) PlayMusicGeneral();
}

void Sounds::PlayMusicGeneral() {
    // Without musicFollowsSwitch the switch is ignored here, and the callers alone decide when the
    // music starts.
    if (tuning().musicFollowsSwitch && !validateClickMusic) return;
    if (soundGeneral) soundGeneral->Play();
}

void Sounds::PauseMusicGeneral() {
    // Under the switch, music that is switched on is left playing.
    if (tuning().musicFollowsSwitch && validateClickMusic) return;
    if (soundGeneral) soundGeneral->Pause();
}

void Sounds::PlayAudio(engine::audio::AudioSource* audio) {
    if (audio) audio->Play();
}

void Sounds::MuteEffects(bool mute) {
    for (auto& source : buttonsAudios)
        if (source) source->mute = mute;
    if (obstaclesAudio) obstaclesAudio->mute = mute;
    if (pickupAudio) pickupAudio->mute = mute;
}

}  // namespace Zumbalo::SideScroll
