#pragma once
// Opens, closes and reloads mini-game scenes by name and restores the games menu. All its
// instances, in every loaded scene, share one games-menu object.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

class SceneManger : public engine::Component {
public:
    engine::Handle<engine::GameObject> uiGameMenu;

    static engine::GameObject* UiGameMenu() { return _uiGameMenu.Get(); }
    static void SetUiGameMenu(engine::GameObject* menu) { _uiGameMenu = menu; }

    void OnEnable() override;
    void OpenNewScene(const std::string& sceneName);
    void CloseNewScene(const std::string& sceneName);
    void ReloadScene(const std::string& sceneName);
    void EnableGameMenu();

private:
    static engine::Handle<engine::GameObject> _uiGameMenu;
};
