/*
 * Turns the order in which hooks run into a list of "tag.Hook" lines that a test can compare.
 * Several recorders can share one Journal, and their tags tell them apart.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace testing_support {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    void Clear() { lines.clear(); }
};

class Recorder : public engine::Component {
public:
    Recorder(Journal& j, std::string tag) : journal(j), tag_(std::move(tag)) {}
    // Held by reference, so the journal has to outlive every hook call.
    Journal& journal;
    // Empty ones are skipped. On a live object AddComponent has already run Awake and OnEnable, so
    // a callback for those must be set on an unborn or inactive one.
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable;
    bool recordFrames = false;

    void Awake() override { Log("Awake", onAwake); }
    void OnEnable() override { Log("OnEnable", onEnable); }
    void Start() override { Log("Start", onStart); }
    void Update() override {
        if (recordFrames) journal.Add(tag_ + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override {
        if (recordFrames) journal.Add(tag_ + ".FixedUpdate");
    }
    void OnDisable() override { Log("OnDisable", onDisable); }
    void OnDestroy() override { journal.Add(tag_ + ".OnDestroy"); }

private:
    // Writes the line first, so hooks set off by the callback are listed after the one that caused
    // them.
    void Log(const char* hook, const std::function<void(Recorder&)>& extra) {
        journal.Add(tag_ + "." + hook);
        if (extra) extra(*this);
    }
    std::string tag_;
};

}  // namespace testing_support
