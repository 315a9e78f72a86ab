#pragma once
// The pieces that rise past Tobal: coins for the purse, obstacles from the spawner's pool and
// the limit pieces along the sides, which jump from a reset point above the field back below it.
#include "games/runner/movement.hpp"
#include "games/shared/pieces.hpp"

namespace Zumbalo::Tobal {

class MoveObjects : public SideScroll::Piece {
  public:
    MoveObjects() : SideScroll::Piece(kTuning) {}
};

class Coins : public SideScroll::Pickup<MoveObjects> {};
class Obstacles : public SideScroll::Obstacle<MoveObjects> {};
class ObstaclesLimits : public SideScroll::Limit<MoveObjects> {};

}  // namespace Zumbalo::Tobal
