/*
 * Describes the runner's components to the type registry, so that scene data and the automation
 * driver can reach them by name. Five helpers, one per group of classes, give each type a dotted
 * name, a base and, where it has them, a chain of fields, properties, operations and routines.
 * RegisterRunnerTypes runs the helpers in turn, and nothing is registered until it is called. The
 * quoted key is the outward name and may differ from the member behind it, so a member can be
 * renamed freely, while a changed key cuts off whatever still uses the old one.
 */
#include "games/runner/register.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/fx/tween_animation.hpp"
#include "engine/meta/codec.hpp"
#include "engine/ui/widgets.hpp"
#include "games/runner/game_flow.hpp"
#include "games/runner/movement.hpp"
#include "games/runner/panels.hpp"
#include "games/runner/pieces.hpp"
#include "games/runner/saved_data.hpp"
#include "games/runner/spawner.hpp"
#include "games/runner/store.hpp"

namespace {

using engine::meta::Register;
using namespace Zumbalo::Tobal;

// Lists of flags are shown to scene data and the automation driver as lists of 0 and 1.
std::vector<int> Flags(const std::vector<bool>& flags) {
    // The braces select the range constructor, because vector<bool> iterators do not convert to
    // int and so cannot be taken as two list elements. Flags true, false, true come out as 1, 0,
    // 1, and an empty list stays empty.
    return {flags.begin(), flags.end()};
}
// Overloaded on the element type, so the argument alone decides the direction of the conversion.
// Any nonzero number counts as set: 0, 2, -1 becomes false, true, true and would read back as 0,
// 1, 1. The length is kept as given.
std::vector<bool> Flags(const std::vector<int>& flags) {
    std::vector<bool> out;
    for (int f : flags) out.push_back(f != 0);
    return out;
}

// The SideScroll bases get no registration here. The runner's classes name engine::Component as
// their base instead, and the members they inherit from SideScroll are listed on them directly.
void RegisterMovement() {
    Register<LevelUp, engine::Component>("Zumbalo.Tobal.LevelUp")
        .Field("score", &LevelUp::score)
        .Field("velocityLevel", &LevelUp::velocityLevel)
        .Field("valueValidate", &LevelUp::valueValidate);
    // Tobal is the class here, not the namespace of the same name, which is nested in Zumbalo and
    // not visible unqualified. Two keys differ only in their first letter: "isMove" reaches the
    // member directly, while "IsMove" goes through IsMove and SetIsMove. The key "tobal" stands
    // for the inherited member image.
    Register<Tobal, engine::Component>("Zumbalo.Tobal.Tobal")
        .Field("levelUp", &Tobal::levelUp)
        .Field("isMove", &Tobal::isMove)
        .Field("particle", &Tobal::particle)
        .Field("tobal", &Tobal::image)
        .Field("directionRight", &Tobal::directionRight)
        .Field("directionInitial", &Tobal::directionInitial)
        .Field("rotationLeft", &Tobal::rotationLeft)
        .Field("rotationRight", &Tobal::rotationRight)
        .Field("IsLeft", &Tobal::IsLeft)
        .Field("delayTime", &Tobal::delayTime)
        .Field("velocity", &Tobal::velocity)
        .Property<bool>(
            "IsMove", [](const Tobal& t) { return t.IsMove(); },
            [](Tobal& t, const bool& v) { t.SetIsMove(v); })
        .Op("FlipImage", &Tobal::FlipImage)
        .Routine("ActiveParticles", &Tobal::ActiveParticles);
    // "scoreCount" is the raw member and "ScoreCount" the accessor pair, so the case of the first
    // letter decides which way a value is read or written. The key "tobal" maps to mover.
    Register<Score, engine::Component>("Zumbalo.Tobal.Score")
        .Field("scoreText", &Score::scoreText)
        .Field("tobal", &Score::mover)
        .Field("scoreCount", &Score::scoreCount)
        .Property<float>(
            "ScoreCount", [](const Score& s) { return s.ScoreCount(); },
            [](Score& s, const float& v) { s.SetScoreCount(v); });
    // Both "countCoin" and "CountCoin" end at the same member, count, since the accessors only
    // return and assign it. Setting either to 25 makes the other read 25.
    Register<CountCoins, engine::Component>("Zumbalo.Tobal.CountCoins")
        .Field("textCoins", &CountCoins::text)
        .Field("countCoin", &CountCoins::count)
        .Property<int>(
            "CountCoin", [](const CountCoins& c) { return c.CountCoin(); },
            [](CountCoins& c, const int& v) { c.SetCountCoin(v); });
    // The two properties use the same accessors as PanelSettings. That panel follows a change of
    // flag with a separate call to pause, play, disable or enable, and those four calls are
    // registered as operations next to the flags. The key "coinAudio" maps to pickupAudio.
    Register<Sounds, engine::Component>("Zumbalo.Tobal.Sounds")
        .Field("buttonsAudios", &Sounds::buttonsAudios)
        .Field("soundGeneral", &Sounds::soundGeneral)
        .Field("obstaclesAudio", &Sounds::obstaclesAudio)
        .Field("coinAudio", &Sounds::pickupAudio)
        .Field("validateClickSound", &Sounds::validateClickSound)
        .Field("validateClickMusic", &Sounds::validateClickMusic)
        .Property<bool>(
            "ValidateClickSound", [](const Sounds& s) { return s.ValidateClickSound(); },
            [](Sounds& s, const bool& v) { s.SetValidateClickSound(v); })
        .Property<bool>(
            "ValidateClickMusic", [](const Sounds& s) { return s.ValidateClickMusic(); },
            [](Sounds& s, const bool& v) { s.SetValidateClickMusic(v); })
        .Op("PlayMusicGeneral", &Sounds::PlayMusicGeneral)
        .Op("PauseMusicGeneral", &Sounds::PauseMusicGeneral)
        .Op("PlayAudio", &Sounds::PlayAudio)
        .Op("DisableAudio", &Sounds::DisableAudio)
        .Op("EnableAudio", &Sounds::EnableAudio);
}

// MoveObjects comes first because the three pieces after it name it as their base. What they
// share, such as velocity and sounds, is listed once on MoveObjects and not repeated on them.
void RegisterPieces() {
    Register<MoveObjects, engine::Component>("Zumbalo.Tobal.MoveObjects")
        .Field("objectImage", &MoveObjects::objectImage)
        .Field("levelUp", &MoveObjects::levelUp)
        .Field("tobal", &MoveObjects::player)
        .Field("sounds", &MoveObjects::sounds)
        .Field("mySound", &MoveObjects::mySound)
        .Field("velocity", &MoveObjects::velocity);
    // Several keys differ from the shared pickup members behind them: "countCoin" is counter,
    // "tobalColCoin" is collector, and the routine "Coin" runs Take.
    Register<Coins, MoveObjects>("Zumbalo.Tobal.Coins")
        .Field("countCoin", &Coins::counter)
        .Field("tobalColCoin", &Coins::collector)
        .Field("particle", &Coins::particle)
        .Field("delayTime", &Coins::delayTime)
        .Field("vectorInitial", &Coins::vectorInitial)
        .Routine("Coin", &Coins::Take);
    Register<Obstacles, MoveObjects>("Zumbalo.Tobal.Obstacles").Field("manager", &Obstacles::manager);
    // The members come from the Limit template, which is not registered itself, so they are listed
    // on the concrete type. Obstacles does the same with its manager.
    Register<ObstaclesLimits, MoveObjects>("Zumbalo.Tobal.ObstaclesLimits")
        .Field("manager", &ObstaclesLimits::manager)
        .Field("resetPosition", &ObstaclesLimits::resetPosition)
        .Field("myPosition", &ObstaclesLimits::myPosition)
        .Field("pointResetPosition", &ObstaclesLimits::pointResetPosition);
    Register<GeneratorObjects, engine::Component>("Zumbalo.Tobal.GeneratorObjects")
        .Field("objects", &GeneratorObjects::objects)
        .Field("delayTime", &GeneratorObjects::delayTime)
        .Field("timeInitial", &GeneratorObjects::timeInitial)
        .Field("score", &GeneratorObjects::score)
        .Field("generatorObjects", &GeneratorObjects::generatorObjects)
        .Field("pointLeft", &GeneratorObjects::pointLeft)
        .Field("pointRight", &GeneratorObjects::pointRight)
        .Field("vectorInitial", &GeneratorObjects::vectorInitial)
        .Field("live", &GeneratorObjects::live)
        .Field("countObstacle", &GeneratorObjects::countObstacle)
        .Field("valueValidate", &GeneratorObjects::valueValidate)
        .Field("saveDelayTime", &GeneratorObjects::saveDelayTime)
        .Field("saveTimeInitial", &GeneratorObjects::saveTimeInitial)
        .Routine("RandomInstanceObstacle", &GeneratorObjects::RandomInstanceObstacle);
}

void RegisterGameFlow() {
    // The screen switches are plain operations, whereas gameOverUI is registered as a routine. The
    // key "countCoins" maps to the shared member counter.
    Register<ManagerGame, engine::Component>("Zumbalo.Tobal.ManagerGame")
        .Field("game", &ManagerGame::game)
        .Field("gameOver", &ManagerGame::gameOver)
        .Field("ready", &ManagerGame::ready)
        .Field("score", &ManagerGame::score)
        .Field("countCoins", &ManagerGame::counter)
        .Field("backGroundUI", &ManagerGame::backGroundUI)
        .Field("start", &ManagerGame::start)
        .Field("highScore", &ManagerGame::highScore)
        .Field("settings", &ManagerGame::settings)
        .Field("tutorial", &ManagerGame::tutorial)
        .Field("store", &ManagerGame::store)
        .Field("finishGame", &ManagerGame::finishGame)
        .Op("EnableStart", &ManagerGame::EnableStart)
        .Op("EnableReady", &ManagerGame::EnableReady)
        .Op("EnableGame", &ManagerGame::EnableGame)
        .Op("EnableGameOver", &ManagerGame::EnableGameOver)
        .Op("EnableHighScore", &ManagerGame::EnableHighScore)
        .Op("EnableStore", &ManagerGame::EnableStore)
        .Op("EnableSettings", &ManagerGame::EnableSettings)
        .Op("EnableTutorial", &ManagerGame::EnableTutorial)
        .Routine("gameOverUI", &ManagerGame::gameOverUI);
}

void RegisterPanels() {
    // The base of all the panels below and of Store, so its open and close operations are listed
    // once, here. Keys repeat the members' spelling to the letter, as in "vectorPanelCLose" with
    // its capital L.
    Register<AnimationUI, engine::Component>("Zumbalo.Tobal.AnimationUI")
        .Field("vectorPanelOpen", &AnimationUI::vectorPanelOpen)
        .Field("vectorPanelCLose", &AnimationUI::vectorPanelCLose)
        .Field("panel", &AnimationUI::panel)
        .Op("BuildAnimationPanelOpen", &AnimationUI::BuildAnimationPanelOpen)
        .Op("BuildAnimationPanelClose", &AnimationUI::BuildAnimationPanelClose);
    // This panel and the next two add no members of their own. They are registered only so that
    // each has its own type name.
    Register<Start, AnimationUI>("Zumbalo.Tobal.Start");
    Register<Tutorial, AnimationUI>("Zumbalo.Tobal.Tutorial");
    Register<LogoAnimation, AnimationUI>("Zumbalo.Tobal.LogoAnimation");
    // The countdown's members come from a template built over AnimationUI, and the key "tobal"
    // maps to its member mover.
    Register<Ready, AnimationUI>("Zumbalo.Tobal.Ready")
        .Field("tobal", &Ready::mover)
        .Field("text", &Ready::text)
        .Field("manager", &Ready::manager)
        .Field("time", &Ready::time)
        .Field("timeDelay", &Ready::timeDelay)
        .Routine("TimeReady", &Ready::TimeReady);
    Register<PanelGameOver, AnimationUI>("Zumbalo.Tobal.PanelGameOver")
        .Field("newScore", &PanelGameOver::newScore)
        .Field("maxScore", &PanelGameOver::maxScore)
        .Field("score", &PanelGameOver::score)
        .Field("valueMaxScore", &PanelGameOver::valueMaxScore)
        .Field("valueNewScore", &PanelGameOver::valueNewScore);
    Register<PanelHighScore, AnimationUI>("Zumbalo.Tobal.PanelHighScore")
        .Field("textHighScore", &PanelHighScore::textHighScore)
        .Field("textCoins", &PanelHighScore::textCoins)
        .Field("gameOver", &PanelHighScore::gameOver)
        .Field("countCoins", &PanelHighScore::countCoins);
    // PlayButtonSound is not declared in PanelSettings but inherited through AnimationUI. It is
    // listed only on this type, not on AnimationUI or the other panels.
    Register<PanelSettings, AnimationUI>("Zumbalo.Tobal.PanelSettings")
        .Field("sounds", &PanelSettings::sounds)
        .Field("spriteEnableSound", &PanelSettings::spriteEnableSound)
        .Field("spriteDisableSound", &PanelSettings::spriteDisableSound)
        .Field("spriteEnableMusic", &PanelSettings::spriteEnableMusic)
        .Field("spriteDisableMusic", &PanelSettings::spriteDisableMusic)
        .Field("imageSound", &PanelSettings::imageSound)
        .Field("imageMusic", &PanelSettings::imageMusic)
        .Field("dataGame", &PanelSettings::dataGame)
        .Op("ClickButtonMusic", &PanelSettings::ClickButtonMusic)
        .Op("ClickButtonSound", &PanelSettings::ClickButtonSound)
        .Op("VerifiSpriteButton", &PanelSettings::VerifiSpriteButton)
        .Op("PlayButtonSound", &PanelSettings::PlayButtonSound);
}

void RegisterStore() {
    // Names AnimationUI as its base, which RegisterPanels registers, so this helper has to stay
    // after that one to keep bases ahead of derived types.
    Register<Store, AnimationUI>("Zumbalo.Tobal.Store")
        .Field("buyPlayers", &Store::buyPlayers)
        .Field("countCoins", &Store::countCoins)
        .Field("tobal", &Store::tobal)
        .Field("coin", &Store::coin)
        .Field("skinBuyYes", &Store::skinBuyYes)
        .Field("skinBuyNo", &Store::skinBuyNo)
        .Field("usePlayer", &Store::usePlayer)
        .Op("ResetUsinPlayer", &Store::ResetUsinPlayer)
        .Op("EnableSkyBuy", &Store::EnableSkyBuy)
        .Op("DisableSkyBuy", &Store::DisableSkyBuy);
    Register<BuyPlayer, engine::Component>("Zumbalo.Tobal.BuyPlayer")
        .Field("playerSelected", &BuyPlayer::playerSelected)
        .Field("buy", &BuyPlayer::buy)
        .Field("store", &BuyPlayer::store)
        .Field("highlightTween", &BuyPlayer::highlightTween)
        .Field("buyYes", &BuyPlayer::buyYes)
        .Field("dataGame", &BuyPlayer::dataGame)
        .Field("indexPlayer", &BuyPlayer::indexPlayer)
        .Field("thisBuyPlayer", &BuyPlayer::thisBuyPlayer)
        .Field("player", &BuyPlayer::player)
        .Field("buyButton", &BuyPlayer::buyButton)
        .Field("ownedMark", &BuyPlayer::ownedMark)
        .Op("Purchase", &BuyPlayer::Purchase)
        .Op("IsSelected", &BuyPlayer::IsSelected);
    Register<SkinPicture, engine::Component>("Zumbalo.Tobal.SkinPicture")
        .Field("tobal", &SkinPicture::tobal)
        .Field("skin", &SkinPicture::skin);
    // The two flag lists are properties because they are converted to and from numbers on the way.
    // A read hands out a copy, so changing that copy does not touch the component. A write
    // replaces the whole list: giving 1, 0 leaves two flags, whatever the length was before. The
    // setters only assign; saving is a separate operation. The other values are plain fields.
    Register<DataGame, engine::Component>("Zumbalo.Tobal.DataGame")
        .Field("countCoins", &DataGame::countCoins)
        .Field("store", &DataGame::store)
        .Field("panelGameOver", &DataGame::panelGameOver)
        .Field("panelSettings", &DataGame::panelSettings)
        .Field("sounds", &DataGame::sounds)
        .Field("score", &DataGame::score)
        .Field("coin", &DataGame::coin)
        .Field("soundEnable", &DataGame::soundEnable)
        .Field("musicEnable", &DataGame::musicEnable)
        .Property<std::vector<int>>(
            "buyPlayers", [](const DataGame& d) { return Flags(d.buyPlayers); },
            [](DataGame& d, const std::vector<int>& v) { d.buyPlayers = Flags(v); })
        .Property<std::vector<int>>(
            "selectedPlayers", [](const DataGame& d) { return Flags(d.selectedPlayers); },
            [](DataGame& d, const std::vector<int>& v) { d.selectedPlayers = Flags(v); })
        .Op("SaveScore", &DataGame::SaveScore)
        .Op("LoadScore", &DataGame::LoadScore)
        .Op("SaveCoin", &DataGame::SaveCoin)
        .Op("LoadCoin", &DataGame::LoadCoin)
        .Op("SaveSound", &DataGame::SaveSound)
        .Op("LoadSound", &DataGame::LoadSound)
        .Op("SaveMusic", &DataGame::SaveMusic)
        .Op("LoadMusic", &DataGame::LoadMusic)
        .Op("SaveBuy", &DataGame::SaveBuy)
        .Op("LoadBool", &DataGame::LoadBool)
        .Op("AllLoadBoolBuy", &DataGame::AllLoadBoolBuy)
        .Op("SaveSelected", &DataGame::SaveSelected)
        .Op("LoadBoolSelected", &DataGame::LoadBoolSelected)
        .Op("AllLoadBoolSelected", &DataGame::AllLoadBoolSelected);
}

}  // namespace

// The only function here visible outside this file, as the helpers sit in an unnamed namespace. A
// new group of types needs its helper called from here, after the helper that registers its base.
void RegisterRunnerTypes() {
    RegisterMovement();
    RegisterPieces();
    RegisterGameFlow();
    RegisterPanels();
    RegisterStore();
}
