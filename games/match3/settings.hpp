#pragma once
// The one settings record of the match-3 game and the contracts through which its classes see
// each other.
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"

namespace Zumbalo::Match3 {

// Edited inside the installer; nothing writes it once the scene has loaded.
struct Match3Settings {
    // Grid Settings
    engine::ObjectTemplate itemPrefab;
    int gridSize = 7;
    int itemSize = 128;
    std::vector<engine::Sprite> items;
    // Game Parameters
    int startDelayInMilli = 250;
    float gameDurationInSeconds = 60;
    // Score
    int scorePerMatch = 100;
    // Combo
    int maxCombo = 8;
    float comboDuration = 2;
    // Bonus
    float timeBonusProbability = 0.05f;
    float timeBonus = 5;

    const engine::ObjectTemplate& ItemPrefab() const { return itemPrefab; }
    int GridSize() const { return gridSize; }
    int ItemSize() const { return itemSize; }
    const std::vector<engine::Sprite>& Items() const { return items; }
    int StartDelayInMilli() const { return startDelayInMilli; }
    float GameDurationInSeconds() const { return gameDurationInSeconds; }
    int ScorePerMatch() const { return scorePerMatch; }
    int MaxCombo() const { return maxCombo; }
    float ComboDuration() const { return comboDuration; }
    float TimeBonusProbability() const { return timeBonusProbability; }
    float TimeBonus() const { return timeBonus; }
};

// What the HUD sees of the game state.
class IMatch3ForUI {
public:
    virtual ~IMatch3ForUI() = default;
    // (matchSize, finalScore, world position of the tapped tile)
    virtual engine::Event<int, int, engine::Vec3>& Matched() = 0;
    virtual engine::Event<>& MatchPrepare() = 0;
    virtual engine::Event<>& MatchStarted() = 0;
    virtual engine::Event<>& MatchEndStarted() = 0;
    virtual engine::Event<>& MatchEndFinished() = 0;
    virtual engine::Event<>& MatchFailed() = 0;
    virtual engine::Event<>& ComboUpdated() = 0;
    virtual float CurrentTime() const = 0;
    virtual int Score() const = 0;
    virtual int CurrentCombo() const = 0;
};

// What a tile sees of the game state.
class IMatch3ForItem {
public:
    virtual ~IMatch3ForItem() = default;
    virtual int CurrentCombo() const = 0;
};

namespace Detail {

// What a tile sees of the board: where it reports a tap.
class IMatch3GridForItem {
public:
    virtual ~IMatch3GridForItem() = default;
    virtual void CheckPlay(int x, int y, bool isAutoPlayed) = 0;
};

}  // namespace Detail
}  // namespace Zumbalo::Match3
