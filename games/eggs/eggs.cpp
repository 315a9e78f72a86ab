/*
 * Runs the falling-egg play: eggs get a random palette colour and a spawn point, fall toward the
 * floor, and end in a tap or a landing. OriginPoints switches egg images on one at a time, and an
 * enabled image is what makes Egg::Update move the egg through MoveEgg. Tapping an egg of the
 * floor's colour, or letting one of another colour land, starts the manager's game-over routine.
 * Either way the egg bursts and is set up again after a wait. PaletteSymbol and GeneratorObjects
 * work apart from this loop.
 */
#include "games/eggs/eggs.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/tween/easing.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"
#include "games/eggs/game_flow.hpp"

using engine::Random;
using engine::ui::Image;

// --- palette and floor -----------------------------------------------------------------------

void Colors::AssignColors(Image* image) {
    if (!image || colorsEgg.empty()) return;
    // The index relies on Range leaving out its upper bound: with 4 colours it has to give 0 to 3.
    // An empty palette has returned by now, as it offers no index to pick.
    image->SetColor(
        colorsEgg[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(colorsEgg.size())))]);
}

void Colors::ValidateColors(Image* colorEgg, Image* colorFloor) {
    if (!colorEgg || !colorFloor) return;
    // The draw covers the whole palette, so the floor can get the same colour again. The egg's own
    // colour is not touched.
    if (colorEgg->color == colorFloor->color) AssignColors(colorFloor);
}

void Colors::AssignColorsSystem(Image* image, engine::fx::ParticleSystem* particleSystem) {
    if (!image || !particleSystem) return;
    particleSystem->colorOverLifetimeEnabled = true;
    // The alpha keys are kept unscaled; the renderer draws anything above 1 as opaque.
    particleSystem->colorOverLifetime.SetTwoKeys(image->color, image->color, kParticleAlphaStart,
                                                 kParticleAlphaEnd);
}

// Resolves the binding that RainingEggsInstaller makes. OnEnable colours the floor only if this
// has already run.
void Floor::Inject(const engine::di::Container& container) { colors = container.Resolve<IColors>(); }

void Floor::OnEnable() {
    if (colors && floor) colors->AssignColors(floor.Get());
}

// --- spawn row -------------------------------------------------------------------------------

void OriginPoints::OnEnable() { StartRoutine(ActiveEgg(), "ActiveEgg"); }

// countEgg reaches 4 once ActiveEgg has gone through its slots, and that starts the next cycle.
// Clearing the count after the start loses nothing, because ActiveEgg waits before it first adds
// to it.
void OriginPoints::Update() {
    if (countEgg == kEggsPerCycle) {
        StartRoutine(ActiveEgg(), "ActiveEgg");
        countEgg = 0;
    }
}

void OriginPoints::OnDisable() { countEgg = 0; }

void OriginPoints::EnableImage() { StartRoutine(ActiveEgg(), "ActiveEgg"); }

// Slots 0 to 3 come up about 1, 2, 3 and 4 seconds after the start. A missing or null slot still
// counts; otherwise countEgg would stop short of kEggsPerCycle and Update would not start another
// cycle.
engine::Routine OriginPoints::ActiveEgg() {
    for (int i = 0; i < kEggsPerCycle; ++i) {
        co_await engine::WaitSeconds{kReleaseSeconds};
        if (static_cast<std::size_t>(i) < eggs.size())
            if (Image* image = eggs[static_cast<std::size_t>(i)].Get()) image->SetEnabled(true);
        ++countEgg;
    }
}

// Copies x and y in local coordinates, so the egg and the points line up only if their parents
// share a frame. The egg keeps its z, and with no points or a null pick it stays where it is.
void OriginPoints::InizializatePosition(Image* image) {
    if (!image) return;
    if (rectOriPoints.empty()) {
        engine::log::Error("OriginPoints on {} has no spawn points", gameObject().Path());
        return;
    }
    const int pick = world().random().Range(0, static_cast<int>(rectOriPoints.size()));
    Image* point = rectOriPoints[static_cast<std::size_t>(pick)].Get();
    if (!point) return;
    const engine::Vec3 p = point->transform().localPosition();
    engine::Vec3 at = image->transform().localPosition();
    at.x = p.x;
    at.y = p.y;
    image->transform().SetLocalPosition(at);
}

// --- the fall ----------------------------------------------------------------------------------

float MoveEgg::moveEgg = MoveEgg::kStartMoveEgg;

float MoveEgg::FallDuration() { return std::max(moveEgg, kMinimumMoveEgg); }

