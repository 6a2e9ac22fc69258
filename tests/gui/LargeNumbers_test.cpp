// Numbers far past a new player's, laid out with the real fonts on the real table: the purse,
// level and score stay on their HUD plates (the level inside its badge's disc) and a piece count
// of a hand-edited collection stays beside its piece, and a long spin count inside its badge,
// shrinking as they grow.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/gui/Text.h"
#include "engine/platform/App.h"
#include "engine/render/gl/UiRenderer.h"
#include "game/progression/PrizeManager.h"
#include "game/progression/ScoreManager.h"
#include "game/screen/UIBase.h"
#include "game/startup/Game.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

class LargeNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(renderer.Init(false, &error)) << error;
        app = std::make_unique<App>(TestAppOptions(dir.path()));
        game::RegisterScenes(*app);
        app->LoadSceneNow(game::kFirstScene);
        // The loader shows its screen for a second, then hands over to the table.
        while (app->SceneName() != game::kMainScene && frame < 300) Frames(1);
        Frames(11);
        ASSERT_EQ(app->SceneName(), game::kMainScene);
        app->settings().SetString("OnceOnly", "true");
        app->QueuePress("PlayButton");
        Frames(5 * 60);  // the machine's intro hides the HUD meanwhile
    }
    void TearDown() override {
        if (app) app->Shutdown();
        game::PrizeManager::GetPrizeCollection() = game::PrizeRootTypeList{};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->FixedFrame(++frame, 60);
    }
    GuiRect RectOf(const std::string& name) {
        GameObject* o = app->scene().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<game::UIBase>()->RectElement : GuiRect{};
    }
    // The text item the last GUI pass drew for `text`, laid out as the renderer lays it out;
    // fails when it runs past `width` pixels or onto a second line.
    void ExpectFits(const std::string& text, float width) {
        for (const UiDrawItem& item : app->gui().DrawList()) {
            if (item.kind != UiDrawKind::Text || item.text != text) continue;
            const gl::TextLayout layout = gl::LayoutLabel(*renderer.FontFor(item.bold, item.fontSize), item);
            EXPECT_EQ(layout.lines.size(), 1u) << text;
            EXPECT_LE(layout.Width(), width + 0.5f) << text << " runs off its place";
            return;
        }
        ADD_FAILURE() << "nothing drew " << text;
    }

    Log log;
    gl::PictureCache pictures{log};
    gl::UiRenderer renderer{log, pictures};
    TempDir dir;
    std::unique_ptr<App> app;
    uint64_t frame = 0;
};

TEST_F(LargeNumbers, TheHudsNumbersStayOnTheirPlates) {
    // The largest purse and level end a saved table keeps, and a level that far on.
    game::ScoreManager::instance->SetScoreLoadData(game::ScoreData{"25819", "1000000000", "999999990/1000000000"});
    Frames(2);
    ExpectFits("1000000000", RectOf("CoinsCount").width);
    ExpectFits("999999990/1000000000", RectOf("Score").width);
    // The badge's disc has a radius of 35 of the picture's 112 pixels.
    ExpectFits("25819", RectOf("LevelBadge").width * 70.0f / 112.0f);
}

TEST_F(LargeNumbers, APieceCountStaysBesideItsPiece) {
    game::PrizeManager::GetPrizeCollection().SubTypeList[0] = {1000, 999, 100, 12};
    app->QueuePress("PrizeButton");
    Frames(2);
    // From the count's left end to the next piece.
    const float room = RectOf("1G2").x - RectOf("Count1_1").x;
    ExpectFits("x1000", room);
    ExpectFits("x999", room);
}

TEST_F(LargeNumbers, ASpinCountStaysInsideItsBadgesDisc) {
    app->settings().SetInt("allowedSpins", 123);
    Frames(2);
    // The red disc (radius 25 of the badge's 64 pixels) is 44 pixels wide at the digits' height.
    ExpectFits("123", RectOf("SpinBadge").width * 44.0f / 64.0f);
}

}  // namespace
}  // namespace bt::test
