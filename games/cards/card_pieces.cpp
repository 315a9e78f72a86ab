/*
 * Carries out what the card, the timer, the grid and the buttons do around the board. A tap on a
 * face-down card starts its turn and reports the card to the GameController, which judges pairs.
 * The level and action buttons reach the controller by sending the message named in targetMessage
 * to its object. The timer and the grid work the other way round: the controller sets them up for
 * a level, and their Update then runs on the values it left.
 */
#include "games/cards/card_pieces.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/fx/animator.hpp"
#include "engine/meta/registry.hpp"
#include "engine/ui/widgets.hpp"
#include "games/cards/clock_format.hpp"
#include "games/cards/game_controller.hpp"

// --- MainCard ---------------------------------------------------------------------------------

void MainCard::Awake() {
    controller = world().FindObjectOfType<GameController>();
    cardAnimator = gameObject().GetComponent<engine::fx::Animator>();
}

void MainCard::ShowBack(bool back) {
    if (cardBack) cardBack->SetActive(back);
    if (cardFront) cardFront->SetActive(!back);
}

// A card comes out face up, so the child sees the board before it is turned over.
void MainCard::OnEnable() { ShowBack(false); }

// Drops a turn still waiting in FlipCard, so that a hidden card does not swap its faces later;
// OnEnable sets the face afresh.
void MainCard::OnDisable() { StopAllRoutines(); }

void MainCard::ActivateCard() {
    GameController* game = controller.Get();
    // An active back means face down, so a card already turned ignores taps. The back stays active
    // for 0.2 seconds after a tap, until FlipCard swaps the faces.
    if (!cardBack || !cardBack->activeSelf() || !game || !game->canReveal() || !enabled()) return;
    StartRoutine(FlipCard(false, 0.2f), "FlipCard");
    game->CardRevealed(this);
}

// `flipped` is the final state: true ends with the back showing, false with the picture.
engine::Routine MainCard::FlipCard(bool flipped, float delay) {
    if (cardAnimator) cardAnimator->SetTrigger("RotateCard");
    co_await engine::WaitSeconds{delay};
    ShowBack(flipped);
}

// Swaps the faces at once instead of after a delay, so it needs no routine.
void MainCard::RotateAnimation(bool rotate) {
    if (cardAnimator) cardAnimator->SetTrigger("RotateCard");
    ShowBack(rotate);
}

void MainCard::Unreveal() {
    if (gameObject().activeInHierarchy()) StartRoutine(FlipCard(true, 0.2f), "FlipCard");
}

// The id is stored even without a front object, because pairs are compared by id and not by
// picture.
void MainCard::ChangeSprite(int newId, const engine::Sprite& image) {
    id = newId;
    if (!cardFront) return;
    if (auto* picture = cardFront->GetComponent<engine::ui::Image>()) picture->sprite = image;
}

// --- CountDownTimer ---------------------------------------------------------------------------

void CountDownTimer::FillDictionary() {
    // Keys are pair counts and values are seconds, rising by half of `min` per level: 60 gives 60,
    // 90, 120, 150, 180 and 210. The casts drop fractions, so 61 gives 91 for Medium.
    const float base = static_cast<float>(min);
    startTimeDifficult[static_cast<int>(DifficultLevel::Easy)] = min;
    startTimeDifficult[static_cast<int>(DifficultLevel::Medium)] = static_cast<int>(base * 1.5f);
    startTimeDifficult[static_cast<int>(DifficultLevel::Hard)] = min * 2;
    startTimeDifficult[static_cast<int>(DifficultLevel::VeryHard)] = static_cast<int>(base * 2.5f);
    startTimeDifficult[static_cast<int>(DifficultLevel::Extreme)] = min * 3;
    startTimeDifficult[static_cast<int>(DifficultLevel::Master)] = static_cast<int>(base * 3.5f);
}

// A filled table is kept, so a later change of `min` has no effect here. A level without an entry
// starts at zero.
void CountDownTimer::SetUpStartTime(int difficult) {
    if (startTimeDifficult.empty()) FillDictionary();
    achieveTime = 0;
    timeStoped = false;
    auto it = startTimeDifficult.find(difficult);
    const float start = it == startTimeDifficult.end() ? 0.0f : static_cast<float>(it->second);
    startingTime = start;
    currentTime = start;
}

