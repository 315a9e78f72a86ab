#include "engine/ui/widgets.hpp"
