#include "games/elevator/hud.hpp"

#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/widgets.hpp"

namespace Zumbalo::ElevatorOfPipo {

int RoundHalfEven(float value) {
    const float whole = std::floor(value);
    const float rest = value - whole;
    auto n = static_cast<long long>(whole);
    if (rest > 0.5f || (rest == 0.5f && n % 2 != 0)) ++n;
    return static_cast<int>(n);
}

void Score::Inject(const engine::di::Container& container) {
    player = container.Resolve<IPlayerLife>();
}

void Score::Update() {
    if (player && player->Life()) scoreCount += kPointsPerSecond * world().time().deltaTime;
    if (scoreText) scoreText->SetText(std::to_string(RoundHalfEven(scoreCount)));
}

void CountDiamonds::Update() {
    if (textDiamonds) textDiamonds->SetText(std::to_string(countDiamond));
}

void StopGame::Awake() {
    button = gameObject().GetComponent<Image>();
}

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
    if (isPlaying) ValidateStateGame();
    return true;
}

void StopGame::ShowState() {
    if (button) button->sprite = isPlaying ? pauseButton : playButton;
}

}  // namespace Zumbalo::ElevatorOfPipo
