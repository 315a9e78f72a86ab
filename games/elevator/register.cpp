/*
 * Describes the elevator game's components to the engine's type registry, tying a string name to
 * each C++ type and its base, and further names to the fields, methods and routines behind them.
 * RegisterElevatorTypes is the way in and runs three groups in turn: play field, game flow, then
 * store and data. A base that belongs to this game is entered ahead of the types that name it, and
 * this holds across groups too. The strings are separate from the C++ identifiers, so renaming a
 * member leaves its string alone, while changing a string breaks whatever refers to the member by
 * it.
 */
#include "games/elevator/register.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/fx/tween_animation.hpp"
#include "engine/meta/codec.hpp"
#include "engine/ui/widgets.hpp"
#include "games/elevator/game_flow.hpp"
#include "games/elevator/generators.hpp"
#include "games/elevator/hud.hpp"
#include "games/elevator/installer.hpp"
#include "games/elevator/objects_game.hpp"
#include "games/elevator/panels.hpp"
#include "games/elevator/player.hpp"
#include "games/elevator/saved_data.hpp"
#include "games/elevator/signal_object.hpp"
#include "games/elevator/sounds.hpp"
#include "games/elevator/store.hpp"

namespace {

using engine::meta::Register;
using namespace Zumbalo::ElevatorOfPipo;

// Lists of flags are shown to scene data and the automation driver as lists of 0 and 1.
std::vector<int> Flags(const std::vector<bool>& flags) {
    // The iterators cannot convert to int, so the braces pick the range constructor and not a list
    // of two elements. Each flag widens to 0 or 1: {true, false} becomes {1, 0}, and an empty list
    // stays empty.
    return {flags.begin(), flags.end()};
}
// The way back, chosen by argument type. Any nonzero number counts as set, so {2, 0, -1} becomes
// {true, false, true}. The length is kept as given and not padded to the number of skins.
std::vector<bool> Flags(const std::vector<int>& flags) {
    std::vector<bool> out;
    for (int f : flags) out.push_back(f != 0);
    return out;
}

void RegisterPlayField() {
    // positions and moveUp belong together, because MovePlayer steps first and only then looks for
    // the end. With four points, positions 3 and moveUp true step to 4, where Move finds no stop,
    // and only then does moveUp turn false. A durationMove set here lasts until OnDisable puts
    // back 0.5. timeDelay is turned into the wait in Awake, so a later write does not change how
    // long taps stay blocked, and playerImage is looked up afresh there too.
    Register<Player, engine::Component>("Zumbalo.ElevatorOfPipo.Player")
        .Field("playerGO", &Player::playerGO)
        .Field("points", &Player::points)
        .Field("durationMove", &Player::durationMove)
        .Field("moveUp", &Player::moveUp)
        .Field("imageClick", &Player::imageClick)
        .Field("life", &Player::life)
        .Field("playerImage", &Player::playerImage)
        .Field("positions", &Player::positions)
        .Field("timeDelay", &Player::timeDelay)
        .Op("MovePlayer", &Player::MovePlayer);
    Register<ObjectsGame, engine::Component>("Zumbalo.ElevatorOfPipo.ObjectsGame")
        .Field("objectGame", &ObjectsGame::objectGame)
        .Field("imageObjectGame", &ObjectsGame::imageObjectGame)
        .Field("mySound", &ObjectsGame::mySound)
        .Field("isLeft", &ObjectsGame::isLeft);
    // Enemy lists nothing of its own; the entry gives it a name and ties it to ObjectsGame, which
    // has to be entered first.
    Register<Enemy, ObjectsGame>("Zumbalo.ElevatorOfPipo.Enemy");
    Register<Item, ObjectsGame>("Zumbalo.ElevatorOfPipo.Item").Field("itemSum", &Item::itemSum);
    Register<Fruit, engine::Component>("Zumbalo.ElevatorOfPipo.Fruit")
        .Field("objectFruit", &Fruit::objectFruit)
        .Field("imageFruit", &Fruit::imageFruit);
    // Holds what the two generators below share, so a field added to Generator belongs here and
    // not in both of them.
    Register<Generator, engine::Component>("Zumbalo.ElevatorOfPipo.Generator")
        .Field("pointsOrigin", &Generator::pointsOrigin)
        .Field("timeDelay", &Generator::timeDelay)
        .Field("timeInitial", &Generator::timeInitial)
        .Field("countObjects", &Generator::countObjects)
        .Field("numberRandom", &Generator::numberRandom)
        .Op("ResetPosition", &Generator::ResetPosition);
    // RandomInstanceObject is listed on the two concrete generators and not on Generator, each
    // time bound through that class's own member pointer.
    Register<GeneratorGeneral, Generator>("Zumbalo.ElevatorOfPipo.GeneratorGeneral")
        .Field("isLeft", &GeneratorGeneral::isLeft)
        .Field("objectVelocity", &GeneratorGeneral::objectVelocity)
        .Field("timeSignal", &GeneratorGeneral::timeSignal)
        .Op("VerifiDirection", &GeneratorGeneral::VerifiDirection)
        .Routine("RandomInstanceObject", &GeneratorGeneral::RandomInstanceObject);
    Register<GeneratorFruits, Generator>("Zumbalo.ElevatorOfPipo.GeneratorFruits")
        .Field("velocityFruit", &GeneratorFruits::velocityFruit)
        .Op("MoveFruit", &GeneratorFruits::MoveFruit)
        .Routine("RandomInstanceObject", &GeneratorFruits::RandomInstanceObject);
    // Awake replaces imageSignal with the Image on the same object, so a value set before that
    // does not last. delayTime is read each time a sign is raised: at 0.5 the sign fades in during
    // the wait, then takes another 0.5 seconds to fade out, about one second in all.
    Register<SignalObject, engine::Component>("Zumbalo.ElevatorOfPipo.SignalObject")
        .Field("imageSignal", &SignalObject::imageSignal)
        .Field("delayTime", &SignalObject::delayTime);
    Register<CountDiamonds, engine::Component>("Zumbalo.ElevatorOfPipo.CountDiamonds")
        .Field("textDiamonds", &CountDiamonds::textDiamonds)
        .Field("countDiamond", &CountDiamonds::countDiamond);
    // The base here is the container's MonoInstaller and not Component, and no members are
    // exposed.
    Register<ElevatorOfPipoInstaller, engine::di::MonoInstaller>(
        "Zumbalo.ElevatorOfPipo.ElevatorOfPipoInstaller");
}

void RegisterGameFlow() {
    // gameOverUI is entered with Routine and the rest with Op, because a routine can suspend and
    // be resumed later while an op is a plain call. A method that changes from one kind to the
    // other has to change its entry as well.
    Register<ManagerGame, engine::Component>("Zumbalo.ElevatorOfPipo.ManagerGame")
        .Field("game", &ManagerGame::game)
        .Field("gameOver", &ManagerGame::gameOver)
        .Field("backGroundUI", &ManagerGame::backGroundUI)
        .Field("start", &ManagerGame::start)
        .Field("highScore", &ManagerGame::highScore)
        .Field("settings", &ManagerGame::settings)
        .Field("tutorial", &ManagerGame::tutorial)
        .Field("store", &ManagerGame::store)
        .Field("finishGame", &ManagerGame::finishGame)
        .Op("EnableStart", &ManagerGame::EnableStart)
        .Op("EnableGame", &ManagerGame::EnableGame)
        .Op("EnableHighScore", &ManagerGame::EnableHighScore)
        .Op("EnableTutorial", &ManagerGame::EnableTutorial)
        .Op("EnableSettings", &ManagerGame::EnableSettings)
        .Op("EnableStore", &ManagerGame::EnableStore)
        .Op("EnableGameOver", &ManagerGame::EnableGameOver)
        .Op("RestoreTime", &ManagerGame::RestoreTime)
        .Routine("gameOverUI", &ManagerGame::gameOverUI);
    // Base entry for the panels, including Store and Settings in the next group. The capital L in
    // vectorPanelCLose is part of the name, so data has to spell it the same way. The panel handle
    // is not exposed.
    Register<AnimationUI, engine::Component>("Zumbalo.ElevatorOfPipo.AnimationUI")
        .Field("vectorPanelOpen", &AnimationUI::vectorPanelOpen)
        .Field("vectorPanelCLose", &AnimationUI::vectorPanelCLose)
        .Op("BuildAnimationPanelOpen", &AnimationUI::BuildAnimationPanelOpen)
        .Op("BuildAnimationPanelClose", &AnimationUI::BuildAnimationPanelClose);
    // Start and Tutorial add no members to AnimationUI, but as separate C++ types each still needs
    // an entry to be known by its own name.
    Register<Start, AnimationUI>("Zumbalo.ElevatorOfPipo.Start");
    Register<Tutorial, AnimationUI>("Zumbalo.ElevatorOfPipo.Tutorial");
    // The IScore handle is left out, so the registry shows the two text widgets and the two
    // numbers but not where the score comes from.
    Register<GameOver, AnimationUI>("Zumbalo.ElevatorOfPipo.GameOver")
        .Field("newScore", &GameOver::newScore)
        .Field("maxScore", &GameOver::maxScore)
        .Field("valueMaxScore", &GameOver::valueMaxScore)
        .Field("valueNewScore", &GameOver::valueNewScore)
        .Op("AssignScore", &GameOver::AssignScore)
        .Op("ValidateMaxScore", &GameOver::ValidateMaxScore);
    // Only the text widgets are listed; the valueMax and countDiamonds handles that the class also
    // holds are not reachable by name.
    Register<HighScore, AnimationUI>("Zumbalo.ElevatorOfPipo.HighScore")
        .Field("textMaxScore", &HighScore::textMaxScore)
        .Field("textDiamond", &HighScore::textDiamond);
    // AdjustLevel is a plain call and CallAdjustLevel a routine, so the two are entered in
    // different ways.
    Register<LevelUp, engine::Component>("Zumbalo.ElevatorOfPipo.LevelUp")
        .Field("delayTime", &LevelUp::delayTime)
        .Op("AdjustLevel", &LevelUp::AdjustLevel)
        .Routine("CallAdjustLevel", &LevelUp::CallAdjustLevel);
    Register<Score, engine::Component>("Zumbalo.ElevatorOfPipo.Score")
        .Field("scoreText", &Score::scoreText)
        .Field("scoreCount", &Score::scoreCount);
    Register<StopGame, engine::Component>("Zumbalo.ElevatorOfPipo.StopGame")
        .Field("pauseButton", &StopGame::pauseButton)
        .Field("playButton", &StopGame::playButton)
        .Field("isPlaying", &StopGame::isPlaying)
        .Op("ValidateStateGame", &StopGame::ValidateStateGame);
}

void RegisterStoreAndData() {
    // Names AnimationUI as its base, which RegisterGameFlow has entered by the time this group
    // runs.
    Register<Store, AnimationUI>("Zumbalo.ElevatorOfPipo.Store")
        .Field("coin", &Store::coin)
        .Field("skinBuyYes", &Store::skinBuyYes)
        .Field("skinBuyNo", &Store::skinBuyNo)
        .Field("countDiamondsStore", &Store::countDiamondsStore)
        .Op("EnableSkyBuy", &Store::EnableSkyBuy)
        .Op("DisableSkyBuy", &Store::DisableSkyBuy);
    Register<BuyPlayer, engine::Component>("Zumbalo.ElevatorOfPipo.BuyPlayer")
        .Field("playerSelected", &BuyPlayer::playerSelected)
        .Field("buy", &BuyPlayer::buy)
        .Field("highlightTween", &BuyPlayer::highlightTween)
        .Field("buyYes", &BuyPlayer::buyYes)
        .Field("imageFrameBuy", &BuyPlayer::imageFrameBuy)
        .Field("player", &BuyPlayer::player)
        .Field("indexPlayer", &BuyPlayer::indexPlayer)
        .Op("Purchase", &BuyPlayer::Purchase)
        .Op("IsSelected", &BuyPlayer::IsSelected);
    Register<PurchaseVerifier, engine::Component>("Zumbalo.ElevatorOfPipo.PurchaseVerifier")
        .Field("usePlayer", &PurchaseVerifier::usePlayer)
        .Op("ResetUsinPlayer", &PurchaseVerifier::ResetUsinPlayer);
    Register<Sounds, engine::Component>("Zumbalo.ElevatorOfPipo.Sounds")
        .Field("buttonsAudios", &Sounds::buttonsAudios)
        .Field("musicSounds", &Sounds::musicSounds)
        .Field("obstacleAudio", &Sounds::obstacleAudio)
        .Field("diamondAudio", &Sounds::diamondAudio)
        .Field("validateClickMusic", &Sounds::validateClickMusic)
        .Field("validateClickSound", &Sounds::validateClickSound)
        .Op("PlayMusicGeneral", &Sounds::PlayMusicGeneral)
        .Op("PauseMusicGeneral", &Sounds::PauseMusicGeneral)
        .Op("EnableSound", &Sounds::EnableSound)
        .Op("DisableSound", &Sounds::DisableSound)
        .Op("PlayAudio", &Sounds::PlayAudio);
    Register<Settings, AnimationUI>("Zumbalo.ElevatorOfPipo.Settings")
        .Field("sounds", &Settings::sounds)
        .Field("spriteEnableSound", &Settings::spriteEnableSound)
        .Field("spriteDisableSound", &Settings::spriteDisableSound)
        .Field("spriteEnableMusic", &Settings::spriteEnableMusic)
        .Field("spriteDisableMusic", &Settings::spriteDisableMusic)
        .Field("imageSound", &Settings::imageSound)
        .Field("imageMusic", &Settings::imageMusic)
        .Op("ClickButtonMusic", &Settings::ClickButtonMusic)
        .Op("ClickButtonSound", &Settings::ClickButtonSound)
        .Op("VerifiSpriteButton", &Settings::VerifiSpriteButton)
        .Op("PlayButtonSound", &Settings::PlayButtonSound);
    // The values sit inside the nested record, which a pointer to a SaveLoadManager member cannot
    // reach, so accessors stand in for plain fields. A write changes the record in memory only;
    // SaveData has to follow to reach the document, and a LoadData that finds a readable document
    // discards the write. buyPlayers may be set short: {1, 0} leaves skins 2 and 3 not owned. The
    // two ops bind the void wrappers, so the success flag is dropped and a failure shows only in
    // the log.
    Register<SaveLoadManager, engine::Component>("Zumbalo.ElevatorOfPipo.SaveLoadManager")
        .Property<int>(
            "score", [](const SaveLoadManager& m) { return m.data.score; },
            [](SaveLoadManager& m, const int& v) { m.data.score = v; })
        .Property<int>(
            "diamond", [](const SaveLoadManager& m) { return m.data.diamond; },
            [](SaveLoadManager& m, const int& v) { m.data.diamond = v; })
        .Property<std::vector<int>>(
            "buyPlayers", [](const SaveLoadManager& m) { return Flags(m.data.buyPlayers); },
            [](SaveLoadManager& m, const std::vector<int>& v) { m.data.buyPlayers = Flags(v); })
        .Property<bool>(
            "sound", [](const SaveLoadManager& m) { return m.data.sound; },
            [](SaveLoadManager& m, const bool& v) { m.data.sound = v; })
        .Property<bool>(
            "music", [](const SaveLoadManager& m) { return m.data.music; },
            [](SaveLoadManager& m, const bool& v) { m.data.music = v; })
        .Op("SaveData", &SaveLoadManager::SaveFromEvent)
        .Op("LoadData", &SaveLoadManager::LoadFromEvent);
    // These fields are DataGame's working copies, not the record. Setting score and then calling
    // SaveScore does not store that number, because SaveScore first overwrites it with the value
    // held by the IValueMaxScore component; diamond, the two switches and SaveBuy work the same
    // way. The handles filled by Inject are not listed.
    Register<DataGame, engine::Component>("Zumbalo.ElevatorOfPipo.DataGame")
        .Field("score", &DataGame::score)
        .Field("diamond", &DataGame::diamond)
        .Field("musicEnable", &DataGame::musicEnable)
        .Field("soundEnable", &DataGame::soundEnable)
        .Property<std::vector<int>>(
            "buyPlayers", [](const DataGame& d) { return Flags(d.buyPlayers); },
            [](DataGame& d, const std::vector<int>& v) { d.buyPlayers = Flags(v); })
        .Property<bool>(
            "SoundInt", [](const DataGame& d) { return d.musicEnable; },
            [](DataGame& d, const bool& v) { d.musicEnable = v; })
        .Op("SaveScore", &DataGame::SaveScore)
        .Op("LoadScore", &DataGame::LoadScore)
        .Op("SaveDiamond", &DataGame::SaveDiamond)
        .Op("LoadDiamond", &DataGame::LoadDiamond)
        .Op("SaveSound", &DataGame::SaveSound)
        .Op("LoadSound", &DataGame::LoadSound)
        .Op("SaveMusic", &DataGame::SaveMusic)
        .Op("LoadMusic", &DataGame::LoadMusic)
        .Op("SaveBuy", &DataGame::SaveBuy)
        .Op("LoadBool", &DataGame::LoadBool)
        .Op("AllLoadBoolBuy", &DataGame::AllLoadBoolBuy);
}

}  // namespace

// RegisterGameFlow has to stay ahead of RegisterStoreAndData to keep AnimationUI entered before
// Store and Settings.
void RegisterElevatorTypes() {
    RegisterPlayField();
    RegisterGameFlow();
    RegisterStoreAndData();
}
