// The classic menu's background is drawn from flat fills and small pictures, yet a skin's
// background picture still fills the whole screen over them, as the one picture it replaces did.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/aplication_setup.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "host/app.hpp"
#include "tests/support/drawn_quads.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

struct FullFrame {
    int opaqueCopies = 0;  // pictures over the whole frame, drawn without blending
    int fills = 0;         // flat colours over the whole frame
};

// What the frame's draw list puts over the whole frame.
FullFrame OverTheWholeFrame(host::App& app, const fs::path& folder, int width, int height) {
    FullFrame found;
    const fs::path list = folder / "draws";
    if (!app.platform().DumpDrawList(list.string())) return found;
    for (const testsupport::DrawnQuad& q : testsupport::ReadDrawnFrame(list).quads) {
        if (!q.read || !q.Covers(width, height)) continue;
        if (q.kind == "fill") ++found.fills;
        else if (q.blend == "none") ++found.opaqueCopies;
    }
    return found;
}

TEST(MenuSkin, ASkinsBackgroundCoversTheDrawnSkyAndHills) {
    testsupport::TempFolder folder("zb-menu-skin");
    host::Options o;
    o.headless = true;
    o.width = 540;
    o.height = 960;
    o.seed = 1;
    o.dataDir = (fs::path(folder.path()) / "data").string();
    host::App app(o);
    ASSERT_NE(app.world().LoadSceneNow("Main", engine::LoadMode::Single), nullptr);
    for (int i = 0; i < 30; ++i) app.Frame(1.0 / 60);
    auto* setup = app.world().FindObjectOfType<AplicationSetup>(true);
    ASSERT_NE(setup, nullptr);
    engine::ui::Image* background = setup->menuBackground.Get();
    ASSERT_NE(background, nullptr);

    // No skin picture: the widget is hidden and the sky is a flat fill over the whole frame.
    EXPECT_FALSE(background->sprite);
    EXPECT_EQ(background->color.a, 0.0f);
    const FullFrame plain = OverTheWholeFrame(app, fs::path(folder.path()) / "plain", o.width, o.height);
    EXPECT_EQ(plain.opaqueCopies, 0);
    EXPECT_EQ(plain.fills, 1);

    // A skin's whole background: one opaque picture over the frame, the sky under it not drawn.
    setup->menuBackgroundS = engine::Sprite{"art/menu/icon_background.svg"};
    setup->UpdateMainMenu();
    for (int i = 0; i < 5; ++i) app.Frame(1.0 / 60);
    EXPECT_EQ(background->color.a, 1.0f);
    const FullFrame skinned = OverTheWholeFrame(app, fs::path(folder.path()) / "skinned", o.width, o.height);
    EXPECT_EQ(skinned.opaqueCopies, 1);
    EXPECT_EQ(skinned.fills, 0);
}

}  // namespace
