/*
 * Turns whichever alternative a Value holds into display text, using a visitor with one overload
 * for each alternative.
 */
#include "engine/core/value.hpp"

#include <fmt/core.h>

#include "engine/core/game_object.hpp"

namespace engine {

std::string ValueToString(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(const std::string& s) const { return s; }
        // The handle is tested before the name is read, so a reference that tests false prints as
        // "null" and is not dereferenced.
        std::string operator()(const Handle<GameObject>& h) const { return h ? h->name.str() : "null"; }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace engine
