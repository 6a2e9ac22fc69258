// The table's screens on a headless app: every piece inside the screen and the HUD's pieces apart
// at portrait and landscape sizes, the bell pressed by a tap (and the tap kept from the table),
// the held texts and pictures drawn, and the shop alert's backdrop, buttons, close button and
// click area.
#include "game/screen/TableScreens.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/platform/App.h"
#include "game/screen/UIBase.h"
#include "game/screen/UIManager.h"
#include "game/screen/UIPressRelay.h"
#include "game/table/Bell.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

// Notes, every frame, whether the table would have been told to leave the pointer alone.
class ConsumeRecorder : public Cloneable<ConsumeRecorder, Behaviour> {
public:
    std::vector<bool> consumed;
    void Update() override { consumed.push_back(app().input().PointerConsumedByUI()); }
};

// Stands in for the panel switcher: notes the shop alert buttons it is told about.
class AlertButtonsProbe : public Cloneable<AlertButtonsProbe, Behaviour> {
public:
    std::vector<std::string> pressed;
    bool OnUiEvent(std::string_view handler, GameObject& sender) override {
        if (handler != "ShopAlertButtons") return false;
        pressed.push_back(sender.name);
        return true;
    }
};

class TableScreensTest : public ::testing::Test {
protected:
    TempDir dir;
    std::unique_ptr<App> app;
    game::TableScreens screens;
    ConsumeRecorder* recorder = nullptr;
    AlertButtonsProbe* switcher = nullptr;
    uint64_t frame = 0;

    void Start(int w = 640, int h = 1136) {
        App::Options o = TestAppOptions(dir.path());
        o.screenWidth = w;
        o.screenHeight = h;
        app = std::make_unique<App>(o);
        app->RegisterScene("Screens", [this](App&, Scene& scene) {
            recorder = &scene.CreateObject("Recorder").AddComponent<ConsumeRecorder>();
            GameObject& target = scene.CreateObject("ButtonActions");
            switcher = &target.AddComponent<AlertButtonsProbe>();
            screens = game::BuildTableScreens(scene, {target.Ref()});
        });
        ASSERT_TRUE(app->LoadSceneNow("Screens"));
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->FixedFrame(++frame, 60);
    }
    GuiRect RectOf(const std::string& name) {
        GameObject* o = app->scene().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<game::UIBase>()->RectElement : GuiRect{};
    }
    // A quick tap at a GUI point, as the headless runner gives it; runs its two frames.
    void Tap(glm::vec2 gui) {
        const glm::vec2 p{gui.x, static_cast<float>(app->ScreenHeight()) - gui.y};
        app->input().PointerDown(p);
        app->input().PointerUp(p);
        Frames(2);
    }
    void TapOn(const std::string& name) { Tap(RectOf(name).Center()); }
    bool AlertShown() { return screens.shopAlert.Get()->ActiveSelf(); }
    bool Drawn(const std::string& picture) {
        const auto& items = app->gui().DrawList();
        return std::any_of(items.begin(), items.end(), [&](const UiDrawItem& i) { return i.picture == picture; });
    }
};

struct Size {
    int w, h;
};

class TableScreensOnScreens : public TableScreensTest, public ::testing::WithParamInterface<Size> {};

