#pragma once
// The board: a square of tiles indexed by column then row, the detection of plays and the
// routines that fill, clear, drop and repair it.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/di/container.hpp"
#include "engine/routine/routine.hpp"
#include "games/match3/match_item.hpp"
#include "games/match3/settings.hpp"

namespace Zumbalo::Match3::Detail {

class MatchGrid : public engine::Component,
                  public IMatch3GridForItem,
                  public engine::di::Injectable {
public:
    using Plays = std::vector<MatchItem*>;
    static constexpr int kNoTap = -15000;
    static constexpr float kDropDuration = 0.2f;
    static constexpr float kFallDuration = 0.2f;
    static constexpr float kClearWait = 0.25f;
    static constexpr float kEndDelay = 1.5f;
    static constexpr int kAutoPlayMoves = 1500;

    // (tiles cleared, bonus tiles among them, world position)
    engine::Event<int, int, engine::Vec3> OnMatched;
    engine::Event<> OnMatchFailed;
    // grid[x][y]; tiles belong to the scene's pool and die with the board's scene.
    std::vector<std::vector<MatchItem*>> grid;
    bool isTransitioning = false;
    std::pair<int, int> pendingTap{kNoTap, kNoTap};
    int forcedPlayTry = 0;
    bool isInitializing = false;
    std::function<void()> EndFinished;
    bool isStopped = false;
    bool hasEnded = false;
    // From the start of an end clearing's wait until it calls EndFinished: a second clearing
    // beside it would race it over the same board and score plays the board never held.
    bool isEndClearing = false;
    engine::Handle<MatchItem::Factory> factory;
    const Match3Settings* settings = nullptr;

    int GridSize() const { return settings ? settings->gridSize : 0; }
    int ItemSize() const { return settings ? settings->itemSize : 0; }

    void Inject(const engine::di::Container& c) override;
    void PostInject(const engine::di::Container&) override { PostInject(); }
    void PostInject();

    // Detection.
    bool HasPlay(int x, int y, Plays& matchItems) const;
    static void TryAddItemToPlay(MatchItem* item, Plays& matchItems);
    Plays GetPlays(int x, int y) const;
    void FindAvailablePlays();
    void ForcePlay();
    void RecalculateIndexes();
    MatchItem* At(int x, int y) const;

    // The game state drives the board through these.
    void Play(std::function<void()> matchStarted);
    void CheckPlay(int x, int y, bool isAutoPlayed) override;
    void EndGame(std::function<void()> endFinished);
    void EmptyTrash();

    void Update() override;
    void OnDisable() override;

    // Routines.
    engine::Routine Initialize(std::function<void()> matchStarted);
    engine::Routine DelayedPlay(int x, int y, bool isAutoPlayed);
    engine::Routine ReubicateItems();
    engine::Routine RefillUnmatched(int xDelay, int yDelay);
    engine::Routine DelayedEndGame();
    engine::Routine RemovePendingPlays();
    engine::Routine AutoPlay();

    bool HasPendingTap() const { return pendingTap.first != kNoTap || pendingTap.second != kNoTap; }
    engine::Vec3 CellPosition(int x, int y) const;

private:
    void StartEndClearing();
    // The repair, told whether every tile stands on its own cell (see HasAnyPlay).
    void FindAvailablePlaysWith(bool onCells);
    void ForcePlayWith(bool onCells);
    bool TilesOnTheirCells() const;
    bool HasAnyPlay(bool onCells) const;
    int CountCellsWithPlay() const;
    int KindCount() const;
};

}  // namespace Zumbalo::Match3::Detail
