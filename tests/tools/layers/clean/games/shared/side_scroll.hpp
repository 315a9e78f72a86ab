#include "engine/core/component.hpp"
