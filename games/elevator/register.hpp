#pragma once

// Registers the elevator game's types with the type registry.
void RegisterElevatorTypes();
