#pragma once
// The character and the counters of one play: its sideways run and turns, the speed level the
// character and every scrolling piece share, the running score, the pickup counter and the
// game's sound sources.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"
#include "games/shared/tuning.hpp"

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

namespace Zumbalo::SideScroll {

class Score;

// Holds the game's numbers; every piece of a game is made with the same ones.
class Tuned {
  public:
    explicit Tuned(const Tuning& tuning) : tuning_(&tuning) {}
    const Tuning& tuning() const { return *tuning_; }

  private:
    const Tuning* tuning_;
};

// The speed level of a play.
class LevelUp : public engine::Component, public Tuned {
  public:
    using Tuned::Tuned;

    engine::Handle<Score> score;
    float velocityLevel = 3;
    int valueValidate = 100;

    void OnEnable() override;
    // At most one step, once the score has passed the threshold; returns the level after it.
    float AdjustLevel();
};

class Mover : public engine::Component, public Tuned {
  public:
    using Tuned::Tuned;

    engine::Handle<LevelUp> levelUp;
    bool isMove = false;
    engine::Handle<engine::fx::ParticleSystem> particle;
    engine::Handle<engine::ui::Image> image;
    engine::Vec3 directionRight{};
    engine::Vec3 directionInitial{};
    engine::Vec3 rotationLeft{};
    engine::Vec3 rotationRight{};
    bool IsLeft = true;
    float delayTime = 4;
    engine::WaitSeconds delay{};
    float velocity = 0;

    bool IsMove() const { return isMove; }
    void SetIsMove(bool move) { isMove = move; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Turns the character around: the picture mirrors and the run reverses. Works while it stands.
    void FlipImage(engine::ui::Image* picture);
    engine::Routine ActiveParticles();
};

class Score : public engine::Component, public Tuned {
  public:
    using Tuned::Tuned;

    engine::Handle<engine::ui::Text> scoreText;
    engine::Handle<Mover> mover;
    float scoreCount = 0;

    float ScoreCount() const { return scoreCount; }
    void SetScoreCount(float value) { scoreCount = value; }

    void Update() override;
    void OnDisable() override;
};

// The pickups of a play, or a purse that outlives the plays.
class Counter : public engine::Component, public Tuned {
  public:
    using Tuned::Tuned;

    engine::Handle<engine::ui::Text> text;
    int count = 0;

    void Update() override;
    void OnDisable() override;
};

// The game's sound sources and its two switches. The music is paused and played, never muted:
// the effects switch leaves it alone.
class Sounds : public engine::Component, public Tuned {
  public:
    using Tuned::Tuned;

    std::vector<engine::Handle<engine::audio::AudioSource>> buttonsAudios;
    engine::Handle<engine::audio::AudioSource> soundGeneral;
    engine::Handle<engine::audio::AudioSource> obstaclesAudio;
    engine::Handle<engine::audio::AudioSource> pickupAudio;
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

    void OnEnable() override;
    void PlayMusicGeneral();
    void PauseMusicGeneral();
    void PlayAudio(engine::audio::AudioSource* audio);
    void DisableAudio() { MuteEffects(true); }
    void EnableAudio() { MuteEffects(false); }

  private:
    void MuteEffects(bool mute);
};

}  // namespace Zumbalo::SideScroll
