#include "engine/core/../../games/bird/flight.hpp"
