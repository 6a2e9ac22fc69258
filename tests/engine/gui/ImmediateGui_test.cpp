// The immediate-mode GUI without a window: clicks from mouse, touch and the headless tap, the
// topmost-button rule, press arbitration before Update, presses by name, the draw list's
// coordinates and the GUI matrix, picture sizes.
#include "engine/gui/ImmediateGui.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

constexpr int kW = 640, kH = 1136;

// GUI points (top-left) to the screen points input is fed with (bottom-left).
glm::vec2 Screen(glm::vec2 gui) { return {gui.x, static_cast<float>(kH) - gui.y}; }

class ImmediateGuiTest : public ::testing::Test {
protected:
    test::BareScene s;
    ImmediateGui gui{s.scene, {kW, kH}};
    Input input;

    // One frame: this frame's input, then a pass that declares the controls.
    void Frame(const std::function<void()>& pass) {
        input.BeginFrame();
        gui.BeginFrame(input);
        pass();
        gui.EndFrame();
    }
    static GuiStyle ButtonStyle() {
        GuiStyle style;
        style.normal.background = {"btn", {100, 40}};
        style.hover.background = {"btn_hover", {100, 40}};
        style.active.background = {"btn_pressed", {100, 40}};
        return style;
    }
    // Runs `frames` frames of one button at `rect`, feeding events before each frame; returns
    // the frames (0-based) in which it reported a click.
    std::vector<int> ClicksOf(GuiRect rect, const std::vector<std::function<void()>>& feedPerFrame) {
        std::vector<int> clicks;
        for (size_t f = 0; f < feedPerFrame.size(); ++f) {
            if (feedPerFrame[f]) feedPerFrame[f]();
            Frame([&] {
                if (gui.Button(rect, "OK", ButtonStyle(), {7, "Ok"})) clicks.push_back(static_cast<int>(f));
            });
        }
        return clicks;
    }
};

const GuiRect kButton{100, 200, 100, 40};
const glm::vec2 kInside = Screen({150, 220});
const glm::vec2 kOutside = Screen({400, 600});

struct ClickCase {
    const char* name;
    std::function<void(Input&)> first;   // fed before frame 1 (frame 0 lays the button out)
    std::function<void(Input&)> second;  // fed before frame 2
    std::vector<int> clicks;
};

class ButtonClicks : public ImmediateGuiTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClicks, CompleteOnTheReleaseFrameOnly) {
    const ClickCase& c = GetParam();
    auto feed = [&](const std::function<void(Input&)>& f) {
        return std::function<void()>([&, f] {
            if (f) f(input);
        });
    };
    EXPECT_EQ(ClicksOf(kButton, {nullptr, feed(c.first), feed(c.second), nullptr}), c.clicks) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    ImmediateGui, ButtonClicks,
    ::testing::Values(
        ClickCase{"mouse down then up",
                  [](Input& i) { i.PointerDown(kInside); },
                  [](Input& i) { i.PointerUp(kInside); },
                  {2}},
        // The headless runner queues both at once; the input splits them over two frames.
        ClickCase{"headless tap",
                  [](Input& i) {
                      i.PointerDown(kInside);
                      i.PointerUp(kInside);
                  },
                  nullptr,
                  {2}},
        ClickCase{"touch tap",
                  [](Input& i) {
                      i.TouchBegin(3, kInside);
                      i.TouchEnd(3, kInside);
                  },
                  nullptr,
                  {2}},
        ClickCase{
            "released outside", [](Input& i) { i.PointerDown(kInside); }, [](Input& i) { i.PointerUp(kOutside); }, {}},
        ClickCase{
            "pressed outside", [](Input& i) { i.PointerDown(kOutside); }, [](Input& i) { i.PointerUp(kInside); }, {}},
        ClickCase{"touch canceled",
                  [](Input& i) { i.TouchBegin(1, kInside); },
                  [](Input& i) { i.TouchEnd(1, kInside, /*canceled=*/true); },
                  {}},
        ClickCase{"second finger does not steal the press",
                  [](Input& i) { i.TouchBegin(1, kInside); },
                  [](Input& i) {
                      i.TouchBegin(2, kOutside);
                      i.TouchEnd(1, kInside);
                  },
                  {2}}),
    [](const auto& info) { return test::CaseName(info.param.name); });

TEST_F(ImmediateGuiTest, AButtonNotDrawnInTheLastPassCannotTakeAPress) {
    // The press lands on the frame the button first appears: it was not there to be hit.
    input.PointerDown(kInside);
    input.PointerUp(kInside);
    std::vector<int> clicks = ClicksOf(kButton, {nullptr, nullptr, nullptr});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ImmediateGuiTest, TheTopmostButtonTakesAPressWhereButtonsOverlap) {
    const GuiRect under{0, 0, 300, 300}, over{100, 100, 50, 50};
    std::vector<std::string> clicked;
    auto pass = [&] {
        if (gui.Button(under, "", ButtonStyle(), {1, "Under"})) clicked.push_back("Under");
        if (gui.Button(over, "", ButtonStyle(), {2, "Over"})) clicked.push_back("Over");
    };
    Frame(pass);
    for (glm::vec2 p : {glm::vec2(120, 120), glm::vec2(20, 20)}) {
        input.PointerDown(Screen(p));
        input.PointerUp(Screen(p));
        Frame(pass);
        Frame(pass);
    }
    EXPECT_EQ(clicked, (std::vector<std::string>{"Over", "Under"}));
}

