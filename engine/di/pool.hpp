#pragma once
// Pools of scene objects behind parameterless factories. A pool keeps its idle instances
// inactive under a group object (a root of the scene with the pool's name), hands one out on
// Spawn and takes it back on Despawn, telling the instance both times.
//
// An instance must not be despawned twice or into another pool: both are refused with a log
// line. Instances are made by the creator under an inactive holder, so a fresh instance runs no
// create hook until its first spawn, and it is injected before that.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Scene;
}

namespace engine::di {

class Container;

// Makes one instance under parent (a template instantiation in scene data, code in tests).
using Creator = std::function<GameObject*(GameObject* parent)>;

template <typename T>
class Pool;

// Implemented by the pooled kind: told on spawn (with the pool, to hand itself back) and on
// despawn.
template <typename T>
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawned(Pool<T>* pool) = 0;
    virtual void OnDespawned() = 0;
};

// The part of a pool that does not depend on the pooled kind. A pool is an engine object, so a
// handle to it reads as empty once its container is gone.
class PoolBase : public Object {
  public:
    PoolBase(Container& container, Creator creator, std::string groupName);
    ~PoolBase() override;
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;

    const std::string& groupName() const { return groupName_; }
    // The root the idle instances wait under; made when the scene has none by that name.
    GameObject* group();

protected:
    // A new instance, inactive, under the group object; null (with a log line) on failure.
    GameObject* MakeObject();
    // Injects a fresh instance, unless the scene's own injection is still to come and will.
    void InjectFresh(GameObject& object);
    void DestroyObject(GameObject& object);

private:
    Container& container_;
    Creator creator_;
    std::string groupName_;
    Handle<GameObject> group_;
    // Instances are made under this unborn, inactive object that belongs to no scene.
    std::unique_ptr<GameObject> holder_;
};

template <typename T>
class Pool : public PoolBase {
    static_assert(std::is_base_of_v<Component, T>, "a pool holds components of scene objects");
    static_assert(std::is_base_of_v<IPoolable<T>, T>, "the pooled kind must implement di::IPoolable<T>");

public:
    using PoolBase::PoolBase;

    // An instance made active and told it was spawned; a new one when none is idle.
    T* Spawn();
    // Tells the instance, makes it inactive and puts it back under the group object.
    void Despawn(T* item);
    // Makes instances until `count` are idle.
    void Fill(std::size_t count);

    std::size_t totalCount() const {
        return Count([](const Entry&) { return true; });
    }
    std::size_t activeCount() const {
        return Count([](const Entry& e) { return !e.idle; });
    }
    std::size_t inactiveCount() const {
        return Count([](const Entry& e) { return e.idle; });
    }

private:
    struct Entry {
        Handle<T> item;
        bool idle = true;
    };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t Make();
    std::size_t IndexOf(const T* item) const {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].item.Get() == item) return i;
        return npos;
    }
    template <typename Pred>
    std::size_t Count(Pred pred) const {
        std::size_t n = 0;
        for (const Entry& e : entries_) n += e.item && pred(e);
        return n;
    }

    std::vector<Entry> entries_;
    std::vector<std::size_t> idle_;  // last in, first out
};

template <typename T>
std::size_t Pool<T>::Make() {
    GameObject* object = MakeObject();
    if (!object) return npos;
    T* item = object->template GetComponent<T>();
    if (!item) {
        log::Error("pool {}: the new object {} has no component of the pooled kind", groupName(),
                   object->name);
        DestroyObject(*object);
        return npos;
    }
    entries_.push_back({Handle<T>(item), true});
    InjectFresh(*object);
    return entries_.size() - 1;
}

template <typename T>
void Pool<T>::Fill(std::size_t count) {
    while (inactiveCount() < count) {
        const std::size_t index = Make();
        if (index == npos) return;  // the creator is broken; trying again would not help
        idle_.push_back(index);
    }
}

template <typename T>
T* Pool<T>::Spawn() {
    std::size_t index = npos;
    while (!idle_.empty() && index == npos) {
        index = idle_.back();
        idle_.pop_back();
        if (!entries_[index].item) index = npos;  // destroyed while idle
    }
    if (index == npos) {
        index = Make();
        if (index == npos) return nullptr;
        log::Debug("pool {} grew to {} instances", groupName(), totalCount());
    }
    entries_[index].idle = false;
    T* item = entries_[index].item.Get();
    item->gameObject().SetActive(true);
    Guarded("OnSpawned", [&] { item->OnSpawned(this); });
    return entries_[index].item.Get();
}

template <typename T>
void Pool<T>::Despawn(T* item) {
    if (!item) {
        log::Error("pool {}: asked to despawn nothing", groupName());
        return;
    }
    const std::size_t index = IndexOf(item);
    if (index == npos) {
        log::Error("pool {}: {} did not come from this pool", groupName(), item->gameObject().name);
        return;
    }
    if (entries_[index].idle) {
        log::Error("pool {}: {} is already despawned", groupName(), item->gameObject().name);
        return;
    }
    // Marked idle before the notification, so a despawn from inside it is refused; queued for
    // spawning after, so a spawn from inside it cannot take this instance half put away.
    entries_[index].idle = true;
    Guarded("OnDespawned", [&] { item->OnDespawned(); });
    if (!entries_[index].item) return;
    GameObject& object = item->gameObject();
    object.SetActive(false);
    object.SetParent(group(), false);
    idle_.push_back(index);
}

// The parameterless factory consumers are given; each call takes an instance from the pool.
// Owned by the container beside its pool, and an engine object like it.
template <typename T>
class Factory : public Object {
  public:
    explicit Factory(Pool<T>& pool) : pool_(&pool) {}
    T* Create() const { return pool_->Spawn(); }
    Pool<T>& pool() const { return *pool_; }

private:
    Pool<T>* pool_;
};

}  // namespace engine::di
