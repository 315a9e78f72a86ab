/*
 * Runs the example walker as an endless coroutine and keeps a tally of its arrivals on a text.
 */
#include "host/showcase/example.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"

namespace host::showcase {

// Started by the name given to it in RegisterShowcaseTypes, so the two strings must change
// together.
void ExampleWalker::OnEnable() { StartRoutine(std::string("Walk")); }

engine::Routine ExampleWalker::Walk() {
    for (;;) {
        co_await engine::WaitSeconds{pause};
        engine::Random& random = world().random();
        // The area holds half extents: 400 by 600 allows x from -400 to 400 and y from -600 to
        // 600.
        const engine::Vec3 to{random.Range(-area.x, area.x), random.Range(-area.y, area.y), 0};
        engine::tween::DoLocalMove(transform(), to, stepDuration)
            .SetEase(engine::tween::Ease::OutBack)
            .OnComplete([this] { Arrive(); });
        // Waits out the tween, so one round takes 0.5 + 0.4 = 0.9 seconds with the default values.
        co_await engine::WaitSeconds{stepDuration};
    }
}

void ExampleWalker::Arrive() {
    ++steps;
    onArrived.Invoke();
}

}  // namespace host::showcase

namespace host::showcase {

void ExampleTally::Count() {
    ++count;
    if (auto* text = gameObject().GetComponent<engine::ui::Text>()) text->SetText("Paseos: " + std::to_string(count));
}

}  // namespace host::showcase
