#include "games/match3/match_grid.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/shortcuts.hpp"

namespace Zumbalo::Match3::Detail {

namespace tw = engine::tween;
using engine::WaitSeconds;

void MatchGrid::Inject(const engine::di::Container& c) {
    settings = c.Resolve<Match3Settings>();
    factory = c.Resolve<MatchItem::Factory>();
}

void MatchGrid::PostInject() {
    // Taps before the first fill wait in the queue.
    isTransitioning = true;
    const auto n = static_cast<std::size_t>(std::max(GridSize(), 0));
    grid.assign(n, std::vector<MatchItem*>(n, nullptr));
}

MatchItem* MatchGrid::At(int x, int y) const {
    const int n = static_cast<int>(grid.size());
    if (x < 0 || y < 0 || x >= n || y >= n) return nullptr;
    return grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

engine::Vec3 MatchGrid::CellPosition(int x, int y) const {
    const int s = ItemSize();
    const int h = GridSize() / 2;
    return {static_cast<float>((x - h) * s), static_cast<float>((y - h) * s), 0};
}

int MatchGrid::KindCount() const { return settings ? static_cast<int>(settings->items.size()) : 0; }

// --- detection ----------------------------------------------------------------------------

bool MatchGrid::HasPlay(int x, int y, Plays& matchItems) const {
    const int n = static_cast<int>(grid.size());
    // A cell off the board (a matched tile reports one) has no neighbours.
    if (x < 0 || y < 0 || x >= n || y >= n) return false;
    MatchItem* self = grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    const auto clamp = [n](int v) { return std::clamp(v, 0, n - 1); };
    const int neighbours[4][2] = {{x, clamp(y - 1)}, {x, clamp(y + 1)}, {clamp(x - 1), y}, {clamp(x + 1), y}};
    MatchItem* same[4] = {nullptr, nullptr, nullptr, nullptr};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        const int nx = neighbours[i][0];
        const int ny = neighbours[i][1];
        MatchItem* other = grid[static_cast<std::size_t>(nx)][static_cast<std::size_t>(ny)];
        // At an edge the clamp folds a neighbour onto the cell itself; that one does not count.
        if (other && self && !(nx == x && ny == y) && other->Item() == self->Item()) {
            same[i] = other;
            any = true;
        }
    }
    for (MatchItem* other : same)
        if (other) TryAddItemToPlay(other, matchItems);
    return any;
}

void MatchGrid::TryAddItemToPlay(MatchItem* item, Plays& matchItems) {
    if (!item || item->Item() == -1) return;
    if (std::find(matchItems.begin(), matchItems.end(), item) != matchItems.end()) return;
    matchItems.push_back(item);
}

MatchGrid::Plays MatchGrid::GetPlays(int x, int y) const {
    Plays plays;
    if (!HasPlay(x, y, plays)) return plays;
    // Each pass reaches one edge step further; tiles added in a pass are expanded in the next.
    const int n = GridSize();
    Plays snapshot;
    for (int pass = 0; pass < n; ++pass) {
        snapshot = plays;
        for (MatchItem* tile : snapshot) HasPlay(tile->X(), tile->Y(), plays);
    }
    TryAddItemToPlay(At(x, y), plays);
    return plays;
}

int MatchGrid::CountCellsWithPlay() const {
    const int n = static_cast<int>(grid.size());
    int count = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (GetPlays(x, y).size() > 2) ++count;
    return count;
}

// True when every tile on the board reports its own cell, as after RecalculateIndexes: then a
// group search walks the board array itself.
bool MatchGrid::TilesOnTheirCells() const {
    const int n = static_cast<int>(grid.size());
    if (n != GridSize()) return false;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const MatchItem* tile = grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (tile && (tile->X() != x || tile->Y() != y)) return false;
        }
    return true;
}

bool MatchGrid::HasAnyPlay(bool onCells) const {
    if (!onCells) return CountCellsWithPlay() != 0;
    // A group of three or more always holds a tile with two neighbours of its kind, and such a
    // tile is a group of three: no group needs searching.
    const int n = static_cast<int>(grid.size());
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const MatchItem* tile = At(x, y);
            if (!tile || tile->Item() == -1) continue;
            const MatchItem* around[4] = {At(x, y - 1), At(x, y + 1), At(x - 1, y), At(x + 1, y)};
            int same = 0;
            for (const MatchItem* other : around)
                if (other && other->Item() == tile->Item()) ++same;
            if (same >= 2) return true;
        }
    return false;
}

void MatchGrid::FindAvailablePlays() { FindAvailablePlaysWith(TilesOnTheirCells()); }

