/*
 * Shows the menu objects around a mini-game again and re-fires the modern menu's banner event,
 * skipping handles that are unset.
 */
#include "app/mini_game_settings.hpp"

#include "engine/core/game_object.hpp"
#include "services/ads/banner_visualizer.hpp"

// Pure in the header, yet a body is needed because derived destructors call it.
MiniGameSettings::~MiniGameSettings() = default;

void MiniGameSettings::EnableParents() {
    if (UIModernMenu) UIModernMenu->SetActive(true);
    if (UIGamesMenu) UIGamesMenu->SetActive(true);
}

void MiniGameSettings::CallEventUIModernMenu() {
    if (!UIModernMenu) return;
    if (auto* banner = UIModernMenu->GetComponent<BannerVisualizer>())
        if (banner->bannerEvent.set) banner->bannerEvent.Invoke();
}
