#pragma once
// One visit to the bird scene: the screens the manager switches, the game-over sequence and the
// mascot's intro.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"
#include "engine/tween/easing.hpp"
#include "games/shared/game_flow.hpp"

namespace engine::ui {
class Image;
}

namespace Zumbalo::Nubo {

class Sounds;

class ManagerGame : public SideScroll::ManagerGame {};

// The mascot hops up, bounces down and flies off the top, once per visit; then the start panel.
class AnimationPipo : public engine::Component {
public:
    engine::Handle<ManagerGame> manager;
    engine::Handle<engine::ui::Image> pipo;
    engine::Handle<Sounds> sounds;
    engine::Vec3 direction1{};
    engine::Vec3 direction2{};
    engine::Vec3 direction3{};
    float timeDelay = 0.8f;
    engine::WaitSeconds delay{};

    static constexpr float kFadeSeconds = 0.7f;
    static constexpr double kFirstWait = 0.5;
    static constexpr float kMoveSeconds = 0.6f;

    void Awake() override;
    void Start() override;
    void BuildAnimation(engine::tween::Ease ease, engine::Vec3 vector);
    engine::Routine OrdenAnimation();

private:
    void Finish();
};

}  // namespace Zumbalo::Nubo
