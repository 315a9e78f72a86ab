#pragma once
// Scene data: scenes, object templates and settings assets as JSON files under assets/.
//
// A scene, assets/scenes/<Name>.json:
//   {"name": "<Name>", "objects": [<object>, ...]}
// An object (only "name" is required; a key left out keeps the engine's default):
//   {"name": "Panel",
//    "id": "panel",                  other data may refer to the object as "#panel"
//    "active": false,                default true
//    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//             "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
//                                    each entry optional; defaults: anchors and pivot at the
//                                    centre [0.5, 0.5], sizeDelta [100, 100], position [0, 0]
//    "z": 0, "rotation": [0, 0, 0], "scale": [1, 1, 1],
//                                    local depth, Euler degrees and scale
//    "components": [{"type": "Image", "enabled": false, "fields": {"color": "#ff8800"}}],
//                                    a registered type; fields by their registered names,
//                                    read in the order written; "enabled" default true
//    "children": [<object>, ...]}
// A field that refers to an object or a component holds the object's path from a root of the
// scene ("AppMainMenu/UIMenu/Background") or "#id"; a component reference takes the first
// component of the field's type on that object. A bound event is a list of calls:
//   [{"target": "Menu/Play", "type": "SceneManger", "op": "OpenNewScene", "arg": "Cards"}]
// ("objectArg" instead of "arg" passes an object by reference; null leaves the event unset).
// Unknown keys are errors. Saving writes this same form with the defaults left out, so a file
// that was saved once is written back byte for byte.
//
// An object template, assets/templates/<Name>.json, is one object in this form; references
// inside it are paths starting at the template's root object ("Item/Icon"). Settings assets,
// assets/settings/<Name>.json, are {"type": "<record type>", "fields": {...}}.
#include <string>

#include "engine/core/scene.hpp"

namespace engine::scene {

// The scene as JSON text in the form above. References that leave the scene are written as
// empty, with a warning in the app log.
std::string SaveScene(const Scene& scene);
// Writes SaveScene's text atomically; false (logged) when the file cannot be written.
bool SaveSceneFile(const Scene& scene, const std::string& path);

}  // namespace engine::scene
