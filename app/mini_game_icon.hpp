#pragma once
// A games-corner icon: locks itself and hides the modern menu when its game opens.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/widgets.hpp"

class MiniGameIcon : public engine::Component {
public:
    engine::Handle<engine::GameObject> uiModernMenu;
    engine::Handle<engine::GameObject> uiGamesMenuPanel;
    engine::Handle<engine::GameObject> appMainMenu;
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;

    // An icon locked by an earlier opening is usable again when the games menu shows.
    void OnEnable() override;
    void DisableParent();

    engine::GameObject* UIModernMenu() const { return uiModernMenu.Get(); }
    void SetUIModernMenu(engine::GameObject* o) { uiModernMenu = o; }
    engine::GameObject* UIGamesMenuPanel() const { return uiGamesMenuPanel.Get(); }
    void SetUIGamesMenuPanel(engine::GameObject* o) { uiGamesMenuPanel = o; }
    engine::GameObject* AppMainMenu() const { return appMainMenu.Get(); }
    void SetAppMainMenu(engine::GameObject* o) { appMainMenu = o; }
    engine::ui::CanvasGroup* CanvasGroup() const { return canvasGroup.Get(); }
    void SetCanvasGroup(engine::ui::CanvasGroup* g) { canvasGroup = g; }
};
