#include "engine/tween/tweens.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace engine::tween {

struct TweenState {
    Tweens* owner = nullptr;
    std::unique_ptr<Driver> driver;
    Handle<Object> target;
    // Tells a tween that never had a target from one whose target has died: the handle yields null
    // for both, but only the second is dead.
    bool hasTarget = false;

    double duration = 0;
    double delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // negative: endless
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    bool relative = false;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    double delayElapsed = 0;
    double position = 0;  // seconds into the current loop
    int completedLoops = 0;
    // Set once the driver has captured the start value. Until then the delay is still being
    // counted, and SetDelay and SetRelative have an effect.
    bool started = false;
    bool playing = true;
    bool complete = false;
    bool killed = false;

    // Bookkeeping of the tween system.
    std::uint64_t order = 0;
    // The state's own place in tweens_. List iterators survive changes to other nodes, so Compact
    // can erase without searching.
    std::list<std::shared_ptr<TweenState>>::iterator where;
    // Only ever compared as an address, never dereferenced, since the object may be gone by the
    // time Compact looks up the chain.
    const Object* targetKey = nullptr;  // the target as started; its chain in byTarget_
    TweenState* prevOfTarget = nullptr;
    TweenState* nextOfTarget = nullptr;
};

namespace {

// Frame deltas summed in steps of 1/60 miss a round duration by a rounding error; a tween that
// is this close to its end has reached it.
constexpr double kEpsilon = 1e-6;

// completedLoops counts the loops already over, so an odd count means the second, fourth and so on
// is running. Ask before the count goes up at a loop's end, or the direction comes out reversed.
bool Backward(const TweenState& s) {
    return s.loopType == LoopType::Yoyo && s.completedLoops % 2 == 1;
}

// Also holds when SetLoops lowers the count below what has already run: with 3 loops done and a
// new count of 2, 4 >= 2 ends the tween with the current loop.
bool LastLoop(const TweenState& s) {
    return s.loops >= 0 && s.completedLoops + 1 >= s.loops;
}

void Fire(const std::function<void()>& callback, const char* where) {
    if (callback) Guarded(where, callback);
}

}  // namespace

// A driver that throws would throw again every frame: its tween is killed.
template <typename Fn>
bool Tweens::Drive(TweenState& s, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        ReportUnhandled(std::current_exception(), "a tween's getter or setter");
        Retire(s);
        return false;
    }
}

// The state stays allocated and listed until Compact, so callers may go on using their reference.
// The early return keeps a state from being queued twice, which would make Compact erase the same
// node twice.
void Tweens::Retire(TweenState& s) {
    if (s.killed) return;
    s.killed = true;
    retired_.push_back(&s);
}

