/*
 * Runs a memory-card level from the deal to the win screen. Starting, restarting and moving on all
 * go through SetupLevel, which stops the old board's routines, picks the container and the time,
 * and deals shuffled pairs. Turned cards arrive through CardRevealed, and the second one starts
 * CheckMatch, which scores the pair or turns both back. AddScore counts matchPair down and starts
 * the win sequence at zero. Steps that take time are routines started under a name, and LeaveLevel
 * stops them by the same names.
 */
#include "games/cards/game_controller.hpp"

#include <string>
#include <unordered_map>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/templates.hpp"
#include "engine/ui/widgets.hpp"
#include "games/cards/clock_format.hpp"

// More time left earns more stars. Of 60 seconds, 0 to 30 left give 1 star, 31 to 48 give 2, 49 to
// 59 give 3, and 60 returns `previous`.
int StarsFor(int passedSeconds, int totalTime, int previous) {
    if (passedSeconds <= totalTime / 2) return 1;
    if (passedSeconds <= totalTime - totalTime / 5) return 2;
    if (passedSeconds < totalTime) return 3;
    return previous;
}

int PictureId(const engine::Sprite& picture) {
    // Handed out in order of first use; never 0, which is the id of a card not dealt yet.
    static std::unordered_map<std::string, int> ids;
    // The path is the key, so equal paths share a number. try_emplace leaves an existing entry
    // alone, and the size is read before the insertion, so the first picture gets 1.
    auto [it, added] = ids.try_emplace(picture.path, static_cast<int>(ids.size()) + 1);
    return it->second;
}

int GameController::Draw(int count) {
    return world().random().Range(0, count);
}

// Keyed by the pair count, not by the level's position; CurrentContainer looks boards up by the
// same value.
void GameController::Awake() {
    gridLayoutDifficult[static_cast<int>(DifficultLevel::Easy)] = gridLayoutEasy;
    gridLayoutDifficult[static_cast<int>(DifficultLevel::Medium)] = gridLayoutMedium;
    gridLayoutDifficult[static_cast<int>(DifficultLevel::Hard)] = gridLayoutHard;
    gridLayoutDifficult[static_cast<int>(DifficultLevel::VeryHard)] = gridLayoutVeryHard;
    gridLayoutDifficult[static_cast<int>(DifficultLevel::Extreme)] = gridLayoutExtreme;
    gridLayoutDifficult[static_cast<int>(DifficultLevel::Master)] = gridLayoutMaster;
}

engine::GameObject* GameController::CurrentContainer() const {
    auto it = gridLayoutDifficult.find(static_cast<int>(difficult));
    return it == gridLayoutDifficult.end() ? nullptr : it->second.Get();
}

void GameController::SetBoardInteractable(bool on) {
    if (engine::GameObject* board = CurrentContainer())
        if (auto* group = board->GetComponent<engine::ui::CanvasGroup>()) group->interactable = on;
}

void GameController::Update() {
    // While two cards are turned the board takes no taps, so a third card waits for the verdict.
    SetBoardInteractable(!_firstRevealed || !_secondRevealed);
}

// Leaves currentLevel alone, so a caller that changes level sets it beforehand, as the level
// button does.
void GameController::ChooseLevel(DifficultLevel level) {
    difficult = level;
    SetupLevel();
}

void GameController::NextLevel() {
    // Must come before SetupLevel, which points parentCard at the next board; after that the old
    // cards could no longer be reached here.
    DisableCards();
    // With six levels, 4 becomes 5 and wraps to 0, so Extreme is followed by Easy.
    ++currentLevel;
    // Master is left out of the run of levels: only its own button reaches it.
    if (currentLevel >= static_cast<int>(difficultValues.size()) - 1) currentLevel = 0;
    if (currentLevel < static_cast<int>(difficultValues.size()))
        difficult = difficultValues[static_cast<std::size_t>(currentLevel)];
    SetupLevel();
}

void GameController::RestarGame() { SetupLevel(); }

void GameController::ResetGame() {
    _firstRevealed.Reset();
    _secondRevealed.Reset();
    // Clears the value StarsFor would otherwise hand back as `previous`.
    achieveStars = 0;
    if (countDownTimer) countDownTimer->SetTimeStoped(false);
    SetupLevel();
}

void GameController::ReturnToGameMenu() {
    LeaveLevel();
    DisableCards();
}

