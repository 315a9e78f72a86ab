#include "games/cards/board.hpp"
