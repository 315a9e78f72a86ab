#pragma once
// The memory-card game: the board of the current level, the dealing, the turns, the score and
// the win sequence.
#include <map>
#include <utility>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/meta/bound_event.hpp"
#include "engine/routine/routine.hpp"
#include "games/cards/card_pieces.hpp"

namespace engine::audio {
class AudioSource;
}

// The stars a board earns with `passedSeconds` left of `totalTime`; `previous` when the time
// left is the whole time (a board cannot really be finished at the first instant).
int StarsFor(int passedSeconds, int totalTime, int previous);

// A number unique to the picture for the life of the run; the two cards of a pair share it.
int PictureId(const engine::Sprite& picture);

class GameController : public engine::Component {
public:
    static constexpr int kLevelCount = 6;

    engine::Handle<engine::GameObject> gridLayoutEasy;
    engine::Handle<engine::GameObject> gridLayoutMedium;
    engine::Handle<engine::GameObject> gridLayoutHard;
    engine::Handle<engine::GameObject> gridLayoutVeryHard;
    engine::Handle<engine::GameObject> gridLayoutExtreme;
    engine::Handle<engine::GameObject> gridLayoutMaster;
    std::map<int, engine::Handle<engine::GameObject>> gridLayoutDifficult;
    engine::Handle<engine::GameObject> parentCard;
    engine::ObjectTemplate originalCard;
    std::vector<engine::Sprite> images;
    std::vector<engine::Handle<MainCard>> cardsCollection;
    std::vector<engine::Sprite> imagesID;
    int idCount = 3;
    int currentLevel = 0;
    std::vector<int> achieveStarts = std::vector<int>(kLevelCount, 0);
    DifficultLevel difficult = DifficultLevel::Easy;
    std::vector<DifficultLevel> difficultValues{DifficultLevel::Easy,     DifficultLevel::Medium,
                                                DifficultLevel::Hard,     DifficultLevel::VeryHard,
                                                DifficultLevel::Extreme,  DifficultLevel::Master};
    engine::BoundEvent WinningEvent;
    engine::Handle<MainCard> _firstRevealed;
    engine::Handle<MainCard> _secondRevealed;
    int _score = 0;
    engine::Handle<CountDownTimer> countDownTimer;
    int passedSeconds = 0;
    int totalTime = 0;
    int achieveStars = 0;
    int matchPair = 3;
    engine::Handle<engine::ui::Text> achieveTime;
    engine::Handle<engine::ui::Text> achieveScore;
    engine::Handle<engine::GameObject> winScreen;
    engine::WaitSeconds waitCondition{1};
    engine::WaitSeconds waitCondition1{0.3};
    engine::Handle<engine::GameObject> starts;
    engine::Handle<engine::audio::AudioSource> audioSource;
    engine::AudioClip matchAudio;
    engine::AudioClip startAudio;
    bool audioEnable = true;

    int CurrentLevel() const { return currentLevel; }
    void SetCurrentLevel(int level) { currentLevel = level; }
    const std::vector<int>& AchieveStarts() const { return achieveStarts; }
    void SetAchieveStarts(const std::vector<int>& stars) { achieveStarts = stars; }
    bool AudioEnable() const { return audioEnable; }
    void SetAudioEnable(bool on) { audioEnable = on; }
    // No second card is turned in this turn.
    bool canReveal() const { return !_secondRevealed; }

    void Awake() override;
    void Update() override;

    void ChooseLevel(DifficultLevel level);
    // ChooseLevel by the level's value, as a button passes it by name.
    void ChooseLevelValue(int level) { ChooseLevel(static_cast<DifficultLevel>(level)); }
    void NextLevel();
    void RestarGame();
    void ResetGame();
    void ReturnToGameMenu();
    void DestroyCards();
    void DisableCards();
    void EnableCards();
    void CardRevealed(MainCard* card);
    void PlayAudio(const engine::AudioClip& clip);

    // A shuffled copy: every position in turn swaps with any position of the whole list.
    template <typename T>
    static std::vector<T> ShuffleList(const std::vector<T>& list, engine::Random& random);

    engine::Routine InitializeCards();
    engine::Routine DisplayCards();
    engine::Routine FlipCards();
    engine::Routine CheckMatch();
    engine::Routine WinSecuence();
    engine::Routine EnableStart();

private:
    void SetupLevel();
    void LeaveLevel();
    void SetupDifficult();
    void GenerateCards();
    void SetUpCards();
    void AddScore();
    void EnableStarts();
    void DisableStarts();
    void SetBoardInteractable(bool on);
    engine::GameObject* CurrentContainer() const;
    int Draw(int count);
};

template <typename T>
std::vector<T> GameController::ShuffleList(const std::vector<T>& list, engine::Random& random) {
    std::vector<T> out = list;
    const int n = static_cast<int>(out.size());
    for (int p = 0; p < n; ++p) {
        const int r = random.Range(0, n);
        std::swap(out[static_cast<std::size_t>(p)], out[static_cast<std::size_t>(r)]);
    }
    return out;
}
