#pragma once
// The pieces that scroll down past the bird: apples to take, clouds and spikes that end the play.
// Spikes recycle themselves from a reset point below the field to a height above it.
#include "games/bird/flight.hpp"
#include "games/shared/pieces.hpp"

namespace Zumbalo::Nubo {

class MoveObjects : public SideScroll::Piece {
public:
    MoveObjects() : SideScroll::Piece(kTuning) {}
};

class CoinApple : public SideScroll::Pickup<MoveObjects> {};
class ObstacleCloud : public SideScroll::Obstacle<MoveObjects> {};
class ObstacleSpike : public SideScroll::Limit<MoveObjects> {};

}  // namespace Zumbalo::Nubo
