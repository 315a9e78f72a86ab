/*
 * Takes a snapshot of what is alive in the world and the process and formats it as one line;
 * nothing is kept between calls, so growth shows only when a caller compares snapshots.
 */
#include "host/automation/live_counts.hpp"

#include <dirent.h>

#include <fmt/format.h>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/tween/tweens.hpp"

namespace host {

LiveCounts CountLive(engine::World& world) {
    LiveCounts counts;
    world.ForEachObject(
        [&](engine::GameObject& o) {
            ++counts.objects;
            counts.components += o.components().size();
        },
        true);
    counts.routines = world.routines().Count();
    // A world with no tween system leaves the figure at its default of 0.
    if (const auto* tweens = world.GetSystem<engine::tween::Tweens>()) counts.tweens = tweens->Count();
    counts.threads = CountThreads();
    return counts;
}

std::size_t CountThreads() {
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return 0;
    std::size_t count = 0;
    // The listing also holds "." and "..", which are not threads.
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    return count;
}

std::string FormatCounts(const LiveCounts& c) {
    return fmt::format("objects={} components={} routines={} tweens={} threads={}", c.objects, c.components,
                       c.routines, c.tweens, c.threads);
}

}  // namespace host
