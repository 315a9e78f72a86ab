#pragma once
// A loaded scene: its name, build index and root objects. Attachments let other engine
// layers (the dependency container) hang per-scene state on it.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class SceneAttachment {
public:
    virtual ~SceneAttachment() = default;
    // Once, after the scene's objects have been created and enabled.
    virtual void Initialize() {}
    // Every fixed step after the fixed-update hooks.
    virtual void FixedTick() {}
};

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    // From the start of its unload: its objects' hooks on the way out run, nothing new joins it.
    bool unloading() const { return unloadRequested_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Root by name or slash path ("UIMenu/Background/Character").
    GameObject* Find(const std::string& path) const;

    void AddAttachment(std::unique_ptr<SceneAttachment> a) { attachments_.push_back(std::move(a)); }
    const std::vector<std::unique_ptr<SceneAttachment>>& attachments() const { return attachments_; }
    template <typename T>
    T* GetAttachment() const {
        for (const auto& a : attachments_)
            if (auto* t = dynamic_cast<T*>(a.get())) return t;
        return nullptr;
    }

private:
    friend class World;
    friend class GameObject;
    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    bool unloadRequested_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<SceneAttachment>> attachments_;
};

}  // namespace engine
