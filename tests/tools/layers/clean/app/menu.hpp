#include "services/ads/banner.hpp"
