#pragma once
// The dependency container of a scene. Installers bind contracts (small interfaces) and
// concrete types to their sources; consumers pull what they need in Inject.
//
//   c.BindInstance(&settings);                                            // as itself
//   c.BindFactoryPool<MatchItem>(size * size + 1, makeTile, "Items");     // Factory<MatchItem>
//   c.Bind<MatchGrid, MatchGrid, IMatch3GridForItem>().FromComponentInHierarchy();
//   c.Bind<Match3, IMatch3ForUI, di::IInitializable>().FromNew([](const Container& c) {...});
//   c.Bind<Fruit, IObjectFruit, IImageFruit>().FromComponentsInHierarchy();  // arrays
//
// C++ cannot list the interfaces a class implements, so a binding names them: without any it
// binds the concrete type itself. Every pointer is converted from the concrete type when bound,
// so a contract that is a second base of its class resolves to the right address.
//
// A scene using the container is set up in this order (see installer.hpp): installers bind,
// container-made objects are made, every component of the scene (inactive ones included) and
// every made object gets Inject, then all of them get PostInject, then the objects are born.
// After the scene's births, Initialize runs once on every bound instance that implements
// IInitializable, and FixedTick on every IFixedTickable each fixed step from then on.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/di/pool.hpp"

namespace engine {
class World;
}

namespace engine::di {

class Container;

// A component or made object that wants dependencies pulls them here. PostInject runs once
// every component of the scene has been injected, so it may use what others were given.
class Injectable {
public:
    virtual ~Injectable() = default;
    virtual void Inject(const Container& container) = 0;
    virtual void PostInject(const Container&) {}
};

// Called once after the scene's objects are born.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

// Called on every fixed step after the fixed-update hooks, for the life of the scene.
class IFixedTickable {
public:
    virtual ~IFixedTickable() = default;
    virtual void FixedTick() = 0;
};

namespace detail {

using Cast = void* (*)(void*);

template <typename From, typename To>
void* Upcast(void* p) {
    return static_cast<To*>(static_cast<From*>(p));
}

// The instance as I, or null when it does not implement I.
template <typename C, typename I>
void* CastToInterface(void* p) {
    C* c = static_cast<C*>(p);
    if constexpr (std::is_base_of_v<I, C>)
        return static_cast<I*>(c);
    else if constexpr (std::is_polymorphic_v<C>)
        return dynamic_cast<I*>(c);
    else
        return nullptr;
}

template <typename C>
Handle<Object> LifeOf(C* c) {
    if constexpr (std::is_base_of_v<Object, C>)
        return Handle<Object>(static_cast<Object*>(c));
    else
        return {};
}

// One source of instances: everything needed later is captured from the concrete type now.
struct Slot {
    std::string typeName;
    std::vector<void*> instances;  // pointers to the concrete type
    // Parallel to instances: set for engine objects, so a destroyed one is skipped.
    std::vector<Handle<Object>> lives;
    std::function<std::shared_ptr<void>(const Container&)> make;  // a container-made single
    std::shared_ptr<void> owned;
    bool making = false;
    bool madeByContainer = false;
    Cast asInjectable = nullptr;
    Cast asInitializable = nullptr;
    Cast asFixedTickable = nullptr;
};

std::string Demangle(const char* name);

}  // namespace detail

template <typename Concrete, typename... Contracts>
class BindStatement;

class Container : public SceneAttachment {
public:
    Container(World& world, Scene& scene);
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    World& world() const { return world_; }
    Scene& scene() const { return scene_; }

    // --- binding ------------------------------------------------------------------------
    template <typename Concrete, typename... Contracts>
    BindStatement<Concrete, Contracts...> Bind() {
        return BindStatement<Concrete, Contracts...>(*this);
    }
    // One shared instance the installer owns (or the scene does).
    template <typename... Contracts, typename T>
    void BindInstance(T* instance);
    // One shared instance the container makes on first need and owns.
    template <typename T, typename... Contracts>
    void BindNew(std::function<std::unique_ptr<T>(const Container&)> make);
    // Binds Factory<T> (and the pool as Pool<T> and as PoolT) to a pool pre-filled with
    // initialSize instances kept under the root object named groupName.
    template <typename T, typename PoolT = Pool<T>>
    PoolT& BindFactoryPool(int initialSize, Creator creator, std::string groupName);

