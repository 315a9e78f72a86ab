#pragma once
// A constant argument of a bound call or of an operation invoked by name.
#include <string>
#include <variant>

#include "engine/core/object.hpp"

namespace engine {

class GameObject;

using Value = std::variant<std::monostate, bool, int, float, std::string, Handle<GameObject>>;

inline bool HasValue(const Value& v) { return !std::holds_alternative<std::monostate>(v); }
std::string ValueToString(const Value& v);

}  // namespace engine
