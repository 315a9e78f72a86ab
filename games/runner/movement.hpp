#pragma once
// Tobal and the counters of one play: its sideways run and turns, the speed level shared with
// the rising pieces, the running score, the coin purse and the game's sound sources.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace engine::fx {
class ParticleSystem;
}
namespace engine::audio {
class AudioSource;
}

namespace Zumbalo::Tobal {

class Score;

// The speed level of a play, shared by Tobal and every rising piece.
class LevelUp : public engine::Component {
  public:
    engine::Handle<Score> score;
    float velocityLevel = 3;
    int valueValidate = 100;

    // Each level adds this to the rise and to the run.
    static constexpr float kVelocityStep = 1;

    void OnEnable() override;
    // At most one step, once the score has passed the threshold; returns the level after it.
    float AdjustLevel();
};

class Tobal : public engine::Component {
  public:
    engine::Handle<LevelUp> levelUp;
    bool isMove = false;
    engine::Handle<engine::fx::ParticleSystem> particle;
    engine::Handle<engine::ui::Image> tobal;
    engine::Vec3 directionRight{};
    engine::Vec3 directionInitial{};
    engine::Vec3 rotationLeft{};
    engine::Vec3 rotationRight{};
    bool IsLeft = true;
    float delayTime = 4;
    engine::WaitSeconds delay{};
    float velocity = 0;

    // Tobal runs this much slower than the pieces rise.
    static constexpr float kSlowerThanRise = 0.5f;

    bool IsMove() const { return isMove; }
    void SetIsMove(bool move) { isMove = move; }
    engine::ui::Image* Tobal1() const;
    void SetTobal1(engine::ui::Image* image);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Every tap may raise the level, running or not; then the picture and the run turn around.
    void FlipImage(engine::ui::Image* image);
    engine::Routine ActiveParticles();
};

class Score : public engine::Component {
  public:
    engine::Handle<engine::ui::Text> scoreText;
    engine::Handle<Tobal> tobal;
    float scoreCount = 0;

    static constexpr float kPointsPerSecond = 10;

    float ScoreCount() const { return scoreCount; }
    void SetScoreCount(float value) { scoreCount = value; }

    void Update() override;
    void OnDisable() override;
};

// The purse the store spends: it is never emptied by a new play.
class CountCoins : public engine::Component {
  public:
    engine::Handle<engine::ui::Text> textCoins;
    int countCoin = 0;

    int CountCoin() const { return countCoin; }
    void SetCountCoin(int value) { countCoin = value; }

    void Update() override;
};

// The game's sound sources and its two switches. The music is paused and played, never muted:
// the effects switch leaves it alone.
class Sounds : public engine::Component {
  public:
    std::vector<engine::Handle<engine::audio::AudioSource>> buttonsAudios;
    engine::Handle<engine::audio::AudioSource> soundGeneral;
    engine::Handle<engine::audio::AudioSource> obstaclesAudio;
    engine::Handle<engine::audio::AudioSource> coinAudio;
    bool validateClickSound = true;
    bool validateClickMusic = true;

    engine::audio::AudioSource* ObstaclesAudio() const;
    void SetObstaclesAudio(engine::audio::AudioSource* source);
    engine::audio::AudioSource* ApplesAudio() const;
    void SetApplesAudio(engine::audio::AudioSource* source);
    bool ValidateClickSound() const { return validateClickSound; }
    void SetValidateClickSound(bool on) { validateClickSound = on; }
    bool ValidateClickMusic() const { return validateClickMusic; }
    void SetValidateClickMusic(bool on) { validateClickMusic = on; }

    void OnEnable() override { PlayMusicGeneral(); }
    void PlayMusicGeneral();
    void PauseMusicGeneral();
    void PlayAudio(engine::audio::AudioSource* audio);
    void DisableAudio() { MuteEffects(true); }
    void EnableAudio() { MuteEffects(false); }

  private:
    void MuteEffects(bool mute);
};

}  // namespace Zumbalo::Tobal
