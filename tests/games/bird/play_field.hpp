#pragma once
// The bird's tests run on the shared side-scrolling field with the bird's classes.
#include "tests/games/shared/kits.hpp"
#include "tests/games/shared/side_field.hpp"

namespace birdtest {

using namespace sidetest;
using namespace Zumbalo::Nubo;
using PlayField = Field<BirdKit>;

}  // namespace birdtest