void CountDownTimer::Update() {
    if (!timeStoped) {
        const float dt = world().time().deltaTime;
        // Counts up while currentTime counts down, and goes on after zero: 75 seconds into a
        // 60-second level this is 75 and currentTime is 0.
        achieveTime += dt;
        currentTime -= dt;
    }
    if (countdownText) countdownText->SetText(FormatClock(currentTime));
    // The countdown never ends a level: at zero it just stays there.
    if (currentTime <= 0) currentTime = 0;
}

// --- ChooseLevel ------------------------------------------------------------------------------

void ChooseLevel::Awake() {
    // The button's place among its siblings is its level number, so the order in the scene must
    // match the order of the controller's levels.
    index = gameObject().GetSiblingIndex();
    gameController = world().FindObjectOfType<GameController>();
}

void ChooseLevel::OnEnable() {
    GameController* game = gameController.Get();
    if (!game || index < 0 || index >= static_cast<int>(game->AchieveStarts().size())) return;
    achieveNewValue = game->AchieveStarts()[static_cast<std::size_t>(index)];
    // The stars only rise: a later, poorer completion does not take them back.
    if (achieveValue >= achieveNewValue) return;
    // The new best is kept even when achieveStarts has no picture for it; then the button keeps
    // its old picture.
    achieveValue = achieveNewValue;
    if (levelButton && achieveValue >= 0 && achieveValue < static_cast<int>(achieveStarts.size()))
        levelButton->sprite = achieveStarts[static_cast<std::size_t>(achieveValue)];
}

void ChooseLevel::ClickButton() {
    GameController* game = gameController.Get();
    if (!game) return;
    // The level number goes first, because the message may start the level and the stars won are
    // stored under that number.
    game->SetCurrentLevel(index);
    engine::meta::SendMessage(game->gameObject(), targetMessage, engine::Value(static_cast<int>(difficult)));
}

// --- AutoResizeGrid ---------------------------------------------------------------------------

void AutoResizeGrid::SetColumnAndRow(int difficult) {
    grid = container ? container->GetComponent<engine::ui::GridLayoutGroup>() : nullptr;
    if (!grid) return;
    col = grid->constraintCount;
    // Two cards per pair spread over the columns: Easy has 6 cards, so 3 columns give 2 rows. The
    // division drops a remainder, so the columns must divide the card count evenly.
    if (col > 0) row = 2 * difficult / col;
}

void AutoResizeGrid::Update() {
    // Also keeps the divisions below from a zero count. Running each frame lets the cells follow a
    // container that changes size.
    if (!container || !grid || col <= 0 || row <= 0) return;
    const engine::Vec2 size = container->transform().size();
    grid->cellSize = {size.x / static_cast<float>(col), size.y / static_cast<float>(row)};
}

// --- ActionButton -----------------------------------------------------------------------------

void ActionButton::Awake() { gameController = world().FindObjectOfType<GameController>(); }

void ActionButton::ClickButton() {
    if (GameController* game = gameController.Get()) engine::meta::SendMessage(game->gameObject(), targetMessage);
}

// --- GameSoundButton --------------------------------------------------------------------------

void GameSoundButton::OnEnable() {
    // The picture on show is the button's state, so the scene must start it with enableSound or
    // disableSound; with another picture Clic switches nothing.
    if (auto* image = gameObject().GetComponent<engine::ui::Image>()) buttonImage = image->sprite;
    gameController = world().FindObjectOfType<GameController>();
}

void GameSoundButton::Clic() {
    GameController* game = gameController.Get();
    if (!game) return;
    if (buttonImage == enableSound) {
        buttonImage = disableSound;
        game->SetAudioEnable(false);
    } else if (buttonImage == disableSound) {
        buttonImage = enableSound;
        game->SetAudioEnable(true);
    }
    if (auto* image = gameObject().GetComponent<engine::ui::Image>()) image->sprite = buttonImage;
}