// Tweens are unlisted only when no pass over them is on the call stack.
struct Tweens::Busy {
    // Passes nest: a Kill from a callback during Update raises the count to 2 and drops it to 1,
    // leaving the list alone until Update itself ends.
    explicit Busy(Tweens& t) : tweens(t) { ++tweens.busy_; }
    ~Busy() {
        if (--tweens.busy_ == 0) tweens.Compact();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    Tweens& tweens;
};

Tweens::Tweens(World& world) : world_(world) {}

Tweens::~Tweens() {
    // Callbacks released below may hold objects whose destructors reach back here.
    auto all = std::move(tweens_);
    // Emptied before anything is released, so a call that reaches back finds no tweens; the killed
    // marks make handles still locked at that point read as inactive.
    tweens_.clear();
    byTarget_.clear();
    retired_.clear();
    for (auto& s : all) s->killed = true;
}

Tween Tweens::Start(std::unique_ptr<Driver> driver, float duration, Object* target) {
    if (!driver) {
        log::Error("a tween was started with nothing to animate");
        return {};
    }
    // A target on its way out would take the tween with it before it ran; it says why instead.
    if (auto* go = dynamic_cast<GameObject*>(target); go && go->closing()) {
        log::Error("a tween on {} was not started: {}", go->Path(), go->ClosingReason());
        return {};
    }
    if (auto* c = dynamic_cast<Component*>(target); c && c->attached() && c->closing()) {
        log::Error("a tween on {} was not started: {}", c->gameObject().Path(), c->ClosingReason());
        return {};
    }
    auto s = std::make_shared<TweenState>();
    s->owner = this;
    s->driver = std::move(driver);
    s->target = target;
    s->hasTarget = target != nullptr;
    s->duration = duration > 0 ? duration : 0;  // also catches NaN
    s->ease = Ease::OutQuad;  // until the tween sets its own
    s->order = nextOrder_++;
    tweens_.push_back(s);
    s->where = std::prev(tweens_.end());
    if (target) {
        TargetChain& chain = byTarget_[target];
        s->targetKey = target;
        s->prevOfTarget = chain.last;
        (chain.last ? chain.last->nextOfTarget : chain.first) = s.get();
        chain.last = s.get();
    }
    return Tween(s);
}

bool Tweens::Alive(const TweenState& s) const {
    return !s.killed && (!s.hasTarget || s.target.Get());
}

void Tweens::OnAnimate() {
    Update(world_.time().deltaTime);
}

void Tweens::Update(float deltaTime) {
    Busy busy(*this);
    // A zero, negative or NaN delta becomes 0, and the tweens are still stepped: one without a
    // delay starts even then.
    const double dt = deltaTime > 0 ? deltaTime : 0.0;
    // Tweens created by callbacks during this pass are appended past `count`: they wait for
    // the next frame, as a routine started during the routine pass does. None leaves the list
    // while the pass is busy.
    const std::size_t count = tweens_.size();
    auto it = tweens_.begin();
    for (std::size_t i = 0; i < count; ++i, ++it) {
        TweenState& s = **it;
        if (s.killed) continue;
        if (!Alive(s)) {
            Retire(s);
            continue;
        }
        Step(s, dt);
    }
}

void Tweens::Step(TweenState& s, double dt) {
    if (!s.playing || s.complete) return;
    if (!s.started) {
        s.delayElapsed += dt;
        if (s.delayElapsed + kEpsilon < s.delay) return;
        // Time beyond the delay counts towards the first loop: with a delay of 0.1 and 0.12
        // elapsed, the tween starts 0.02 seconds in.
        dt = std::max(0.0, s.delayElapsed - s.delay);
        s.delayElapsed = s.delay;
        if (!Begin(s) || !s.playing || s.complete) return;
    }
    s.position += dt;
    // One long frame may end several loops. With a duration of 0.5, a position of 0.45 and a delta
    // of 0.12, the loop ends at 0.57 and the next begins at 0.07.
    while (s.position + kEpsilon >= s.duration) {
        if (LastLoop(s)) {
            Finish(s);
            return;
        }
        if (!Drive(s, [&] { s.driver->ApplyExact(!Backward(s)); })) return;
        s.completedLoops += 1;
        // The time past the loop's end carries into the next loop.
        s.position = std::max(0.0, s.position - s.duration);
        if (s.loopType == LoopType::Incremental) s.driver->Shift();
        Fire(s.onStepComplete, "tween OnStepComplete");
        if (!Alive(s) || !s.playing || s.complete) return;
        // Endless loops of no length take one loop a frame rather than spinning here.
        if (s.duration <= 0 && s.loops < 0) return;
    }
    const float fraction = s.duration > 0 ? static_cast<float>(s.position / s.duration) : 0.0f;
    // A backward loop eases the mirrored fraction, so it retraces the forward curve: 0.14 of the
    // way into it, the curve is read at 0.86.
    const float e = Evaluate(s.ease, Backward(s) ? 1 - fraction : fraction);
    if (!Drive(s, [&] { s.driver->Apply(e); })) return;
    Fire(s.onUpdate, "tween OnUpdate");
}

bool Tweens::Begin(TweenState& s) {
    // The capture must come before OnStart, so that a callback that completes the tween has a
    // start and an end value to work with.
    if (!Drive(s, [&] { s.driver->Capture(s.relative); })) return false;
    s.started = true;
    Fire(s.onStart, "tween OnStart");
    return Alive(s);
}

// Lands on the end of the last loop (completedLoops names it) and completes.
void Tweens::Finish(TweenState& s) {
    // For a yoyo with 2 loops the last one runs backward, so this lands on the start value.
    if (!Drive(s, [&] { s.driver->ApplyExact(!Backward(s)); })) return;
    s.completedLoops += 1;
    s.position = s.duration;
    // Set before the callbacks, so a Complete called from one of them returns at once instead of
    // finishing the tween again. Each callback may also kill the tween or its target, hence the
    // checks between them.
    s.complete = true;
    Fire(s.onUpdate, "tween OnUpdate");
    if (!Alive(s)) return;
    Fire(s.onStepComplete, "tween OnStepComplete");
    if (!Alive(s)) return;
    Fire(s.onComplete, "tween OnComplete");
    // OnComplete may have restarted it.
    if (s.complete && s.autoKill) Retire(s);
}

void Tweens::Complete(TweenState& s) {
    if (!Alive(s) || s.complete) return;
    Busy busy(*this);
    // A tween still in its delay is started first, since the driver needs its captured range to
    // land on the end.
    if (!s.started && !Begin(s)) return;
    if (s.complete) return;  // OnStart completed it
    if (s.loops >= 0) {
        // Makes the moves the skipped loops would have made. With 5 loops and 1 done, k runs from
        // 1 to 3: three shifts, then Finish lands the fifth loop. The skipped loops fire no
        // OnStepComplete of their own.
        if (s.loopType == LoopType::Incremental)
            for (int k = s.completedLoops; k < s.loops - 1; ++k) s.driver->Shift();
        s.completedLoops = std::max(0, s.loops - 1);
    }
    Finish(s);
}

void Tweens::Kill(TweenState& s, bool complete) {
    if (s.killed) return;
    Busy busy(*this);
    // Complete may already have retired the tween, and Retire then does nothing; one with autoKill
    // off is retired only here.
    if (complete) Complete(s);
    Retire(s);
}

void Tweens::Rewind(TweenState& s) {
    if (!Alive(s)) return;
    // Before the start the driver has captured nothing to go back to, so only the counters are
    // reset.
    if (s.started && !Drive(s, [&] { s.driver->Rewind(); })) return;
    s.started = false;
    s.complete = false;
    s.playing = false;
    s.position = 0;
    s.delayElapsed = 0;
    s.completedLoops = 0;
}

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    Busy busy(*this);
    auto chain = byTarget_.find(target);
    if (chain == byTarget_.end()) return 0;
    // The target's tweens as they are now, in start order: tweens started by callbacks during
    // this kill are left alone.
    std::vector<std::shared_ptr<TweenState>> found;
    for (TweenState* s = chain->second.first; s; s = s->nextOfTarget) found.push_back(*s->where);
    int killed = 0;
    for (const auto& s : found) {
        // An earlier tween's callback may have killed this one, and the chain can still hold
        // tweens of a dead object whose address the target now has. Neither kind is counted.
        if (!Alive(*s) || s->target.Get() != target) continue;
        Kill(*s, complete);
        ++killed;
    }
    return killed;
}