void GameController::LeaveLevel() {
    // The routines and the turn belong to the board being left: run on, they would judge, turn
    // over or hide the cards of the next board and show a win screen over it.
    StopRoutine("InitializeCards");
    StopRoutine("CheckMatch");
    StopRoutine("WinSecuence");
    StopRoutine("EnableStart");
    // A stopped CheckMatch no longer clears the turn itself, and a second card left set would keep
    // canReveal() false on the next board.
    _firstRevealed.Reset();
    _secondRevealed.Reset();
}

void GameController::DestroyCards() {
    engine::GameObject* parent = parentCard.Get();
    for (int i = 0; i < 2 * static_cast<int>(difficult); ++i) {
        cardsCollection.clear();
        if (!parent || static_cast<std::size_t>(i) >= parent->childCount()) continue;
        engine::GameObject* child = parent->GetChild(static_cast<std::size_t>(i));
        world().Destroy(child);
        child->SetActive(false);
    }
}

// Cards are hidden and kept, since SetupLevel reuses a container that already has children.
void GameController::DisableCards() {
    if (engine::GameObject* parent = parentCard.Get())
        for (std::size_t i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->SetActive(false);
}

void GameController::EnableCards() {
    if (engine::GameObject* parent = parentCard.Get())
        for (std::size_t i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->SetActive(true);
}

// Must run before the cards are generated or the grid is sized, as both rely on the container
// chosen here. idCount stays fixed for the deal, while matchPair falls with each pair found.
void GameController::SetupDifficult() {
    idCount = static_cast<int>(difficult);
    parentCard = CurrentContainer();
    auto* resize = gameObject().GetComponent<AutoResizeGrid>();
    if (resize) resize->SetContainer(parentCard.Get());
    if (countDownTimer) countDownTimer->SetUpStartTime(static_cast<int>(difficult));
    matchPair = static_cast<int>(difficult);
    if (countDownTimer) countDownTimer->SetAchieveTime(0);
}

void GameController::GenerateCards() {
    engine::GameObject* parent = parentCard.Get();
    if (!parent) return;
    for (int i = 0; i < 2 * idCount; ++i) {
        engine::GameObject* card = engine::scene::Instantiate(world(), originalCard, parent);
        if (!card) return;  // the template is missing; Instantiate has said why
        card->name += std::to_string(i);  // one path per card, for taps by path
        card->transform().SetPosition({0, 0, 0});
        card->transform().SetLocalScale({1, 1, 1});
    }
}

void GameController::SetupLevel() {
    LeaveLevel();
    SetupDifficult();
    // A container is filled on its first use only; later rounds deal new pictures to the same
    // cards.
    if (parentCard && parentCard->childCount() == 0) GenerateCards();
    EnableCards();
    if (auto* resize = gameObject().GetComponent<AutoResizeGrid>()) resize->SetColumnAndRow(static_cast<int>(difficult));
    cardsCollection.clear();
    for (MainCard* card : world().FindObjectsOfType<MainCard>()) cardsCollection.emplace_back(card);
    SetUpCards();
}

void GameController::SetUpCards() {
    if (cardsCollection.empty()) return;
    imagesID = images;
    // Random pictures are removed until one per pair is left: 25 images on Easy means 22 removals.
    // With too few images the count is negative and nothing is removed.
    const int removals = static_cast<int>(images.size()) - idCount;
    for (int k = 0; k < removals; ++k) {
        const int r = Draw(static_cast<int>(imagesID.size()));
        imagesID.erase(imagesID.begin() + r);
    }
    // Taken before the loop, because push_back makes the list grow. Each chosen picture is added
    // once more, so 3 become 6 before the shuffle.
    const int chosen = static_cast<int>(imagesID.size());
    for (int i = 0; i < idCount && i < chosen; ++i) imagesID.push_back(imagesID[static_cast<std::size_t>(i)]);
    imagesID = ShuffleList(imagesID, world().random());
    StartRoutine(InitializeCards(), "InitializeCards");
}

// Deals, leaves two seconds to memorise the board, then turns the cards over. A card lying face up
// ignores taps, so it cannot be played during the preview.
engine::Routine GameController::InitializeCards() {
    co_await DisplayCards();
    co_await engine::WaitSeconds{2};
    co_await FlipCards();
}

// Picture i goes to card i, up to the end of the shorter list.
engine::Routine GameController::DisplayCards() {
    for (std::size_t i = 0; i < imagesID.size() && i < cardsCollection.size(); ++i)
        if (MainCard* card = cardsCollection[i].Get()) card->ChangeSprite(PictureId(imagesID[i]), imagesID[i]);
    co_await engine::NextFrame{};
}

// Each turn runs on the card itself, so hiding the card stops it.
engine::Routine GameController::FlipCards() {
    for (std::size_t i = 0; i < imagesID.size() && i < cardsCollection.size(); ++i)
        if (MainCard* card = cardsCollection[i].Get(); card && card->gameObject().activeInHierarchy())
            card->StartRoutine(card->FlipCard(true, 0.2f), "FlipCard");
    co_await engine::NextFrame{};
}

// ActivateCard checks canReveal() first, so the second place is free when a card arrives here.
void GameController::CardRevealed(MainCard* card) {
    if (!_firstRevealed) {
        _firstRevealed = card;
        return;
    }
    _secondRevealed = card;
    StartRoutine(CheckMatch(), "CheckMatch");
}

engine::Routine GameController::CheckMatch() {
    // Blocks taps at once instead of at the next Update, which also unblocks the board when the
    // turn is cleared.
    SetBoardInteractable(false);
    MainCard* first = _firstRevealed.Get();
    MainCard* second = _secondRevealed.Get();
    // Comparing the pointers matters: a card tapped twice before its back is hidden fills both
    // places, and its id equals itself. A matched pair is left face up, which keeps it out of
    // play.
    if (first && second && first != second && first->Id() == second->Id()) {
        AddScore();
        _firstRevealed.Reset();
        _secondRevealed.Reset();
        co_return;
    }
    // Longer than the 0.2-second turn, so the second picture can be seen. The handles are read
    // again afterwards, because a card may be gone by then.
    co_await engine::WaitSeconds{0.5};
    for (MainCard* card : {_firstRevealed.Get(), _secondRevealed.Get()})
        if (card && card->gameObject().activeInHierarchy()) card->StartRoutine(card->FlipCard(true, 0.2f), "FlipCard");
    _firstRevealed.Reset();
    _secondRevealed.Reset();
}

void GameController::AddScore() {
    // Easy counts 3, 2, 1, 0; only the last pair gets past the return and ends the level.
    if (matchPair > 0) {
        --matchPair;
        PlayAudio(matchAudio);
        if (matchPair > 0) return;
    }
    matchPair = 0;
    CountDownTimer* timer = countDownTimer.Get();
    // Despite its name this is the time left, which both the stars and the score are built on.
    passedSeconds = timer ? static_cast<int>(timer->CurrentTime()) : 0;
    totalTime = timer ? static_cast<int>(timer->StartingTime()) : 0;
    achieveStars = StarsFor(passedSeconds, totalTime, achieveStars);
    // Holds the latest result, even a poorer one; the level button keeps the best for itself.
    if (currentLevel >= 0 && currentLevel < static_cast<int>(achieveStarts.size()))
        achieveStarts[static_cast<std::size_t>(currentLevel)] = achieveStars;
    if (timer) timer->SetTimeStoped(true);
    // On Easy with 40 of 60 seconds left: 2 stars, so 40 * 2 * 3 * 2 = 480. With no time left the
    // score is 0.
    _score = passedSeconds * achieveStars * static_cast<int>(difficult) * 2;
    StartRoutine(WinSecuence(), "WinSecuence");
    if (achieveTime) achieveTime->SetText(FormatClock(timer ? timer->AchieveTime() : 0));
    if (achieveScore) achieveScore->SetText(std::to_string(_score));
}

// The first pause leaves the finished board in view before its cards are hidden. The texts are
// already set by AddScore when the screen appears.
engine::Routine GameController::WinSecuence() {
    co_await waitCondition;
    DisableCards();
    if (WinningEvent.set) WinningEvent.Invoke();
    co_await waitCondition1;
    if (winScreen) winScreen->SetActive(true);
    EnableStarts();
}

void GameController::DisableStarts() {
    if (engine::GameObject* s = starts.Get())
        for (std::size_t i = 0; i < s->childCount(); ++i) s->GetChild(i)->SetActive(false);
}

void GameController::EnableStarts() {
    // Puts out stars lit by an earlier win, which may have earned more.
    DisableStarts();
    if (starts && starts->childCount() > 0) StartRoutine(EnableStart(), "EnableStart");
}

// Lights one star every half second, so three take 1.5 seconds. `starts` is looked up after each
// wait in case it has gone.
engine::Routine GameController::EnableStart() {
    for (int i = 0; i < achieveStars; ++i) {
        co_await engine::WaitSeconds{0.5};
        engine::GameObject* s = starts.Get();
        if (s && static_cast<std::size_t>(i) < s->childCount()) s->GetChild(static_cast<std::size_t>(i))->SetActive(true);
        PlayAudio(startAudio);
    }
}

void GameController::PlayAudio(const engine::AudioClip& clip) {
    if (!audioEnable || !audioSource) return;
    audioSource->clip = clip;
    audioSource->Play();
}
