#include "engine/core/world.hpp"
