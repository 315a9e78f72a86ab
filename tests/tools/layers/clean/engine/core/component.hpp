#include <vector>
#include "engine/routine/routine.hpp"
#include "engine/meta/registry.hpp"
