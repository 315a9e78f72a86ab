#include "app/scene_manger.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

engine::Handle<engine::GameObject> SceneManger::_uiGameMenu;

void SceneManger::OnEnable() {
    // The first instance with a games menu defines the shared one; later ones adopt it, and a
    // destroyed shared menu is replaced by the next instance's own.
    if (_uiGameMenu) uiGameMenu = _uiGameMenu;
    _uiGameMenu = uiGameMenu;
}

void SceneManger::OpenNewScene(const std::string& sceneName) {
    world().LoadSceneAsync(sceneName, engine::LoadMode::Additive);
}

void SceneManger::CloseNewScene(const std::string& sceneName) { world().UnloadSceneAsync(sceneName); }

void SceneManger::ReloadScene(const std::string& sceneName) {
    world().UnloadSceneAsync(sceneName);
    world().LoadSceneAsync(sceneName, engine::LoadMode::Additive);
}

void SceneManger::EnableGameMenu() {
    if (!_uiGameMenu) return;
    _uiGameMenu->SetActive(true);
    if (engine::GameObject* second = _uiGameMenu->GetChild(1))
        second->SetActive(false);
    else
        engine::log::Warning("games menu {} has no second child to hide", _uiGameMenu->name);
}
