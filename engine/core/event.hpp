#pragma once
// Plain C++ notifications. Subscribing returns a token used to unsubscribe; listeners may
// subscribe or unsubscribe (themselves or others) while the event is being raised.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Listener listener) {
        const Token token = ++lastToken_;
        listeners_->push_back({token, std::make_shared<Listener>(std::move(listener))});
        return token;
    }

    void Unsubscribe(Token token) {
        auto& l = *listeners_;
        for (auto it = l.begin(); it != l.end(); ++it)
            if (it->token == token) {
                l.erase(it);
                return;
            }
    }

    void Clear() { listeners_->clear(); }
    bool Empty() const { return listeners_->empty(); }
    std::size_t Count() const { return listeners_->size(); }

    // Raises the event to the listeners present when it starts; one removed meanwhile is skipped.
    void Invoke(Args... args) const {
        const auto snapshot = *listeners_;
        for (const auto& entry : snapshot) {
            if (!Contains(entry.token)) continue;
            (*entry.fn)(args...);
        }
    }

private:
    struct Entry {
        Token token;
        std::shared_ptr<Listener> fn;
    };
    bool Contains(Token token) const {
        for (const auto& e : *listeners_)
            if (e.token == token) return true;
        return false;
    }
    std::shared_ptr<std::vector<Entry>> listeners_ = std::make_shared<std::vector<Entry>>();
    Token lastToken_ = 0;
};

}  // namespace engine
