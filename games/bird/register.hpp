#pragma once

// Registers the bird game's types with the type registry.
void RegisterBirdTypes();
