#pragma once
// The bird and the counters of one play, over the side-scrolling mechanics: the pieces scroll
// down, each apple scores and tries a level step, and the apple count empties with its display.
#include "games/shared/character.hpp"
#include "games/shared/tuning.hpp"

namespace Zumbalo::Nubo {

inline constexpr SideScroll::Tuning kTuning{
    .velocityStep = 0.5f,
    .slowerThanScroll = 1,
    .scrollDirection = -1,
    .pointsPerSecond = 2,
    .resetHeight = 4140,
    .pickupPoints = 10,
    .rewindsTrack = true,
    .newScoreLabel = "Puntaje: ",
    .maxScoreLabel = "Máximo Puntaje: ",
    .highScoreLabel = "Máximo Puntaje: ",
};

class LevelUp : public SideScroll::LevelUp {
public:
    LevelUp() : SideScroll::LevelUp(kTuning) {}
};

class MoveBird : public SideScroll::Mover {
public:
    MoveBird() : SideScroll::Mover(kTuning) {}
};

class Score : public SideScroll::Score {
public:
    Score() : SideScroll::Score(kTuning) {}
};

class CountApple : public SideScroll::Counter {
public:
    CountApple() : SideScroll::Counter(kTuning) {}
    int CountApples() const { return count; }
    void SetCountApples(int value) { count = value; }
};

// The music is paused and played by the settings panel, never muted: the effects switch leaves
// it alone.
class Sounds : public SideScroll::Sounds {
public:
    Sounds() : SideScroll::Sounds(kTuning) {}
    void PlaySoundGeneral() { PlayMusicGeneral(); }
    void PauseSoundGeneral() { PauseMusicGeneral(); }
};

}  // namespace Zumbalo::Nubo