void MatchGrid::FindAvailablePlaysWith(bool onCells) {
    const int n = static_cast<int>(grid.size());
    if (n == 0 || HasAnyPlay(onCells)) return;
    const int tries = forcedPlayTry;
    if (tries <= n * n) {
        forcedPlayTry = tries + 1;
        ForcePlayWith(onCells);
    }
    if (forcedPlayTry < n * n) return;
    // Single changes did not help: a full row of one kind is always a play.
    const int row = world().random().Range(0, n);
    const int kind = world().random().Range(0, KindCount());
    for (int x = 0; x < n; ++x)
        if (MatchItem* tile = At(x, row)) tile->SetItem(kind);
    forcedPlayTry = 0;
}

void MatchGrid::ForcePlay() { ForcePlayWith(TilesOnTheirCells()); }

// Changing a kind moves no tile, so whether they stand on their cells holds for the whole repair.
void MatchGrid::ForcePlayWith(bool onCells) {
    const int n = static_cast<int>(grid.size());
    // The last column and the top row are never picked.
    const int cx = world().random().Range(0, n - 1);
    const int cy = world().random().Range(0, n - 1);
    const int kind = world().random().Range(0, KindCount());
    Plays discarded;
    if (!HasPlay(cx, cy, discarded))
        if (MatchItem* tile = At(cx, cy)) tile->SetItem(kind);
    FindAvailablePlaysWith(onCells);
}

void MatchGrid::RecalculateIndexes() {
    const int n = static_cast<int>(grid.size());
    for (auto& column : grid) std::fill(column.begin(), column.end(), nullptr);
    // The tiles' positions are the truth; of two tiles on one cell the first found keeps it.
    for (MatchItem* tile : world().FindObjectsOfType<MatchItem>()) {
        const int x = tile->X();
        const int y = tile->Y();
        if (x < 0 || y < 0 || x >= n || y >= n) continue;
        MatchItem*& cell = grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        if (!cell) cell = tile;
    }
}

// --- driving the board --------------------------------------------------------------------

void MatchGrid::Play(std::function<void()> matchStarted) {
    if (isInitializing) return;
    isInitializing = true;
    StartRoutine(Initialize(std::move(matchStarted)), "Initialize");
}

void MatchGrid::CheckPlay(int x, int y, bool isAutoPlayed) {
    if (isTransitioning && !isStopped) {
        // Of the taps made during one transition only the first is kept.
        if (!HasPendingTap()) pendingTap = {x, y};
        return;
    }
    if (!isTransitioning && !isStopped) {
        StartRoutine(DelayedPlay(x, y, isAutoPlayed), "DelayedPlay");
        return;
    }
    // After time up a tap only ever restarts a finished clearing; while a play still resolves,
    // that play starts the clearing itself.
    if (hasEnded && !isTransitioning) StartEndClearing();
}

void MatchGrid::EndGame(std::function<void()> endFinished) {
    EndFinished = std::move(endFinished);
    isStopped = true;
    hasEnded = true;
    // A play being resolved starts the end clearing itself once it has refilled.
    if (!isTransitioning) StartEndClearing();
}

void MatchGrid::StartEndClearing() {
    if (isEndClearing) return;
    isEndClearing = true;
    StartRoutine(DelayedEndGame(), "DelayedEndGame");
}

void MatchGrid::EmptyTrash() {
    for (MatchItem* tile : world().FindObjectsOfType<MatchItem>())
        if (tile->IsMatched() || tile->Item() == -1) tile->ForceDespawn();
}

void MatchGrid::Update() {
    if (world().input().KeyDown('a')) StartRoutine(AutoPlay(), "AutoPlay");
}

void MatchGrid::OnDisable() {
    // Hiding the board stops its routines, the end clearing with them.
    isEndClearing = false;
}

// --- routines -----------------------------------------------------------------------------

engine::Routine MatchGrid::Initialize(std::function<void()> matchStarted) {
    co_await WaitSeconds{(settings ? settings->startDelayInMilli : 0) / 1000.0};
    const int xDelay = world().random().Range(15, 30);
    const int yDelay = world().random().Range(15, 30);
    co_await RefillUnmatched(xDelay, yDelay);
    FindAvailablePlays();
    isTransitioning = false;
    isInitializing = false;
    if (matchStarted) matchStarted();
}

