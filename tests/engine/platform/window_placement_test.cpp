/*
 * Pins down three parts of window placement: the rectangle for a first start, the decision whether
 * a remembered one may be reused, and its form as text. The tests share no state and work on plain
 * values, without a real window. Two walk tables of cases; the last writes a placement out, reads
 * it back and then tries malformed lines.
 */
#include "engine/platform/window_placement.hpp"

#include <gtest/gtest.h>

namespace engine::platform {
namespace {

TEST(FirstWindowRect, StandsInPortraitInsideTheUsableArea) {
    struct Case {
        PixelRect usable;
        PixelRect expected;
    };
    // Sizes are cut to whole pixels, not rounded: 90 % of 768 is 691.2 and becomes 691, and 691 *
    // 9 / 16 is 388.7 and becomes 388. The margin is cut too: (768 - 691) / 2 gives 38.
    const Case cases[] = {
        // A 1366x768 laptop: 90 % of the height, 9:16, centred.
        {{0, 0, 1366, 768}, {489, 38, 388, 691}},
        // The same under a top panel: the panel's strip stays free.
        {{0, 27, 1366, 741}, {496, 64, 374, 666}},
        // A second display to the right of the first.
        {{1920, 0, 1024, 600}, {2280, 30, 303, 540}},
        // A display standing in portrait and narrow: the width decides.
        {{0, 0, 400, 2000}, {20, 680, 360, 640}},
    };
    for (const Case& c : cases) {
        const PixelRect r = FirstWindowRect(c.usable);
        EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        EXPECT_GE(r.x, c.usable.x);
        EXPECT_GE(r.y, c.usable.y);
        EXPECT_LE(r.x + r.width, c.usable.x + c.usable.width);
        EXPECT_LE(r.y + r.height, c.usable.y + c.usable.height);
    }
}

TEST(RememberedWindowRect, ComesBackOnlyWhereItsDisplayStillIs) {
    const Display laptop{{0, 0, 1366, 768}, {0, 0, 1366, 740}};
    const Display monitor{{1366, 0, 1920, 1080}, {1366, 0, 1920, 1080}};
    const WindowPlacement onMonitor{{2000, 100, 500, 880}, false, monitor.bounds};
    struct Case {
        const char* what;
        WindowPlacement placement;
        std::vector<Display> displays;
        bool restored;
    };
    // The remembered window ends at x = 2500 and y = 980, so it would still fit the 1280x1024
    // monitor; that case is refused because the stored display bounds no longer match. The window
    // hanging off the laptop reaches x = 1700, past 1366, and the monitor beside it does not make
    // up for that.
    const Case cases[] = {
        {"both displays there", onMonitor, {laptop, monitor}, true},
        {"the monitor unplugged", onMonitor, {laptop}, false},
        {"the monitor at another resolution",
         onMonitor,
         {laptop, {{1366, 0, 1280, 1024}, {1366, 0, 1280, 1024}}},
         false},
        {"a window hanging off its display",
         {{1200, 100, 500, 600}, false, laptop.bounds},
         {laptop, monitor},
         false},
        {"a window too small to use", {{10, 10, 40, 60}, false, laptop.bounds}, {laptop}, false},
        {"no displays known", onMonitor, {}, false},
    };
    for (const Case& c : cases) {
        const auto r = RememberedWindowRect(c.placement, c.displays);
        EXPECT_EQ(r.has_value(), c.restored) << c.what;
        if (r) {
            EXPECT_EQ(*r, c.placement.window) << c.what;
        }
    }
}

TEST(WindowPlacementText, ReadsBackWhatIsWrittenAndRefusesTheRest) {
    const WindowPlacement p{{-20, 35, 430, 700}, true, {-1920, 0, 1920, 1080}};
    EXPECT_EQ(FormatPlacement(p), "-20 35 430 700 1 -1920 0 1920 1080");
    EXPECT_EQ(ParsePlacement(FormatPlacement(p)), p);
    // A line holds exactly nine integers. These fail by count, by a flag other than 0 or 1, by a
    // window or display width that is not positive, or by characters that are not part of a
    // number.
    for (const char* bad : {"", "1 2 3", "10 10 430 700 1 0 0 1366 768 9", "10 10 430 700 2 0 0 1366 768",
                            "10 10 0 700 0 0 0 1366 768", "10 10 430 700 0 0 0 -1366 768",
                            "a b c d e f g h i", "10 10 430 700 0 0 0 1366 768x"})
        EXPECT_FALSE(ParsePlacement(bad)) << bad;
}

}  // namespace
}  // namespace engine::platform
