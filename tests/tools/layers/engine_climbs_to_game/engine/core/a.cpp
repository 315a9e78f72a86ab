#include "../../games/bird/flight.hpp"
