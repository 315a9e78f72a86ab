/*
 * Describes the bird scene's components to the engine's type registry, each under a string name
 * with the fields, properties, operations and routines that go by name. The strings are
 * independent of the C++ members they point at, so the shared mechanics keep neutral member names
 * while the entries here use the bird's own, such as "bird" for image. RegisterBirdTypes runs one
 * function per group, and within a group a base type is registered ahead of the types that name it
 * as their base. Renaming a member leaves its registered name alone; editing a string changes the
 * name itself.
 */
#include "games/bird/register.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/meta/codec.hpp"
#include "engine/ui/widgets.hpp"
#include "games/bird/best_score.hpp"
#include "games/bird/flight.hpp"
#include "games/bird/game_flow.hpp"
#include "games/bird/panels.hpp"
#include "games/bird/pieces.hpp"

namespace {

using engine::meta::Register;
using namespace Zumbalo::Nubo;

// All the types in this group are registered directly on engine::Component. Their C++ bases are
// the SideScroll mechanics, which get no entry here, so each type has to list the inherited
// members it exposes.
void RegisterFlight() {
    Register<LevelUp, engine::Component>("Zumbalo.Nubo.LevelUp")
        .Field("score", &LevelUp::score)
        .Field("velocityLevel", &LevelUp::velocityLevel)
        .Field("valueValidate", &LevelUp::valueValidate);
    // Two names differ only in case: "isMove" points straight at the member, while "IsMove" goes
    // through IsMove() and SetIsMove(). They are separate entries, so keep the spelling exact when
    // touching either.
    Register<MoveBird, engine::Component>("Zumbalo.Nubo.MoveBird")
        .Field("levelUp", &MoveBird::levelUp)
        .Field("isMove", &MoveBird::isMove)
        .Field("particle", &MoveBird::particle)
        .Field("bird", &MoveBird::image)
        .Field("directionRight", &MoveBird::directionRight)
        .Field("directionInitial", &MoveBird::directionInitial)
        .Field("rotationLeft", &MoveBird::rotationLeft)
        .Field("rotationRight", &MoveBird::rotationRight)
        .Field("IsLeft", &MoveBird::IsLeft)
        .Field("delayTime", &MoveBird::delayTime)
        .Field("velocity", &MoveBird::velocity)
        .Property<bool>(
            "IsMove", [](const MoveBird& b) { return b.IsMove(); },
            [](MoveBird& b, const bool& v) { b.SetIsMove(v); })
        .Op("FlipImage", &MoveBird::FlipImage)
        .Routine("ActiveParticles", &MoveBird::ActiveParticles);
    // The same pairing as in MoveBird: "scoreCount" is the bare member and "ScoreCount" the
    // accessor pair, passed as a float.
    Register<Score, engine::Component>("Zumbalo.Nubo.Score")
        .Field("scoreText", &Score::scoreText)
        .Field("moveBird", &Score::mover)
        .Field("scoreCount", &Score::scoreCount)
        .Property<float>(
            "ScoreCount", [](const Score& s) { return s.ScoreCount(); },
            [](Score& s, const float& v) { s.SetScoreCount(v); });
    // Both names end at the same count, since SetCountApples is a plain assignment. Setting
    // "CountApples" to 5 stores 5 and does not itself touch the text.
    Register<CountApple, engine::Component>("Zumbalo.Nubo.CountApple")
        .Field("textApples", &CountApple::text)
        .Field("countApples", &CountApple::count)
        .Property<int>(
            "CountApples", [](const CountApple& c) { return c.CountApples(); },
            [](CountApple& c, const int& v) { c.SetCountApples(v); });
    // The two SoundGeneral operations are the bird's own wrappers around the shared music calls,
    // while the audio ones come directly from the shared class.
    Register<Sounds, engine::Component>("Zumbalo.Nubo.Sounds")
        .Field("buttonsAudios", &Sounds::buttonsAudios)
        .Field("soundGeneral", &Sounds::soundGeneral)
        .Field("obstaclesAudio", &Sounds::obstaclesAudio)
        .Field("applesAudio", &Sounds::pickupAudio)
        .Op("PlaySoundGeneral", &Sounds::PlaySoundGeneral)
        .Op("PauseSoundGeneral", &Sounds::PauseSoundGeneral)
        .Op("PlayAudio", &Sounds::PlayAudio)
        .Op("DisableAudio", &Sounds::DisableAudio)
        .Op("EnableAudio", &Sounds::EnableAudio);
}

// MoveObjects carries what the pieces have in common. The entries after it name it as their base
// and list only what they add, so a field common to all pieces belongs in the first entry.
void RegisterPieces() {
    Register<MoveObjects, engine::Component>("Zumbalo.Nubo.MoveObjects")
        .Field("objectImage", &MoveObjects::objectImage)
        .Field("levelUp", &MoveObjects::levelUp)
        .Field("bird", &MoveObjects::player)
        .Field("sounds", &MoveObjects::sounds)
        .Field("mySound", &MoveObjects::mySound);
    // The routine called "Apple" is the shared Take, and "countApple" is the shared counter
    // member; neither string matches its C++ name.
    Register<CoinApple, MoveObjects>("Zumbalo.Nubo.CoinApple")
        .Field("score", &CoinApple::score)
        .Field("countApple", &CoinApple::counter)
        .Field("particle", &CoinApple::particle)
        .Field("delayTime", &CoinApple::delayTime)
        .Field("vectorInitial", &CoinApple::vectorInitial)
        .Routine("Apple", &CoinApple::Take);
    Register<ObstacleCloud, MoveObjects>("Zumbalo.Nubo.ObstacleCloud")
        .Field("manager", &ObstacleCloud::manager);
    // Beyond the manager that the cloud also has, the spike exposes the positions used for its
    // recycling.
    Register<ObstacleSpike, MoveObjects>("Zumbalo.Nubo.ObstacleSpike")
        .Field("manager", &ObstacleSpike::manager)
        .Field("resetPosition", &ObstacleSpike::resetPosition)
        .Field("myPosition", &ObstacleSpike::myPosition)
        .Field("pointResetPosition", &ObstacleSpike::pointResetPosition);
}

// Covers the manager that switches screens, the intro and the save component. Most operations here
// are the manager's screen switches, and "gameOverUI" is registered as a routine because it runs
// over time.
void RegisterGameFlow() {
    Register<ManagerGame, engine::Component>("Zumbalo.Nubo.ManagerGame")
        .Field("game", &ManagerGame::game)
        .Field("gameOver", &ManagerGame::gameOver)
        .Field("ready", &ManagerGame::ready)
        .Field("score", &ManagerGame::score)
        .Field("countApple", &ManagerGame::counter)
        .Field("backGroundUI", &ManagerGame::backGroundUI)
        .Field("start", &ManagerGame::start)
        .Field("highScore", &ManagerGame::highScore)
        .Field("settings", &ManagerGame::settings)
        .Field("home", &ManagerGame::home)
        .Field("finishGame", &ManagerGame::finishGame)
        .Op("EnableStart", &ManagerGame::EnableStart)
        .Op("EnableReady", &ManagerGame::EnableReady)
        .Op("EnableGame", &ManagerGame::EnableGame)
        .Op("EnableGameOver", &ManagerGame::EnableGameOver)
        .Op("EnableHighScore", &ManagerGame::EnableHighScore)
        .Op("EnableSettings", &ManagerGame::EnableSettings)
        .Op("Home", &ManagerGame::Home)
        .Routine("gameOverUI", &ManagerGame::gameOverUI);
    // The delay member has no entry because Awake rebuilds it from timeDelay. Awake also assigns
    // timeDelay and the three directions, so values put in these fields before it runs are
    // replaced.
    Register<AnimationPipo, engine::Component>("Zumbalo.Nubo.AnimationPipo")
        .Field("manager", &AnimationPipo::manager)
        .Field("pipo", &AnimationPipo::pipo)
        .Field("sounds", &AnimationPipo::sounds)
        .Field("direction1", &AnimationPipo::direction1)
        .Field("direction2", &AnimationPipo::direction2)
        .Field("direction3", &AnimationPipo::direction3)
        .Field("timeDelay", &AnimationPipo::timeDelay)
        .Routine("OrdenAnimation", &AnimationPipo::OrdenAnimation);
    // There is nothing to list: the class has only constants and static functions, so an instance
    // holds no data of its own.
    Register<SaveLoadManager, engine::Component>("Zumbalo.Nubo.SaveLoadManager");
}

// AnimationUI comes first because every other panel here names it as base. Its entry holds the
// open and close positions and animations that the panels share.
void RegisterPanels() {
    // The capital L in "vectorPanelCLose" is part of both the member and the registered name, so
    // data using this field must spell it the same way.
    Register<AnimationUI, engine::Component>("Zumbalo.Nubo.AnimationUI")
        .Field("vectorPanelOpen", &AnimationUI::vectorPanelOpen)
        .Field("vectorPanelCLose", &AnimationUI::vectorPanelCLose)
        .Field("panel", &AnimationUI::panel)
        .Op("BuildAnimationPanelOpen", &AnimationUI::BuildAnimationPanelOpen)
        .Op("BuildAnimationPanelClose", &AnimationUI::BuildAnimationPanelClose);
    Register<PanelStart, AnimationUI>("Zumbalo.Nubo.PanelStart");
    Register<Go, AnimationUI>("Zumbalo.Nubo.Go")
        .Field("moveBird", &Go::mover)
        .Field("text", &Go::text)
        .Field("manager", &Go::manager)
        .Field("time", &Go::time)
        .Field("timeDelay", &Go::timeDelay)
        .Routine("TimeReady", &Go::TimeReady);
    // Save writes valueMaxScore and Load fills it, so the field registered here is the value that
    // both operations work on.
    Register<PanelGameOver, AnimationUI>("Zumbalo.Nubo.PanelGameOver")
        .Field("newScore", &PanelGameOver::newScore)
        .Field("maxScore", &PanelGameOver::maxScore)
        .Field("score", &PanelGameOver::score)
        .Field("valueMaxScore", &PanelGameOver::valueMaxScore)
        .Field("valueNewScore", &PanelGameOver::valueNewScore)
        .Op("Save", &PanelGameOver::Save)
        .Op("Load", &PanelGameOver::Load);
    Register<PanelHighScore, AnimationUI>("Zumbalo.Nubo.PanelHighScore")
        .Field("textHighScore", &PanelHighScore::textHighScore)
        .Field("gameOver", &PanelHighScore::gameOver);
    // PlayButtonSound is not declared in PanelSettings but inherited, and this is the only panel
    // entry that lists it. The two validateClick fields hold 0 for on and 1 for off; setting one
    // directly changes neither sprite nor sound, which only the operations do.
    Register<PanelSettings, AnimationUI>("Zumbalo.Nubo.PanelSettings")
        .Field("sounds", &PanelSettings::sounds)
        .Field("spriteEnableSound", &PanelSettings::spriteEnableSound)
        .Field("spriteDisableSound", &PanelSettings::spriteDisableSound)
        .Field("spriteEnableAudio", &PanelSettings::spriteEnableAudio)
        .Field("spriteDisableAudio", &PanelSettings::spriteDisableAudio)
        .Field("imageSound", &PanelSettings::imageSound)
        .Field("imageAudio", &PanelSettings::imageAudio)
        .Field("validateClickSound", &PanelSettings::validateClickSound)
        .Field("validateClickAudio", &PanelSettings::validateClickAudio)
        .Op("ValidateClickSound", &PanelSettings::ValidateClickSound)
        .Op("ValidateClickAudio", &PanelSettings::ValidateClickAudio)
        .Op("PlayButtonSound", &PanelSettings::PlayButtonSound);
}

}  // namespace

// The one function here visible outside this source file. Each base and its derived types sit in
// the same group, so no group names a base from another; a new type should join the group of its
// base, after it.
void RegisterBirdTypes() {
    RegisterFlight();
    RegisterPieces();
    RegisterGameFlow();
    RegisterPanels();
}
