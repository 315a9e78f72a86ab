/*
 * Moves the runner's pieces and settles what happens when one touches the player. The base class
 * scrolls a piece each frame at the level's current speed while its image is enabled, and the
 * kinds add their own collision answers. A coin adds to the purse and parks itself after a delay;
 * an obstacle or side piece plays its sound and starts the manager's game-over routine. Side
 * pieces also jump to a stored position on meeting their reset point.
 */
#include "games/runner/pieces.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"
#include "games/runner/game_flow.hpp"
#include "games/runner/movement.hpp"
#include "games/shared/side_scroll.hpp"

namespace Zumbalo::Tobal {

namespace SS = Zumbalo::SideScroll;

// --- every piece -----------------------------------------------------------------------------

void MoveObjects::Awake() {
    objectImage = gameObject().GetComponent<engine::ui::Image>();
    // The obstacle sound is the default for every kind; Coins replaces it after calling this.
    if (sounds) mySound = sounds->obstaclesAudio;
}

void MoveObjects::Update() {
    if (!objectImage || !objectImage->enabled() || !levelUp) return;
    // Read again each frame, so a change of level speed reaches pieces already on the field.
    velocity = levelUp->velocityLevel;
    SS::Scroll(transform(), +1, velocity, world().time().deltaTime);
}

bool MoveObjects::IsTobal(const engine::Collision2D& collision) const {
    // The test for a set handle comes first, so a piece with no tobal never matches a collision.
    return tobal && collision.gameObject == tobal.Get();
}

void MoveObjects::PlayMySound() {
    if (sounds) sounds->PlayAudio(mySound.Get());
}

void MoveObjects::StartGameOver(const engine::Handle<ManagerGame>& manager) {
    if (manager) manager->StartRoutine(manager->gameOverUI(), "gameOverUI");
}

// --- coins -----------------------------------------------------------------------------------

void Coins::Awake() {
    MoveObjects::Awake();
    // Must follow the base call, which would otherwise put the obstacle sound back.
    if (sounds) mySound = sounds->coinAudio;
    delay = engine::WaitSeconds{delayTime};
}

void Coins::OnEnable() {
    engine::ui::Image* image = objectImage.Get();
    if (!image) return;
    // Brings the image to full opacity in 0.01 seconds. It changes the color alone and does not
    // enable an image that Coin() disabled.
    engine::tween::DoFade([image] { return image->color; }, [image](engine::Color c) { image->SetColor(c); },
                          1, kFadeSeconds, image);
}

void Coins::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!tobalColCoin || collision.gameObject != tobalColCoin.Get() || taking_) return;
    taking_ = true;
    StartRoutine(Coin(), "Coin");
}

// Sound, particles and count come at once, but the coin stays enabled and keeps rising through the
// wait, 0.6 seconds by default, before it is parked.
engine::Routine Coins::Coin() {
    PlayMySound();
    if (particle) particle->Play();
    if (countCoin) countCoin->countCoin += 1;
    co_await delay;
    // Parked even when the spawner placed it again meanwhile: its next turn brings it back.
    if (objectImage) objectImage->SetEnabled(false);
    // The disabled image keeps Update from moving the coin away from this spot. The guard is
    // cleared last, so touches during the wait are not counted.
    transform().SetLocalPosition(vectorInitial);
    taking_ = false;
}

// --- obstacles -------------------------------------------------------------------------------

void Obstacles::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!IsTobal(collision)) return;
    PlayMySound();
    StartGameOver(manager);
}

// --- limits ----------------------------------------------------------------------------------

void ObstaclesLimits::Awake() {
    MoveObjects::Awake();
    // Only x is shared by both positions, and z is set to 0: a piece at (300, -200, 5) resets to
    // (300, -5400, 0) and returns to (300, -200, 0).
    const engine::Vec3 p = transform().localPosition();
    resetPosition = {p.x, kResetHeight, 0};
    myPosition = {p.x, p.y, 0};
}

void ObstaclesLimits::OnDisable() {
    // Puts the piece back at its starting place, so the next play begins from the same layout.
    transform().SetLocalPosition(myPosition);
}

void ObstaclesLimits::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // The reset point first: a piece that meets it and Tobal at once still ends the play.
    if (pointResetPosition && collision.gameObject == pointResetPosition.Get())
        transform().SetLocalPosition(resetPosition);
    if (IsTobal(collision)) {
        PlayMySound();
        StartGameOver(manager);
    }
}

}  // namespace Zumbalo::Tobal
