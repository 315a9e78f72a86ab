#pragma once
// The player character: it rides between the stops of the shaft, one stop a tap, turning back
// at the top and bottom stop, and taps are blocked for a moment after each one.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"
#include "engine/tween/tween.hpp"
#include "games/elevator/contracts.hpp"

namespace Zumbalo::ElevatorOfPipo {

class Player : public engine::Component,
               public IPlayer,
               public IPlayerLife,
               public IDurationMove,
               public IImagePlayer {
  public:
    static constexpr float kStartDurationMove = 0.5f;

    engine::Handle<GameObject> playerGO;
    // The stops, bottom to top.
    std::vector<engine::Handle<GameObject>> points;
    float durationMove = kStartDurationMove;
    bool moveUp = true;
    engine::Handle<Image> imageClick;
    bool life = true;
    engine::Handle<Image> playerImage;
    int positions = 0;
    float timeDelay = 0.4f;
    engine::WaitSeconds delay{0.4};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void MovePlayer();
    engine::Routine Move(int position);

    GameObject* PlayerGO() const override { return playerGO.Get(); }
    bool Life() const override { return life; }
    void SetLife(bool value) override { life = value; }
    float DurationMove() const override { return durationMove; }
    void SetDurationMove(float value) override { durationMove = value; }
    // The skin chooser may dress the player before the play field has first been shown, when
    // the image has not been looked up yet.
    Image* PlayerImage() const override;
    void SetPlayerImage(Image* value) override { playerImage = value; }

  private:
    void SetTapsTaken(bool on);

    engine::tween::Tween moveTween_;
};

}  // namespace Zumbalo::ElevatorOfPipo
