#include "games/runner/track.hpp"
