// The reward screens in the real renderer, portrait and landscape: the wheel turns under a still
// rim and pin and comes to rest with its result, the level-up banner glows, every announcement
// kind rises in its own place, and the offer and the spin badge show. Set BT_GUI_SHOTS to keep
// the pictures.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/App.h"
#include "game/menus/CoinMachineAnimScript.h"
#include "game/persistence/SharedPreferences.h"
#include "game/progression/InfoViewManager.h"
#include "game/progression/SpinWeelManager.h"
#include "game/screen/UIBase.h"
#include "game/startup/Game.h"
#include "game/table/GameManager.h"
#include "support/GuiFixture.h"

namespace bt::test {
namespace {

class RewardShots : public GuiTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    TempDir dir;
    std::unique_ptr<App> app;
    glm::ivec2 size{0};
    uint64_t frame = 0;

    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        window().Resize(GetParam());
        size = window().PixelSize();
        App::Options o = TestAppOptions(dir.path());
        o.seed = 3;
        o.screenWidth = size.x;
        o.screenHeight = size.y;
        app = std::make_unique<App>(o);
        app->clock.SetDevice(*LocalDateTime::ParseIso("2026-12-24T10:00:00"));
        game::RegisterScenes(*app);
        app->LoadSceneNow(game::kFirstScene);
        // The loader shows its screen for a second, then hands over to the table.
        while (app->SceneName() != game::kMainScene && frame < 300) Frames(1);
        Frames(11);
        ASSERT_EQ(app->SceneName(), game::kMainScene);
        app->settings().SetString("OnceOnly", "true");  // no starting purse offer in the way
        Press("PlayButton");
        Frames(2);
    }
    void TearDown() override {
        if (app) app->Shutdown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->FixedFrame(++frame, 60);
    }
    void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    void Press(const std::string& name) {
        app->QueuePress(name);
        Frames(1);
    }
    gl::RgbaImage Shot(const std::string& name) {
        window().Render(*app);
        gl::RgbaImage image = window().ReadPixels();
        Keep(image, name + "_" + std::to_string(size.x) + "x" + std::to_string(size.y));
        return image;
    }
    GuiRect RectOf(const std::string& name) {
        GameObject* o = app->scene().Find(name);
        EXPECT_NE(o, nullptr) << name;
        auto* e = o ? o->GetComponent<game::UIBase>() : nullptr;
        return e ? e->RectElement : GuiRect{};
    }
    // Whether the last GUI pass drew `picture` over the GUI rectangle `rect`.
    bool Drew(const std::string& picture, const GuiRect& rect) {
        const float h = static_cast<float>(size.y);
        for (const UiDrawItem& item : app->gui().DrawList())
            if (item.picture == picture && std::abs(item.rect.min.x - rect.x) < 1.0f &&
                std::abs(item.rect.max.y - (h - rect.y)) < 1.0f)
                return true;
        return false;
    }
    // The picture's pixel at a GUI point (top-left origin).
    glm::u8vec4 At(const gl::RgbaImage& image, glm::vec2 gui) {
        return ScreenPixel(image, {gui.x, static_cast<float>(size.y) - gui.y});
    }
};

std::string SizeName(const ::testing::TestParamInfo<glm::ivec2>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
}

TEST_P(RewardShots, TheWheelTurnsUnderItsRimAndRestsOnItsResult) {
    Press("WheelEntryButton");
    Frames(2);
    Press("WheelStartButton");
    RunFor(1.0);
    const GuiRect face = RectOf("WheelFace");
    const GuiRect pin = RectOf("WheelPin");
    ASSERT_GT(face.width, 100.0f);
    // A point on the face's segments, halfway out, shows another part of the face as it turns;
    // the pin above it stays as it was.
    const glm::vec2 onFace{face.x + face.width * 0.5f, face.y + face.height * 0.3f};
    const gl::RgbaImage first = Shot("wheel_spinning");
    RunFor(0.1);
    const gl::RgbaImage second = Shot("wheel_spinning_later");
    EXPECT_NE(Describe(At(first, onFace)), Describe(At(second, onFace))) << "the face did not turn";
    EXPECT_EQ(Describe(At(first, pin.Center())), Describe(At(second, pin.Center()))) << "the pin moved";

    Press("WheelStopButton");
    RunFor(9.0);
    ASSERT_EQ(game::SpinWeelManager::instance->actionState, game::ActionState::Stop);
    const gl::RgbaImage rest = Shot("wheel_at_rest");
    EXPECT_TRUE(app->scene().Find("WheelResult"));
    const GuiRect result = RectOf("WheelResult");
    EXPECT_GT(result.y, face.y + face.height * 0.9f) << "the result line is under the wheel, not on it";
    EXPECT_FALSE(LooksFelt(At(rest, face.Center())));
}

