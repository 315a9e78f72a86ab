#include "engine/platform/platform.hpp"
#include "engine/core/component.hpp"