TEST_F(ImmediateGuiTest, ClaimsThePointerBeforeThePassForAPressOnALastPassButton) {
    auto pass = [&] { gui.Button(kButton, "", ButtonStyle(), {7, "Ok"}); };
    // Nothing drawn yet: nothing to claim.
    input.PointerDown(kInside);
    input.BeginFrame();
    EXPECT_FALSE(gui.ClaimsPointer(input));
    gui.BeginFrame(input);
    pass();
    gui.EndFrame();
    EXPECT_FALSE(gui.ConsumedThisFrame());
    input.PointerUp(kInside);
    Frame(pass);

    // A press elsewhere is the table's; a press on the button is the GUI's while it lasts.
    input.PointerDown(kOutside);
    input.BeginFrame();
    EXPECT_FALSE(gui.ClaimsPointer(input));
    gui.BeginFrame(input);
    pass();
    gui.EndFrame();
    input.PointerUp(kOutside);
    Frame(pass);

    input.PointerDown(kInside);
    input.PointerUp(kInside);
    std::vector<bool> claims, consumed;
    for (int f = 0; f < 3; ++f) {
        input.BeginFrame();
        claims.push_back(gui.ClaimsPointer(input));
        gui.BeginFrame(input);
        pass();
        gui.EndFrame();
        consumed.push_back(gui.ConsumedThisFrame());
    }
    EXPECT_EQ(claims, (std::vector<bool>{true, true, false}));  // down, up, then free again
    EXPECT_EQ(consumed, claims);
    EXPECT_TRUE(gui.WouldHit(kInside));
    EXPECT_FALSE(gui.WouldHit(kOutside));
}

TEST_F(ImmediateGuiTest, TouchPressesAreClaimedToo) {
    auto pass = [&] { gui.Button(kButton, "", ButtonStyle(), {7, "Ok"}); };
    Frame(pass);
    input.TouchBegin(4, kInside);
    input.BeginFrame();
    EXPECT_TRUE(gui.ClaimsPointer(input));
}

TEST_F(ImmediateGuiTest, APressByNameClicksAShownButtonOnceInTheNextPass) {
    int clicks = 0;
    auto pass = [&] {
        if (gui.Button(kButton, "", ButtonStyle(), {7, "Ok"})) ++clicks;
    };
    EXPECT_FALSE(gui.QueuePress("Ok"));  // not drawn yet
    Frame(pass);
    EXPECT_FALSE(gui.QueuePress("Missing"));
    EXPECT_TRUE(gui.QueuePress("Ok"));
    Frame(pass);
    Frame(pass);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(gui.ShownLastPass("Ok"));
    Frame([] {});
    EXPECT_FALSE(gui.ShownLastPass("Ok"));
}

TEST_F(ImmediateGuiTest, WithoutADrawListButtonsStillClickByPointerAndByName) {
    gui.KeepDrawList(false);
    int clicks = 0;
    auto pass = [&] {
        gui.Box({0, 0, 50, 50}, GuiContent{"Hi", {"pic", {8, 8}}, {}}, ButtonStyle());
        if (gui.Button(kButton, "Ok", ButtonStyle(), {7, "Ok"})) ++clicks;
    };
    Frame(pass);
    EXPECT_TRUE(gui.DrawList().empty());
    input.PointerDown(kInside);
    input.PointerUp(kInside);
    Frame(pass);
    Frame(pass);
    EXPECT_TRUE(gui.QueuePress("Ok"));
    Frame(pass);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(gui.DrawList().empty());
    gui.KeepDrawList(true);
    Frame(pass);
    EXPECT_FALSE(gui.DrawList().empty());
}

