/*
 * Checks the system services under the platform: finding font files, with and without fontconfig,
 * and noting termination signals for the main loop. The font tests also watch whether the
 * fontconfig library stays loaded, by asking dlopen with RTLD_NOLOAD, which reports a loaded
 * library but does not load one. Loaded libraries and signal handlers belong to the whole process,
 * so some checks depend on what ran before and are left out when fontconfig is already held.
 */
#include "engine/platform/system.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <csignal>
#include <filesystem>

namespace engine::platform {
namespace {

TEST(FontFiles, TheAppsFaceComesFirstAndAStandInLast) {
    const FontFileLists lists = FontFiles("DejaVu Sans");
    struct Case {
        // A reference into lists, which outlives the loop.
        const std::vector<std::string>& files;
        const char* file;
    };
    for (const Case c : {Case{lists.regular, "DejaVuSans.ttf"}, Case{lists.bold, "DejaVuSans-Bold.ttf"}}) {
        ASSERT_FALSE(c.files.empty());
        // fonts-dejavu-core is installed here: found through fontconfig, whatever the path.
        EXPECT_EQ(std::filesystem::path(c.files.front()).filename(), c.file);
        EXPECT_TRUE(std::filesystem::exists(c.files.front())) << c.files.front();
    }
    // A face the system lacks: only what fontconfig offers instead, so text still shows.
    const FontFileLists stand = FontFiles("No Such Face Zumbalo");
    for (const auto* files : {&stand.regular, &stand.bold}) {
        ASSERT_EQ(files->size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(files->front())) << files->front();
    }
}

TEST(FontFiles, TheInstalledFaceIsFoundWithoutFontconfig) {
    const bool heldBefore = ::dlopen(FontconfigLibraryName(), RTLD_NOW | RTLD_NOLOAD) != nullptr;
    const std::optional<FontFileLists> lists = InstalledFontFiles("DejaVu Sans");
    // fonts-dejavu-core is installed here, where Debian puts it.
    ASSERT_TRUE(lists);
    EXPECT_FALSE(lists->lookedUp);
    EXPECT_EQ(lists->regular.front(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(lists->bold.front(), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // If something else held the library before, it is still loaded now and proves nothing about
    // this call.
    if (!heldBefore) {
        EXPECT_EQ(::dlopen(FontconfigLibraryName(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    }
    // Another face is only for fontconfig to find.
    EXPECT_FALSE(InstalledFontFiles("No Such Face Zumbalo"));
}

TEST(FontFiles, FontconfigIsClosedAfterOrLeftAsSomeoneElseHeldIt) {
    if (::dlopen(FontconfigLibraryName(), RTLD_NOW | RTLD_NOLOAD))
        GTEST_SKIP() << "fontconfig is held by this process already";
    ASSERT_FALSE(FontFiles("DejaVu Sans").bold.empty());
    EXPECT_EQ(::dlopen(FontconfigLibraryName(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "left open";

    // Another user of the library, its default configuration in use, keeps it working.
    void* held = ::dlopen(FontconfigLibraryName(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(held, nullptr);
    // decltype uses just the header's types, so the test need not link fontconfig. Linking it
    // would keep it loaded and defeat the check above.
    auto init = reinterpret_cast<decltype(&FcInit)>(::dlsym(held, "FcInit"));
    auto current = reinterpret_cast<decltype(&FcConfigGetCurrent)>(::dlsym(held, "FcConfigGetCurrent"));
    auto fonts = reinterpret_cast<decltype(&FcConfigGetFonts)>(::dlsym(held, "FcConfigGetFonts"));
    auto fini = reinterpret_cast<decltype(&FcFini)>(::dlsym(held, "FcFini"));
    ASSERT_TRUE(init && current && fonts && fini);
    ASSERT_TRUE(init());
    FcConfig* config = current();
    ASSERT_NE(config, nullptr);
    ASSERT_FALSE(FontFiles("DejaVu Sans").regular.empty());
    // The same pointer shows that FontFiles neither shut fontconfig down nor replaced the default
    // configuration under its other user.
    EXPECT_EQ(current(), config);
    FcFontSet* set = fonts(config, FcSetSystem);
    ASSERT_NE(set, nullptr);
    EXPECT_GT(set->nfont, 0);
    // Called before dlclose, as the function lives in the library. The font set belongs to the
    // configuration and is not freed separately.
    fini();
    ::dlclose(held);
}

TEST(TerminationSignals, AreNotedForTheLoopAndDoNotEndTheProcess) {
    EXPECT_EQ(TerminationSignal(), 0);
    CatchTerminationSignals();
    // raise returns only after the handler has run, so the signal can be read on the next line. By
    // default SIGHUP would end the process.
    std::raise(SIGHUP);
    EXPECT_EQ(TerminationSignal(), SIGHUP);
    std::raise(SIGTERM);
    // A later signal replaces the one noted before.
    EXPECT_EQ(TerminationSignal(), SIGTERM);
    EXPECT_STREQ(SignalName(SIGINT), "SIGINT");
}

}  // namespace
}  // namespace engine::platform
