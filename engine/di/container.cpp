/*
 * Holds the bindings of one scene, makes the single objects that have a factory, and hands
 * instances to whoever asks by type. A binding is a slot of concrete pointers, reached through a
 * map from contract type to slot plus cast. InjectScene makes the factory singles, injects them
 * and the scene's components, then runs the PostInject calls. Initialize runs InjectScene first if
 * nobody has, and gathers the objects that FixedTick later walks; until then FixedTick does
 * nothing.
 */
#include "engine/di/container.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/errors.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine::di {
namespace detail {

// Falls back to the raw name when demangling fails. The buffer comes from malloc, so it is copied
// into the string and then released with free, which accepts null.
std::string Demangle(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : name;
    std::free(readable);
    return out;
}

}  // namespace detail

namespace {
// Parents come before their children. An object already marked for destruction hides its whole
// subtree, so nothing below it is bound or injected.
void CollectPreOrder(GameObject& o, std::vector<GameObject*>& out) {
    if (o.destroyRequested()) return;
    out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) CollectPreOrder(*o.GetChild(i), out);
}

// Returns a snapshot, so hooks run over it may add components or children without upsetting the
// walk.
std::vector<Component*> ComponentsOf(GameObject& root) {
    std::vector<GameObject*> objects;
    CollectPreOrder(root, objects);
    std::vector<Component*> out;
    for (GameObject* o : objects)
        for (Component* c : o->GetComponents<Component>()) out.push_back(c);
    return out;
}
}  // namespace

Container::Container(World& world, Scene& scene) : world_(world), scene_(scene) {}

// Members die in reverse order of declaration, so kept_ releases its pools and factories before
// slots_ releases the made singles.
Container::~Container() = default;

// Each slot has its own allocation, so this reference and the pointers in contracts_ stay valid
// while slots_ grows.
detail::Slot& Container::AddSlot(std::string typeName) {
    slots_.push_back(std::make_unique<detail::Slot>());
    slots_.back()->typeName = std::move(typeName);
    return *slots_.back();
}

void Container::AddContract(std::type_index contract, detail::Slot& slot, detail::Cast cast) {
    contracts_[contract].push_back({&slot, cast});
}

// The roots are copied because fn may add new ones, which this walk then skips. Each root's
// components are gathered only when its turn comes.
void Container::ForEachSceneComponent(const std::function<void(Component&)>& fn) const {
    std::vector<GameObject*> roots;
    for (const auto& r : scene_.roots()) roots.push_back(r.get());
    for (GameObject* r : roots)
        for (Component* c : ComponentsOf(*r)) fn(*c);
}

// Does nothing for slots bound to existing instances, for singles already made and for factories
// that failed before.
void Container::Materialize(detail::Slot& slot) const {
    if (!slot.madeByContainer || slot.owned || !slot.make) return;
    // Catches cycles: if A's factory resolves B and B's factory resolves A, the inner request for
    // A stops here and B finds no A.
    if (slot.making) {
        log::Error("{} needs itself to be made: the container cannot make it", slot.typeName);
        return;
    }
    slot.making = true;
    std::shared_ptr<void> made;
    Guarded("making " + slot.typeName, [&] { made = slot.make(*this); });
    slot.making = false;
    if (!made) {
        log::Error("the factory of {} made nothing", slot.typeName);
        slot.make = nullptr;  // a broken factory is not retried on every resolve
        return;
    }
    // Stored before injection, so an Inject that resolves this same type gets this object instead
    // of a second one.
    slot.owned = made;
    slot.instances.push_back(made.get());
    // An empty handle keeps lives in step with instances; it was never set, so the liveness checks
    // let the object through.
    slot.lives.emplace_back();
    if (auto* target = static_cast<Injectable*>(slot.asInjectable(made.get())))
        InjectNow(*target, ready_ ? nullptr : &pendingPostInject_);
}

// Goes through ResolveMany, so every factory bound to the type runs even though one instance is
// returned. With three live instances it warns and returns the first bound; TryResolve gives that
// warning too.
void* Container::ResolveOne(std::type_index type, const char* name, bool logMissing) const {
    const std::vector<void*> all = ResolveMany(type);
    if (all.empty()) {
        if (logMissing) {
            if (contracts_.count(type))
                log::Error("the binding of {} in scene {} holds no live instance", detail::Demangle(name),
                           scene_.name());
            else
                log::Error("nothing is bound to {} in scene {}", detail::Demangle(name), scene_.name());
        }
        return nullptr;
    }
    if (all.size() > 1)
        log::Warning("{} instances are bound to {}; the first is used", all.size(), detail::Demangle(name));
    return all.front();
}

