#pragma once
// Base of scene objects and components, and the weak handle that refers to them.
// A handle reads as empty once its target has been destroyed, so a stale reference
// can never dangle: "does its object still exist" is a plain test of the handle.
#include <memory>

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

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {  // NOLINT: implicit on purpose, handles stand where pointers would
        if (target) {
            life_ = target->lifeline();
            ptr_ = target;
        }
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
