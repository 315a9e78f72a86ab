/*
 * Keeps the tree of scene objects, in which a parent owns its children and a scene owns its roots.
 * Each child's slot_ mirrors its place in children_, and the optional name index byName_ must
 * follow every add, removal and rename. Moving an object detaches it from one owner, hands it to
 * the next, recomputes the active flags and only then lets the world run hooks. Objects that are
 * closing refuse moves and new components.
 */
#include "engine/core/game_object.hpp"

#include <algorithm>
#include <ostream>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/meta/registry.hpp"

namespace engine {

namespace {
// Below this many children a scan is as quick as the index.
constexpr std::size_t kIndexedChildren = 8;
}  // namespace

// The old name is kept because the parent's index still files the object under it, while Renamed
// reads the new one from the object.
ObjectName& ObjectName::Assign(std::string value) {
    std::string old = std::exchange(value_, std::move(value));
    if (owner_ && old != value_) owner_->Renamed(old);
    return *this;
}

std::ostream& operator<<(std::ostream& out, const ObjectName& name) { return out << name.str(); }

GameObject::GameObject(World& world, std::string n) : name(*this, std::move(n)), world_(&world), transform_(*this) {}

// The name index is dropped first, as it holds plain pointers to the children freed next.
GameObject::~GameObject() {
    // Children go before components, so no child outlives what it may point at.
    byName_.reset();
    children_.clear();
    // Through the world, which takes each off its lists before freeing it.
    for (auto& c : components_) world_->Release(std::move(c));
    components_.clear();
}

bool GameObject::closing() const {
    if (destroyRequested_) return true;
    const Scene* s = scene();
    return s && s->unloading();
}

std::string GameObject::ClosingReason() const {
    const Scene* s = scene();
    if (s && s->unloading()) return Path() + " is being unloaded with scene " + s->name();
    return Path() + " is being destroyed";
}

// Only roots carry scene_, so the answer comes from the top of the parent chain; it is null for a
// tree outside any scene.
Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

GameObject* GameObject::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    // The index is first built when a lookup meets nine or more children, and is still used if
    // their number later falls.
    if (!byName_ && children_.size() > kIndexedChildren) {
        byName_ = std::make_unique<std::unordered_multimap<std::string, GameObject*>>();
        byName_->reserve(children_.size());
        for (const auto& child : children_) byName_->emplace(child->name.str(), child.get());
    }
    if (!byName_) {
        for (const auto& child : children_)
            if (child->name == childName && !child->destroyRequested_) return child.get();
        return nullptr;
    }
    GameObject* first = nullptr;
    const auto [from, to] = byName_->equal_range(std::string(childName));
    for (auto it = from; it != to; ++it) {
        GameObject* child = it->second;
        // Equal names come out of the multimap in no sibling order, so the lowest slot wins. With
        // "Star" at slots 2, 5 and 7 and the one at 2 being destroyed, the result is slot 5.
        if (!child->destroyRequested_ && (!first || child->slot_ < first->slot_)) first = child;
    }
    return first;
}

// Takes one name per pass: "Panel/Play" looks up "Panel", then "Play" below it. Empty parts are
// skipped, so "Panel//Play" finds the same object, and an empty path gives this object itself.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        current = current->FindChild(part);
        if (!current) return nullptr;
    }
    return const_cast<GameObject*>(current);
}

// Siblings may share a name, so the entry to drop is found by pointer among those under the old
// name. Without an index there is nothing to update.
void GameObject::Renamed(const std::string& oldName) {
    if (!parent_ || !parent_->byName_) return;
    auto& index = *parent_->byName_;
    const auto [from, to] = index.equal_range(oldName);
    for (auto it = from; it != to; ++it)
        if (it->second == this) {
            index.erase(it);
            break;
        }
    index.emplace(name.str(), this);
}

void GameObject::Renumber(std::size_t from) {
    for (std::size_t i = from; i < children_.size(); ++i) children_[i]->slot_ = i;
}

