/*
 * Coroutines cycle through pools of scene objects, showing one at a time at a randomly drawn
 * point, while a per-frame step moves their images. Delays are read at each wait and velocities at
 * each frame, so values changed during a game take effect without a restart. Enabling hides the
 * pool and starts the routine. Disabling restores the starting pace but leaves countObjects alone,
 * so the next game goes on from the slot where the last one stopped. An object and its image come
 * from two separately resolved lists and are paired by index alone, so both must be bound in the
 * same order.
 */
#include "games/elevator/generators.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/widgets.hpp"
#include "games/elevator/world_units.hpp"

namespace Zumbalo::ElevatorOfPipo {

namespace {

// A null object is skipped, so a round whose slot is empty keeps its waits and simply shows
// nothing.
void SetActive(GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

void Place(Image* image, engine::Vec3 at) {
    if (image) image->transform().SetLocalPosition(at);
}

}  // namespace

// --- both ------------------------------------------------------------------------------------

void Generator::Inject(const engine::di::Container& container) {
    player = container.Resolve<IPlayerLife>();
}

// The first wait is fixed here; a timeInitial changed after Awake no longer alters it.
void Generator::Awake() {
    delayTimeInitial = engine::WaitSeconds{timeInitial};
}

// Writes out only on success. An index outside the list or an empty handle gives false and leaves
// the caller's value as it was.
bool Generator::PointPosition(int index, engine::Vec3& out) const {
    if (index < 0 || static_cast<std::size_t>(index) >= pointsOrigin.size()) return false;
    const GameObject* point = pointsOrigin[static_cast<std::size_t>(index)].Get();
    if (!point) return false;
    out = point->transform().localPosition();
    return true;
}

// --- sliding objects -------------------------------------------------------------------------

void GeneratorGeneral::Inject(const engine::di::Container& container) {
    Generator::Inject(container);
    objectImages = container.ResolveAll<IObjectsPosition>();
    objectsSceneObjects = container.ResolveAll<IObjectSceneObject>();
    moveSignal = container.Resolve<IMoveSignal>();
    imageSignal = container.Resolve<IImageSignal>();
}

// A routine stopped during its last wait leaves its object active, so the pool is hidden before a
// new routine starts.
void GeneratorGeneral::OnEnable() {
    ResetPosition();
    StartRoutine(RandomInstanceObject(), "RandomInstanceObject");
}

void GeneratorGeneral::OnDisable() {
    timeDelay = kStartTimeDelay;
    objectVelocity = kStartObjectVelocity;
    timeSignal = kStartTimeSignal;
}

void GeneratorGeneral::ResetPosition() {
    for (IObjectSceneObject* o : objectsSceneObjects)
        if (o) SetActive(o->ObjectGame(), false);
}

// One round is warning, wait timeSignal, show, wait timeDelay, hide: 0.7 + 3 = 3.7 seconds at the
// starting pace. Life is checked only between rounds, so a round under way when the player dies
// still runs to its end unless the component is disabled first.
engine::Routine GeneratorGeneral::RandomInstanceObject() {
    co_await delayTimeInitial;
    if (imageSignal)
        if (Image* sign = imageSignal->ImageSignal()) sign->SetEnabled(true);
    while (PlayerAlive()) {
        // The shorter list sets the cycle; entries past it in the longer one are not shown.
        const std::size_t count = std::min(objectsSceneObjects.size(), objectImages.size());
        if (count == 0) co_return;
        if (countObjects < 0 || static_cast<std::size_t>(countObjects) >= count) countObjects = 0;
        const auto index = static_cast<std::size_t>(countObjects);
        IObjectSceneObject* object = objectsSceneObjects[index];
        Image* image = objectImages[index] ? objectImages[index]->ImageObjectGame() : nullptr;

        // Lanes 0 to 2 are on the right edge, lanes 3 and up on the left.
        const int lanes = static_cast<int>(pointsOrigin.size());
        // The ranges count on an exclusive upper bound: with six lanes a left object draws 3, 4 or
        // 5, and any other draws 0, 1 or 2.
        numberRandom = object && object->IsLeft() ? world().random().Range(kRightLanes, lanes)
                                                  : world().random().Range(0, kRightLanes);
        // VerifiDirection steps all active images by this one flag, so it may change only here,
        // after the previous round has hidden its object.
        isLeft = numberRandom > kRightLanes - 1;
        engine::Vec3 lane{};
        const bool laneFound = PointPosition(numberRandom, lane);
        // The lanes are set for a portrait screen; on a wider one they move out to its edges.
        lane.x *= WidthScale(gameObject());
        // The signal goes out while the object is still hidden and carries the already widened
        // position, so the warning and the object agree on the place.
        if (moveSignal && laneFound) moveSignal->SignalObjectGenerated(lane, isLeft, image);

        co_await engine::WaitSeconds{timeSignal};
        GameObject* objectGame = object ? object->ObjectGame() : nullptr;
        // Activated and placed with no wait between, so no Update steps the image from its old
        // spot first. If the lane was missing, it reappears where it last stood.
        SetActive(objectGame, true);
        if (laneFound) Place(image, lane);

        co_await engine::WaitSeconds{timeDelay};
        // A contact may have hidden the object earlier; the wait still runs its full length, so
        // hits do not speed up the rounds.
        SetActive(objectGame, false);
        if (static_cast<std::size_t>(++countObjects) >= count) {
            countObjects = 0;
            ResetPosition();
        }
    }
}

// Objects from the left lanes move right (+x), those from the right lanes move left. The velocity
// is in world units per second and is converted to canvas units before it is applied.
void GeneratorGeneral::VerifiDirection() {
    const float step = (isLeft ? 1.0f : -1.0f) * objectVelocity * world().time().deltaTime *
                       CanvasUnitsPerWorldUnitAcross(gameObject());
    const std::size_t count = std::min(objectsSceneObjects.size(), objectImages.size());
    for (std::size_t i = 0; i < count; ++i) {
        const GameObject* objectGame =
            objectsSceneObjects[i] ? objectsSceneObjects[i]->ObjectGame() : nullptr;
        Image* image = objectImages[i] ? objectImages[i]->ImageObjectGame() : nullptr;
        // Inactive pairs are skipped, so an image stops as soon as its object is hidden.
        if (!objectGame || !objectGame->activeInHierarchy() || !image) continue;
        engine::Transform& t = image->transform();
        t.SetPosition(t.position() + engine::Vec3{step, 0, 0});
    }
}

// --- fruits ----------------------------------------------------------------------------------

void GeneratorFruits::Inject(const engine::di::Container& container) {
    Generator::Inject(container);
    objectFruits = container.ResolveAll<IObjectFruit>();
    imageFruits = container.ResolveAll<IImageFruit>();
}

void GeneratorFruits::OnEnable() {
    ResetPosition();
    StartRoutine(RandomInstanceObject(), "RandomInstanceObject");
}

void GeneratorFruits::OnDisable() {
    velocityFruit = kStartVelocityFruit;
    timeDelay = kStartTimeDelay;
}

void GeneratorFruits::ResetPosition() {
    for (IObjectFruit* f : objectFruits)
        if (f) SetActive(f->ObjectFruit(), false);
}

// Unlike the sliding objects, a fruit comes without a warning, so a round lasts just timeDelay.
// The point is drawn from the whole list, with no split into sides.
engine::Routine GeneratorFruits::RandomInstanceObject() {
    co_await delayTimeInitial;
    while (PlayerAlive()) {
        const std::size_t count = std::min(objectFruits.size(), imageFruits.size());
        if (count == 0) co_return;
        if (countObjects < 0 || static_cast<std::size_t>(countObjects) >= count) countObjects = 0;
        const auto index = static_cast<std::size_t>(countObjects);
        numberRandom = world().random().Range(0, static_cast<int>(pointsOrigin.size()));
        GameObject* fruit = objectFruits[index] ? objectFruits[index]->ObjectFruit() : nullptr;
        SetActive(fruit, true);
        engine::Vec3 point{};
        if (PointPosition(numberRandom, point))
            Place(imageFruits[index] ? imageFruits[index]->ImageFruit() : nullptr, point);

        co_await engine::WaitSeconds{timeDelay};
        SetActive(fruit, false);
        // With three fruits, slot 2 is followed by 3, which wraps to 0.
        if (static_cast<std::size_t>(++countObjects) >= count) countObjects = 0;
    }
}

void GeneratorFruits::MoveFruit() {
    const float step = velocityFruit * world().time().deltaTime * CanvasUnitsPerWorldUnit(gameObject());
    // There is no check for active objects here: a hidden fruit's image keeps sinking until Place
    // puts it back at a point.
    for (IImageFruit* f : imageFruits) {
        Image* image = f ? f->ImageFruit() : nullptr;
        if (!image) continue;
        engine::Transform& t = image->transform();
        t.SetPosition(t.position() - engine::Vec3{0, step, 0});
    }
}

}  // namespace Zumbalo::ElevatorOfPipo
