#pragma once
// A particle emitter: bursts of simple sprites that fly out, fall, fade and die. It is drawn
// like any other graphic, in the hierarchy's order.
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/fx/gradient.hpp"
#include "engine/ui/widgets.hpp"

namespace engine::fx {

class ParticleSystem : public ui::Graphic {
public:
    // Emission cycle.
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    int burstCount = 20;       // particles emitted at the start of every cycle
    float rateOverTime = 0;    // further particles a second while emitting
    int maxParticles = 500;
    // Each particle.
    float startLifetime = 0.75f;
    float startSpeed = 400;    // canvas units a second
    float startSize = 40;
    float endSizeScale = 1;    // size at the end of a particle's life, as a share of its start size
    Color startColor = Color::White();
    float gravity = 0;         // canvas units a second squared, downwards
    float spreadAngle = 360;   // degrees around straight up in which particles leave
    Sprite sprite;             // empty draws filled squares
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void Draw(const ui::DrawContext& ctx) override;

    // The burst leaves from where the emitter stands when it first steps or draws, so an
    // emitter placed in the same frame as Play bursts from its new place.
    void Play();
    // Emits no more; the particles alive finish their lives.
    void Stop();
    void Pause();
    // Removes every particle.
    void Clear();
    // Back to time 0 with no particles, not playing.
    void Rewind();

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    float time() const { return time_; }
    std::size_t particleCount() const { return particles_.size(); }
    // Where the live particles are, in world canvas units.
    std::vector<Vec2> particlePositions() const;
    // Advances by dt as a frame would (tests and previews).
    void Simulate(float dt);

private:
    struct Particle {
        Vec2 position;  // canvas units, world space: a moving emitter leaves its particles behind
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        bool placed = false;  // still waiting to leave from the emitter's present position
    };
    void Emit(int count);
    void PlaceNewParticles();

    std::vector<Particle> particles_;
    float time_ = 0;
    float rateCarry_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
};

}  // namespace engine::fx
