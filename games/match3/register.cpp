/*
 * Ties string names to the members of the match-3 classes, in one chained block per type. Fields
 * bind a member directly, while properties go through small lambdas, and a nullptr in the setter's
 * place makes a property read-only. Ops and routines expose methods under a name. No game logic
 * runs here, but whatever finds these types by name depends on this function having run first.
 */
#include "games/match3/register.hpp"

#include "engine/di/register.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/meta/codec.hpp"
#include "engine/ui/widgets.hpp"
#include "games/match3/hud.hpp"
#include "games/match3/installer.hpp"
#include "games/match3/match_grid.hpp"
#include "games/match3/match_item.hpp"

// The strings are independent of the C++ identifiers. Renaming a class or member in code leaves
// its registered name unchanged, while changing a string breaks whatever still refers to the old
// one. Some names carry the namespace and some do not, so copy them exactly.
void RegisterMatch3Types() {
    using namespace Zumbalo::Match3;
    using engine::Component;
    using engine::meta::Register;
    using Detail::MatchGrid;
    using Detail::MatchItem;
    using UI::UIMatch3HUD;
    using UI::UIPoolableParticle;

    // A Range belongs to the Field just before it, so keep the two together when adding entries.
    // The bounds support the tile code: itemSize starts at 8, which keeps CellOf's divisor away
    // from zero, and gridSize ends at 16, which means 256 tiles. The items list has no bound, and
    // a tile spawned with an empty list gets kind -1 and a blank sprite.
    Register<Match3Settings>("Zumbalo.Match3.Match3Settings")
        .Field("itemPrefab", &Match3Settings::itemPrefab)
        // The board is searched pass by pass and its pool holds gridSize² tiles, so it stays
        // small; scores are 32-bit products of these numbers.
        .Field("gridSize", &Match3Settings::gridSize)
        .Range(3, 16)
        .Field("itemSize", &Match3Settings::itemSize)
        .Range(8, 512)
        .Field("items", &Match3Settings::items)
        .Field("startDelayInMilli", &Match3Settings::startDelayInMilli)
        .Range(0, 60000)
        .Field("gameDurationInSeconds", &Match3Settings::gameDurationInSeconds)
        .Range(1, 3600)
        .Field("scorePerMatch", &Match3Settings::scorePerMatch)
        .Range(0, 10000)
        .Field("maxCombo", &Match3Settings::maxCombo)
        .Range(1, 20)
        .Field("comboDuration", &Match3Settings::comboDuration)
        .Range(0.1, 60)
        .Field("timeBonusProbability", &Match3Settings::timeBonusProbability)
        .Range(0, 1)
        .Field("timeBonus", &Match3Settings::timeBonus)
        .Range(0, 600);

    // The asset installer and the scene installer below expose the same three fields. A field
    // meant for both has to be added to each block, as neither takes it from the other.
    engine::di::RegisterAssetInstaller<Installer::Match3Installer>("Zumbalo.Match3.Installer.Match3Installer")
        .Field("settings", &Installer::Match3Installer::settings)
        .Field("poolableParticle", &Installer::Match3Installer::poolableParticle)
        .Field("poolableScore", &Installer::Match3Installer::poolableScore);
    // Registered with MonoInstaller as its base, unlike the asset installer above, which goes
    // through its own registration call.
    Register<Installer::Match3InstallerScene, engine::di::MonoInstaller>(
        "Zumbalo.Match3.Installer.Match3InstallerScene")
        .Field("settings", &Installer::Match3InstallerScene::settings)
        .Field("poolableParticle", &Installer::Match3InstallerScene::poolableParticle)
        .Field("poolableScore", &Installer::Match3InstallerScene::poolableScore);

    // Only the name and the base are given, so this entry offers no field to set and no method to
    // call.
    Register<Match3MiniGame, Component>("Match3MiniGame");

    // Only isInitializing comes from scene data; the rest is there to be read.
    Register<MatchGrid, Component>("Zumbalo.Match3.Detail.MatchGrid")
        .Field("isInitializing", &MatchGrid::isInitializing)
        .Field("isTransitioning", &MatchGrid::isTransitioning)
        .Field("forcedPlayTry", &MatchGrid::forcedPlayTry)
        .Field("isStopped", &MatchGrid::isStopped)
        .Field("hasEnded", &MatchGrid::hasEnded)
        .Property<engine::Vec2>(
            "pendingTap",
            [](const MatchGrid& g) {
                // The tap is kept as a pair, so the getter builds a Vec2 from it: column 2, row 5
                // reads as (2, 5). It is a copy, and changing it does not move the pending tap.
                return engine::Vec2(static_cast<float>(g.pendingTap.first), static_cast<float>(g.pendingTap.second));
            },
            nullptr)
        .Op("EmptyTrash", &MatchGrid::EmptyTrash)
        .Op("FindAvailablePlays", &MatchGrid::FindAvailablePlays)
        .Op("RecalculateIndexes", &MatchGrid::RecalculateIndexes)
        .Routine("AutoPlay", &MatchGrid::AutoPlay)
        .Routine("ReubicateItems", &MatchGrid::ReubicateItems)
        .Routine("DelayedEndGame", &MatchGrid::DelayedEndGame)
        .Routine("RemovePendingPlays", &MatchGrid::RemovePendingPlays);

    // Case matters here. The fields x and y hold the cell stored by the last Update(), while X and
    // Y compute it on each read; right after Match() they give -10500 while x and y still hold the
    // old cell. The setters write the bare member: setting Item leaves the sprite as it was until
    // UpdateItemVisual runs, whereas the SetItem op does both. Likewise, setting IsMatched starts
    // no shrink and no burst; that takes the Match op.
    Register<MatchItem, Component>("Zumbalo.Match3.Detail.MatchItem")
        .Field("bonusImage", &MatchItem::bonusImage)
        .Field("x", &MatchItem::x)
        .Field("y", &MatchItem::y)
        .Property<int>(
            "Item", [](const MatchItem& m) { return m.item; }, [](MatchItem& m, const int& v) { m.item = v; })
        .Property<bool>(
            "IsMatched", [](const MatchItem& m) { return m.isMatched; },
            [](MatchItem& m, const bool& v) { m.isMatched = v; })
        .Property<bool>(
            "HasBonus", [](const MatchItem& m) { return m.hasBonus; },
            [](MatchItem& m, const bool& v) { m.hasBonus = v; })
        .Property<int>("X", [](const MatchItem& m) { return m.X(); }, nullptr)
        .Property<int>("Y", [](const MatchItem& m) { return m.Y(); }, nullptr)
        .Op("UpdateItemVisual", &MatchItem::UpdateItemVisual)
        .Op("SetItem", &MatchItem::SetItem)
        .Op("Match", &MatchItem::Match)
        .Op("TryShowParticles", &MatchItem::TryShowParticles)
        .Op("ForceDespawn", &MatchItem::ForceDespawn);

    // There are no fields to fill in: Awake() finds the particle system and OnSpawned() receives
    // the pool.
    Register<UIPoolableParticle, Component>("Zumbalo.Match3.UI.UIPoolableParticle")
        .Op("Play", &UIPoolableParticle::Play)
        .Op("ForceDespawn", &UIPoolableParticle::ForceDespawn);

    Register<UIPoolableScore, Component>("UIPoolableScore")
        .Field("scoreTextTransform", &UIPoolableScore::scoreTextTransform)
        .Field("bonusColor", &UIPoolableScore::bonusColor)
        .Op("ForceDespawn", &UIPoolableScore::ForceDespawn);

    // Its base is SingletonObject, not Component as for the game's other scene behaviours here.
    Register<Detail::ResetMatch3, SingletonObject>("Zumbalo.Match3.Detail.ResetMatch3")
        .Field("match3MiniGame", &Detail::ResetMatch3::match3MiniGame)
        .Op("EnableMatch3", &Detail::ResetMatch3::EnableMatch3)
        .Routine("EnableWhenLoaded", &Detail::ResetMatch3::EnableWhenLoaded);

    // The properties are all read-only. Score, CurrentCombo and CurrentTime are not the HUD's own
    // state: their getters ask match3 and answer 0 while that handle is empty, so they can be read
    // before the game state is connected.
    Register<UIMatch3HUD, Component>("Zumbalo.Match3.UI.UIMatch3HUD")
        .Field("timer", &UIMatch3HUD::timer)
        .Field("currentScore", &UIMatch3HUD::currentScore)
        .Field("finalScore", &UIMatch3HUD::finalScore)
        .Field("finalTopScore", &UIMatch3HUD::finalTopScore)
        .Field("prepareAnim", &UIMatch3HUD::prepareAnim)
        .Field("startAnim", &UIMatch3HUD::startAnim)
        .Field("endStartAnim", &UIMatch3HUD::endStartAnim)
        .Field("endFinishAnim", &UIMatch3HUD::endFinishAnim)
        .Field("prepareSound", &UIMatch3HUD::prepareSound)
        .Field("matchSounds", &UIMatch3HUD::matchSounds)
        .Field("matchFailedSound", &UIMatch3HUD::matchFailedSound)
        .Field("comboMatchSound", &UIMatch3HUD::comboMatchSound)
        .Field("idleMusic", &UIMatch3HUD::idleMusic)
        .Field("endMusic", &UIMatch3HUD::endMusic)
        .Field("comboText", &UIMatch3HUD::comboText)
        .Field("comboBarContainer", &UIMatch3HUD::comboBarContainer)
        .Field("comboBar", &UIMatch3HUD::comboBar)
        .Field("colorCombo1", &UIMatch3HUD::colorCombo1)
        .Field("colorCombo2", &UIMatch3HUD::colorCombo2)
        .Field("colorCombo3", &UIMatch3HUD::colorCombo3)
        .Field("colorCombo4", &UIMatch3HUD::colorCombo4)
        .Field("colorCombo5", &UIMatch3HUD::colorCombo5)
        .Field("gridTransform", &UIMatch3HUD::gridTransform)
        .Property<int>("lastCombo", [](const UIMatch3HUD& h) { return h.lastCombo; }, nullptr)
        .Property<int>("TopScore", [](const UIMatch3HUD& h) { return h.TopScore(); }, nullptr)
        .Property<int>("Score", [](const UIMatch3HUD& h) { return h.match3 ? h.match3->Score() : 0; }, nullptr)
        .Property<int>(
            "CurrentCombo", [](const UIMatch3HUD& h) { return h.match3 ? h.match3->CurrentCombo() : 0; }, nullptr)
        .Property<float>(
            "CurrentTime", [](const UIMatch3HUD& h) { return h.match3 ? h.match3->CurrentTime() : 0.0f; }, nullptr)
        .Op("RestartGame", &UIMatch3HUD::RestartGame)
        .Op("RestartGameHome", &UIMatch3HUD::RestartGameHome)
        .Op("SetBarColor", &UIMatch3HUD::SetBarColor)
        .Op("ResetTimer", &UIMatch3HUD::ResetTimer);
}
