/*
 * Redraws two counters from their current values on each Update and pauses the game through the
 * world's time scale. Both counters share ShowCount, each keeping its own base font size between
 * calls.
 */
#include "games/elevator/hud.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/widgets.hpp"

namespace Zumbalo::ElevatorOfPipo {

// Works from the floor, so 2.5 stays 2, 3.5 becomes 4 and -1.5 becomes -2.
int RoundHalfEven(float value) {
    const float whole = std::floor(value);
    const float rest = value - whole;
    auto n = static_cast<long long>(whole);
    if (rest > 0.5f || (rest == 0.5f && n % 2 != 0)) ++n;
    return static_cast<int>(n);
}

void ShowCount(engine::ui::Text& text, long long value, int& baseSize) {
    // A bold digit is about seven tenths of the font size wide.
    constexpr float kDigitWidth = 0.7f;
    // Captured once, because fontSize is overwritten below; measuring from a shrunken size would
    // keep the text from growing back.
    if (baseSize <= 0) baseSize = text.fontSize;
    const std::string digits = std::to_string(value);
    const float width = text.transform().rect().width;
    // A width of 100 and five digits give 100 / 3.5, so size 28 at most. A rect without width
    // falls back to the base size.
    const int fits = width > 0 ? static_cast<int>(width / (kDigitWidth * static_cast<float>(digits.size()))) : baseSize;
    text.fontSize = std::max(1, std::min(baseSize, fits));
    text.SetText(digits);
}

void Score::Inject(const engine::di::Container& container) {
    player = container.Resolve<IPlayerLife>();
}

void Score::Update() {
    if (player && player->Life()) scoreCount += kPointsPerSecond * world().time().deltaTime;
    if (scoreText) ShowCount(*scoreText, RoundHalfEven(scoreCount), baseFontSize_);
}

void CountDiamonds::Update() {
    if (textDiamonds) ShowCount(*textDiamonds, countDiamond, baseFontSize_);
}

void StopGame::Awake() {
    button = gameObject().GetComponent<Image>();
}

// The time scale outlives this component, so a pause left on would freeze what comes next. When
// playing, the scale is left untouched.
void StopGame::OnDisable() {
    if (isPlaying) return;
    isPlaying = true;
    world().time().timeScale = 1;
}

void StopGame::ValidateStateGame() {
    isPlaying = !isPlaying;
    world().time().timeScale = isPlaying ? 1.0f : 0.0f;
    ShowState();
}

bool StopGame::PauseForBackground() {
    if (!isPlaying) return true;
    // Through the button, so its overlay opens too, as when the child pauses.
    if (auto* pause = gameObject().GetComponent<engine::ui::Button>()) pause->Press();
    // Only when the press has not already paused the game; a second toggle would resume it.
    if (isPlaying) ValidateStateGame();
    return true;
}

void StopGame::ShowState() {
    if (button) button->sprite = isPlaying ? pauseButton : playButton;
}

}  // namespace Zumbalo::ElevatorOfPipo