int Tweens::Kill(const Transform& target, bool complete) {
    return Kill(&target.gameObject(), complete);
}

int Tweens::KillAll(bool complete) {
    Busy busy(*this);
    int killed = 0;
    const std::size_t count = tweens_.size();
    auto it = tweens_.begin();
    for (std::size_t i = 0; i < count; ++i, ++it) {
        // The copy keeps the state alive through its callbacks, and the pass being busy keeps the
        // iterator valid.
        const std::shared_ptr<TweenState> s = *it;
        if (s->killed) continue;
        if (!Alive(*s)) {
            // Its target is gone: it cannot be completed and goes silently.
            Retire(*s);
            continue;
        }
        Kill(*s, complete);
        ++killed;
    }
    return killed;
}

std::size_t Tweens::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [this](const auto& s) { return Alive(*s); }));
}

std::size_t Tweens::CountOf(const Object* target) const {
    if (!target) return 0;
    auto chain = byTarget_.find(target);
    if (chain == byTarget_.end()) return 0;
    std::size_t count = 0;
    for (const TweenState* s = chain->second.first; s; s = s->nextOfTarget)
        if (Alive(*s) && s->target.Get() == target) ++count;
    return count;
}

std::size_t Tweens::CountOf(const Transform& target) const {
    return CountOf(&target.gameObject());
}

