#pragma once
// The small pieces around the memory-card board: the card, the countdown, the level buttons,
// the grid sizing, the action buttons and the sound button. Each finds the game by itself.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"

namespace engine::ui {
class GridLayoutGroup;
class Image;
class Text;
}  // namespace engine::ui
namespace engine::fx {
class Animator;
}

class GameController;

// The number of pairs on a board; a level has twice as many cards.
enum class DifficultLevel : std::int32_t {
    Easy = 3,
    Medium = 6,
    Hard = 9,
    VeryHard = 14,
    Extreme = 16,
    Master = 25,
};

// One card. An activated card lies face up until the game turns it over.
class MainCard : public engine::Component {
public:
    engine::Handle<GameController> controller;
    engine::Handle<engine::GameObject> cardBack;   // active: the card lies face down
    engine::Handle<engine::GameObject> cardFront;  // carries the image of the dealt picture
    engine::Handle<engine::fx::Animator> cardAnimator;
    int id = 0;

    int Id() const { return id; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The card's button: turns a face-down card up while the game lets a card be revealed.
    void ActivateCard();
    // The faces swap `delay` seconds after the turning animation starts.
    engine::Routine FlipCard(bool flipped, float delay);
    void RotateAnimation(bool rotate);
    void Unreveal();
    void ChangeSprite(int newId, const engine::Sprite& image);

private:
    void ShowBack(bool back);
};

class CountDownTimer : public engine::Component {
public:
    float currentTime = 0;
    float achieveTime = 0;
    float startingTime = 120;
    engine::Handle<engine::ui::Text> countdownText;
    std::map<int, int> startTimeDifficult;
    int min = 60;
    bool timeStoped = false;

    float CurrentTime() const { return currentTime; }
    void SetCurrentTime(float t) { currentTime = t; }
    float AchieveTime() const { return achieveTime; }
    void SetAchieveTime(float t) { achieveTime = t; }
    float StartingTime() const { return startingTime; }
    bool TimeStoped() const { return timeStoped; }
    void SetTimeStoped(bool stopped) { timeStoped = stopped; }

    void FillDictionary();
    // Restarts the countdown from the level's time. The table is built once, on first use.
    void SetUpStartTime(int difficult);
    void Update() override;
};

// A level button; its picture shows the best stars seen for its level while the scene lives.
class ChooseLevel : public engine::Component {
public:
    engine::Handle<GameController> gameController;
    std::string targetMessage;
    DifficultLevel difficult = DifficultLevel::Easy;
    std::vector<engine::Sprite> achieveStarts;  // entry n shows n stars
    engine::Handle<engine::ui::Image> levelButton;
    int index = 0;
    int achieveValue = 0;
    int achieveNewValue = 0;

    void Awake() override;
    void OnEnable() override;
    void ClickButton();
};

// Sizes the cells of the current board so its cards fill the container.
class AutoResizeGrid : public engine::Component {
public:
    int row = 2;
    int col = 3;
    engine::Handle<engine::GameObject> container;
    engine::Handle<engine::ui::GridLayoutGroup> grid;

    engine::GameObject* Container() const { return container.Get(); }
    void SetContainer(engine::GameObject* c) { container = c; }

    void SetColumnAndRow(int difficult);
    void Update() override;
};

// Runs the game operation named in scene data, without argument.
class ActionButton : public engine::Component {
public:
    engine::Handle<GameController> gameController;
    std::string targetMessage;

    void Awake() override;
    void ClickButton();
};

class GameSoundButton : public engine::Component {
public:
    engine::Handle<GameController> gameController;
    engine::Sprite enableSound;
    engine::Sprite disableSound;
    engine::Sprite buttonImage;

    void OnEnable() override;
    void Clic();
};
