#pragma once
// What the child sees and hears of a game: clock, score, combo bar, flying score labels, the
// preparation, start and end animations, sounds and music, and the restart buttons.
#include <vector>

#include "app/shared_behaviours.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/di/container.hpp"
#include "engine/di/pool.hpp"
#include "engine/routine/routine.hpp"
#include "engine/tween/tween.hpp"
#include "games/match3/settings.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace engine::audio {
class AudioSource;
}

// Marks the root of the match-3 game; its first child holds the game content.
class Match3MiniGame : public engine::Component {};

// The flying label with the points of one play.
class UIPoolableScore : public engine::Component, public engine::di::IPoolable<UIPoolableScore> {
public:
    using Factory = engine::di::Factory<UIPoolableScore>;

    engine::Handle<engine::ui::Text> scoreTextTransform;
    engine::Color bonusColor{1, 0.85f, 0.1f, 1};
    engine::Handle<engine::di::Pool<UIPoolableScore>> pool;

    void OnSpawned(engine::di::Pool<UIPoolableScore>* fromPool) override;
    void OnDespawned() override {}
    void SetUp(int finalScore, bool isBonused);
    // Fades the label out and then hands it back.
    void ForceDespawn();

private:
    bool leaving_ = false;
};

namespace Zumbalo::Match3::Detail {

// Lives on across scene loads, the first one created; meant to bring the game back.
class ResetMatch3 : public SingletonObject {
public:
    engine::Handle<Match3MiniGame> match3MiniGame;

    void EnableMatch3() {}
    // Waits for the active scene, then shows the game's content.
    engine::Routine EnableWhenLoaded();
};

}  // namespace Zumbalo::Match3::Detail

namespace Zumbalo::Match3::UI {

class UIMatch3HUD : public engine::Component, public engine::di::Injectable {
public:
    static constexpr const char* kTopScoreKey = "TopScore";

    engine::Handle<engine::ui::Text> timer;
    engine::Handle<engine::ui::Text> currentScore;
    engine::Handle<engine::ui::Text> finalScore;
    engine::Handle<engine::ui::Text> finalTopScore;
    engine::Handle<engine::GameObject> prepareAnim;
    engine::Handle<engine::GameObject> startAnim;
    engine::Handle<engine::GameObject> endStartAnim;
    engine::Handle<engine::GameObject> endFinishAnim;
    engine::AudioClip prepareSound;
    std::vector<engine::AudioClip> matchSounds;
    engine::AudioClip matchFailedSound;
    engine::AudioClip comboMatchSound;
    engine::AudioClip idleMusic;
    engine::AudioClip endMusic;
    engine::Handle<engine::ui::Text> comboText;
    engine::Handle<engine::GameObject> comboBarContainer;
    engine::Handle<engine::GameObject> comboBar;
    engine::Color colorCombo1{0.3f, 0.8f, 1, 1};
    engine::Color colorCombo2{0.4f, 0.9f, 0.4f, 1};
    engine::Color colorCombo3{1, 0.9f, 0.2f, 1};
    engine::Color colorCombo4{1, 0.6f, 0.1f, 1};
    engine::Color colorCombo5{1, 0.3f, 0.4f, 1};
    engine::Handle<engine::GameObject> gridTransform;

    engine::Handle<IMatch3ForUI> match3;
    engine::Handle<engine::audio::AudioSource> fxSource;
    engine::Handle<engine::audio::AudioSource> matchSource;
    engine::Handle<engine::audio::AudioSource> musicSource;
    engine::Handle<engine::ui::Image> barImage;
    engine::tween::Tween progressTween;
    int lastCombo = -1;
    const Match3Settings* settings = nullptr;
    engine::Handle<UIPoolableScore::Factory> scoreFactory;
    engine::Handle<Detail::ResetMatch3> resetMatch3;

    // The best score stored in the world's settings (0 outside any world).
    int TopScore() const;

    void Inject(const engine::di::Container& c) override;
    void PostInject(const engine::di::Container& c) override;
    void PostInject(IMatch3ForUI* game);

    void OnEnable() override;
    void Update() override;
    void InitializedMatch3();

    void OnMatched(int matchSize, int points, engine::Vec3 itemPos);
    void OnMatchPrepare();
    void OnMatchStarted();
    void OnMatchEndStarted();
    void OnMatchEndFinished();
    void OnMatchFailed();
    void OnComboUpdated();

    void ShowScoreVFX(int points, engine::Vec3 itemPos);
    void UpdateProgress(float progress);
    void SetBarColor();
    void ResetTimer();
    engine::Routine DelayedEnd();

    void RestartGame();
    void RestartGameHome();

    // The clip for a play of this many tiles; null when scene data gave too few.
    const engine::AudioClip* MatchSoundFor(int matchSize) const;
    // The play sound's pitch at a combo.
    static float PitchFor(int combo);
};

}  // namespace Zumbalo::Match3::UI
