#pragma once
// Object templates (assets/templates/<Name>.json, one object in the scene form) and copies of
// live objects. A copy keeps the names of the original.
#include <string>

#include "engine/core/assets.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace engine::scene {

// A copy of the template under parent, or a root of the active scene when parent is null.
// It is born at once when its parent is, so Awake and OnEnable run inside the call; under an
// unborn parent it is born with that parent. References inside the template point into the
// copy. Null, logged, when the template is missing or unreadable.
GameObject* Instantiate(World& world, const ObjectTemplate& objectTemplate, GameObject* parent = nullptr);
// The same, with the copy's root placed at a world position and rotation before it is born.
GameObject* Instantiate(World& world, const ObjectTemplate& objectTemplate, GameObject* parent, Vec3 position,
                        Vec3 eulerAngles);

// A copy of a live object and its subtree, made through its saved form and born as Instantiate
// does. References inside the subtree point into the copy; those outside it keep their targets.
// Components of unregistered types are not copied (logged).
GameObject* Clone(GameObject& original, GameObject* parent = nullptr);

std::string TemplatePath(const std::string& name);
// Parsed templates are kept for the run; this forgets them, so changed files are read again.
void ClearTemplateCache();

}  // namespace engine::scene