TEST_P(TableScreensOnScreens, EveryPieceLiesInsideTheScreen) {
    const auto [w, h] = GetParam();
    Start(w, h);
    auto expectInside = [&](const char* when) {
        for (const UiDrawItem& i : app->gui().DrawList()) {
            const std::string what = i.picture.empty() ? "text " + i.text : i.picture;
            EXPECT_GE(i.rect.min.x, -0.5f) << what << " " << when;
            EXPECT_GE(i.rect.min.y, -0.5f) << what << " " << when;
            EXPECT_LE(i.rect.max.x, w + 0.5f) << what << " " << when;
            EXPECT_LE(i.rect.max.y, h + 0.5f) << what << " " << when;
        }
    };
    expectInside("HUD");
    for (const char* picture : {"hud_purse", "hud_score", "hud_level_badge", "bell_idle", "bell_ring_track",
                                "bell_ring_fill", "levelbar_frame", "levelbar_fill", "icon_timer"})
        EXPECT_TRUE(Drawn(picture)) << picture;
    EXPECT_FALSE(Drawn("shop_alert"));
    const GuiRect bell = RectOf("Bell");
    EXPECT_GT(bell.x, w * 0.5f);  // bottom right
    EXPECT_GT(bell.y, h * 0.6f);
    EXPECT_LT(RectOf("CoinsCount").y, h * 0.15f);
    // The HUD's pieces lie apart (labels, bar, icon and bell lie on their own plate or ring), but
    // for the level badge, whose rays reach down over the tap row as it is drawn.
    const std::vector<std::string> pieces{"PursePlate", "LevelBadge", "ScorePlate", "TimerPlate", "TapSlot1",
                                          "TapSlot2",   "TapSlot3",   "TapSlot4",   "TapSlot5",   "BellRingTrack"};
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            if (pieces[i] == "LevelBadge" && pieces[j].starts_with("TapSlot")) continue;
            const GuiRect a = RectOf(pieces[i]), c = RectOf(pieces[j]);
            const bool apart = a.x + a.width <= c.x + 0.5f || c.x + c.width <= a.x + 0.5f ||
                               a.y + a.height <= c.y + 0.5f || c.y + c.height <= a.y + 0.5f;
            EXPECT_TRUE(apart) << pieces[i] << " overlaps " << pieces[j];
        }

    screens.shopAlert.Get()->SetActive(true);
    Frames(1);
    expectInside("alert");
    const auto& items = app->gui().DrawList();
    auto backdrop = std::find_if(items.begin(), items.end(), [&](const UiDrawItem& i) {
        return i.picture.empty() && i.kind == UiDrawKind::Image && i.rect.Size() == glm::vec2(w, h);
    });
    ASSERT_NE(backdrop, items.end());
    auto alert =
        std::find_if(items.begin(), items.end(), [](const UiDrawItem& i) { return i.picture == "shop_alert"; });
    auto purse = std::find_if(items.begin(), items.end(), [](const UiDrawItem& i) { return i.picture == "hud_purse"; });
    EXPECT_LT(purse, backdrop);  // the HUD lies under the dimmed backdrop, the alert over it
    EXPECT_LT(backdrop, alert);
}

