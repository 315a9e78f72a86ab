#include "engine/audio/audio_source.hpp"