engine::Routine MatchGrid::RefillUnmatched(int xDelay, int yDelay) {
    const int n = static_cast<int>(grid.size());
    const int s = ItemSize();
    const int h = n / 2;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (!At(x, y)) {
                MatchItem* tile = factory ? factory->Create() : nullptr;
                if (tile) {
                    engine::Transform& t = tile->transform();
                    tile->gameObject().SetParent(&gameObject(), false);
                    t.SetLocalScale(engine::Vec3::One());
                    t.SetLocalPosition({static_cast<float>((x - h) * s), static_cast<float>((h + 1) * s), 0});
                    t.SetSize({static_cast<float>(s), static_cast<float>(s)});
                    grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = tile;
                    tw::DoLocalMoveY(t, static_cast<float>((y - h) * s), kDropDuration).SetEase(tw::Ease::OutBounce);
                } else {
                    engine::log::Error("board: no tile for cell ({}, {})", x, y);
                }
            }
            if (xDelay > 0) co_await WaitSeconds{xDelay / 1000.0};
        }
        if (yDelay > 0) co_await WaitSeconds{yDelay / 1000.0};
    }
    co_await WaitSeconds{kDropDuration};
}

engine::Routine MatchGrid::DelayedPlay(int x, int y, bool isAutoPlayed) {
    Plays plays = GetPlays(x, y);
    if (plays.size() <= 2) {
        if (!isAutoPlayed) OnMatchFailed.Invoke();
        co_return;
    }
    isTransitioning = true;
    MatchItem* tapped = At(x, y);
    const engine::Vec3 where = tapped ? tapped->transform().position() : transform().position();
    int bonus = 0;
    for (MatchItem* tile : plays) {
        tile->Match();
        if (tile->HasBonus()) ++bonus;
    }
    OnMatched.Invoke(static_cast<int>(plays.size()), bonus, where);
    co_await WaitSeconds{kClearWait};
    co_await ReubicateItems();
    co_await RefillUnmatched(0, 0);

    RecalculateIndexes();
    forcedPlayTry = 0;
    FindAvailablePlays();
    EmptyTrash();
    isTransitioning = false;
    if (hasEnded) {
        StartEndClearing();
    } else if (!isStopped && HasPendingTap()) {
        const auto [px, py] = pendingTap;
        CheckPlay(px, py, true);
        pendingTap = {kNoTap, kNoTap};
    }
}

engine::Routine MatchGrid::ReubicateItems() {
    const int n = static_cast<int>(grid.size());
    const int s = ItemSize();
    const int h = n / 2;
    // Each sweep settles at least the lowest loose tile of every column; n sweeps settle all.
    for (int sweep = 0; sweep < n; ++sweep) {
        for (int y = n - 1; y >= 0; --y) {
            for (int x = n - 1; x >= 0; --x) {
                const int by = std::max(y - 1, 0);
                MatchItem*& below = grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(by)];
                MatchItem*& cell = grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                MatchItem* tile = cell;
                if ((!below || below->IsMatched()) && tile) {
                    tw::KillTweensOf(tile->transform(), false);
                    tw::DoLocalMoveY(tile->transform(), static_cast<float>((by - h) * s), kFallDuration)
                        .SetEase(tw::Ease::OutBounce);
                    below = tile;
                    cell = nullptr;
                }
            }
        }
    }
    co_await WaitSeconds{kFallDuration};
    forcedPlayTry = 0;
    RecalculateIndexes();
}

engine::Routine MatchGrid::DelayedEndGame() {
    co_await WaitSeconds{kEndDelay};
    co_await RemovePendingPlays();
}

engine::Routine MatchGrid::RemovePendingPlays() {
    const int n = static_cast<int>(grid.size());
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            Plays plays = GetPlays(x, y);
            if (plays.size() <= 2) continue;
            const engine::Vec3 where = plays.front()->transform().position();
            for (MatchItem* tile : plays) tile->Match();
            OnMatched.Invoke(static_cast<int>(plays.size()), 0, where);
            co_await WaitSeconds{kClearWait};
        }
    }
    co_await ReubicateItems();
    RecalculateIndexes();
    if (!HasAnyPlay(TilesOnTheirCells())) {
        isEndClearing = false;
        if (EndFinished) EndFinished();
    } else {
        StartRoutine(RemovePendingPlays(), "RemovePendingPlays");
    }
}

engine::Routine MatchGrid::AutoPlay() {
    isTransitioning = true;
    const int n = static_cast<int>(grid.size());
    for (int i = 0; i < kAutoPlayMoves && !hasEnded && !isStopped; ++i) {
        int fx = -1;
        int fy = -1;
        for (int x = 0; x < n && fx < 0; ++x)
            for (int y = 0; y < n && fx < 0; ++y)
                if (GetPlays(x, y).size() >= 3) {
                    fx = x;
                    fy = y;
                }
        if (fx >= 0) co_await DelayedPlay(fx, fy, true);
    }
    isTransitioning = false;
}

}  // namespace Zumbalo::Match3::Detail
