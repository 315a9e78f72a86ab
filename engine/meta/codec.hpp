#pragma once
// The registration of types, one line per field, operation or routine. This is what the .cpp
// files that register types include; it does not bring in the JSON library (value_codec.hpp).
#include <string>
#include <type_traits>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/meta/registry.hpp"
#include "engine/meta/value_codec.hpp"
#include "engine/routine/routine.hpp"

namespace engine::meta {

// Turns a bound call's constant into an operation's argument type.
template <typename A>
A ConvertArg(const Value& v);

namespace detail {

// The instance behind a registry pointer (see Type): a component through its Component part,
// which is not at the start of the object when another base comes first.
template <typename T>
T& Self(void* instance) {
    if constexpr (std::is_base_of_v<Component, T>)
        return *static_cast<T*>(static_cast<Component*>(instance));
    else
        return *static_cast<T*>(instance);
}
template <typename T>
const T& Self(const void* instance) {
    return Self<T>(const_cast<void*>(instance));
}

template <typename T, typename F, typename Owner>
class MemberField final : public FieldAccess {
  public:
    explicit MemberField(F Owner::*member) : FieldAccess(CodecFor<F>()), member_(member) {}
    void Read(void* instance, const json& value, LoadContext& ctx) const override {
        codec_.Read(&(Self<T>(instance).*member_), value, ctx);
    }
    void Write(const void* instance, const SaveContext& ctx, json& out) const override {
        codec_.Write(&(Self<T>(instance).*member_), ctx, out);
    }

  private:
    F Owner::*member_;
};

template <typename T, typename F>
class PropertyField final : public FieldAccess {
  public:
    PropertyField(std::function<F(const T&)> get, std::function<void(T&, const F&)> set)
        : FieldAccess(CodecFor<F>()), get_(std::move(get)), set_(std::move(set)) {}
    void Read(void* instance, const json& value, LoadContext& ctx) const override {
        F v{};
        codec_.Read(&v, value, ctx);
        if (set_) set_(Self<T>(instance), v);
    }
    void Write(const void* instance, const SaveContext& ctx, json& out) const override {
        const F v = get_(Self<T>(instance));
        codec_.Write(&v, ctx, out);
    }

  private:
    std::function<F(const T&)> get_;
    std::function<void(T&, const F&)> set_;
};

template <typename T, typename Owner>
class MethodCall final : public OperationCall {
  public:
    explicit MethodCall(void (Owner::*fn)()) : fn_(fn) {}
    void Invoke(void* instance, const Value&) const override { (Self<T>(instance).*fn_)(); }

  private:
    void (Owner::*fn_)();
};

template <typename T, typename Owner, typename A>
class MethodCallWith final : public OperationCall {
  public:
    using Arg = std::remove_cv_t<std::remove_reference_t<A>>;
    explicit MethodCallWith(void (Owner::*fn)(A)) : fn_(fn) {}
    void Invoke(void* instance, const Value& argument) const override {
        (Self<T>(instance).*fn_)(ConvertArg<Arg>(argument));
    }

  private:
    void (Owner::*fn_)(A);
};

// Out of line, so each registered type adds only its own accessors to the registering file.
void AddField(Type& type, const char* name, std::unique_ptr<const FieldAccess> access);
// A null argument type is an operation without argument.
void AddOperation(Type& type, const char* name, const char* argumentType,
                  std::unique_ptr<const OperationCall> call);
void AddRoutine(Type& type, const char* name, std::function<engine::Routine(Component&)> make);

}  // namespace detail

// Fluent registration, one line per field, operation or routine:
//   Register<DoActionAfterTime, Component>("DoActionAfterTime")
//       .Field("timeDelay", &DoActionAfterTime::timeDelay)
//       .Routine("ActionAfterTime", &DoActionAfterTime::ActionAfterTime);
template <typename T>
class TypeBuilder {
  public:
    explicit TypeBuilder(Type& t) : t_(t) {}

    template <typename F, typename Owner>
    TypeBuilder& Field(const char* name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        return Add(name, std::make_unique<detail::MemberField<T, F, Owner>>(member));
    }

    // The sound range of the field registered just before: .Field("gridSize", ...).Range(3, 16).
    TypeBuilder& Range(double min, double max) {
        t_.fields.back().range = NumberRange{min, max};
        return *this;
    }

