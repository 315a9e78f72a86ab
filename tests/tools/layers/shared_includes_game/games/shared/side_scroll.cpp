#include "games/bird/bird.hpp"
