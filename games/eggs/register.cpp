/*
 * Describes the raining-eggs scene's components to the engine's type registry, pairing C++ members
 * with string names. Each Register call gives a type, its base and its registered name, then
 * chains what it exposes: Field for data, Property for a getter and setter pair, Op for a plain
 * call, Routine for a coroutine. RegisterEggsTypes is the entry point and runs three groups in
 * turn: falling objects, game flow, panels. The names are literals, so renaming a C++ member
 * leaves its registered name unchanged, and anything that looks it up by the old string keeps
 * matching.
 */
#include "games/eggs/register.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/fx/animator.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/meta/codec.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/ui/widgets.hpp"
#include "games/eggs/eggs.hpp"
#include "games/eggs/game_flow.hpp"
#include "games/eggs/panels.hpp"

namespace {

using engine::meta::Register;

// Covers the eggs, the places they start from and land on, their colours, and the obstacle
// generator. These types live in the global namespace, so their registered names carry no prefix.
void RegisterFalling() {
    Register<Colors, engine::Component>("Colors")
        .Field("colorsEgg", &Colors::colorsEgg)
        .Op("AssignColors", &Colors::AssignColors);
    // Floor exposes data and no operations, so both of its fields fit on the registration line.
    Register<Floor, engine::Component>("Floor").Field("floor", &Floor::floor).Field("floor2", &Floor::floor2);
    // ActiveEgg goes through Routine and not Op because it runs over time; the two kinds of call
    // are registered separately even though both are member functions.
    Register<OriginPoints, engine::Component>("OriginPoints")
        .Field("eggs", &OriginPoints::eggs)
        .Field("rectOriPoints", &OriginPoints::rectOriPoints)
        .Field("countEgg", &OriginPoints::countEgg)
        .Op("InizializatePosition", &OriginPoints::InizializatePosition)
        .Op("EnableImage", &OriginPoints::EnableImage)
        .Routine("ActiveEgg", &OriginPoints::ActiveEgg);
    // moveEgg is a static member, so an ordinary member pointer cannot describe it as Field does
    // for the others. The property's lambdas ignore the object they are given and read or write
    // the class-wide value: setting it to 2 through one egg makes it 2 for all of them.
    Register<MoveEgg, engine::Component>("MoveEgg")
        .Field("egg", &MoveEgg::egg)
        .Field("floor", &MoveEgg::floor)
        .Field("x", &MoveEgg::x)
        .Field("y", &MoveEgg::y)
        .Field("vector", &MoveEgg::vector)
        .Property<float>(
            "moveEgg", [](const MoveEgg&) { return MoveEgg::moveEgg; },
            [](MoveEgg&, const float& v) { MoveEgg::moveEgg = v; })
        .Op("BuildAnimation", &MoveEgg::BuildAnimation)
        .Op("RandomObject", &MoveEgg::RandomObject)
        .Op("CleanAnimation", &MoveEgg::CleanAnimation);
    // The click and the collision each have a routine here, OrderClick and OrderCollision, while
    // OnClick and EventsGame are plain operations. Moving a member from one kind to the other
    // means changing the registration call as well as the signature.
    Register<Egg, engine::Component>("Egg")
        .Field("particleSmoke", &Egg::particleSmoke)
        .Field("particleExplosion", &Egg::particleExplosion)
        .Field("floor", &Egg::floor)
        .Field("originPoints", &Egg::originPoints)
        .Field("egg", &Egg::egg)
        .Field("score", &Egg::score)
        .Field("manager", &Egg::manager)
        .Field("audioColFloor", &Egg::audioColFloor)
        .Field("audioClick", &Egg::audioClick)
        .Field("levelUp", &Egg::levelUp)
        .Op("OnClick", &Egg::OnClick)
        .Op("EventsGame", &Egg::EventsGame)
        .Routine("OrderClick", &Egg::OrderClick)
        .Routine("OrderCollision", &Egg::OrderCollision);
    // Three data fields and no operations are exposed; whatever PaletteSymbol does with them is
    // not callable through this table.
    Register<PaletteSymbol, engine::Component>("PaletteSymbol")
        .Field("source", &PaletteSymbol::source)
        .Field("colors", &PaletteSymbol::colors)
        .Field("symbols", &PaletteSymbol::symbols);
    // The generator's timing, start position and counters are exposed as data next to the routine
    // that works over time, so they can be set by name without touching the code.
    Register<GeneratorObjects, engine::Component>("GeneratorObjects")
        .Field("objects", &GeneratorObjects::objects)
        .Field("delayTime", &GeneratorObjects::delayTime)
        .Field("timeInitial", &GeneratorObjects::timeInitial)
        .Field("vectorInitial", &GeneratorObjects::vectorInitial)
        .Field("live", &GeneratorObjects::live)
        .Field("countObstacle", &GeneratorObjects::countObstacle)
        .Op("ResetPosition", &GeneratorObjects::ResetPosition)
        .Routine("RandomInstanceObstacle", &GeneratorObjects::RandomInstanceObstacle);
}

// Covers the manager, the countdown, the score, the level-up and the scene's installer.
void RegisterGameFlow() {
    // This is the global ManagerGame, a different type from the class of the same name in
    // Zumbalo::ElevatorOfPipo. Six of its Enable calls are plain operations, but EnableGameOver is
    // a routine, so it has to be started as one.
    Register<ManagerGame, engine::Component>("ManagerGame")
        .Field("gameOver", &ManagerGame::gameOver)
        .Field("game", &ManagerGame::game)
        .Field("go", &ManagerGame::go)
        .Field("start", &ManagerGame::start)
        .Field("info", &ManagerGame::info)
        .Field("configuration", &ManagerGame::configuration)
        .Field("highScore", &ManagerGame::highScore)
        .Field("score", &ManagerGame::score)
        .Field("finishGame", &ManagerGame::finishGame)
        .Op("EnableStart", &ManagerGame::EnableStart)
        .Op("EnableGo", &ManagerGame::EnableGo)
        .Op("EnableGame", &ManagerGame::EnableGame)
        .Op("EnableInfo", &ManagerGame::EnableInfo)
        .Op("EnableConfiguration", &ManagerGame::EnableConfiguration)
        .Op("EnableHighScore", &ManagerGame::EnableHighScore)
        .Routine("EnableGameOver", &ManagerGame::EnableGameOver);
    Register<Ready, engine::Component>("Ready")
        .Field("goText", &Ready::goText)
        .Field("manager", &Ready::manager)
        .Field("indexGo", &Ready::indexGo)
        .Routine("CounterIntial", &Ready::CounterIntial);
    Register<Score, engine::Component>("Score")
        .Field("scoreText", &Score::scoreText)
        .Field("score", &Score::score)
        .Op("AssignScore", &Score::AssignScore);
    // score and scorse are two separate members with nearly the same name; each string must stay
    // paired with its own pointer, since swapping them could go unnoticed.
    Register<LevelUp, engine::Component>("LevelUp")
        .Field("score", &LevelUp::score)
        .Field("valueValidate", &LevelUp::valueValidate)
        .Field("velocidad", &LevelUp::velocidad)
        .Field("scorse", &LevelUp::scorse)
        .Op("AdjustLevel", &LevelUp::AdjustLevel);
    // The base here is MonoInstaller and not Component, because this type sets up the scene's
    // dependency container.
    Register<RainingEggsInstaller, engine::di::MonoInstaller>("RainingEggsInstaller")
        .Field("colorInstance", &RainingEggsInstaller::colorInstance);
}

// The using directive is kept inside this function so that the Ovilo names do not leak into the
// other groups. It affects C++ lookup alone: the registered names of the panels still spell out
// the Zumbalo.Ovilo prefix.
void RegisterPanels() {
    using namespace Zumbalo::Ovilo;
    using engine::ui::Image;
    // DisableRaycast has two overloads, so its bare address is ambiguous in a template call. The
    // cast picks the one that takes just the image; that one passes 0 as the second argument of
    // the other.
    Register<MoveObjects, engine::Component>("Zumbalo.Ovilo.MoveObjects")
        .Field("panel", &MoveObjects::panel)
        .Field("vectorPanelLeft", &MoveObjects::vectorPanelLeft)
        .Field("vectorPanelCenter", &MoveObjects::vectorPanelCenter)
        .Field("vectorPanelRight", &MoveObjects::vectorPanelRight)
        .Field("vectorButton", &MoveObjects::vectorButton)
        .Field("vectorImage", &MoveObjects::vectorImage)
        .Op("ResetPositionPanel", &MoveObjects::ResetPositionPanel)
        .Op("BuildAnimationPanelCenter", &MoveObjects::BuildAnimationPanelCenter)
        .Op("BuildAnimationPanelRight", &MoveObjects::BuildAnimationPanelRight)
        .Op("BuildAnimationButton", &MoveObjects::BuildAnimationButton)
        .Op("OrderButton", &MoveObjects::OrderButton)
        .Op("DisableRaycast", static_cast<void (MoveObjects::*)(Image*)>(&MoveObjects::DisableRaycast));
    // PanelStart and PanelInformation add no members of their own, yet each gets its own
    // registered name, which lets the two be told apart by type. They name MoveObjects as their
    // base, which is registered just above.
    Register<PanelStart, MoveObjects>("Zumbalo.Ovilo.PanelStart");
    Register<PanelInformation, MoveObjects>("Zumbalo.Ovilo.PanelInformation");
    // The fields and operations listed are those this class adds to MoveObjects. The spelling
    // ValidateClikcSound is the same in the string and in the member; correcting one alone would
    // break the match between them. SwitchIcon is private and stays out of the table.
    Register<PanelConfiguration, MoveObjects>("Zumbalo.Ovilo.PanelConfiguration")
        .Field("imageSound", &PanelConfiguration::imageSound)
        .Field("imageAudio", &PanelConfiguration::imageAudio)
        .Field("spriteEnableSound", &PanelConfiguration::spriteEnableSound)
        .Field("spriteDisableSound", &PanelConfiguration::spriteDisableSound)
        .Field("spriteEnableAudio", &PanelConfiguration::spriteEnableAudio)
        .Field("spriteDisableAudio", &PanelConfiguration::spriteDisableAudio)
        .Field("sounds", &PanelConfiguration::sounds)
        .Field("validateClickSound", &PanelConfiguration::validateClickSound)
        .Field("validateClickAudio", &PanelConfiguration::validateClickAudio)
        .Field("vectorImageSound", &PanelConfiguration::vectorImageSound)
        .Field("vectorImageAudio", &PanelConfiguration::vectorImageAudio)
        .Op("ValidateClikcSound", &PanelConfiguration::ValidateClikcSound)
        .Op("ValidateClickAudio", &PanelConfiguration::ValidateClickAudio)
        .Op("OrderButton2", &PanelConfiguration::OrderButton2)
        .Op("OrderButton3", &PanelConfiguration::OrderButton3);
    // OnEnable is not listed because it is a virtual override that the engine calls, while the
    // score steps and Save and Load can also be called by name.
    Register<PanelGameOver, MoveObjects>("Zumbalo.Ovilo.PanelGameOver")
        .Field("newScore", &PanelGameOver::newScore)
        .Field("maxScore", &PanelGameOver::maxScore)
        .Field("score", &PanelGameOver::score)
        .Field("valueMaxScore", &PanelGameOver::valueMaxScore)
        .Field("valueNewScore", &PanelGameOver::valueNewScore)
        .Op("AssignScore", &PanelGameOver::AssignScore)
        .Op("ValidateMaxScore", &PanelGameOver::ValidateMaxScore)
        .Op("Save", &PanelGameOver::Save)
        .Op("Load", &PanelGameOver::Load);
    // gameOver refers to the panel registered just before this one, so this panel can reach the
    // best score kept there.
    Register<PanelHighScore, MoveObjects>("Zumbalo.Ovilo.PanelHighScore")
        .Field("highScore", &PanelHighScore::highScore)
        .Field("gameOver", &PanelHighScore::gameOver);

    // From here on the types are global again and lose the prefix. MuteButtons and MuteEggs are
    // private helpers and are not exposed.
    Register<Sounds, engine::Component>("Sounds")
        .Field("soundGeneral", &Sounds::soundGeneral)
        .Field("audiosButton", &Sounds::audiosButton)
        .Field("audiosEgg", &Sounds::audiosEgg)
        .Op("PauseSoundGeneral", &Sounds::PauseSoundGeneral)
        .Op("PlaySoundGeneral", &Sounds::PlaySoundGeneral)
        .Op("PlayAudioButton", &Sounds::PlayAudioButton)
        .Op("DisableAudioButton", &Sounds::DisableAudioButton)
        .Op("EnableAudioButton", &Sounds::EnableAudioButton)
        .Op("PauseAudioEgg", &Sounds::PauseAudioEgg)
        .Op("PlayAudioEgg", &Sounds::PlayAudioEgg);
    // timeDelay and delay are not in the table, so this registration offers no way to set them by
    // name; timeDelay starts at the class's own 0.8.
    Register<AnimationPipo, engine::Component>("AnimationPipo")
        .Field("manager", &AnimationPipo::manager)
        .Field("pipo", &AnimationPipo::pipo)
        .Field("direction1", &AnimationPipo::direction1)
        .Field("direction2", &AnimationPipo::direction2)
        .Field("direction3", &AnimationPipo::direction3)
        .Routine("OrdenAnimation", &AnimationPipo::OrdenAnimation);
    // The registered name Vibrate leads to VibrateFor, which takes an int and passes it on to
    // Vibrate as a long long. The widening loses nothing, so 50 arrives as 50.
    Register<VibrationEgg, engine::Component>("VibrationEgg").Op("Vibrate", &VibrationEgg::VibrateFor);
}

}  // namespace

// The group functions have internal linkage, so this is the one way in from other source files. A
// new group has to be added here or its types stay unregistered.
void RegisterEggsTypes() {
    RegisterFalling();
    RegisterGameFlow();
    RegisterPanels();
}
