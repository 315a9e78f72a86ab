#pragma once
// Marks the screens of a game where no round is under way: its start panel, its game-over or
// level-won panel. While one of them shows, the game counts as finished, so a used-up daily
// limit ends play there instead of in the middle of a round. A game takes part by putting this
// on those screens in its scene data; one without any ends play when the child leaves it.
#include "engine/core/component.hpp"

class BetweenRounds final : public engine::Component {};
