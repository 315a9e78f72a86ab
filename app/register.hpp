#pragma once

// Registers the app shell's types with the type registry.
void RegisterAppTypes();
