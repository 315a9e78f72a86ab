#pragma once
// What a long run watches for growth: the figures that climb when something is left behind
// (an object never destroyed, a routine never stopped, a thread never joined).
#include <cstddef>
#include <string>

namespace engine {
class World;
}

namespace host {

struct LiveCounts {
    std::size_t objects = 0;     // game objects in every loaded scene, inactive ones included
    std::size_t components = 0;  // components on those objects
    std::size_t routines = 0;    // routines the scheduler still runs
    std::size_t tweens = 0;      // tweens still playing or waiting
    std::size_t threads = 0;     // threads of the process
};

LiveCounts CountLive(engine::World& world);
// The threads of this process, from /proc/self/task; 0 where that cannot be read.
std::size_t CountThreads();
// "objects=N components=N routines=N tweens=N threads=N": one word per figure, so a script
// can read it back with a split on spaces and '='.
std::string FormatCounts(const LiveCounts& counts);

}  // namespace host
