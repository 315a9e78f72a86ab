#pragma once
// Base of everything a weak handle may refer to (scene objects, components, and what a scene's
// container makes and owns), and the handle itself. A handle reads as empty once its target has
// been destroyed, so a stale reference can never dangle: "does its object still exist" is a
// plain test of the handle.
//
// A handle may also name a contract (an interface) implemented by an object: Handle<IScore>
// follows the object that implements IScore and reads as empty once that object is gone.
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Object;

struct Lifeline {
    Object* target = nullptr;
};

class Object {
public:
    Object() : lifeline_(std::make_shared<Lifeline>(Lifeline{this})) {}
    virtual ~Object() { lifeline_->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }

private:
    std::shared_ptr<Lifeline> lifeline_;
};

namespace detail {
// A contract handle was given something that is no Object: with no lifeline to follow, it
// reads as empty (and says so in the app log).
void ReportContractWithoutObject(const std::type_info& contract);
}  // namespace detail

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {  // NOLINT: implicit on purpose, handles stand where pointers would
        if (!target) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            life_ = target->lifeline();
        } else {
            static_assert(std::is_polymorphic_v<T>,
                          "a handle to a contract finds the object implementing it by a dynamic cast, so the "
                          "contract needs a virtual destructor");
            const Object* owner = dynamic_cast<const Object*>(target);
            if (!owner) {
                detail::ReportContractWithoutObject(typeid(T));
                return;
            }
            life_ = owner->lifeline();
        }
        ptr_ = target;
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return life_ && life_->target ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when the handle was given a target, even if that target is gone now.
    bool WasSet() const { return life_ != nullptr; }
    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    std::shared_ptr<Lifeline> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
