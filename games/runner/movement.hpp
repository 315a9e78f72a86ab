#pragma once
// Tobal and the counters of one play, over the side-scrolling mechanics: the pieces rise, every
// tap tries a level step, coins only fill the purse, which is kept from play to play, and the
// music follows its switch.
#include "games/shared/character.hpp"
#include "games/shared/tuning.hpp"

namespace engine::ui {
class Image;
}

namespace Zumbalo::Tobal {

inline constexpr SideScroll::Tuning kTuning{
    .velocityStep = 1,
    .slowerThanScroll = 0.5f,
    .scrollDirection = +1,
    .pointsPerSecond = 10,
    .resetHeight = -5400,
    .pickupPoints = 0,
    .levelStepOnTap = true,
    .pickupsByCollector = true,
    .keepsPickups = true,
    .pausesParticlesOnHide = true,
    .musicFollowsSwitch = true,
    .countdownClosesPanel = false,
    .newScoreLabel = "Resultado actual: ",
    .maxScoreLabel = "Mejor Puntaje: ",
    .highScoreLabel = "Máximo Puntaje: ",
};

class LevelUp : public SideScroll::LevelUp {
  public:
    LevelUp() : SideScroll::LevelUp(kTuning) {}
};

class Tobal : public SideScroll::Mover {
  public:
    Tobal() : SideScroll::Mover(kTuning) {}
    engine::ui::Image* Tobal1() const { return image.Get(); }
    void SetTobal1(engine::ui::Image* picture) { image = picture; }
};

class Score : public SideScroll::Score {
  public:
    Score() : SideScroll::Score(kTuning) {}
};

// The purse the store spends: it is never emptied by a new play.
class CountCoins : public SideScroll::Counter {
  public:
    CountCoins() : SideScroll::Counter(kTuning) {}
    int CountCoin() const { return count; }
    void SetCountCoin(int value) { count = value; }
};

class Sounds : public SideScroll::Sounds {
  public:
    Sounds() : SideScroll::Sounds(kTuning) {}
};

}  // namespace Zumbalo::Tobal
