#pragma once

// Registers the memory-card game's types with the type registry.
void RegisterCardsTypes();
