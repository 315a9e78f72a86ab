#pragma once
// Error text of the mixer, for log lines. Internal to the audio module's sources.
#include "engine/audio/openal.hpp"

#include <string>

namespace engine::audio {

// The mixer's name for an error; it has none to give while no context is current.
inline std::string AlErrorText(ALenum error) {
    const char* text = al::alGetString(error);
    return text ? std::string(text) : "error " + std::to_string(error);
}

}  // namespace engine::audio
