#include "games/bird/bird.hpp"
#include "tests/support/temp_folder.hpp"
