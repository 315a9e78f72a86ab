#include "engine/physics/physics_system.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/box_collider_2d.hpp"

namespace engine::physics {
namespace {

// Box2D asserts on degenerate or non-finite input (its Debian build keeps the asserts), so a
// box is never handed over thinner than this or farther out than kFarthest.
constexpr float kMinHalfExtentMetres = 1e-4f;
constexpr float kFarthestUnits = 1e7f;

bool Usable(float v) {
    return std::isfinite(v) && std::fabs(v) <= kFarthestUnits;
}

bool Usable(const OrientedBox& b) {
    return Usable(b.center.x) && Usable(b.center.y) && Usable(b.halfExtents.x) && Usable(b.halfExtents.y) &&
           Usable(b.angle);
}

// The box in metres as Box2D holds it.
struct Placement {
    b2Vec2 position{0, 0};
    b2Vec2 half{0, 0};
    float angle = 0;

    bool operator==(const Placement& o) const {
        return position == o.position && half == o.half && angle == o.angle;
    }
};

Placement ToMetres(const OrientedBox& b) {
    const float k = PhysicsSystem::kMetresPerUnit;
    Placement p;
    p.position = {b.center.x * k, b.center.y * k};
    p.half = {std::max(b.halfExtents.x * k, kMinHalfExtentMetres),
              std::max(b.halfExtents.y * k, kMinHalfExtentMetres)};
    p.angle = b.angle;
    return p;
}

void SetBox(b2PolygonShape& shape, b2Vec2 half) {
    shape.SetAsBox(half.x, half.y);
    // Polygons carry a skin of b2_polygonRadius for the solver; overlap tests include it, which
    // would make boxes a canvas unit apart touch. Sensors never use the solver, so drop it.
    shape.m_radius = 0;
}

}  // namespace

struct PhysicsSystem::Impl final : b2ContactListener, b2ContactFilter {
    struct Body {
        Handle<BoxCollider2D> collider;
        const BoxCollider2D* address = nullptr;  // still comparable after the collider is gone
        const GameObject* owner = nullptr;
        b2Body* body = nullptr;
        Placement placed;
        bool reportedUnusable = false;
    };
    using Pair = std::pair<Handle<BoxCollider2D>, Handle<BoxCollider2D>>;

    World* world = nullptr;
    b2World physics{b2Vec2(0, 0)};
    std::vector<std::unique_ptr<Body>> bodies;  // in attach order, so every run steps the same
    std::vector<Pair> began;

    Impl() {
        physics.SetContactListener(this);
        physics.SetContactFilter(this);
    }

    // Inside the step: only record, game code runs after it.
    void BeginContact(b2Contact* contact) override {
        const Body* a = BodyOf(contact->GetFixtureA());
        const Body* b = BodyOf(contact->GetFixtureB());
        if (a && b) began.emplace_back(a->collider, b->collider);
    }

    // Two boxes on one object are one shape as far as the games are concerned.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Body* a = BodyOf(fa);
        const Body* b = BodyOf(fb);
        return a && b && a->owner != b->owner;
    }

    static Body* BodyOf(b2Fixture* f) { return reinterpret_cast<Body*>(f->GetUserData().pointer); }

    auto Find(const BoxCollider2D* c) {
        return std::find_if(bodies.begin(), bodies.end(), [c](const auto& b) { return b->address == c; });
    }

    void Release(Body& b) {
        if (b.body) physics.DestroyBody(b.body);
        b.body = nullptr;
    }

    void Sync(Body& b) {
        const BoxCollider2D& c = *b.collider;
        const OrientedBox box = c.WorldBox();
        if (!Usable(box)) {
            if (!b.reportedUnusable)
                log::Error(
                    "the box collider on {} is not a finite box (position, rotation or scale); it stays "
                    "where it last was",
                    c.gameObject().Path());
            b.reportedUnusable = true;
            return;
        }
        b.reportedUnusable = false;
        const Placement p = ToMetres(box);
        if (!b.body) {
            Create(b, p);
            return;
        }
        if (p == b.placed) return;
        if (!(p.half == b.placed.half)) {
            // Reshaping in place keeps the contact, so a box that grows (a tween, a pop-in) while
            // touching does not start the touch again. The transform below refreshes its bounds.
            SetBox(*static_cast<b2PolygonShape*>(b.body->GetFixtureList()->GetShape()), p.half);
        }
        b.body->SetTransform(p.position, p.angle);
        b.placed = p;
    }

