#include "engine/core/game_object.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"

namespace engine {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() {
    // Children go before components, so no child outlives what it may point at.
    children_.clear();
    components_.clear();
}

Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

GameObject* GameObject::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name == part && !child->destroyRequested_) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    auto self = std::move(*it);
    list.erase(it);
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const GameObject* o = parent_; o; o = o->parent_) path = o->name + "/" + path;
    return path;
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& p) { return p.get() == child; });
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    child->scene_ = nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size())
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        log::Error("cannot make {} a child of its own descendant {}", name, newParent->name);
        return;
    }
    const Vec3 worldPos = transform_.position();
    const Vec3 worldEuler = transform_.eulerAngles();
    const Vec3 worldScale = transform_.lossyScale();
    std::unique_ptr<GameObject> self;
    Scene* oldScene = scene();
    if (parent_) {
        self = parent_->DetachChild(this);
    } else if (scene_) {
        auto& roots = scene_->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [this](const auto& p) { return p.get() == this; });
        if (it != roots.end()) {
            self = std::move(*it);
            roots.erase(it);
        }
    }
    if (!self) return;
    if (newParent) {
        newParent->AdoptChild(std::move(self));
    } else {
        scene_ = oldScene;
        if (oldScene) oldScene->roots_.push_back(std::move(self));
    }
    if (keepWorldPosition) {
        transform_.SetPosition(worldPos);
        transform_.SetEulerAngles(worldEuler);
        const Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::One();
        transform_.SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                  ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                  ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
    }
    const bool was = activeInHierarchy_;
    RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true);
    if (born_ && was != activeInHierarchy_) world_->RefreshSubtree(*this);
    if (!born_ && parent_ && parent_->born_) world_->Birth(*this);
}

void GameObject::RecomputeActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& child : children_) child->RecomputeActive(activeInHierarchy_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool was = activeInHierarchy_;
    RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true);
    if (born_ && was != activeInHierarchy_) world_->RefreshSubtree(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    world_->RegisterComponent(*raw);
    if (born_) world_->RefreshComponent(*raw);
    return raw;
}

}  // namespace engine
