#pragma once
// The bird and the counters of one play: its flight and turns, the speed level shared with the
// scrolling pieces, the running score, the apple count and the game's sound sources.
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

namespace Zumbalo::Nubo {

class Score;

// The speed level of a play, shared by the bird and every scrolling piece.
class LevelUp : public engine::Component {
public:
    engine::Handle<Score> score;
    float velocityLevel = 3;
    int valueValidate = 100;

    // Each level adds this to the scroll and to the flight.
    static constexpr float kVelocityStep = 0.5f;

    void OnEnable() override;
    // At most one step, once the score has passed the threshold; returns the level after it.
    float AdjustLevel();
};

class MoveBird : public engine::Component {
public:
    engine::Handle<LevelUp> levelUp;
    bool isMove = false;
    engine::Handle<engine::fx::ParticleSystem> particle;
    engine::Handle<engine::ui::Image> bird;
    engine::Vec3 directionRight{};
    engine::Vec3 directionInitial{};
    engine::Vec3 rotationLeft{};
    engine::Vec3 rotationRight{};
    bool IsLeft = true;
    float delayTime = 4;
    engine::WaitSeconds delay{};
    float velocity = 0;

    // The bird flies this much slower than the pieces scroll.
    static constexpr float kSlowerThanScroll = 1;

    bool IsMove() const { return isMove; }
    void SetIsMove(bool move) { isMove = move; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Turns the bird around: the picture mirrors and the flight reverses. Works while it stands.
    void FlipImage(engine::ui::Image* image);
    engine::Routine ActiveParticles();
};

class Score : public engine::Component {
public:
    engine::Handle<engine::ui::Text> scoreText;
    engine::Handle<MoveBird> moveBird;
    float scoreCount = 0;

    static constexpr float kPointsPerSecond = 2;

    float ScoreCount() const { return scoreCount; }
    void SetScoreCount(float value) { scoreCount = value; }

    void Update() override;
    void OnDisable() override;
};

class CountApple : public engine::Component {
public:
    engine::Handle<engine::ui::Text> textApples;
    int countApples = 0;

    int CountApples() const { return countApples; }
    void SetCountApples(int value) { countApples = value; }

    void Update() override;
    void OnDisable() override { countApples = 0; }
};

// The game's sound sources. The music is paused and played, never muted: the effects switch
// leaves it alone.
class Sounds : public engine::Component {
public:
    std::vector<engine::Handle<engine::audio::AudioSource>> buttonsAudios;
    engine::Handle<engine::audio::AudioSource> soundGeneral;
    engine::Handle<engine::audio::AudioSource> obstaclesAudio;
    engine::Handle<engine::audio::AudioSource> applesAudio;

    engine::audio::AudioSource* ObstaclesAudio() const;
    void SetObstaclesAudio(engine::audio::AudioSource* source);
    engine::audio::AudioSource* ApplesAudio() const;
    void SetApplesAudio(engine::audio::AudioSource* source);

    void PlaySoundGeneral();
    void PauseSoundGeneral();
    void PlayAudio(engine::audio::AudioSource* audio);
    void DisableAudio() { MuteEffects(true); }
    void EnableAudio() { MuteEffects(false); }

private:
    void MuteEffects(bool mute);
};

}  // namespace Zumbalo::Nubo