// Portrait screens scale the layout by the width; landscape windows lay it out as a column as
// tall as the window, scaled by the height.
INSTANTIATE_TEST_SUITE_P(Screens, TableScreensOnScreens,
                         ::testing::Values(Size{640, 1136}, Size{1080, 1920}, Size{768, 1024}, Size{1080, 2340},
                                           Size{1280, 720}, Size{1920, 1080}, Size{1000, 1000}, Size{900, 1000}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

TEST_F(TableScreensTest, ATapOnTheBellPressesItAndIsKeptFromTheTable) {
    Start();
    game::Bell& bell = *screens.bell.Get();
    screens.bellIndicator->SetFillAmount(1.0f);
    recorder->consumed.clear();
    TapOn("Bell");
    EXPECT_NEAR(bell.Charge(), 0.67f, 1e-4f);
    EXPECT_EQ(recorder->consumed, (std::vector<bool>{true, true}));

    recorder->consumed.clear();
    Tap({320, 600});  // the table, between the HUD and the bell
    EXPECT_EQ(recorder->consumed, (std::vector<bool>{false, false}));
    EXPECT_NEAR(bell.Charge(), 0.67f, 1e-4f);

    app->QueuePress("Bell");  // the headless runner's "press Bell"
    Frames(1);
    EXPECT_NEAR(bell.Charge(), 0.34f, 1e-4f);
    EXPECT_FALSE(app->log.Contains("press: no interactable button named \"Bell\""));
}

TEST_F(TableScreensTest, TheBellStaysCentredAndSizedWhilePulsing) {
    Start(1080, 1920);
    game::Bell& bell = *screens.bell.Get();
    const GuiRect rest = RectOf("Bell");
    EXPECT_NEAR(rest.width, 128.0f * 1080.0f / 640.0f, 1e-2f);
    screens.bellIndicator->SetFillAmount(1.0f);
    GuiRect small = rest;
    for (int i = 0; i < 60 && small.width >= rest.width; ++i) {
        Frames(1);
        small = RectOf("Bell");
    }
    ASSERT_LT(small.width, rest.width);  // the pulse shrank it
    EXPECT_NEAR(small.Center().x, rest.Center().x, 1e-2f);
    EXPECT_NEAR(small.Center().y, rest.Center().y, 1e-2f);
    TapOn("Bell");  // a press puts the bell back to the size it woke with: the screen's
    EXPECT_FLOAT_EQ(bell.transform().localScale.x, 1080.0f / 640.0f);
}

TEST_F(TableScreensTest, WhatTheTableWritesIsWhatIsDrawn) {
    Start();
    screens.purse->text = "125";
    screens.tapSlots[1]->picture = "tapslot_used";
    screens.levelBar->SetFillAmount(0.5f);
    screens.bellIndicator->SetFillAmount(0.25f);
    Frames(1);
    const auto& items = app->gui().DrawList();
    auto find = [&](auto pred) { return std::find_if(items.begin(), items.end(), pred); };
    EXPECT_NE(find([](const UiDrawItem& i) { return i.text == "125"; }), items.end());
    EXPECT_EQ(
        std::count_if(items.begin(), items.end(), [](const UiDrawItem& i) { return i.picture == "tapslot_used"; }), 1);
    auto bar = find([](const UiDrawItem& i) { return i.picture == "levelbar_fill"; });
    ASSERT_NE(bar, items.end());
    EXPECT_EQ(bar->fill.type, ImageType::Filled);
    EXPECT_EQ(bar->fill.method, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(bar->fill.amount, 0.5f);
    auto ring = find([](const UiDrawItem& i) { return i.picture == "bell_ring_fill"; });
    ASSERT_NE(ring, items.end());
    EXPECT_EQ(ring->fill.method, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(ring->fill.amount, 0.25f);
}

// Hiding the alert on a press beside it is the table controller's (tests/game/TableRules_test).
TEST_F(TableScreensTest, ShopAlertBackdropTakesEveryPressWhileItsButtonsKeepTheirActions) {
    Start();
    game::Bell& bell = *screens.bell.Get();
    screens.bellIndicator->SetFillAmount(1.0f);
    screens.shopAlert.Get()->SetActive(true);
    Frames(1);

    recorder->consumed.clear();
    TapOn("FreeCoinsButton");
    TapOn("ShopButton");
    EXPECT_EQ(switcher->pressed, (std::vector<std::string>{"FreeCoinsButton", "ShopButton"}));
    EXPECT_TRUE(AlertShown());  // the handler decides; this one leaves it open
    EXPECT_EQ(recorder->consumed, (std::vector<bool>{true, true, true, true}));

    recorder->consumed.clear();
    TapOn("ShopAlertPicture");  // not a button: the backdrop under it takes the press
    TapOn("Bell");              // the bell lies under the backdrop now
    EXPECT_EQ(recorder->consumed, (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(AlertShown());
    EXPECT_FLOAT_EQ(bell.Charge(), 1.0f);

    TapOn("CloseButton");
    EXPECT_FALSE(AlertShown());
    EXPECT_EQ(switcher->pressed.size(), 2u);
}

// A title that has to shrink to fit (a long translation) still leaves the ribbon's rivets and
// the plaque's rim clear, portrait and landscape.
TEST_F(TableScreensTest, TheAlertsTitleFitsOnItsRibbonsPlaqueBetweenTheRivets) {
    for (glm::ivec2 size : {glm::ivec2{640, 1136}, glm::ivec2{1280, 720}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        if (app) app->Shutdown();
        Start(size.x, size.y);
        screens.shopAlert.Get()->SetActive(true);
        Frames(1);
        const GuiRect ribbon = RectOf("ShopAlertRibbon");
        const GuiRect title = RectOf("ShopAlertTitle");
        ASSERT_GT(ribbon.width, 100.0f);
        // In the ribbon's picture (440 x 100) the plaque spans x 52-388 and y 6-80, its rivets
        // x 62-70 and 370-378.
        const float u = ribbon.width / 440.0f;
        EXPECT_GE(title.x, ribbon.x + 70.0f * u);
        EXPECT_LE(title.x + title.width, ribbon.x + 370.0f * u);
        EXPECT_GE(title.y, ribbon.y + 5.0f * u);
        EXPECT_LE(title.y + title.height, ribbon.y + 81.0f * u);
    }
}

TEST_F(TableScreensTest, AlertButtonsWithoutATargetSayWhichHandlerIsMissing) {
    Start();
    for (auto& relay : screens.shopAlertButtons) relay->Target = {};
    screens.shopAlert.Get()->SetActive(true);
    Frames(1);
    TapOn("ShopButton");
    EXPECT_TRUE(app->log.Contains("Button ShopButton: the target of ShopAlertButtons is not set"));
    EXPECT_TRUE(AlertShown());
}

}  // namespace
}  // namespace bt::test
