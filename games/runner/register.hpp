#pragma once

// Registers the runner game's types with the type registry.
void RegisterRunnerTypes();