    // --- resolving ----------------------------------------------------------------------
    // Null, with a log line, when nothing is bound to T; the first instance when several are.
    // Resolving from an installer sees only the bindings made so far.
    template <typename T>
    T* Resolve() const {
        return static_cast<T*>(ResolveOne(std::type_index(typeid(T)), typeid(T).name(), true));
    }
    // As Resolve, silent when nothing is bound: for optional dependencies.
    template <typename T>
    T* TryResolve() const {
        return static_cast<T*>(ResolveOne(std::type_index(typeid(T)), typeid(T).name(), false));
    }
    // Every instance bound to T: bindings in order, each one's instances in scene order.
    template <typename T>
    std::vector<T*> ResolveAll() const {
        std::vector<T*> out;
        for (void* p : ResolveMany(std::type_index(typeid(T)))) out.push_back(static_cast<T*>(p));
        return out;
    }

    // --- the scene ----------------------------------------------------------------------
    // Makes the container-made singles and injects the scene; after this the container is
    // ready and objects it meets later are injected at once.
    void InjectScene();
    bool ready() const { return ready_; }
    // Injects, then post-injects, every component of the subtree, inactive ones included.
    void InjectGameObject(GameObject& root) const;
    // Every component of the scene, inactive ones included, in scene order.
    void ForEachSceneComponent(const std::function<void(Component&)>& fn) const;
    // Keeps something alive as long as the container (the asset an installer came from).
    void Own(std::shared_ptr<void> keep) { kept_.push_back(std::move(keep)); }

    // Runs once after the scene's births: IInitializable of every bound instance.
    void Initialize() override;
    // Every fixed step once initialised: IFixedTickable of every bound instance.
    void FixedTick() override;

private:
    template <typename C, typename... Cs>
    friend class BindStatement;

    detail::Slot& AddSlot(std::string typeName);
    void AddContract(std::type_index contract, detail::Slot& slot, detail::Cast cast);
    // The slot's live instances, making a container-made single on first need.
    void Materialize(detail::Slot& slot) const;
    void* ResolveOne(std::type_index type, const char* name, bool logMissing) const;
    std::vector<void*> ResolveMany(std::type_index type) const;
    void InjectNow(Injectable& target, std::vector<Injectable*>* postQueue) const;

    struct Contract {
        detail::Slot* slot;
        detail::Cast cast;
    };

    World& world_;
    Scene& scene_;
    std::vector<std::unique_ptr<detail::Slot>> slots_;
    std::unordered_map<std::type_index, std::vector<Contract>> contracts_;
    std::vector<std::shared_ptr<void>> kept_;
    // Made objects injected while the scene was still being set up wait here for PostInject.
    mutable std::vector<Injectable*> pendingPostInject_;
    bool ready_ = false;
    bool initialized_ = false;
    struct Tickable {
        IFixedTickable* target;
        Handle<Object> life;
    };
    std::vector<Tickable> tickables_;
};

// Binds Concrete as each listed contract (or as itself when none is listed) to one source.
template <typename Concrete, typename... Contracts>
class BindStatement {
    static_assert(((std::is_base_of_v<Contracts, Concrete> || std::is_same_v<Contracts, Concrete>)&&...),
                  "each contract must be the concrete type or one of its bases");

public:
    explicit BindStatement(Container& c) : c_(c) {}

    void FromInstance(Concrete* instance) {
        detail::Slot& slot = NewSlot();
        if (!instance) {
            log::Error("the instance bound as {} is null", slot.typeName);
            return;
        }
        Add(slot, instance);
    }