std::vector<void*> Container::ResolveMany(std::type_index type) const {
    std::vector<void*> out;
    auto it = contracts_.find(type);
    if (it == contracts_.end()) return out;
    for (const Contract& contract : it->second) {
        Materialize(*contract.slot);
        const detail::Slot& slot = *contract.slot;
        for (std::size_t i = 0; i < slot.instances.size(); ++i) {
            if (slot.lives[i].WasSet() && !slot.lives[i]) continue;  // destroyed since it was bound
            // Callers cast the void pointer straight to the contract type, so it must already hold
            // that base's address, which can differ from the object's own.
            out.push_back(contract.cast(slot.instances[i]));
        }
    }
    return out;
}

void Container::InjectNow(Injectable& target, std::vector<Injectable*>* postQueue) const {
    Guarded("Inject", [&] { target.Inject(*this); });
    if (postQueue)
        postQueue->push_back(&target);
    else
        Guarded("PostInject", [&] { target.PostInject(*this); });
}

// Two passes, so each PostInject sees the whole subtree injected. Handles drop components that
// were destroyed in between.
void Container::InjectGameObject(GameObject& root) const {
    std::vector<Handle<Component>> injected;
    for (Component* c : ComponentsOf(root))
        if (auto* target = dynamic_cast<Injectable*>(c)) {
            Guarded("Inject", [&] { target->Inject(*this); });
            injected.emplace_back(c);
        }
    for (auto& h : injected)
        if (Component* c = h.Get())
            Guarded("PostInject", [&] { dynamic_cast<Injectable*>(c)->PostInject(*this); });
}

void Container::InjectScene() {
    if (ready_) {
        log::Warning("scene {} was already injected", scene_.name());
        return;
    }
    // Singles are made before any component's Inject; those that an earlier resolve made are left
    // alone.
    for (const auto& slot : slots_) Materialize(*slot);
    std::vector<Handle<Component>> injected;
    ForEachSceneComponent([&](Component& c) {
        if (auto* target = dynamic_cast<Injectable*>(&c)) {
            Guarded("Inject", [&] { target->Inject(*this); });
            injected.emplace_back(&c);
        }
    });
    // Made objects first: they were injected first.
    auto made = std::move(pendingPostInject_);
    pendingPostInject_.clear();
    for (Injectable* m : made) Guarded("PostInject", [&] { m->PostInject(*this); });
    for (auto& h : injected)
        if (Component* c = h.Get())
            Guarded("PostInject", [&] { dynamic_cast<Injectable*>(c)->PostInject(*this); });
    ready_ = true;
}

void Container::Initialize() {
    if (initialized_) return;
    if (!ready_) InjectScene();
    // Set before any hook runs, so a nested call returns at once.
    initialized_ = true;
    std::vector<std::pair<IInitializable*, Handle<Object>>> initializables;
    for (const auto& slot : slots_) {
        Materialize(*slot);
        for (std::size_t i = 0; i < slot->instances.size(); ++i) {
            if (slot->lives[i].WasSet() && !slot->lives[i]) continue;
            void* p = slot->instances[i];
            // One instance bound twice (as itself and by contract elsewhere) is called once.
            if (auto* init = static_cast<IInitializable*>(slot->asInitializable(p));
                init && std::none_of(initializables.begin(), initializables.end(),
                                     [init](const auto& e) { return e.first == init; }))
                initializables.emplace_back(init, slot->lives[i]);
            if (auto* tick = static_cast<IFixedTickable*>(slot->asFixedTickable(p));
                tick && std::none_of(tickables_.begin(), tickables_.end(),
                                     [tick](const Tickable& e) { return e.target == tick; }))
                tickables_.push_back({tick, slot->lives[i]});
        }
    }
    // Life is checked again here because an earlier Initialize may have destroyed a later target.
    for (auto& [init, life] : initializables)
        if (!life.WasSet() || life) Guarded("Initialize", [&] { init->Initialize(); });
}

void Container::FixedTick() {
    if (!initialized_) return;
    for (std::size_t i = 0; i < tickables_.size(); ++i) {
        const Tickable& t = tickables_[i];
        // Destroyed targets keep their entry and are passed over on each step.
        if (t.life.WasSet() && !t.life) continue;
        Guarded("FixedTick", [&] { t.target->FixedTick(); });
    }
}

}  // namespace engine::di