    // A property over getter and setter, for values that are not plain fields.
    template <typename F>
    TypeBuilder& Property(const char* name, std::function<F(const T&)> get,
                          std::function<void(T&, const F&)> set) {
        return Add(name, std::make_unique<detail::PropertyField<T, F>>(std::move(get), std::move(set)));
    }

    template <typename Owner>
    TypeBuilder& Op(const char* name, void (Owner::*fn)()) {
        detail::AddOperation(t_, name, nullptr, std::make_unique<detail::MethodCall<T, Owner>>(fn));
        return *this;
    }

    template <typename Owner, typename A>
    TypeBuilder& Op(const char* name, void (Owner::*fn)(A)) {
        using Arg = std::remove_cv_t<std::remove_reference_t<A>>;
        detail::AddOperation(t_, name, ArgName<Arg>(),
                             std::make_unique<detail::MethodCallWith<T, Owner, A>>(fn));
        return *this;
    }

    template <typename Owner>
    TypeBuilder& Routine(const char* name, engine::Routine (Owner::*fn)()) {
        detail::AddRoutine(t_, name, [fn](Component& c) { return (static_cast<T&>(c).*fn)(); });
        return *this;
    }

    Type& type() { return t_; }

  private:
    TypeBuilder& Add(const char* name, std::unique_ptr<const FieldAccess> access) {
        detail::AddField(t_, name, std::move(access));
        return *this;
    }
    template <typename A>
    static const char* ArgName() {
        if constexpr (std::is_same_v<A, bool>)
            return "bool";
        else if constexpr (std::is_integral_v<A>)
            return "int";
        else if constexpr (std::is_floating_point_v<A>)
            return "float";
        else if constexpr (std::is_same_v<A, std::string>)
            return "string";
        else
            return "object";
    }
    Type& t_;
};

template <typename A>
A ConvertArg(const Value& v) {
    if constexpr (std::is_same_v<A, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
        if (auto* i = std::get_if<int>(&v)) return *i != 0;
        return false;
    } else if constexpr (std::is_integral_v<A>) {
        if (auto* i = std::get_if<int>(&v)) return static_cast<A>(*i);
        if (auto* f = std::get_if<float>(&v)) return static_cast<A>(*f);
        if (auto* b = std::get_if<bool>(&v)) return static_cast<A>(*b);
        return A{};
    } else if constexpr (std::is_floating_point_v<A>) {
        if (auto* f = std::get_if<float>(&v)) return static_cast<A>(*f);
        if (auto* i = std::get_if<int>(&v)) return static_cast<A>(*i);
        return A{};
    } else if constexpr (std::is_same_v<A, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return *s;
        return ValueToString(v);
    } else if constexpr (std::is_pointer_v<A>) {
        using P = std::remove_cv_t<std::remove_pointer_t<A>>;
        auto* h = std::get_if<Handle<GameObject>>(&v);
        GameObject* o = h ? h->Get() : nullptr;
        if constexpr (std::is_same_v<P, GameObject>)
            return o;
        else
            return o ? o->template GetComponent<P>() : nullptr;
    } else {
        static_assert(sizeof(A) == 0, "operations take bool, int, float, string or an object pointer");
    }
}

// Registers a type. Base is the registered base class (Component for plain components).
// A component type that can be constructed gets a factory; so does a record.
template <typename T, typename Base = void>
TypeBuilder<T> Register(const char* name) {
    Type& t = Registry::Get().Add(name, typeid(T));
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>);
        t.base = Registry::Get().Find(typeid(Base));
        if constexpr (!std::is_base_of_v<Component, T>)
            t.toBase = [](const void* p) -> const void* {
                return static_cast<const Base*>(static_cast<const T*>(p));
            };
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        t.isComponent = true;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.createComponent = [] { return std::unique_ptr<Component>(new T()); };
    } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        t.createRecord = [] {
            return RecordPtr(new T(), RecordDeleter{[](void* p) { delete static_cast<T*>(p); }});
        };
    }
    return TypeBuilder<T>(t);
}

// Registers the engine's own core types (Component); called once by RegisterEngineTypes.
void RegisterCoreTypes();

}  // namespace engine::meta
