#pragma once

// Registers the match-3 game's types with the type registry.
void RegisterMatch3Types();
