#pragma once
// Scene objects: a name, an active flag, a transform, components and children.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/object_name.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    ObjectName name;

    World& world() const { return *world_; }
    Scene* scene() const;
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs the enable or disable hooks of every component whose state changes, parent first.
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t index) const;
    // Slash-separated path of child names below this object ("Panel/Buttons/Play").
    GameObject* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves the object under a new parent (null: a root of its scene). With keepWorldPosition,
    // its world position is kept; otherwise its local values are.
    void SetParent(GameObject* newParent, bool keepWorldPosition = true);
    bool IsChildOf(const GameObject* ancestor) const;
    // Path from the scene root ("UIMenu/Background/Character").
    std::string Path() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // First component of the type on this object or its descendants (active ones unless asked).
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Refused (with an error line) while the object is closing: the component comes back
    // unattached, gets no hook and is freed at the end of the frame.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Attaches a component made elsewhere (by the type registry); lifecycle as for AddComponent.
    Component* Attach(std::unique_ptr<Component> component);

    // True while the object is on its way out: destroyed at this end of frame, or in a scene
    // being unloaded. Its hooks on the way out run over a fixed set of objects and components,
    // so it takes no new child, parent or component, and nothing new starts on it.
    bool closing() const;
    // Why it is closing, for the log: "Panel/Box is being destroyed".
    std::string ClosingReason() const;

    // Internal to the engine: ownership of children and births.
    std::unique_ptr<GameObject> DetachChild(GameObject* child);
    void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
    bool born() const { return born_; }
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class World;
    friend class Scene;
    friend class ObjectName;
    void RecomputeActive(bool parentActive);
    // The first child of this name in sibling order, skipping children being destroyed.
    GameObject* FindChild(std::string_view childName) const;
    void Renamed(const std::string& oldName);
    void Renumber(std::size_t from);

    World* world_;
    Scene* scene_ = nullptr;  // set on roots; children read it from their root
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::size_t slot_ = 0;  // index among the parent's children
    // Children by name, built on the first lookup among many children and kept from then on.
    mutable std::unique_ptr<std::unordered_multimap<std::string, GameObject*>> byName_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool born_ = false;
    bool destroyRequested_ = false;
};

}  // namespace engine
