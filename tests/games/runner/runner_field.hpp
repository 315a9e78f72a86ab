#pragma once
// The runner's tests run on the shared side-scrolling field with the runner's classes, and a
// spawner when a test needs one.
#include <vector>

#include "games/runner/spawner.hpp"
#include "tests/games/shared/kits.hpp"
#include "tests/games/shared/side_field.hpp"

namespace runnertest {

using namespace sidetest;
using namespace Zumbalo::Tobal;

class RunnerField : public Field<RunnerKit> {
  protected:
    // A spawner at the bottom band, 800 wide, over a pool of the given pieces.
    GeneratorObjects* AddSpawner(const std::vector<Image*>& pool, float delayTime, float timeInitial) {
        GameObject* o = world.CreateObject("Spawner", game);
        o->SetActive(false);
        o->transform().SetSizeDelta({800, 100});
        o->transform().SetAnchoredPosition({0, -1100});
        o->AddComponent<Image>();
        auto* spawner = o->AddComponent<GeneratorObjects>();
        for (Image* image : pool) spawner->objects.push_back(image);
        spawner->delayTime = delayTime;
        spawner->timeInitial = timeInitial;
        spawner->score = score;
        o->SetActive(true);
        return spawner;
    }
};

}  // namespace runnertest