TEST_P(RewardShots, LevelUpBannerOverItsGrowingGlow) {
    game::InfoViewManager* info = app->scene().FindObjectOfType<game::InfoViewManager>();
    ASSERT_NE(info, nullptr);
    info->ViewLevelUp();
    RunFor(1.0);
    const gl::RgbaImage image = Shot("level_up");
    const GuiRect banner = RectOf("LevelUpPicture");
    EXPECT_FALSE(LooksFelt(At(image, banner.Center()))) << Describe(At(image, banner.Center()));
    GameObject* glow = app->scene().Find("LevelUpGlow");
    ASSERT_NE(glow, nullptr);
    EXPECT_GT(glow->transform().localScale.x, 0.1f);
}

TEST_P(RewardShots, EveryAnnouncementKindRisesInItsOwnPlace) {
    game::InfoViewManager* info = app->scene().FindObjectOfType<game::InfoViewManager>();
    ASSERT_NE(info, nullptr);
    using game::ViewText;
    for (ViewText kind : {ViewText::Coin, ViewText::BonusCoin, ViewText::CoinsWall, ViewText::CoinsShower,
                          ViewText::GiantCoins, ViewText::Gift, ViewText::BonusXP})
        info->SetViewerText(kind, kind == ViewText::Coin ? 4 : 1);
    RunFor(0.5);
    Shot("announcements");
    const std::vector<std::string> names = {"CoinSource", "BonusCoinSource", "CoinWall", "CoinShower",
                                            "CoinGiant",  "CoinGift",        "BonusXP"};
    const std::vector<std::string> pictures = {"banner_party", "banner_bonuscoin", "banner_walls", "banner_shower",
                                               "banner_giant", "banner_gift",      "banner_xp"};
    std::vector<GuiRect> rects;
    for (const std::string& name : names) {
        const GuiRect r = RectOf(name);
        EXPECT_GT(r.width, 50.0f) << name;
        EXPECT_GE(r.x, 0.0f) << name;
        EXPECT_LE(r.x + r.width, static_cast<float>(size.x)) << name;
        EXPECT_TRUE(Drew(pictures[rects.size()], r)) << name;
        rects.push_back(r);
    }
    // Banners' lettering lies in the middle two thirds of their width: those parts never overlap.
    auto lettering = [](const GuiRect& r) { return GuiRect{r.x + r.width / 6, r.y, r.width * 2 / 3, r.height}; };
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const GuiRect a = lettering(rects[i]);
            const GuiRect b = lettering(rects[j]);
            const bool apart = a.x + a.width <= b.x + 1 || b.x + b.width <= a.x + 1 || a.y + a.height <= b.y + 1 ||
                               b.y + b.height <= a.y + 1;
            EXPECT_TRUE(apart) << names[i] << " and " << names[j] << " overlap";
        }
    // The run's pictures in turn, each in the plain coins' place.
    for (int run : {2, 3}) {
        info->SetViewerText(ViewText::Coin, run);
        Frames(2);
        Shot("announcement_run_" + std::to_string(run));
        EXPECT_TRUE(Drew(run == 2 ? "banner_double" : "banner_triple", RectOf("CoinSource")));
    }
}

TEST_P(RewardShots, SpinBadgeAndTheOfferToBuyASpin) {
    const gl::RgbaImage withSpin = Shot("spin_badge");
    const GuiRect badge = RectOf("SpinBadge");
    EXPECT_FALSE(LooksFelt(At(withSpin, badge.Center())));
    app->settings().SetInt(game::SharedPreferences::allowedSpins, 0);
    Frames(2);
    Shot("get_spin_button");
    Press("GetSpinButton");
    Frames(2);
    ASSERT_TRUE(app->scene().Find("GetASpinPanel"));
    Shot("get_a_spin_offer");
    EXPECT_TRUE(Drew("popup_frame", RectOf("GetASpinFrame")));
    EXPECT_TRUE(Drew("btn_green_medium", RectOf("GetASpinBuyButton")));
}

TEST_P(RewardShots, TheIntroZoomsOntoTheFlashingMarquee) {
    GameObject* intro = app->scene().Find("MachineIntro");
    ASSERT_NE(intro, nullptr);
    intro->GetComponent<game::CoinMachineAnimScript>()->startAnim(false);
    RunFor(0.06 + 15 * 0.08 + 0.32 + 0.1);  // zoomed in, the first flash on
    const gl::RgbaImage image = Shot("intro_flash");
    // The marquee's left beacon, red as it flashes, where the zoomed camera sees it.
    GameObject* beacon = app->scene().Find("MarqueeLeft");
    ASSERT_NE(beacon, nullptr);
    const glm::u8vec4 flash = PixelAt(image, app->scene(), beacon->transform().Position() + glm::vec3(0, 0, -0.2f));
    EXPECT_GT(flash.r, flash.g + 60) << Describe(flash);
    EXPECT_FALSE(app->scene().Find("CentralUIPanel")) << "the controls are away";
    RunFor(3.0);
    Shot("intro_done");
    EXPECT_TRUE(app->scene().Find("CentralUIPanel"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RewardShots, ::testing::Values(glm::ivec2{640, 1136}, glm::ivec2{1280, 720}), SizeName);

}  // namespace
}  // namespace bt::test
