/*
 * Emits particles, moves and ages them, and draws each as a quad. Play opens a cycle with a burst,
 * Simulate advances the particles and emits more, and Draw derives size and colour from age.
 * Emission and playing are separate states: after Stop the system keeps playing until its last
 * particle dies. New particles wait unplaced until a step or draw gives them the emitter's
 * position.
 */
#include "engine/fx/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"

namespace engine::fx {

void ParticleSystem::Awake() {
    // A particle emitter never takes touches.
    raycastTarget = false;
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // Hidden emitters keep nothing on screen for when they show again.
    Clear();
    playing_ = false;
    emitting_ = false;
}

// While paused this just resumes, with no new burst and the clock kept. During emission it does
// nothing; after Stop it starts a new cycle beside the particles still alive.
void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Rewind() {
    Clear();
    time_ = 0;
    rateCarry_ = 0;
    playing_ = false;
    paused_ = false;
    emitting_ = false;
}

// Whatever would exceed maxParticles is dropped, not queued.
void ParticleSystem::Emit(int count) {
    Random& random = world().random();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        const float half = std::clamp(spreadAngle, 0.0f, 360.0f) / 2;
        // 90 degrees is straight up, so a spreadAngle of 60 gives directions from 60 to 120
        // degrees.
        const float angle = (90.0f + random.Range(-half, half)) * kPi / 180.0f;
        // Speeds vary a little so a burst reads as a cloud, not a ring.
        const float speed = startSpeed * random.Range(0.6f, 1.0f);
        Particle p;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // The floor keeps lifetime above zero, as Draw divides by it.
        p.lifetime = std::max(0.01f, startLifetime * random.Range(0.8f, 1.0f));
        particles_.push_back(p);
    }
}

void ParticleSystem::PlaceNewParticles() {
    const Vec3 origin = transform().position();
    for (auto& p : particles_) {
        if (p.placed) continue;
        p.position = {origin.x, origin.y};
        p.placed = true;
    }
}

std::vector<Vec2> ParticleSystem::particlePositions() const {
    const Vec3 origin = transform().position();
    std::vector<Vec2> out;
    out.reserve(particles_.size());
    for (const auto& p : particles_) out.push_back(p.placed ? p.position : Vec2{origin.x, origin.y});
    return out;
}

void ParticleSystem::Update() { Simulate(world().time().deltaTime); }

void ParticleSystem::Simulate(float dt) {
    if (!playing_ || paused_ || dt <= 0) return;
    // Placed before moving, so a burst from Play starts at the emitter's present position and not
    // at the origin.
    PlaceNewParticles();
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // The dead go before emission, which frees their room under maxParticles.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (emitting_) {
        time_ += dt;
        if (rateOverTime > 0) {
            // The fraction is carried over: at 10 a second and steps of 0.04 the carry is 0.4,
            // 0.8, 1.2, so the third step emits one and keeps 0.2.
            rateCarry_ += rateOverTime * dt;
            const int n = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        if (time_ >= duration) {
            if (looping && duration > 0) {
                // Keeps the overshoot: with duration 1, a time of 2.3 becomes 0.3. A long step
                // over several cycles still gives a single burst.
                time_ = std::fmod(time_, duration);
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    // Particles emitted in this step start here at age 0 and first move in the next one.
    PlaceNewParticles();
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Draw(const ui::DrawContext& ctx) {
    if (particles_.empty()) return;
    // A draw can come before the first step, when the burst has no position yet.
    PlaceNewParticles();
    const platform::Texture* tex = nullptr;
    const float ppu = ctx.platform.pixelsPerUnit();
    if (sprite) {
        // The texture is requested at the start size in pixels, at least 1; growth or shrinking
        // over life just scales the quad.
        const int px = std::max(1, static_cast<int>(std::lround(startSize * ppu)));
        tex = ctx.platform.textures().Get(sprite.path, px, px);
    }
    const Vec3 scale = transform().lossyScale();
    for (const auto& p : particles_) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // With startSize 40 and endSizeScale 0.5, a particle halfway through life measures 30 at
        // scale 1. The x scale sizes both sides, and its sign is dropped so a mirrored emitter
        // still draws.
        const float size = startSize * Lerp(1.0f, endSizeScale, life) * std::fabs(scale.x);
        if (size <= 0) continue;
        Color c{startColor.r * color.r * tint.r, startColor.g * color.g * tint.g, startColor.b * color.b * tint.b,
                startColor.a * color.a * tint.a};
        if (colorOverLifetimeEnabled) {
            const Color g = colorOverLifetime.Evaluate(life);
            // Gradient alpha is clamped before multiplying: a key of 2 with a start alpha of 0.5
            // gives 0.5, not 1.
            c = {c.r * g.r, c.g * g.g, c.b * g.b, c.a * std::clamp(g.a, 0.0f, 1.0f)};
        }
        c.a = std::clamp(c.a * ctx.alpha, 0.0f, 1.0f);
        const float h = size / 2;
        const Vec2 corners[4] = {{p.position.x - h, p.position.y - h},
                                 {p.position.x + h, p.position.y - h},
                                 {p.position.x + h, p.position.y + h},
                                 {p.position.x - h, p.position.y + h}};
        ctx.platform.DrawQuad(tex, corners, c);
    }
}

}  // namespace engine::fx
