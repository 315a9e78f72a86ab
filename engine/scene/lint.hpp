#pragma once
// The scene linter: reads every scene, template and settings asset under an assets folder the
// way the app would and lists what would go wrong: unknown types, fields, keys and operations,
// references that name no object, missing templates, and a build list naming missing scenes.
// Every type the data uses must be registered first (each module's registration function).
#include <string>
#include <vector>

namespace engine::scene {

// Each problem reads "<file under the folder>: <object path>: <problem>"; empty when all is well.
std::vector<std::string> Lint(const std::string& assetsFolder);

}  // namespace engine::scene