void MoveEgg::BuildAnimation() {
    Image* image = egg.Get();
    if (!image) return;
    // With a 0.02 s frame and a duration of 20, t is 0.001 and the out-quart share 1 - (1 - t)^4
    // is about 0.004, so an egg 1000 units from its target moves about 4. FallDuration keeps the
    // divisor at 1 or more.
    const float t = static_cast<float>(world().time().deltaTime) / FallDuration();
    const float e = engine::tween::Evaluate(engine::tween::Ease::OutQuart, t);
    engine::Transform& tr = image->transform();
    const engine::Vec3 p = tr.localPosition();
    tr.SetLocalPosition({p.x + (vector.x - p.x) * e, p.y + (vector.y - p.y) * e, p.z + (vector.z - p.z) * e});
}

void MoveEgg::RandomObject() {
    Image* f = floor.Get();
    if (!f) return;
    const engine::Vec3 fp = f->transform().localPosition();
    const float w = f->transform().size().x;
    // A floor 1000 wide centred on x = 0 gives targets from -400 to 400, the middle 80 percent of
    // its width.
    x = world().random().Range(fp.x - w / kTargetSpread, fp.x + w / kTargetSpread);
    y = fp.y - kBelowFloor;
    vector = {x, y, 0};
}

void MoveEgg::CleanAnimation() {
    engine::tween::KillAllTweens(world());
}

// --- one egg -----------------------------------------------------------------------------------

engine::audio::AudioSource* Egg::AudioColFloor() const { return audioColFloor.Get(); }
void Egg::SetAudioColFloor(engine::audio::AudioSource* source) { audioColFloor = source; }
engine::audio::AudioSource* Egg::AudioClick() const { return audioClick.Get(); }
void Egg::SetAudioClick(engine::audio::AudioSource* source) { audioClick = source; }

void Egg::Awake() {
    eggCollider2D = gameObject().GetComponent<engine::physics::BoxCollider2D>();
    timeDelay = engine::WaitSeconds{kBurstSeconds};
    moveEgg = gameObject().GetComponent<MoveEgg>();
    // Found by a search of the world, whereas Floor gets its palette from the container. Colour
    // matches depend on both drawing from the same colours.
    colors = world().FindObjectOfType<Colors>(true);
}

// Prepares the egg but does not show it; OriginPoints enables the image later. The egg's colour
// must be set before AssignColorsSystem, which copies it into the trail.
void Egg::OnEnable() {
    ShowSmoke(true);
    if (originPoints) originPoints->InizializatePosition(egg.Get());
    if (colors) colors->AssignColors(egg.Get());
    if (moveEgg) moveEgg->RandomObject();
    if (colors) colors->AssignColorsSystem(egg.Get(), particleSmoke.Get());
    SetCollider(true);
}

void Egg::OnDisable() {
    if (egg) egg->SetEnabled(false);
}

void Egg::Update() {
    // The image's enabled flag doubles as the falling state: OriginPoints sets it, while Burst and
    // OnDisable clear it. smokeStreaming_ holds the state last sent to the emitter, so Play and
    // Stop are called on a change rather than on every frame.
    const bool falling = egg && egg->enabled();
    // The trail only streams behind a falling egg; a waiting one is invisible and leaves none.
    if (auto* smoke = particleSmoke.Get(); smoke && smoke->gameObject().activeInHierarchy() && smokeStreaming_ != falling) {
        if (falling) smoke->Play();
        else smoke->Stop();
        smokeStreaming_ = falling;
    }
    if (!falling) return;
    if (moveEgg) moveEgg->BuildAnimation();
    if (colors) colors->AssignColorsSystem(egg.Get(), particleSmoke.Get());
}

void Egg::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!floor || !floor->floor || collision.gameObject != &floor->floor->gameObject()) return;
    StartRoutine(OrderCollision(), "OrderCollision");
}

void Egg::OnClick() { StartRoutine(OrderClick(), "OrderClick"); }

void Egg::EventsGame() { StartRoutine(OrderCollision(), "OrderCollision"); }

// A missing handle gives false, which a tap takes as no match and a landing as a mismatch.
bool Egg::SameColourAsFloor() const {
    return egg && floor && floor->floor && egg->color == floor->floor->color;
}

void Egg::SetCollider(bool on) {
    if (eggCollider2D) eggCollider2D->SetEnabled(on);
}

void Egg::ShowSmoke(bool on) {
    if (!particleSmoke) return;
    particleSmoke->gameObject().SetActive(on);
    // A shown emitter starts streaming again at the egg's next fall.
    smokeStreaming_ = false;
    if (on) particleSmoke->Stop();
}

void Egg::StartGameOver() {
    // The routine is started on the manager, not on the egg, so it does not depend on this egg
    // staying active through the delay.
    if (manager && manager->gameObject().activeInHierarchy()) manager->StartRoutine(manager->EnableGameOver(), "EnableGameOver");
}

