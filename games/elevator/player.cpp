#include "games/elevator/player.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"

namespace Zumbalo::ElevatorOfPipo {

void Player::Awake() {
    playerImage = gameObject().GetComponent<Image>();
    delay = engine::WaitSeconds{timeDelay};
}

Image* Player::PlayerImage() const {
    return playerImage ? playerImage.Get() : gameObject().GetComponent<Image>();
}

void Player::OnEnable() {
    life = true;
    // A game that ended inside a tap's block stopped the routine before it let taps in again.
    SetTapsTaken(true);
}

void Player::OnDisable() {
    durationMove = kStartDurationMove;
}

void Player::MovePlayer() {
    if (!life) return;
    positions += moveUp ? 1 : -1;
    StartRoutine(Move(positions), "Move");
    const int top = static_cast<int>(points.size()) - 1;
    if (positions >= top) moveUp = false;
    if (positions <= 0) moveUp = true;
}

engine::Routine Player::Move(int position) {
    Image* image = playerImage.Get();
    const bool known = position >= 0 && static_cast<std::size_t>(position) < points.size();
    if (GameObject* stop = known ? points[static_cast<std::size_t>(position)].Get() : nullptr;
        stop && image) {
        // A move that has not arrived yet gives way: the new one starts from where the player is.
        moveTween_.Kill();
        moveTween_ = engine::tween::DoMove(image->transform(), stop->transform().position(), durationMove)
                         .SetEase(engine::tween::Ease::Linear)
                         .SetAutoKill(false);
    }
    SetTapsTaken(false);
    co_await delay;
    SetTapsTaken(true);
}

void Player::SetTapsTaken(bool on) {
    if (imageClick) imageClick->SetRaycastTarget(on);
}

}  // namespace Zumbalo::ElevatorOfPipo
