/*
 * Describes the memory-card game's components to the meta registry, so that their data and methods
 * can be reached by string name. RegisterCardsTypes is the entry point and calls two local
 * helpers, one for GameController and one for the other six components. Each helper builds a chain
 * on Register: Field binds a name to a data member, Property to a getter with an optional setter,
 * and Op or Routine to a method. The enum macro lists the six DifficultLevel values, and the
 * controller registers a grid layout field for each of them.
 */
#include "games/cards/register.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/fx/animator.hpp"
#include "engine/meta/codec.hpp"
#include "engine/ui/widgets.hpp"
#include "games/cards/card_pieces.hpp"
#include "games/cards/game_controller.hpp"

// A level's pair count: only these boards exist.
ZB_ENUM_MEMBERS(DifficultLevel, DifficultLevel::Easy, DifficultLevel::Medium, DifficultLevel::Hard,
                DifficultLevel::VeryHard, DifficultLevel::Extreme, DifficultLevel::Master)

namespace {

// The quoted names and the member pointers are independent. Renaming a C++ member without touching
// this chain fails to build, while a changed or mistyped string still compiles and registers under
// the new spelling. This is a free function, so the members it names must stay accessible from
// here, including underscored ones such as _firstRevealed and _score.
void RegisterBoard() {
    using engine::meta::Register;
    using G = GameController;
    // A field entry points straight at the member, so a write through currentLevel does not run
    // SetCurrentLevel, while a write through the CurrentLevel property does. The same holds for
    // achieveStarts and audioEnable, whose property names also differ only in case. The getters
    // are lambdas returning by value, so AchieveStarts hands out a copy of the vector, and
    // changing that copy leaves the controller as it was. canReveal passes nullptr for its setter
    // and has no field of the same name. The op named ChooseLevel is bound to ChooseLevelValue, so
    // search for both names when tracing it.
    Register<G, engine::Component>("GameController")
        .Field("gridLayoutEasy", &G::gridLayoutEasy)
        .Field("gridLayoutMedium", &G::gridLayoutMedium)
        .Field("gridLayoutHard", &G::gridLayoutHard)
        .Field("gridLayoutVeryHard", &G::gridLayoutVeryHard)
        .Field("gridLayoutExtreme", &G::gridLayoutExtreme)
        .Field("gridLayoutMaster", &G::gridLayoutMaster)
        .Field("parentCard", &G::parentCard)
        .Field("originalCard", &G::originalCard)
        .Field("images", &G::images)
        .Field("cardsCollection", &G::cardsCollection)
        .Field("imagesID", &G::imagesID)
        .Field("idCount", &G::idCount)
        .Field("currentLevel", &G::currentLevel)
        .Field("achieveStarts", &G::achieveStarts)
        .Field("difficult", &G::difficult)
        .Field("difficultValues", &G::difficultValues)
        .Field("WinningEvent", &G::WinningEvent)
        .Field("_firstRevealed", &G::_firstRevealed)
        .Field("_secondRevealed", &G::_secondRevealed)
        .Field("_score", &G::_score)
        .Field("countDownTimer", &G::countDownTimer)
        .Field("passedSeconds", &G::passedSeconds)
        .Field("totalTime", &G::totalTime)
        .Field("achieveStars", &G::achieveStars)
        .Field("matchPair", &G::matchPair)
        .Field("achieveTime", &G::achieveTime)
        .Field("achieveScore", &G::achieveScore)
        .Field("winScreen", &G::winScreen)
        .Field("waitCondition", &G::waitCondition)
        .Field("waitCondition1", &G::waitCondition1)
        .Field("starts", &G::starts)
        .Field("audioSource", &G::audioSource)
        .Field("matchAudio", &G::matchAudio)
        .Field("startAudio", &G::startAudio)
        .Field("audioEnable", &G::audioEnable)
        .Property<int>("CurrentLevel", [](const G& g) { return g.CurrentLevel(); },
                       [](G& g, const int& v) { g.SetCurrentLevel(v); })
        .Property<std::vector<int>>("AchieveStarts", [](const G& g) { return g.AchieveStarts(); },
                                    [](G& g, const std::vector<int>& v) { g.SetAchieveStarts(v); })
        .Property<bool>("AudioEnable", [](const G& g) { return g.AudioEnable(); },
                        [](G& g, const bool& v) { g.SetAudioEnable(v); })
        .Property<bool>("canReveal", [](const G& g) { return g.canReveal(); }, nullptr)
        .Op("ChooseLevel", &G::ChooseLevelValue)
        .Op("NextLevel", &G::NextLevel)
        .Op("RestarGame", &G::RestarGame)
        .Op("ResetGame", &G::ResetGame)
        .Op("ReturnToGameMenu", &G::ReturnToGameMenu)
        .Op("DestroyCards", &G::DestroyCards)
        .Op("DisableCards", &G::DisableCards)
        .Op("EnableCards", &G::EnableCards)
        .Op("CardRevealed", &G::CardRevealed)
        .Routine("InitializeCards", &G::InitializeCards)
        .Routine("CheckMatch", &G::CheckMatch)
        .Routine("WinSecuence", &G::WinSecuence)
        .Routine("EnableStart", &G::EnableStart);
}

void RegisterPieces() {
    using engine::meta::Register;
    // The Id property has a getter only, yet the id member is registered as a field too. The two
    // entries differ in case alone, so check which one a caller names.
    Register<MainCard, engine::Component>("MainCard")
        .Field("controller", &MainCard::controller)
        .Field("cardBack", &MainCard::cardBack)
        .Field("cardFront", &MainCard::cardFront)
        .Field("cardAnimator", &MainCard::cardAnimator)
        .Field("id", &MainCard::id)
        .Property<int>("Id", [](const MainCard& c) { return c.Id(); }, nullptr)
        .Op("ActivateCard", &MainCard::ActivateCard)
        .Op("RotateAnimation", &MainCard::RotateAnimation)
        .Op("Unreveal", &MainCard::Unreveal);

    using C = CountDownTimer;
    // StartingTime is the one property of this type without a setter. The other three route writes
    // through their Set methods, which the lower-case fields bypass.
    Register<C, engine::Component>("CountDownTimer")
        .Field("currentTime", &C::currentTime)
        .Field("achieveTime", &C::achieveTime)
        .Field("startingTime", &C::startingTime)
        .Field("countdownText", &C::countdownText)
        .Field("min", &C::min)
        .Field("timeStoped", &C::timeStoped)
        .Property<float>("CurrentTime", [](const C& c) { return c.CurrentTime(); },
                         [](C& c, const float& v) { c.SetCurrentTime(v); })
        .Property<float>("AchieveTime", [](const C& c) { return c.AchieveTime(); },
                         [](C& c, const float& v) { c.SetAchieveTime(v); })
        .Property<float>("StartingTime", [](const C& c) { return c.StartingTime(); }, nullptr)
        .Property<bool>("TimeStoped", [](const C& c) { return c.TimeStoped(); },
                        [](C& c, const bool& v) { c.SetTimeStoped(v); })
        .Op("FillDictionary", &C::FillDictionary)
        .Op("SetUpStartTime", &C::SetUpStartTime);

    // The string ChooseLevel names a type here and an op in the controller's chain, so a text
    // search for it finds both.
    Register<ChooseLevel, engine::Component>("ChooseLevel")
        .Field("gameController", &ChooseLevel::gameController)
        .Field("targetMessage", &ChooseLevel::targetMessage)
        .Field("difficult", &ChooseLevel::difficult)
        .Field("achieveStarts", &ChooseLevel::achieveStarts)
        .Field("levelButton", &ChooseLevel::levelButton)
        .Field("index", &ChooseLevel::index)
        .Field("achieveValue", &ChooseLevel::achieveValue)
        .Field("achieveNewValue", &ChooseLevel::achieveNewValue)
        .Op("ClickButton", &ChooseLevel::ClickButton);

    Register<AutoResizeGrid, engine::Component>("AutoResizeGrid")
        .Field("row", &AutoResizeGrid::row)
        .Field("col", &AutoResizeGrid::col)
        .Field("container", &AutoResizeGrid::container)
        .Field("grid", &AutoResizeGrid::grid)
        .Op("SetColumnAndRow", &AutoResizeGrid::SetColumnAndRow);

    // Shares the op name ClickButton with ChooseLevel. The member pointer ties each entry to its
    // own class.
    Register<ActionButton, engine::Component>("ActionButton")
        .Field("gameController", &ActionButton::gameController)
        .Field("targetMessage", &ActionButton::targetMessage)
        .Op("ClickButton", &ActionButton::ClickButton);

    Register<GameSoundButton, engine::Component>("GameSoundButton")
        .Field("gameController", &GameSoundButton::gameController)
        .Field("enableSound", &GameSoundButton::enableSound)
        .Field("disableSound", &GameSoundButton::disableSound)
        .Field("buttonImage", &GameSoundButton::buttonImage)
        .Op("Clic", &GameSoundButton::Clic);
}

}  // namespace

// Both helpers have internal linkage, so a helper added for new types is reached only if it is
// called from here. No record is kept of having run: a second call issues all the registrations
// again.
void RegisterCardsTypes() {
    RegisterBoard();
    RegisterPieces();
}