TEST_F(ImmediateGuiTest, DrawListIsInScreenPixelsFromTheBottomLeft) {
    GuiStyle style;
    style.fontSize = 20;
    style.font = GuiFont::Bold;
    style.textColor = {1, 0, 0, 1};
    style.backgroundColor = {0, 0, 0, 0.5f};
    style.alignment = TextAnchor::MiddleCenter;
    Frame([&] {
        gui.color = {1, 1, 1, 0.5f};
        gui.Box({10, 20, 100, 50}, GuiContent{"Hi", {}, {}}, style);
        gui.DrawTexture({0, 0, 64, 32}, {"pic", {64, 32}}, GuiScaleMode::ScaleToFit);
        gui.DrawTexture({0, 0, 64, 32}, {});  // no picture: nothing drawn
    });
    const auto& items = gui.DrawList();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, UiDrawKind::Image);  // the background block
    EXPECT_TRUE(items[0].picture.empty());
    EXPECT_EQ(items[0].color, glm::vec4(0, 0, 0, 0.25f));
    EXPECT_EQ(items[0].rect.min, glm::vec2(10, kH - 70));
    EXPECT_EQ(items[0].rect.max, glm::vec2(110, kH - 20));
    EXPECT_EQ(items[1].kind, UiDrawKind::Text);
    EXPECT_EQ(items[1].text, "Hi");
    EXPECT_EQ(items[1].fontSize, 20.0f);
    EXPECT_TRUE(items[1].bold);
    EXPECT_EQ(items[1].alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(items[1].color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(items[2].picture, "pic");
    EXPECT_TRUE(items[2].preserveAspect);
    EXPECT_EQ(items[2].rect.min, glm::vec2(0, kH - 32));
}

TEST_F(ImmediateGuiTest, ButtonBackgroundFollowsItsState) {
    std::vector<std::string> pictures;
    auto pass = [&] {
        gui.Button(kButton, "", ButtonStyle(), {7, "Ok"});
        pictures.push_back(gui.DrawList().back().picture);
    };
    Frame(pass);  // pointer away
    input.PointerMove(kInside);
    Frame(pass);  // mouse over
    input.PointerDown(kInside);
    Frame(pass);  // held on it
    input.PointerMove(kOutside);
    Frame(pass);  // still held, dragged off
    EXPECT_EQ(pictures, (std::vector<std::string>{"btn", "btn_hover", "btn_pressed", "btn"}));
}

TEST_F(ImmediateGuiTest, RotationAboutAPivotTurnsCornersClockwiseAndIsRestored) {
    const glm::vec2 pivot{300, 400};
    Frame([&] {
        const glm::mat3 saved = gui.Matrix();
        gui.RotateAroundPivot(90.0f, pivot);
        gui.DrawTexture({300, 400, 100, 20}, {"wheel", {100, 20}});
        gui.SetMatrix(saved);
        gui.DrawTexture({300, 400, 100, 20}, {"pin", {100, 20}});
    });
    const auto& items = gui.DrawList();
    ASSERT_EQ(items.size(), 2u);
    // The GUI point right of the pivot ends up below it on screen (y down), which in the draw
    // list's frame (y up) is the screen point below the pivot.
    const glm::vec3 right = items[0].guiMatrix * glm::vec3(Screen(pivot + glm::vec2(100, 0)), 1.0f);
    const glm::vec2 expected = Screen(pivot + glm::vec2(0, 100));
    EXPECT_NEAR(right.x, expected.x, 1e-3f);
    EXPECT_NEAR(right.y, expected.y, 1e-3f);
    EXPECT_EQ(items[1].guiMatrix, glm::mat3(1.0f));
}

TEST_F(ImmediateGuiTest, HitTestsFollowTheGuiMatrix) {
    // A wide button turned a quarter about its centre stands upright: a press above the
    // unrotated rectangle lands on it, one at its old right end does not.
    const GuiRect wide{100, 300, 200, 20};
    int clicks = 0;
    auto pass = [&] {
        gui.RotateAroundPivot(90.0f, wide.Center());
        if (gui.Button(wide, "", ButtonStyle(), {9, "Turned"})) ++clicks;
        gui.SetMatrix(glm::mat3(1.0f));
    };
    Frame(pass);
    EXPECT_TRUE(gui.WouldHit(Screen({200, 230})));
    EXPECT_FALSE(gui.WouldHit(Screen({290, 310})));
    input.PointerDown(Screen({200, 230}));
    input.PointerUp(Screen({200, 230}));
    Frame(pass);
    Frame(pass);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ImmediateGuiTest, PictureSizesComeFromTheSvgFiles) {
    gui.SetPictureFolder(std::filesystem::path(BT_SOURCE_DIR) / "assets" / "pictures");
    EXPECT_EQ(gui.Texture("bell_idle"), (GuiTexture{"bell_idle", {128, 128}}));
    EXPECT_EQ(gui.Texture("shop_alert").size, glm::vec2(480, 320));
    EXPECT_EQ(gui.Texture("no_such_picture").size, glm::vec2(0.0f));
    gui.Texture("no_such_picture");
    EXPECT_EQ(s.log.Entries().size(), 1u);  // logged once
    EXPECT_FALSE(gui.Texture(""));
}

TEST_F(ImmediateGuiTest, EachSceneFindsItsOwnContext) {
    EXPECT_EQ(ImmediateGui::Of(s.scene), &gui);
    test::BareScene other;
    EXPECT_EQ(ImmediateGui::Of(other.scene), nullptr);
    {
        ImmediateGui second(other.scene);
        EXPECT_EQ(ImmediateGui::Of(other.scene), &second);
    }
    EXPECT_EQ(ImmediateGui::Of(other.scene), nullptr);
}

}  // namespace
}  // namespace bt
