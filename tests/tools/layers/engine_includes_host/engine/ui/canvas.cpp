#include "host/app.hpp"
