#pragma once
// Small component and record types for the scene data tests, with a field of every kind the
// codecs know, and a journal of the hooks they receive.
#include <string>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/meta/bound_event.hpp"

namespace scenetest {

// Hook calls in the order they happened: "<object>.<hook>".
std::vector<std::string>& Journal();

enum class Mood { Calm = 0, Happy = 1, Angry = 2 };

struct Tuning {
    int level = 1;
    float speed = 2.5f;
    std::vector<std::string> tags;
};

struct TestSettings {
    std::string title = "untitled";
    int lives = 3;
    Tuning tuning;
};

class Target : public engine::Component {
  public:
    std::string word;
    int pings = 0;
    int lastCount = -1;
    std::string lastWord;
    engine::Handle<engine::GameObject> followed;

    void Ping() { ++pings; }
    void Follow(engine::GameObject* o) { followed = o; }
    void SetCount(int n) { lastCount = n; }
    void SetWord(std::string w) { lastWord = std::move(w); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// A registered type derived from another: its fields come after the base's.
class Fancy : public Target {
  public:
    int extra = 7;
};

class Everything : public engine::Component {
  public:
    bool flag = false;
    int count = 0;
    float ratio = 0;
    std::string label;
    engine::Vec2 offset;
    engine::Vec3 spin;
    engine::Color tint;
    engine::Sprite icon;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<engine::Handle<engine::GameObject>> objects;
    engine::Handle<engine::GameObject> other;
    engine::Handle<Target> target;
    engine::BoundEvent onTap;
    engine::BoundEvent onScore;
    Tuning tuning;
    engine::ObjectTemplate spawn;
};

// Registers the types above (and the core types) under the names the test data uses.
void RegisterTestTypes();

}  // namespace scenetest