    // The first component of Concrete in the scene, inactive objects included.
    void FromComponentInHierarchy() {
        static_assert(std::is_polymorphic_v<Concrete>, "components are found by a dynamic cast");
        detail::Slot& slot = NewSlot();
        Concrete* found = nullptr;
        c_.ForEachSceneComponent([&](Component& comp) {
            if (!found) found = dynamic_cast<Concrete*>(&comp);
        });
        if (!found) {
            log::Error("no {} found in scene {} to bind", slot.typeName, c_.scene().name());
            return;
        }
        Add(slot, found);
    }

    // Every component of Concrete in the scene, inactive objects included, in scene order.
    void FromComponentsInHierarchy() {
        static_assert(std::is_polymorphic_v<Concrete>, "components are found by a dynamic cast");
        detail::Slot& slot = NewSlot();
        c_.ForEachSceneComponent([&](Component& comp) {
            if (auto* t = dynamic_cast<Concrete*>(&comp)) Add(slot, t);
        });
    }

    // One instance made by the container, shared; the factory may resolve what it needs.
    void FromNew(std::function<std::unique_ptr<Concrete>(const Container&)> make) {
        detail::Slot& slot = NewSlot();
        if (!make) {
            log::Error("the factory bound for {} is empty", slot.typeName);
            return;
        }
        slot.madeByContainer = true;
        slot.make = [make = std::move(make)](const Container& c) -> std::shared_ptr<void> {
            return std::shared_ptr<Concrete>(make(c));
        };
    }

private:
    detail::Slot& NewSlot() {
        detail::Slot& slot = c_.AddSlot(detail::Demangle(typeid(Concrete).name()));
        slot.asInjectable = &detail::CastToInterface<Concrete, Injectable>;
        slot.asInitializable = &detail::CastToInterface<Concrete, IInitializable>;
        slot.asFixedTickable = &detail::CastToInterface<Concrete, IFixedTickable>;
        if constexpr (sizeof...(Contracts) == 0) {
            c_.AddContract(std::type_index(typeid(Concrete)), slot, &detail::Upcast<Concrete, Concrete>);
        } else {
            (c_.AddContract(std::type_index(typeid(Contracts)), slot, &detail::Upcast<Concrete, Contracts>),
             ...);
        }
        return slot;
    }
    static void Add(detail::Slot& slot, Concrete* instance) {
        slot.instances.push_back(static_cast<void*>(instance));
        slot.lives.push_back(detail::LifeOf(instance));
    }

    Container& c_;
};

template <typename... Contracts, typename T>
void Container::BindInstance(T* instance) {
    Bind<T, Contracts...>().FromInstance(instance);
}

template <typename T, typename... Contracts>
void Container::BindNew(std::function<std::unique_ptr<T>(const Container&)> make) {
    Bind<T, Contracts...>().FromNew(std::move(make));
}

template <typename T, typename PoolT>
PoolT& Container::BindFactoryPool(int initialSize, Creator creator, std::string groupName) {
    static_assert(std::is_base_of_v<Pool<T>, PoolT>, "the pool must be a di::Pool<T>");
    auto pool = std::make_shared<PoolT>(*this, std::move(creator), std::move(groupName));
    auto factory = std::make_shared<Factory<T>>(*pool);
    if (initialSize < 0) {
        log::Error("pool {}: initial size {} is negative; it starts empty", pool->groupName(), initialSize);
        initialSize = 0;
    }
    pool->group();  // the group is part of the scene's layout even while the pool is empty
    pool->Fill(static_cast<std::size_t>(initialSize));
    BindInstance(factory.get());
    if constexpr (std::is_same_v<PoolT, Pool<T>>)
        BindInstance(pool.get());
    else
        Bind<PoolT, PoolT, Pool<T>>().FromInstance(pool.get());
    PoolT& ref = *pool;
    Own(std::move(pool));
    Own(std::move(factory));
    return ref;
}

}  // namespace engine::di
