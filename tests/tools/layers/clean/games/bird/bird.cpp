#include "games/bird/bird.hpp"
#include "app/menu.hpp"
#include "engine/ui/widgets.hpp"
#include "games/shared/side_scroll.hpp"
