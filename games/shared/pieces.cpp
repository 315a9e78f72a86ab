#include "games/shared/pieces.hpp"

#include "engine/core/world.hpp"
#include "games/shared/side_scroll.hpp"

namespace Zumbalo::SideScroll {

void Piece::Awake() {
    objectImage = gameObject().GetComponent<engine::ui::Image>();
    if (sounds) mySound = sounds->obstaclesAudio;
    scenePosition_ = transform().localPosition();
}

void Piece::Rewind() { transform().SetLocalPosition(scenePosition_); }

void Piece::Update() {
    if (!objectImage || !objectImage->enabled() || !levelUp) return;
    velocity = levelUp->velocityLevel;
    Scroll(transform(), tuning().scrollDirection, velocity, world().time().deltaTime);
}

bool Piece::IsPlayer(const engine::Collision2D& collision) const {
    return player && collision.gameObject == player.Get();
}

void Piece::PlayMySound() {
    if (sounds)
        sounds->PlayAudio(mySound.Get());
    else if (mySound)
        mySound->Play();
}

void Piece::StartGameOver(const engine::Handle<ManagerGame>& manager) {
    if (manager) manager->StartRoutine(manager->gameOverUI(), "gameOverUI");
}

}  // namespace Zumbalo::SideScroll
