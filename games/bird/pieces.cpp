/*
 * Scrolls the apples, clouds and spikes and acts when one of them meets the bird. MoveObjects
 * moves a piece and tells whether a collision was with the bird; apples then raise the score, the
 * apple count and perhaps the speed level, while clouds and spikes start the game-over routine.
 * Each kind runs the base Awake before taking its sound.
 */
#include "games/bird/pieces.hpp"

#include <functional>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"
#include "games/bird/flight.hpp"
#include "games/bird/game_flow.hpp"
#include "games/shared/side_scroll.hpp"

namespace Zumbalo::Nubo {

namespace SS = Zumbalo::SideScroll;

// --- every piece -----------------------------------------------------------------------------

void MoveObjects::Awake() { objectImage = gameObject().GetComponent<engine::ui::Image>(); }

void MoveObjects::Update() {
    // Hiding disables the image and not the object, so Update still runs and has to check.
    if (!objectImage || !objectImage->enabled() || !levelUp) return;
    SS::Scroll(transform(), -1, levelUp->velocityLevel, world().time().deltaTime);
}

bool MoveObjects::IsBird(const engine::Collision2D& collision) const {
    // The first test keeps an unset bird from matching a collision that has no object.
    return bird && collision.gameObject == bird.Get();
}

void MoveObjects::PlayMySound() {
    if (mySound) mySound->Play();
}

void MoveObjects::StartGameOver(const engine::Handle<ManagerGame>& manager) {
    if (manager) manager->StartRoutine(manager->gameOverUI(), "gameOverUI");
}

// --- apples ----------------------------------------------------------------------------------

void CoinApple::Awake() {
    MoveObjects::Awake();
    // Taken once, so a source set on Sounds later does not reach this piece.
    if (sounds) mySound = sounds->applesAudio;
    delay = engine::WaitSeconds{delayTime};
}

void CoinApple::OnEnable() {
    engine::ui::Image* image = objectImage.Get();
    if (!image) return;
    engine::tween::DoFade([image] { return image->color; }, [image](engine::Color c) { image->SetColor(c); },
                          1, kFadeSeconds, image);
}

void CoinApple::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!IsBird(collision) || taking_) return;
    taking_ = true;
    StartRoutine(Apple(), "Apple");
}

// Points and count rise at the touch, while the picture stays for the delay and then goes.
engine::Routine CoinApple::Apple() {
    PlayMySound();
    if (particle) particle->Play();
    if (countApple) countApple->countApples += 1;
    if (score) score->scoreCount += kPoints;
    co_await delay;
    if (objectImage) objectImage->SetEnabled(false);
    // With its image off the apple no longer scrolls, so it waits at this spot until the image is
    // enabled again.
    transform().SetLocalPosition(vectorInitial);
    // The level is checked as a take ends, so points earned just by flying count towards the
    // threshold too.
    if (levelUp) levelUp->AdjustLevel();
    // Cleared last, so touches during the delay are ignored.
    taking_ = false;
}

// --- clouds ----------------------------------------------------------------------------------

void ObstacleCloud::Awake() {
    MoveObjects::Awake();
    if (sounds) mySound = sounds->obstaclesAudio;
}

void ObstacleCloud::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!IsBird(collision)) return;
    PlayMySound();
    StartGameOver(manager);
}

// --- spikes ----------------------------------------------------------------------------------

void ObstacleSpike::Awake() {
    MoveObjects::Awake();
    if (sounds) mySound = sounds->obstaclesAudio;
    const engine::Vec3 p = transform().localPosition();
    // Only the height changes on a reset; the spike stays in the column where it was placed.
    resetPosition = {p.x, kResetHeight, 0};
    myPosition = {p.x, p.y, 0};
}

// The next play then finds the spikes laid out as they were at first.
void ObstacleSpike::OnDisable() { transform().SetLocalPosition(myPosition); }

void ObstacleSpike::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // The reset point first: a spike that meets it and the bird at once still ends the play.
    if (pointResetPosition && collision.gameObject == pointResetPosition.Get())
        transform().SetLocalPosition(resetPosition);
    if (IsBird(collision)) {
        PlayMySound();
        StartGameOver(manager);
    }
}

}  // namespace Zumbalo::Nubo
