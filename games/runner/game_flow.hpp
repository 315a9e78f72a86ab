#pragma once
// One visit to the runner scene: the screens the manager switches and the game-over sequence.
#include "games/shared/game_flow.hpp"

namespace Zumbalo::Tobal {

class ManagerGame : public SideScroll::ManagerGame {};

}  // namespace Zumbalo::Tobal
