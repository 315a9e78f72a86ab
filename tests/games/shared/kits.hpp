/*
 * Describes two games through one set of names, so that test code written over a kit type can run
 * against either. BirdKit and RunnerKit offer the same aliases, constants and ForgetSavedData;
 * shared code takes its classes from the aliases and its expected results from kNumbers.
 * Differences in behaviour are flags in Numbers, which saves the shared code from asking which
 * game it has. A name added to one kit is needed in the other as soon as shared code uses it.
 */
#pragma once
// The two games built on the side-scrolling mechanics, as the shared test field sees them: their
// classes and the numbers each is expected to show.
#include "games/bird/flight.hpp"
#include "games/bird/game_flow.hpp"
#include "games/bird/panels.hpp"
#include "games/bird/pieces.hpp"
#include "games/runner/game_flow.hpp"
#include "games/runner/movement.hpp"
#include "games/runner/panels.hpp"
#include "games/runner/pieces.hpp"
#include "games/runner/saved_data.hpp"

namespace sidetest {

// Both kits fill this with designated initializers, which must follow the order of declaration
// here. A field left out would silently become zero, false or null.
struct Numbers {
    // World units a second at the first level: the character's run and the pieces' scroll.
    float run;
    // One level step raises both speeds: the runner goes from run 2.5 and scroll 3 to 3.5 and 4,
    // the bird from 2 and 3 to 2.5 and 3.5.
    float scroll;
    // What one level step adds to both.
    float step;
    // Expected score rate: three seconds of play are worth 30 points in the runner and 6 in the
    // bird game.
    float pointsPerSecond;
    // -1: the pieces scroll down; +1: they rise.
    float direction;
    // Where a limit piece jumps to from the reset point.
    float resetHeight;
    // Where the fixture puts the character and the reset point.
    float startY;
    // Lies beyond the character in the direction of the scroll: -1200 against a start of -500
    // where pieces fall, 1300 against 500 where they rise.
    float resetPointY;
    bool tapTriesLevel;
    // True for the runner, where coins are given a collector object separate from the character.
    bool pickupsByCollector;
    bool keepsPickups;
    bool countdownClosesPanel;
    bool hasHome;
    bool hasTutorialAndStore;
    // Labels are compared as text, so the trailing space and the accent belong to the expected
    // value.
    const char* newScoreLabel;
    const char* maxScoreLabel;
    // Each play starts the scene's track of pickups and obstacles afresh.
    bool rewindsTrack;
};

// The aliases give the bird game's classes the shared role names, for example CountApple as
// Counter.
struct BirdKit {
    using ManagerGame = Zumbalo::Nubo::ManagerGame;
    using Sounds = Zumbalo::Nubo::Sounds;
    using Score = Zumbalo::Nubo::Score;
    using Counter = Zumbalo::Nubo::CountApple;
    using LevelUp = Zumbalo::Nubo::LevelUp;
    using Mover = Zumbalo::Nubo::MoveBird;
    using Pickup = Zumbalo::Nubo::CoinApple;
    using Obstacle = Zumbalo::Nubo::ObstacleCloud;
    using Limit = Zumbalo::Nubo::ObstacleSpike;
    using Countdown = Zumbalo::Nubo::Go;
    using PanelGameOver = Zumbalo::Nubo::PanelGameOver;
    using PanelHighScore = Zumbalo::Nubo::PanelHighScore;
    static constexpr const char* kScene = "Bird";
    static constexpr const char* kCounterName = "CountApple";
    static constexpr const char* kMusic = "sounds/bird/music.ogg";
    static constexpr const char* kClick = "sounds/bird/click.ogg";
    static constexpr const char* kHit = "sounds/bird/hit.ogg";
    static constexpr const char* kPickup = "sounds/bird/apple.ogg";
    // Pieces scroll down here, so resetHeight is positive and sends a limit piece back up.
    static constexpr Numbers kNumbers{.run = 2,
                                      .scroll = 3,
                                      .step = 0.5f,
                                      .pointsPerSecond = 2,
                                      .direction = -1,
                                      .resetHeight = 4140,
                                      .startY = -500,
                                      .resetPointY = -1200,
                                      .tapTriesLevel = false,
                                      .pickupsByCollector = false,
                                      .keepsPickups = false,
                                      .countdownClosesPanel = true,
                                      .hasHome = true,
                                      .hasTutorialAndStore = false,
                                      .newScoreLabel = "Puntaje: ",
                                      .maxScoreLabel = "Máximo Puntaje: ",
                                      .rewindsTrack = true};
    // Empty, so shared code can call it for either kit without a condition.
    static void ForgetSavedData() {}
};

// Mover is the class Tobal inside the namespace Tobal, hence the doubled name.
struct RunnerKit {
    using ManagerGame = Zumbalo::Tobal::ManagerGame;
    using Sounds = Zumbalo::Tobal::Sounds;
    using Score = Zumbalo::Tobal::Score;
    using Counter = Zumbalo::Tobal::CountCoins;
    using LevelUp = Zumbalo::Tobal::LevelUp;
    using Mover = Zumbalo::Tobal::Tobal;
    using Pickup = Zumbalo::Tobal::Coins;
    using Obstacle = Zumbalo::Tobal::Obstacles;
    using Limit = Zumbalo::Tobal::ObstaclesLimits;
    using Countdown = Zumbalo::Tobal::Ready;
    using PanelGameOver = Zumbalo::Tobal::PanelGameOver;
    using PanelHighScore = Zumbalo::Tobal::PanelHighScore;
    static constexpr const char* kScene = "Runner";
    static constexpr const char* kCounterName = "CountCoins";
    static constexpr const char* kMusic = "sounds/runner/music.ogg";
    static constexpr const char* kClick = "sounds/runner/click.ogg";
    static constexpr const char* kHit = "sounds/runner/hit.ogg";
    static constexpr const char* kPickup = "sounds/runner/coin.ogg";
    // The signs mirror the bird's: pieces rise, the reset point is above the character and
    // resetHeight is negative.
    static constexpr Numbers kNumbers{.run = 2.5f,
                                      .scroll = 3,
                                      .step = 1,
                                      .pointsPerSecond = 10,
                                      .direction = +1,
                                      .resetHeight = -5400,
                                      .startY = 500,
                                      .resetPointY = 1300,
                                      .tapTriesLevel = true,
                                      .pickupsByCollector = true,
                                      .keepsPickups = true,
                                      .countdownClosesPanel = false,
                                      .hasHome = false,
                                      .hasTutorialAndStore = true,
                                      .newScoreLabel = "Resultado actual: ",
                                      .maxScoreLabel = "Mejor Puntaje: ",
                                      .rewindsTrack = false};
    // The record is static and outlives a single test, so it is replaced by a default one to keep
    // coins and skins from leaking onward.
    static void ForgetSavedData() { Zumbalo::Tobal::SaveLoadManager::data = {}; }
};

}  // namespace sidetest
