/*
 * Stores the registered types and answers lookups by name or C++ type, then uses them to call
 * operations and to read or write fields on live components. Member lookups walk from a type up
 * through its bases, so a derived entry hides a base entry of the same name. Component instances
 * are passed to the accessors as Component pointers, which detail::Self casts down to the real
 * type.
 */
#include "engine/meta/registry.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/component.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/meta/ranges.hpp"
#include "engine/meta/value_codec.hpp"

namespace engine::meta {

bool Type::IsA(const Type& other) const {
    for (const Type* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

bool Type::IsA(const std::string& typeName) const {
    for (const Type* t = this; t; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

const FieldInfo* Type::FindField(const std::string& fieldName) const {
    for (const Type* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

// A negative arity matches whatever the operation takes.
const OperationInfo* Type::FindOperation(const std::string& opName, int arity) const {
    for (const Type* t = this; t; t = t->base)
        for (const auto& op : t->operations)
            if (op.name == opName && (arity < 0 || op.arity == arity)) return &op;
    return nullptr;
}

const RoutineInfo* Type::FindRoutine(const std::string& routineName) const {
    for (const Type* t = this; t; t = t->base)
        for (const auto& r : t->routines)
            if (r.name == routineName) return &r;
    return nullptr;
}

std::vector<const FieldInfo*> Type::AllFields() const {
    std::vector<const Type*> chain;
    // Inserting at the front puts the root type first, so base fields come before derived ones.
    for (const Type* t = this; t; t = t->base) chain.insert(chain.begin(), t);
    std::vector<const FieldInfo*> out;
    for (const Type* t : chain)
        for (const auto& f : t->fields) out.push_back(&f);
    return out;
}

const void* Type::Upcast(const void* instance, const Type& ancestor) const {
    // Only records with a base have toBase, because their address can shift between base classes;
    // components keep their Component pointer throughout. The ancestor must be on the chain, or
    // the pointer ends up converted to the root type.
    for (const Type* t = this; t && t != &ancestor; t = t->base)
        if (t->toBase) instance = t->toBase(instance);
    return instance;
}

void* Type::Upcast(void* instance, const Type& ancestor) const {
    return const_cast<void*>(Upcast(static_cast<const void*>(instance), ancestor));
}

Registry& Registry::Get() {
    static Registry registry;
    return registry;
}

Type& Registry::Add(const std::string& name, std::type_index cppType) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        // Registering twice (two tests in one process) replaces the members, keeps the identity.
        Type& t = *it->second;
        t.fields.clear();
        t.operations.clear();
        t.routines.clear();
        return t;
    }
    auto t = std::make_unique<Type>();
    t->name = name;
    t->cppType = cppType;
    Type& ref = *t;
    byName_[name] = &ref;
    byCpp_[cppType] = &ref;
    // The Type sits behind a unique_ptr, so its address survives growth of types_ and the raw
    // pointers in both maps stay valid.
    types_.push_back(std::move(t));
    return ref;
}

const Type* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const Type* Registry::Find(std::type_index cppType) const {
    auto it = byCpp_.find(cppType);
    return it == byCpp_.end() ? nullptr : it->second;
}

bool Invoke(Component& component, const std::string& operation, const Value& argument) {
    const Type* t = component.type();
    // The argument picks between two operations of one name. If that arity is missing, the lookup
    // below takes either: a surplus argument is ignored, and a missing one becomes 0 or false for
    // a numeric or bool parameter.
    const int arity = HasValue(argument) ? 1 : 0;
    const OperationInfo* op = t ? t->FindOperation(operation, arity) : nullptr;
    if (!op && t) op = t->FindOperation(operation);
    if (!op) {
        log::Error("{} has no operation {}", t ? t->name : std::string("an unregistered component"), operation);
        return false;
    }
    Guarded(operation, [&] { op->Invoke(&component, argument); });
    // True means the operation was found and started, not that it succeeded.
    return true;
}

int SendMessage(GameObject& object, const std::string& operation, const Value& argument) {
    int calls = 0;
    std::vector<Handle<Component>> targets;
    // Handles are collected first because an operation may add or destroy components. Destroyed
    // ones are skipped and added ones are not visited.
    for (const auto& c : object.components()) targets.emplace_back(c.get());
    for (auto& h : targets) {
        Component* c = h.Get();
        if (!c) continue;
        const Type* t = c->type();
        // Checked here so that Invoke does not log an error for components that lack the
        // operation.
        if (!t || !t->FindOperation(operation)) continue;
        Invoke(*c, operation, argument);
        ++calls;
    }
    if (calls == 0) log::Warning("no component of {} has an operation {}", object.name, operation);
    return calls;
}

std::optional<std::string> GetFieldJson(const Component& component, const std::string& field) {
    const Type* t = component.type();
    const FieldInfo* f = t ? t->FindField(field) : nullptr;
    if (!f) return std::nullopt;
    SaveContext ctx;
    // The replace handler swaps invalid UTF-8 for a substitute character, where the default would
    // throw.
    return f->Write(&component, ctx).dump(-1, ' ', false, json::error_handler_t::replace);
}

bool SetFieldJson(Component& component, const std::string& field, const std::string& text) {
    const Type* t = component.type();
    const FieldInfo* f = t ? t->FindField(field) : nullptr;
    if (!f) return false;
    LoadContext ctx;
    ctx.source = "set " + field;
    // Measured on the raw text, so a value that is too deep is refused before parsing.
    if (TextNesting(text) > kMaxTextNesting) {
        ctx.Error("the value nests deeper than " + std::to_string(kMaxTextNesting) + " levels");
        return false;
    }
    json value = json::parse(text, nullptr, false);
    // The parse reports failure by a discarded value instead of throwing. So hello becomes a
    // string while 12 becomes a number; the text 12 needs its own quotes to be a string.
    if (value.is_discarded()) value = text;  // a bare word is a string
    // Climbs to the topmost parent and adds just that object to the roots.
    for (GameObject* o = &component.gameObject(); o; o = o->parent())
        if (!o->parent()) ctx.roots.push_back(o);
    ReadFieldInRange(*f, &component, value, ctx);
    // Fixups left by the read have to run before the errors are counted, as they may add some.
    ctx.RunFixups();
    return ctx.errors.empty();
}

}  // namespace engine::meta