void Tweens::Compact() {
    if (retired_.empty()) return;
    std::vector<TweenState*> retired = std::move(retired_);
    retired_.clear();
    // Tweens are queued in the order they died; sorting unlists them in the order they were
    // started.
    std::sort(retired.begin(), retired.end(), [](const TweenState* a, const TweenState* b) { return a->order < b->order; });
    // Releasing callbacks may run destructors that start or kill tweens: unlist first.
    std::vector<std::shared_ptr<TweenState>> dead;
    dead.reserve(retired.size());
    for (TweenState* s : retired) {
        if (s->targetKey) {
            auto chain = byTarget_.find(s->targetKey);
            (s->prevOfTarget ? s->prevOfTarget->nextOfTarget : chain->second.first) = s->nextOfTarget;
            (s->nextOfTarget ? s->nextOfTarget->prevOfTarget : chain->second.last) = s->prevOfTarget;
            if (!chain->second.first) byTarget_.erase(chain);
            s->prevOfTarget = s->nextOfTarget = nullptr;
            s->targetKey = nullptr;
        }
        // Moving the pointer out first keeps the state alive, so s->where can still be read for
        // the erase.
        dead.push_back(std::move(*s->where));
        tweens_.erase(s->where);
    }
    // Held busy so that a pass begun by a destructor here does not start a second Compact;
    // whatever it retires waits for the next pass to end.
    ++busy_;
    dead.clear();
    --busy_;
}

// --- handle ---------------------------------------------------------------------------------

std::shared_ptr<TweenState> Tween::Lock() const {
    // A retired state can outlive its kill until Compact runs, so a successful lock is not enough.
    // The returned pointer also keeps the state allocated if the caller's own call gets it
    // unlisted.
    auto s = state_.lock();
    return s && s->owner && s->owner->Alive(*s) ? s : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto s = Lock()) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto s = Lock())
        if (!s->started) s->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto s = Lock()) {
        s->loops = loops < 0 ? -1 : std::max(loops, 1);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto s = Lock()) s->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto s = Lock())
        if (!s->started) s->relative = relative;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (auto s = Lock()) s->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto s = Lock()) s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (auto s = Lock()) s->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto s = Lock()) s->onComplete = std::move(callback);
    return *this;
}

void Tween::Play() {
    if (auto s = Lock()) s->playing = true;
}

void Tween::Pause() {
    if (auto s = Lock()) s->playing = false;
}

void Tween::Rewind() {
    if (auto s = Lock()) s->owner->Rewind(*s);
}

void Tween::Restart() {
    if (auto s = Lock()) {
        s->owner->Rewind(*s);
        // The setter may throw during the rewind, which retires the tween.
        if (s->owner->Alive(*s)) s->playing = true;
    }
}

void Tween::Complete() {
    if (auto s = Lock()) s->owner->Complete(*s);
}

void Tween::Kill(bool complete) {
    if (auto s = Lock()) s->owner->Kill(*s, complete);
}

bool Tween::IsActive() const {
    return Lock() != nullptr;
}

bool Tween::IsPlaying() const {
    auto s = Lock();
    // Completion leaves `playing` set, so both flags are needed; for the same reason Play alone
    // does not revive a completed tween.
    return s && s->playing && !s->complete;
}

bool Tween::IsComplete() const {
    auto s = Lock();
    return s && s->complete;
}

int Tween::CompletedLoops() const {
    auto s = Lock();
    return s ? s->completedLoops : 0;
}

float Tween::Duration() const {
    auto s = Lock();
    return s ? static_cast<float>(s->duration) : 0.0f;
}

}  // namespace engine::tween