int GameObject::GetSiblingIndex() const {
    if (parent_) return static_cast<int>(slot_);
    // slot_ is kept up to date only for children, so a root is searched for in its scene's list.
    const auto& list = scene_ ? scene_->roots_ : children_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    const auto was = static_cast<std::size_t>(it - list.begin());
    auto self = std::move(*it);
    list.erase(it);
    // The index counts places after the object has been taken out: moving A to 2 in A B C D gives
    // B C A D. Negative values mean first, too large ones last.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
    // Siblings before both the old and the new place keep their slots. The name index needs no
    // change, since it reads slots through the objects.
    if (parent_) parent_->Renumber(std::min(was, at));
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

// Hands ownership to the caller, or returns null when the object is not a child here. The result
// has neither parent nor scene until it is adopted or made a root.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    if (!child || child->parent_ != this || child->slot_ >= children_.size() ||
        children_[child->slot_].get() != child)
        return nullptr;
    const std::size_t slot = child->slot_;
    auto owned = std::move(children_[slot]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(slot));
    Renumber(slot);
    if (byName_) {
        const auto [from, to] = byName_->equal_range(owned->name.str());
        for (auto it = from; it != to; ++it)
            if (it->second == child) {
                byName_->erase(it);
                break;
            }
    }
    owned->parent_ = nullptr;
    owned->slot_ = 0;
    return owned;
}

// Takes ownership of a child that must not be null. Active flags are left as they were, so the
// caller has to recompute them, as SetParent does.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    child->scene_ = nullptr;
    if (byName_) byName_->emplace(child->name.str(), child.get());
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) {
        child->slot_ = children_.size();
        children_.push_back(std::move(child));
    } else {
        children_.insert(children_.begin() + index, std::move(child));
        Renumber(static_cast<std::size_t>(index));
    }
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    // IsChildOf counts the object itself, so this also refuses making an object its own parent.
    if (newParent && newParent->IsChildOf(this)) {
        log::Error("cannot make {} a child of its own descendant {}", name, newParent->name);
        return;
    }
    if (closing()) {
        log::Error("cannot move {}: {}", Path(), ClosingReason());
        return;
    }
    if (newParent && newParent->closing()) {
        log::Error("cannot make {} a child of {}: {}", Path(), newParent->Path(), newParent->ClosingReason());
        return;
    }
    // World values and the scene are read before detaching, because both depend on the parent
    // chain that is about to change.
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
    // An object held by neither a parent nor a scene cannot be moved from here, as its owner is
    // unknown.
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
        // parent_ is the new parent by now. A world scale of 2 under a parent scaled by 4 becomes
        // a local 0.5; an axis where the parent's scale is 0 takes the world scale unchanged,
        // avoiding a division by zero.
        const Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::One();
        transform_.SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                  ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                  ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
    }
    const bool was = activeInHierarchy_;
    RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true);
    if (born_ && was != activeInHierarchy_) world_->RefreshSubtree(*this);
    // An unborn object joining a born parent is born now; one that was already born only has its
    // hooks refreshed, and only if its active state changed.
    if (!born_ && parent_ && parent_->born_) world_->Birth(*this);
}

// Settles the flags of the whole subtree without calling a hook, so hooks run afterwards see
// consistent states. A child switched off itself stays inactive whatever its parent does.
void GameObject::RecomputeActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& child : children_) child->RecomputeActive(activeInHierarchy_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool was = activeInHierarchy_;
    RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true);
    // Under an inactive parent only the object's own flag changes, and no hook runs.
    if (born_ && was != activeInHierarchy_) world_->RefreshSubtree(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    if (closing()) {
        const meta::Type* t = raw->type();
        log::Error("cannot add {} to {}: {}", t ? t->name : std::string("a component"), Path(), ClosingReason());
        // Handed back unattached: it is on no list of the object or the world and gets no hook.
        raw->gameObject_ = this;
        // These flags make closing() true, so the refused component cannot start routines. The
        // object pointer set above keeps its world() usable, and the world takes ownership so the
        // returned pointer stays valid for the caller.
        raw->destroyRequested_ = raw->destroyed_ = true;
        world_->KeepRefused(std::move(component));
        return raw;
    }
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    world_->RegisterComponent(*raw);
    // On an unborn object the component is only registered.
    if (born_) world_->RefreshComponent(*raw);
    return raw;
}

}  // namespace engine
