#pragma once
// References to asset files, by their path under assets/. The layers that draw, play or
// instantiate them resolve the path through their own caches.
#include <string>

namespace engine {

struct Sprite {
    std::string path;
    bool operator==(const Sprite&) const = default;
    explicit operator bool() const { return !path.empty(); }
};

struct AudioClip {
    std::string path;
    bool operator==(const AudioClip&) const = default;
    explicit operator bool() const { return !path.empty(); }
};

struct VideoClip {
    std::string path;
    bool operator==(const VideoClip&) const = default;
    explicit operator bool() const { return !path.empty(); }
};

// An object template in assets/templates/, by name.
struct ObjectTemplate {
    std::string name;
    bool operator==(const ObjectTemplate&) const = default;
    explicit operator bool() const { return !name.empty(); }
};

}  // namespace engine