    void Create(Body& b, const Placement& p) {
        // Contacts are only reported when a dynamic, awake body takes part: every box gets one that
        // nothing pushes (no gravity, sensor fixture) and that never sleeps.
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.gravityScale = 0;
        def.allowSleep = false;
        def.awake = true;
        def.position = p.position;
        def.angle = p.angle;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
        b.body = physics.CreateBody(&def);
        b2PolygonShape shape;
        SetBox(shape, p.half);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = true;
        fixture.density = 0;
        fixture.userData.pointer = reinterpret_cast<uintptr_t>(&b);
        b.body->CreateFixture(&fixture);
        b.placed = p;
    }

    void Step() {
        for (std::size_t i = 0; i < bodies.size();) {
            Body& b = *bodies[i];
            BoxCollider2D* c = b.collider.Get();
            // Colliders come and go through Attach and Detach; this catches one freed without its
            // disable hook.
            if (!c || !c->isActiveAndEnabled()) {
                Release(b);
                bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            Sync(b);
            ++i;
        }
        began.clear();
        const float dt = world ? world->time().fixedDeltaTime : 0.02f;
        physics.Step(dt > 0 ? dt : 0.02f, 1, 1);
    }

    void Deliver() {
        std::vector<Pair> pairs;
        pairs.swap(began);
        for (const auto& [ha, hb] : pairs) {
            // An earlier contact's handler may have switched either collider off.
            const BoxCollider2D* a = ha.Get();
            const BoxCollider2D* b = hb.Get();
            if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
            DeliverTo(ha, hb);
            DeliverTo(hb, ha);
        }
    }

    // Calls every active, enabled component on self's object, telling it about other.
    static void DeliverTo(const Handle<BoxCollider2D>& self, const Handle<BoxCollider2D>& other) {
        const BoxCollider2D* s = self.Get();
        if (!s) return;
        // Handlers may add, disable or destroy components, or free whole scenes: walk handles.
        const auto& list = s->gameObject().components();
        std::vector<Handle<Component>> targets;
        targets.reserve(list.size());
        for (const auto& c : list) targets.emplace_back(c.get());
        for (auto& h : targets) {
            BoxCollider2D* o = other.Get();
            if (!o) return;
            Component* c = h.Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            const Collision2D collision{&o->gameObject(), o};
            try {
                c->OnCollisionEnter2D(collision);
            } catch (...) {
                Component* alive = h.Get();
                ReportUnhandled(std::current_exception(),
                                "OnCollisionEnter2D of a component on " +
                                    (alive ? alive->gameObject().name : std::string("a destroyed object")));
            }
        }
    }
};

PhysicsSystem::PhysicsSystem(World& world) : impl_(std::make_unique<Impl>()) {
    Serve(world);
}

void PhysicsSystem::Serve(World& world) {
    impl_->world = &world;
    // Colliders enabled before the system existed never told it.
    for (BoxCollider2D* c : world.FindObjectsOfType<BoxCollider2D>(false))
        if (c->isActiveAndEnabled()) Attach(*c);
}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::OnFixedStep() {
    impl_->Step();
    impl_->Deliver();
}

std::size_t PhysicsSystem::bodyCount() const {
    return static_cast<std::size_t>(impl_->physics.GetBodyCount());
}

void PhysicsSystem::Attach(BoxCollider2D& collider) {
    auto it = impl_->Find(&collider);
    if (it != impl_->bodies.end()) {
        if ((*it)->collider.Get() == &collider) return;
        // A new collider at a freed one's address: drop the old body.
        impl_->Release(**it);
        impl_->bodies.erase(it);
    }
    auto b = std::make_unique<Impl::Body>();
    b->collider = &collider;
    b->address = &collider;
    b->owner = &collider.gameObject();
    impl_->bodies.push_back(std::move(b));
}

void PhysicsSystem::Detach(BoxCollider2D& collider) {
    auto it = impl_->Find(&collider);
    if (it == impl_->bodies.end()) return;
    impl_->Release(**it);
    impl_->bodies.erase(it);
}

}  // namespace engine::physics
