#pragma once

namespace host {
// Registers every type the scene data may name: the engine's and the app's. Safe to call twice.
void RegisterAllTypes();
}
