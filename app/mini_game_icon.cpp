#include "app/mini_game_icon.hpp"

#include "engine/core/game_object.hpp"

void MiniGameIcon::OnEnable() {
    if (canvasGroup) canvasGroup->interactable = true;
}

void MiniGameIcon::DisableParent() {
    // Locked first, so a second tap cannot open the game twice.
    if (canvasGroup) canvasGroup->interactable = false;
    // The test is on the panel, the action on the modern menu.
    if (uiGamesMenuPanel && uiModernMenu) uiModernMenu->SetActive(false);
}
