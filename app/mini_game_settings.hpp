#pragma once
// The root of every mini-game as registered in the main scene. It knows the menu objects around
// the game and brings them back when the child leaves it.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

class MiniGameSettings : public engine::Component {
public:
    ~MiniGameSettings() override = 0;

    bool display = false;  // fold-out flag of the settings editor
    engine::Handle<engine::GameObject> miniGameIconButton;
    engine::Handle<engine::GameObject> appMainMenu;
    engine::Handle<engine::GameObject> UIModernMenu;
    engine::Handle<engine::GameObject> UIGamesMenu;
    engine::Handle<engine::GameObject> UIGamesMenuPanel;

    // Called once on each root the menu set-up instantiates; no kind does anything with it.
    void SetupMiniGame() {}
    void EnableParents();
    // Re-runs the modern menu's banner placement, so leaving a game brings the banner back.
    void CallEventUIModernMenu();
};

// The kinds of mini-game roots, so the registry can hold them in one array.
class TwoPairSettings final : public MiniGameSettings {};
class RainingEggsSettings final : public MiniGameSettings {};
class ElevatorSettings final : public MiniGameSettings {};
class AvoidTheSpikesSettings final : public MiniGameSettings {};
class IceSettings final : public MiniGameSettings {};
