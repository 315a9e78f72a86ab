/*
 * Scrolls a piece at its level's current speed and gives the kinds derived from it their shared
 * steps for rewinding, contacts, sound and game over. Awake has to run first: it finds the image
 * that gates scrolling and records the position Rewind restores. Overlap measures in world space,
 * then converts to local units for repositioning.
 */
#include "games/shared/pieces.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/transform.hpp"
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
    // Read afresh each frame, so a level step changes the speed of pieces already moving.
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

namespace {

// The object's rectangle along y in world space: bottom and top.
std::pair<float, float> WorldSpanY(const engine::Transform& t) {
    const engine::Rect r = t.rect();
    const engine::Mat4 m = t.WorldMatrix();
    const float a = m.TransformPoint({r.x, r.y, 0}).y;
    const float b = m.TransformPoint({r.x, r.y + r.height, 0}).y;
    // A flip in y swaps the two edges, so they are ordered here.
    return {std::min(a, b), std::max(a, b)};
}

}  // namespace

float Overlap(const Piece& piece, const engine::GameObject& resetPoint) {
    const auto [pieceBottom, pieceTop] = WorldSpanY(piece.transform());
    const auto [pointBottom, pointTop] = WorldSpanY(resetPoint.transform());
    // Scrolling down, a point top of 5 and a piece bottom of 4.8 give 0.2; a parent scale of 0.5
    // makes that 0.4 local units.
    const float into =
        piece.tuning().scrollDirection > 0 ? pieceTop - pointBottom : pointTop - pieceBottom;
    if (!(into > 0)) return 0;
    // World units to the units of the piece's own position.
    const engine::GameObject* parent = piece.gameObject().parent();
    const float scale = parent ? parent->transform().lossyScale().y : 1;
    // A zero scale would divide by zero, so it yields no overlap.
    return scale > 0 ? into / scale : 0;
}

void Piece::StartGameOver(const engine::Handle<ManagerGame>& manager) {
    if (manager) manager->StartRoutine(manager->gameOverUI(), "gameOverUI");
}

}  // namespace Zumbalo::SideScroll
