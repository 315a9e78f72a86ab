#pragma once

// Registers the raining-eggs game's types with the type registry.
void RegisterEggsTypes();
