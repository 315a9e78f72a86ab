#pragma once
// One digest of a world's whole live state, so two runs of a script can be told apart by a
// single number: every loaded scene's objects in tree order (name, active flag, transform, each
// component's reflected fields), the world's clock and the generator's state.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace host {

// The loaded scenes' objects and component fields, without the clocks: what stays the same while
// nothing moves. Only the scene named `only`, unless it is empty.
std::string ScenesText(const engine::World& world, std::string_view only = {});
// The state the digest covers, as text: one line per scene, object and component, so two
// runs that differ can be compared line by line.
std::string StateText(const engine::World& world);
// 64-bit FNV-1a of the text.
std::uint64_t HashText(std::string_view text);
std::uint64_t StateHash(const engine::World& world);

}  // namespace host