// Leaves the egg's colour alone, so both routines can still compare it with the floor afterwards.
// The explosion takes that colour before it plays.
void Egg::Burst() {
    if (egg) egg->SetEnabled(false);
    if (colors) colors->AssignColorsSystem(egg.Get(), particleExplosion.Get());
    if (particleExplosion) particleExplosion->Play();
    if (moveEgg) moveEgg->CleanAnimation();
    ShowSmoke(false);
    SetCollider(false);
}

// The colour test comes before the wait because the egg is recoloured after it. AssignScore must
// precede AdjustLevel, which compares against the new score. The collider returns last, once the
// egg has its new place and target.
engine::Routine Egg::OrderClick() {
    if (audioClick) audioClick->Play();
    Burst();
    if (SameColourAsFloor()) StartGameOver();
    co_await timeDelay;
    if (score) score->AssignScore();
    if (originPoints) originPoints->InizializatePosition(egg.Get());
    if (colors) colors->AssignColors(egg.Get());
    ShowSmoke(true);
    if (moveEgg) moveEgg->RandomObject();
    if (levelUp) levelUp->AdjustLevel();
    SetCollider(true);
}

engine::Routine Egg::OrderCollision() {
    if (audioColFloor) audioColFloor->Play();
    Burst();
    if (!SameColourAsFloor()) StartGameOver();
    // Must follow the comparison above, since it may recolour the floor: a matching egg triggers a
    // new draw, and a mismatch leaves the floor as it is.
    if (colors && floor) colors->ValidateColors(egg.Get(), floor->floor.Get());
    co_await engine::WaitSeconds{kBurstSeconds};
    SetCollider(true);
    if (originPoints) originPoints->InizializatePosition(egg.Get());
    if (colors) colors->AssignColors(egg.Get());
    ShowSmoke(true);
    if (moveEgg) moveEgg->RandomObject();
}

// --- colour symbols --------------------------------------------------------------------------

namespace {

// Colours written as hex digits and as decimals may differ in the last bits.
bool CloseColours(const engine::Color& a, const engine::Color& b) {
    // Half an 8-bit step or so: 128/255 is about 0.50196 and matches a typed 0.502, while
    // neighbouring 8-bit values, 0.0039 apart, stay distinct. Alpha is not compared.
    constexpr float kTolerance = 1.0f / 512;
    return std::abs(a.r - b.r) < kTolerance && std::abs(a.g - b.g) < kTolerance && std::abs(a.b - b.b) < kTolerance;
}

}  // namespace

void PaletteSymbol::LateUpdate() {
    auto* image = gameObject().GetComponent<Image>();
    if (!image || !source) return;
    bool shown = source->isActiveAndEnabled();
    // symbols.size() stands for no match. The loop runs to its end, so the last of several close
    // colours wins.
    std::size_t match = symbols.size();
    for (std::size_t i = 0; i < colors.size() && i < symbols.size(); ++i)
        if (CloseColours(colors[i], source->color)) match = i;
    // A colour without a symbol shows none rather than a wrong one.
    if (match == symbols.size()) shown = false;
    else if (image->sprite.path != symbols[match].path) image->sprite = symbols[match];
    if (image->enabled() != shown) image->SetEnabled(shown);
}

// --- image dropper ---------------------------------------------------------------------------

void GeneratorObjects::Awake() {
    // The wait is fixed here, so a later change to delayTime does not alter it.
    delay = engine::WaitSeconds{delayTime};
    generatorObjects = gameObject().GetComponent<Image>();
    // A width of 600 gives a range of -300 to 300. Without an image both ends are 0 and the drops
    // share x = 0.
    const float w = generatorObjects ? generatorObjects->transform().size().x : 0;
    pointLeft = -0.5f * w;
    pointRight = 0.5f * w;
}

void GeneratorObjects::OnEnable() {
    ResetPosition();
    StartRoutine(RandomInstanceObstacle(), "RandomInstanceObstacle");
}

void GeneratorObjects::ResetPosition() {
    countObstacle = 0;
    for (auto& o : objects)
        if (Image* image = o.Get()) {
            image->SetEnabled(false);
            image->transform().SetLocalPosition(vectorInitial);
        }
}

// Reuses the images in list order: with three, the slots run 0, 1, 2 and then 0 again, moving an
// image back to the top even if it is still in view. An empty list only idles through the waits.
// Clearing live ends the loop after the current wait, and OnEnable is what starts it again.
engine::Routine GeneratorObjects::RandomInstanceObstacle() {
    co_await engine::WaitSeconds{timeInitial};
    while (live) {
        const float px = world().random().Range(pointLeft, pointRight);
        if (static_cast<std::size_t>(countObstacle) < objects.size())
            if (Image* image = objects[static_cast<std::size_t>(countObstacle)].Get()) {
                image->SetEnabled(true);
                image->transform().SetLocalPosition({px, transform().localPosition().y, 0});
            }
        ++countObstacle;
        co_await delay;
        if (static_cast<std::size_t>(countObstacle) >= objects.size()) countObstacle = 0;
    }
}
