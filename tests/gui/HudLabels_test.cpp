// The HUD's numbers laid out with the real fonts: a purse, level and score far past a new
// player's stay on their plates (the level inside its badge's disc), shrinking as they grow.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/gui/Text.h"
#include "engine/platform/App.h"
#include "engine/render/gl/UiRenderer.h"
#include "game/screen/TableScreens.h"
#include "game/screen/UIBase.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

TEST(HudLabels, LargeNumbersShrinkToStayOnTheirPlates) {
    Log log;
    gl::PictureCache pictures(log);
    gl::UiRenderer renderer(log, pictures);
    std::string error;
    ASSERT_TRUE(renderer.Init(false, &error)) << error;

    TempDir dir;
    App app(TestAppOptions(dir.path()));
    game::TableScreens screens;
    app.RegisterScene("Hud", [&](App&, Scene& scene) { screens = game::BuildTableScreens(scene); });
    ASSERT_TRUE(app.LoadSceneNow("Hud"));
    // The largest purse and level end a saved table keeps, and a level that far on.
    screens.purse->text = "1000000000";
    screens.level->text = "25819";
    screens.score->text = "999999990/1000000000";
    for (uint64_t frame = 1; frame <= 2; ++frame) app.FixedFrame(frame, 60);

    // Where each number may go: the purse and score plates' text areas, the badge's disc.
    const GuiRect badge =
        screens.level->gameObject().Parent()->FindChild("LevelBadge")->GetComponent<game::UIBase>()->RectElement;
    int laidOut = 0;
    for (const UiDrawItem& item : app.gui().DrawList()) {
        if (item.kind != UiDrawKind::Text) continue;
        if (item.text != screens.purse->text && item.text != screens.level->text && item.text != screens.score->text)
            continue;
        ++laidOut;
        const gl::TextLayout layout = gl::LayoutLabel(*renderer.FontFor(item.bold, item.fontSize), item);
        ASSERT_EQ(layout.lines.size(), 1u) << item.text;
        EXPECT_LE(layout.Width(), item.rect.Width() + 0.5f) << item.text << " runs off its plate";
        if (item.text == screens.level->text) {
            // The disc (radius 35 of the 112-pixel badge) holds the whole text box's width.
            EXPECT_LE(item.rect.Width(), badge.width * 70.0f / 112.0f + 0.5f);
        }
    }
    EXPECT_EQ(laidOut, 3);
}

}  // namespace
}  // namespace bt::test
