// The screen element framework: the depth registry, element rectangles on several screens,
// the start-time scaling and aspect shift, the element kinds, "SetPress" delivery, a press
// handler that changes the registry mid-pass, and panel shifts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/screen/ScreenFixture.h"
#include "game/screen/UIBackdrop.h"
#include "game/screen/UIButton.h"
#include "game/screen/UIDrawTexture.h"
#include "game/screen/UILabel.h"
#include "game/screen/UILabelNew.h"
#include "game/screen/UIPanel.h"
#include "game/screen/UIRatePanel.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

using game::RectIdentification;
using game::UIBackdrop;
using game::UIButton;
using game::UIDrawTexture;
using game::UILabel;
using game::UILabelNew;
using game::UIManager;
using game::UIPanel;

// The expected sizes below derive from this natural size: at a scale of 1.6875 it gives 337.5 by
// 168.75. Changing it means recomputing those rectangles and the tap points.
const GuiTexture kButtonPicture{"btn", {200, 100}};

// Counts the presses its object hears.
class PressProbe : public Cloneable<PressProbe, Behaviour> {
public:
    int presses = 0;
    // Runs inside SetPress, so a test can change the registry while the pass that delivered the
    // press is still going.
    std::function<void()> onPress;
    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"SetPress", &PressProbe::SetPress}});
    }
    void SetPress() {
        ++presses;
        if (onPress) onPress();
    }
};

// A behaviour without a SetPress handler.
class Deaf : public Cloneable<Deaf, Behaviour> {};

// Keeps the draw order, so one comparison checks both what was drawn and what lies over what. The
// "text:" prefix keeps a label from being taken for a picture of the same name.
std::vector<std::string> Pictures(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> out;
    for (const UiDrawItem& i : items) out.push_back(i.kind == UiDrawKind::Text ? "text:" + i.text : i.picture);
    return out;
}

void ExpectRect(const GuiRect& r, const GuiRect& expected, float tolerance = 1e-2f) {
    EXPECT_NEAR(r.x, expected.x, tolerance);
    EXPECT_NEAR(r.y, expected.y, tolerance);
    EXPECT_NEAR(r.width, expected.width, tolerance);
    EXPECT_NEAR(r.height, expected.height, tolerance);
}

// ---- Registry -------------------------------------------------------------------------------

class Registry : public ScreenFixture {};

// Keys are negated depths in ascending order, so a larger depth is drawn first and lies behind. A
// gets -5, B finds it taken and goes to -4.99, C finds both taken and goes to -4.98. Front, at -1,
// is drawn last.
TEST_F(Registry, SameDepthIsRaisedByHundredthsInEnableOrderAndDrawnOverTheEarlier) {
    MakeManager();
    auto picture = [](const char* name) { return [name](UIDrawTexture& e) { e.UI_Data->Image = {name, {10, 10}}; }; };
    Make<UIDrawTexture>("A", {0, 0, 5}, picture("a"));
    Make<UIDrawTexture>("B", {0, 0, 5}, picture("b"));
    Make<UIDrawTexture>("C", {0, 0, 5}, picture("c"));
    Make<UIDrawTexture>("Front", {0, 0, 1}, picture("front"));
    Frame();
    // The keys are compared exactly, so the expected ones are built by adding 0.01f step by step;
    // -5.0f + 0.02f may round to a different float.
    EXPECT_EQ(Keys(), (std::vector<float>{-5.0f, -5.0f + 0.01f, -5.0f + 0.01f + 0.01f, -1.0f}));
    EXPECT_EQ(Pictures(gui.DrawList()), (std::vector<std::string>{"a", "b", "c", "front"}));
}

TEST_F(Registry, ReenabledElementKeepsItsRaisedKeyAndIsRaisedAgainIfItWasTaken) {
    MakeManager();
    UIDrawTexture& a = Make<UIDrawTexture>("A", {0, 0, 5});
    UIDrawTexture& b = Make<UIDrawTexture>("B", {0, 0, 5});
    Frame();
    const float raised = -5.0f + 0.01f;
    b.gameObject().SetActive(false);
    EXPECT_EQ(Keys(), (std::vector<float>{-5.0f}));
    b.gameObject().SetActive(true);
    EXPECT_EQ(Keys(), (std::vector<float>{-5.0f, raised}));
    EXPECT_EQ(UIManager::GUIElements.at(raised), &b);

    b.gameObject().SetActive(false);
    Make<UIDrawTexture>("C", {0, 0, 5});
    s.scene.AwakePending();  // C is raised into B's key
    b.gameObject().SetActive(true);
    EXPECT_EQ(UIManager::GUIElements.at(raised + 0.01f), &b);
    a.gameObject().SetActive(false);
    EXPECT_EQ(UIManager::GUIElements.count(-5.0f), 0u);
}

// The key given to AddGuiElement counts, not Extra's own depth of 9: A holds -5, so Extra lands at
// -4.99. RemoveGuiElement takes a position in key order, so once A's entry is gone Extra is at
// position 0 and the second call empties the registry.
TEST_F(Registry, ManagerEntriesRaiseALocalDepthAndRemovalIsByPosition) {
    MakeManager();
    UIDrawTexture& a = Make<UIDrawTexture>("A", {0, 0, 5});
    s.scene.AwakePending();
    // The inactive parent keeps Extra from being enabled, which would register it under its own
    // depth as well.
    GameObject& hidden = s.scene.CreateObject("Hidden");
    hidden.SetActive(false);
    UIDrawTexture& extra = Make<UIDrawTexture>("Extra", {0, 0, 9}, {}, &hidden);  // never enabled
    UIManager::AddGuiElement(-5.0f, &extra);
    EXPECT_EQ(UIManager::GUIElements.at(-5.0f + 0.01f), &extra);
    UIManager::RemoveGuiElement(5);  // out of range: nothing
    UIManager::RemoveGuiElement(-1);
    EXPECT_EQ(UIManager::GUIElements.size(), 2u);
    UIManager::RemoveGuiElement(0);  // the first key, -5
    EXPECT_EQ(UIManager::GUIElements.count(-5.0f), 0u);
    UIManager::RemoveGuiElement(0);
    EXPECT_TRUE(UIManager::GUIElements.empty());
    (void)a;
}

TEST_F(Registry, ElementsLeaveWhenDestroyedAndAnEmptyRegistryDrawsNothing) {
    MakeManager();
    UIDrawTexture& a = Make<UIDrawTexture>("A", {0, 0, 5}, [](UIDrawTexture& e) { e.UI_Data->Image = kButtonPicture; });
    Frame();
    EXPECT_EQ(gui.DrawList().size(), 1u);
    s.scene.Destroy(a.gameObject());
    Frame();
    EXPECT_TRUE(UIManager::GUIElements.empty());
    Frame();
    EXPECT_TRUE(gui.DrawList().empty());
}

// ---- Rectangles -----------------------------------------------------------------------------

class Rects : public ScreenFixture {};

// Screen point (640, 1200) counts y from the bottom, so its GUI y is 1920 - 1200 = 720. Less half
// the screen, that gives x = 640 - 540 = 100 and y = 720 - 960 = -240. The picture's size or the
// manual one is multiplied by the local scale: 200 * 1.6875 = 337.5 and 300 * 1.6875 = 506.25.
TEST_F(Rects, ProjectedPointLessHalfTheScreenWithScaledSizeAutomaticAndManual) {
    SetScreen(1080, 1920);
    MakeManager();
    // Where the orthographic camera sees screen point (640, 1200) of a 1080 x 1920 screen.
    const float unitsPerPixel = 1136.0f / 1920.0f;
    const glm::vec3 at{(640.0f - 540.0f) * unitsPerPixel, (1200.0f - 960.0f) * unitsPerPixel, 0.0f};
    UIButton& b = Make<UIButton>("B", at, [](UIButton& e) { e.UI_Data->Style.normal.background = kButtonPicture; });
    s.scene.AwakePending();
    b.transform().localScale = {1.6875f, 1.6875f, 1.0f};
    ExpectRect(b.CalculateRect(), {100, -240, 337.5f, 168.75f});
    b.rectIdentification = RectIdentification::Manual;
    b.UI_Data->ManualSize = {300, 50};
    ExpectRect(b.CalculateRect(), {100, -240, 506.25f, 84.375f});
}

// Half of 1081 is taken as the whole number 540 while the camera puts the origin at 540.5, which
// leaves x at 0.5. Text does not count towards the automatic size, so a label without a picture
// stays 0 by 0.
TEST_F(Rects, OddScreenWidthDropsTheHalfPixelAndALabelHasNoNaturalSize) {
    SetScreen(1081, 1920);
    MakeManager();
    UILabel& l = Make<UILabel>("L", {0, 0, 0}, [](UILabel& e) { e.UI_Data->Text = "x"; });
    s.scene.AwakePending();
    const GuiRect r = l.CalculateRect();
    EXPECT_FLOAT_EQ(r.x, 540.5f - 540.0f);
    EXPECT_EQ(r.width, 0.0f);
    EXPECT_EQ(r.height, 0.0f);
}

// MakeManager is left out, so there is no camera to project with. CalculateRect then returns the
// rectangle it already had, here the default one, and not one made from the position or the
// picture.
TEST_F(Rects, WithoutACameraTheLastRectangleStays) {
    UIButton& b =
        Make<UIButton>("B", {100, -100, 0}, [](UIButton& e) { e.UI_Data->Style.normal.background = kButtonPicture; });
    s.scene.AwakePending();
    EXPECT_EQ(b.CalculateRect(), GuiRect{});
    EXPECT_EQ(b.RectElement, GuiRect{});
}

// The reference layout scales uniformly with the layout width: a top-anchored element keeps
// its corner at s times its reference corner, a bottom-anchored one stays that far above the
// bottom edge, whatever the screen's shape. A screen wider than the reference's shape (a tablet, a
// landscape window) is laid out as a column of that shape as tall as the screen, in its middle:
// s is height / 1136 there.
std::string ScreenName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// For 1080 x 1920, s is 1080 / 640 = 1.6875: the top corner is (168.75, 337.5), and the low
// element sits 136 * 1.6875 = 229.5 above the bottom, at 1690.5. For 768 x 1024, s is 1024 / 1136
// = 0.9014: the column is 576.9 wide and starts at 95.55, so x is 95.55 + 90.14 = 185.69.
struct ScreenCase {
    int w, h;
    GuiRect top;    // rect of the element at reference (100, 200), natural 200 x 100
    float bottomY;  // y of the element at reference y 1000 under a group at the bottom
};

class RectsOnScreens : public ScreenFixture, public ::testing::WithParamInterface<ScreenCase> {};

// At 1080 x 1920 these numbers need the camera and the aspect shift together. The camera shows
// 1136 units of height, so x = 100 alone would land at pixel 169.01; the shift first brings it to
// 99.84, which lands at 168.75.
TEST_P(RectsOnScreens, ReferenceLayoutScalesWithTheWidth) {
    const ScreenCase c = GetParam();
    SetScreen(c.w, c.h);
    MakeManager();
    auto withPicture = [](UIButton& e) { e.UI_Data->Style.normal.background = kButtonPicture; };
    UIButton& top = Make<UIButton>("Top", {100, -200, 0}, withPicture);
    // The group stands at the bottom edge of the reference layout, so the button's own position is
    // its distance from that edge: 136 up is reference y 1000.
    GameObject& bottomGroup = s.scene.CreateObject("Bottom");
    bottomGroup.transform().localPosition = {0, -1136, 0};
    UIButton& bottom = Make<UIButton>("Low", {100, 1136 - 1000, 0}, withPicture, &bottomGroup);
    Frame();
    ExpectRect(top.RectElement, c.top);
    EXPECT_NEAR(bottom.RectElement.y, c.bottomY, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, RectsOnScreens,
                         ::testing::Values(ScreenCase{640, 1136, {100, 200, 200, 100}, 1000.0f},
                                           ScreenCase{1080, 1920, {168.75f, 337.5f, 337.5f, 168.75f}, 1690.5f},
                                           ScreenCase{768, 1024, {185.69f, 180.28f, 180.28f, 90.14f}, 901.41f},
                                           ScreenCase{1280, 720, {500.56f, 126.76f, 126.76f, 63.38f}, 633.80f},
                                           ScreenCase{1920, 1080, {750.85f, 190.14f, 190.14f, 95.07f}, 950.70f}),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) {
                             return ScreenName(i.param.w, i.param.h);
                         });

// ---- Start-time scaling and aspect shift ----------------------------------------------------

class Scaling : public ScreenFixture {};

// Three frames show that scaling happens once: 2 * 1.6875 and not a repeated product. The z scale
// is left alone, and the font size is cut to a whole number, 20 * 1.6875 = 33.75 becoming 33. The
// popup tag exempts an element from both.
TEST_F(Scaling, ScaleAndFontFollowTheWidthOnceExceptForInfoPopups) {
    SetScreen(1080, 1920);
    MakeManager();
    auto styled = [](UILabel& e) { e.UI_Data->Style.fontSize = 20; };
    UILabel& plain = Make<UILabel>("Plain", {10, -10, 0}, styled);
    UILabel& popup = Make<UILabel>("Popup", {10, -10, 0}, styled);
    popup.gameObject().tag = "infoPopups";
    plain.transform().localScale = {2.0f, 1.0f, 7.0f};
    Frames(3);
    EXPECT_FLOAT_EQ(plain.transform().localScale.x, 2.0f * 1.6875f);
    EXPECT_FLOAT_EQ(plain.transform().localScale.y, 1.6875f);
    EXPECT_FLOAT_EQ(plain.transform().localScale.z, 7.0f);
    EXPECT_EQ(plain.UI_Data->Style.fontSize, 33);
    EXPECT_EQ(popup.transform().localScale, glm::vec3(1.0f));
    EXPECT_EQ(popup.UI_Data->Style.fontSize, 20);
}

// Screens narrower than 640 : 1136 move the element; equal and wider shapes leave it in place.
struct ShiftCase {
    int w, h;
    bool moves;
};

class AspectShift : public ScreenFixture, public ::testing::WithParamInterface<ShiftCase> {};

// Unlike the scaling, the shift also reaches popups, so both labels are checked. For 1080 x 2340,
// delta is 0.4615 / 0.5634 = 0.8192, which takes (40, -80) to about (32.77, -65.54).
TEST_P(AspectShift, StretchesTheFirstLocalPositionByTheAspectRatio) {
    const ShiftCase c = GetParam();
    SetScreen(c.w, c.h);
    MakeManager();
    GameObject& parent = s.scene.CreateObject("Parent");
    // Without this z of 3 the label's world z would equal its local z, and the check for 5 below
    // could not tell them apart.
    parent.transform().localPosition = {0, 0, 3};
    UILabel& plain = Make<UILabel>("Plain", {40, -80, 2}, {}, &parent);
    UILabel& popup = Make<UILabel>("Popup", {40, -80, 2}, {}, &parent);
    popup.gameObject().tag = "infoPopups";
    Frame();
    const float delta = (static_cast<float>(c.w) / static_cast<float>(c.h)) / (640.0f / 1136.0f);
    for (UILabel* l : {&plain, &popup}) {
        const glm::vec3 p = l->transform().localPosition;
        if (!c.moves) {
            EXPECT_EQ(p, glm::vec3(40, -80, 2));
            continue;
        }
        EXPECT_FLOAT_EQ(p.x, 40.0f + (delta - 1.0f) * 40.0f);
        EXPECT_FLOAT_EQ(p.y, -80.0f + (delta - 1.0f) * -80.0f);
        EXPECT_FLOAT_EQ(p.z, 5.0f);  // the world z it had, now as its local z
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, AspectShift,
                         ::testing::Values(ShiftCase{640, 1136, false}, ShiftCase{1280, 2272, false},
                                           ShiftCase{1080, 1920, true}, ShiftCase{1080, 2340, true},
                                           ShiftCase{768, 1024, false}, ShiftCase{1280, 720, false},
                                           ShiftCase{1920, 1080, false}),
                         [](const ::testing::TestParamInfo<ShiftCase>& i) { return ScreenName(i.param.w, i.param.h); });

// Hidden through its first frame, the element gets its start-time changes only once it is shown.
// The first rectangle drawn must already have them: width 337.5 and x 168.75.
TEST_F(Scaling, AnElementShownBetweenFramesIsScaledBeforeItsFirstTurn) {
    SetScreen(1080, 1920);
    MakeManager();
    UIButton& b =
        Make<UIButton>("B", {100, -200, 0}, [](UIButton& e) { e.UI_Data->Style.normal.background = kButtonPicture; });
    b.gameObject().SetActive(false);  // awake but hidden before its first frame
    Frame();
    EXPECT_TRUE(gui.DrawList().empty());
    b.gameObject().SetActive(true);
    Frame();
    ASSERT_EQ(gui.DrawList().size(), 1u);
    EXPECT_FLOAT_EQ(b.RectElement.width, 200.0f * 1.6875f);
    EXPECT_NEAR(b.RectElement.x, 100.0f * 1.6875f, 1e-2f);
}

// The element starts in the first frame, when there is no manager. The one made afterwards does
// not bring the changes back, although this screen would otherwise alter scale, font and position.
TEST_F(Scaling, WithoutAManagerAtStartAnElementIsNeverScaledNorShifted) {
    SetScreen(1080, 1920);
    UILabel& l = Make<UILabel>("L", {40, -80, 0}, [](UILabel& e) { e.UI_Data->Style.fontSize = 20; });
    Frame();
    MakeManager();
    Frames(2);
    EXPECT_EQ(l.transform().localScale, glm::vec3(1.0f));
    EXPECT_EQ(l.transform().localPosition, glm::vec3(40, -80, 0));
    EXPECT_EQ(l.UI_Data->Style.fontSize, 20);
}

// ---- Element kinds --------------------------------------------------------------------------

class Kinds : public ScreenFixture {};

// The picture is 100 x 50 and the screen 720 x 1280. The 960 in the Width and Height cases does
// not follow the picture's shape, which would give 360 and 2560; it is 4/3 of the screen's width
// and 3/4 of its height.
struct SizingCase {
    UIDrawTexture::SizeSate state;
    glm::vec2 size;
};

std::string SizingName(UIDrawTexture::SizeSate state) {
    const char* names[] = {"None", "FullScreen", "Width", "Height"};  // in the enum's order
    return names[static_cast<int>(state)];
}

class TextureSizing : public ScreenFixture, public ::testing::WithParamInterface<SizingCase> {};

// The manager gets the screen's own size, so one unit is one pixel and the corner is (30, 40) in
// all four cases.
TEST_P(TextureSizing, ResizesToTheScreenKeepingTheCorner) {
    SetScreen(720, 1280);
    MakeManager({720, 1280});
    UIDrawTexture& t = Make<UIDrawTexture>("T", {30, -40, 0}, [&](UIDrawTexture& e) {
        e.UI_Data->Image = {"face", {100, 50}};
        e.sizeSate = GetParam().state;
    });
    Frame();
    ExpectRect(t.RectElement, {30, 40, GetParam().size.x, GetParam().size.y});
    ASSERT_EQ(gui.DrawList().size(), 1u);
    EXPECT_EQ(gui.DrawList()[0].rect.Size(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextureSizing,
                         ::testing::Values(SizingCase{UIDrawTexture::SizeSate::None, {100, 50}},
                                           SizingCase{UIDrawTexture::SizeSate::FullScreen, {720, 1280}},
                                           SizingCase{UIDrawTexture::SizeSate::Width, {720, 960}},
                                           SizingCase{UIDrawTexture::SizeSate::Height, {960, 1280}}),
                         [](const ::testing::TestParamInfo<SizingCase>& i) { return SizingName(i.param.state); });

TEST_F(Kinds, ATextureAlreadyAsWideAsTheScreenKeepsItsHeight) {
    // States 1 to 3 are the resizing ones. The width already equals the screen's 720, so even the
    // full-screen state returns the rectangle unchanged, with its height of 77.
    for (int state = 1; state <= 3; ++state)
        EXPECT_EQ(game::ResizeForScreen({5, 6, 720, 77}, state, {720, 1280}), (GuiRect{5, 6, 720, 77})) << state;
}

// Size holds fractions of the screen: x is 0.1 * 1000 = 100, y is 0.2 * 2000 = 400, and the area
// is 500 by 100. Neither the font size of 12 nor that of 18 is used, and the one in Style is
// overwritten with 30.
TEST_F(Kinds, LabelNewDrawsInItsScreenFractionAtFontThirty) {
    SetScreen(1000, 2000);
    MakeManager();
    UILabelNew& l = Make<UILabelNew>("L", {0, 0, 0}, [](UILabelNew& e) {
        e.UI_Data->Text = "Rate us";
        e.UI_Data->Style.fontSize = 12;
        e.Size = {0.1f, 0.2f, 0.5f, 0.05f};
        e.Style.fontSize = 18;
    });
    Frame();
    ASSERT_EQ(gui.DrawList().size(), 1u);
    const UiDrawItem& item = gui.DrawList()[0];
    EXPECT_EQ(item.text, "Rate us");
    EXPECT_EQ(item.fontSize, 30.0f);
    EXPECT_EQ(l.Style.fontSize, 30);
    EXPECT_NEAR(item.rect.min.x, 100.0f, 1e-3f);
    EXPECT_NEAR(item.rect.max.y, 2000.0f - 400.0f, 1e-3f);  // top edge at GUI y 400
    EXPECT_NEAR(item.rect.Width(), 500.0f, 1e-3f);
    EXPECT_NEAR(item.rect.Height(), 100.0f, 1e-3f);
}

TEST_F(Kinds, ALabelWithPictureAndTextShowsOnlyThePicture) {
    MakeManager();
    Make<UILabel>("L", {0, 0, 0}, [](UILabel& e) {
        e.rectIdentification = RectIdentification::Manual;
        e.UI_Data->ManualSize = {50, 50};
        e.UI_Data->Image = {"star", {64, 64}};
        e.UI_Data->Text = "hidden";
    });
    Make<UILabel>("Empty", {0, 0, 0});  // neither: draws nothing
    Frame();
    EXPECT_EQ(Pictures(gui.DrawList()), (std::vector<std::string>{"star"}));
}

// FullScreen makes the element's rectangle 1000 wide, but drawing uses Size: GUI (500, 1000), 250
// by 500. Draw items count y from the bottom, so the lower edge is at 500.
TEST_F(Kinds, RatePanelDrawsInItsFractionWhateverItsRectangle) {
    SetScreen(1000, 2000);
    MakeManager();
    game::UIRatePanel& p = Make<game::UIRatePanel>("P", {10, -10, 0}, [](game::UIRatePanel& e) {
        e.UI_Data->Image = {"panel", {100, 100}};
        e.sizeSate = game::UIRatePanel::SizeSate::FullScreen;
        e.Size = {0.5f, 0.5f, 0.25f, 0.25f};
    });
    Frame();
    EXPECT_EQ(p.RectElement.width, 1000.0f);
    ASSERT_EQ(gui.DrawList().size(), 1u);
    EXPECT_EQ(gui.DrawList()[0].rect.min, glm::vec2(500, 2000 - 1000 - 500));
}

// ---- Presses --------------------------------------------------------------------------------

class Presses : public ScreenFixture {};

// The button covers GUI (100, 200) to (300, 300), so the tap falls inside. Deaf stands between the
// two probes to show that a component without a handler does not end the delivery.
TEST_F(Presses, SetPressReachesEveryHandlerOnTheButtonsOwnObjectOnly) {
    MakeManager();
    UIButton& b = Make<UIButton>("Bell", {100, -200, 0},
                                 [](UIButton& e) { e.UI_Data->Style.normal.background = kButtonPicture; });
    PressProbe& first = b.gameObject().AddComponent<PressProbe>();
    b.gameObject().AddComponent<Deaf>();
    PressProbe& second = b.gameObject().AddComponent<PressProbe>();
    PressProbe& elsewhere = s.scene.CreateObject("Other").AddComponent<PressProbe>();
    Frame();
    Tap({150, 250});
    EXPECT_EQ(first.presses, 1);
    EXPECT_EQ(second.presses, 1);
    EXPECT_EQ(elsewhere.presses, 0);
    EXPECT_TRUE(gui.QueuePress("Bell"));  // by name, as the headless "press"
    Frame();
    EXPECT_EQ(first.presses, 2);
    EXPECT_FALSE(s.log.Contains("SetPress has no receiver on Bell"));
}

// The manual size puts the tap inside the button's rectangle, so it is the lacking background
// alone that stops both the drawing and the press.
TEST_F(Presses, AButtonWithoutBackgroundIsNeitherDrawnNorPressable) {
    MakeManager();
    UIButton& b = Make<UIButton>("Bare", {100, -200, 0}, [](UIButton& e) {
        e.rectIdentification = RectIdentification::Manual;
        e.UI_Data->ManualSize = {200, 100};
        e.UI_Data->Text = "no picture";
    });
    PressProbe& probe = b.gameObject().AddComponent<PressProbe>();
    Frame();
    EXPECT_TRUE(gui.DrawList().empty());
    Tap({150, 250});
    EXPECT_EQ(probe.presses, 0);
}

// A long translation must not run over the picture's rounded rim: the text is laid out inside
// it, while the whole picture still takes the press.
TEST_F(Presses, AButtonsTextKeepsOffItsEndsWhileItsWholePicturePresses) {
    MakeManager();
    UIButton& b = Make<UIButton>("Sell", {100, -200, 0}, [](UIButton& e) {
        e.UI_Data->Style.normal.background = kButtonPicture;
        e.UI_Data->Text = "a rather long label";
    });
    PressProbe& probe = b.gameObject().AddComponent<PressProbe>();
    Frame();
    ASSERT_EQ(Pictures(gui.DrawList()), (std::vector<std::string>{"btn", "text:a rather long label"}));
    const UiDrawItem& picture = gui.DrawList()[0];
    const UiDrawItem& text = gui.DrawList()[1];
    EXPECT_NEAR(text.rect.min.x, picture.rect.min.x + 25.0f, 1e-3f);  // a quarter of the height
    EXPECT_NEAR(text.rect.max.x, picture.rect.max.x - 25.0f, 1e-3f);
    EXPECT_NEAR(text.rect.min.y, picture.rect.min.y, 1e-3f);
    EXPECT_NEAR(text.rect.max.y, picture.rect.max.y, 1e-3f);
    Tap({b.RectElement.x + 5.0f, b.RectElement.y + 50.0f});  // on the rim, beside the text
    EXPECT_EQ(probe.presses, 1);
}

// Depth sets the order of the pass: Button at 9 comes first, so its handler runs before the turns
// of Hidden, Shown and Last. An element hidden at that moment loses its turn at once, while one
// that is shown waits for the next pass.
TEST_F(Presses, AHandlerThatHidesAndShowsElementsMidPassLeavesTheRestDrawing) {
    MakeManager();
    auto pictured = [](const char* name) {
        return [name](UIButton& e) { e.UI_Data->Style.normal.background = {name, {200, 100}}; };
    };
    UIButton& button = Make<UIButton>("Button", {100, -200, 9}, pictured("button"));
    UIButton& hidden = Make<UIButton>("Hidden", {0, 0, 5}, pictured("hidden"));
    Make<UIButton>("Last", {0, 0, 1}, pictured("last"));
    UIButton& shown = Make<UIButton>("Shown", {0, 0, 3}, pictured("shown"));
    shown.gameObject().SetActive(false);
    button.gameObject().AddComponent<PressProbe>().onPress = [&] {
        hidden.gameObject().SetActive(false);
        shown.gameObject().SetActive(true);
    };
    Frame();
    EXPECT_EQ(Pictures(gui.DrawList()), (std::vector<std::string>{"button", "hidden", "last"}));
    // The input takes y from the bottom, unlike Tap, hence 1136 - 250. Press and release are
    // queued together but handled in separate frames, so the second frame fires the button.
    input.PointerDown({150, 1136 - 250});
    input.PointerUp({150, 1136 - 250});
    Frame();
    Frame();  // the release: the handler runs inside this pass
    EXPECT_EQ(Pictures(gui.DrawList()), (std::vector<std::string>{"button", "last"}));
    Frame();
    EXPECT_EQ(Pictures(gui.DrawList()), (std::vector<std::string>{"button", "shown", "last"}));
}

// ---- Panels ---------------------------------------------------------------------------------

struct PanelCase {
    UIPanel::ConsideYReposition anchor;
    int w, h;
    float y;  // from -300
};

std::string AnchorName(UIPanel::ConsideYReposition anchor) {
    const char* names[] = {"None", "Left", "Right", "Top", "Down", "VCenter"};  // in the enum's order
    return names[static_cast<int>(anchor)];
}

class PanelShift : public ScreenFixture, public ::testing::WithParamInterface<PanelCase> {};

// From y = -300 on 1080 x 2340, a Down panel moves by 28.52 and a VCenter one by 5.09. Hiding and
// showing the panel and running more frames must not add a second move.
TEST_P(PanelShift, MovesOnlyBottomAndCentreAnchoredPanelsOnce) {
    const PanelCase c = GetParam();
    SetScreen(c.w, c.h);
    MakeManager();
    GameObject& o = s.scene.CreateObject("Panel");
    o.transform().localPosition = {12, -300, 4};
    UIPanel& panel = o.AddComponentWith<UIPanel>([&](UIPanel& p) { p.consideYReposition = c.anchor; });
    Frame();
    o.SetActive(false);
    o.SetActive(true);
    Frames(2);
    EXPECT_NEAR(o.transform().localPosition.y, c.y, 1e-2f);
    EXPECT_EQ(o.transform().localPosition.x, 12.0f);
    EXPECT_EQ(o.transform().localPosition.z, 4.0f);
    // SetYReposition returns true for Top alone, although a Top panel does not move. It is called
    // after the position checks so that it cannot affect them.
    EXPECT_EQ(panel.SetYReposition(), c.anchor == UIPanel::ConsideYReposition::Top);
    EXPECT_FALSE(panel.ClickIsContains({c.w * 0.5f, c.h * 0.5f, 0}));
}

using Anchor = UIPanel::ConsideYReposition;
// Down is tried on a screen narrower than the reference shape, on one equal to it and on a wider
// one; it moves on the first alone.
INSTANTIATE_TEST_SUITE_P(
    Panels, PanelShift,
    ::testing::Values(PanelCase{Anchor::Down, 1080, 2340, -328.52f}, PanelCase{Anchor::VCenter, 1080, 2340, -305.09f},
                      PanelCase{Anchor::Down, 1280, 2272, -300.0f}, PanelCase{Anchor::Top, 1080, 2340, -300.0f},
                      PanelCase{Anchor::Left, 1080, 2340, -300.0f}, PanelCase{Anchor::Right, 768, 1024, -300.0f},
                      PanelCase{Anchor::None, 768, 1024, -300.0f}, PanelCase{Anchor::Down, 1280, 720, -300.0f}),
    [](const ::testing::TestParamInfo<PanelCase>& i) {
        return AnchorName(i.param.anchor) + "_" + ScreenName(i.param.w, i.param.h);
    });

// The click area is the screen less one box around the panel's pictures. With the ribbon reaching
// up to y 260 and the button down to 570, that box runs from (100, 260) to (400, 570). Point (380,
// 540) lies in it, though on no picture, so it is not beside them.
TEST_F(Presses, APopupsClickAreaIsTheScreenBesideItsElements) {
    MakeManager();
    GameObject& o = s.scene.CreateObject("Popup");
    UIPanel& panel = o.AddComponentWith<UIPanel>([](UIPanel& p) { p.ClickBesideContent = true; });
    auto pictured = [](glm::vec2 size) { return [size](UIDrawTexture& e) { e.UI_Data->Image = {"plate", size}; }; };
    // The backdrop has no UI_Data and must not count towards the box around the content.
    Make<UIBackdrop>(
        "Backdrop", {0, 0, 9}, [](UIBackdrop& e) { e.UI_Data.reset(); }, &o);
    Make<UIDrawTexture>("Frame", {100, -300, 8}, pictured({300, 200}), &o);  // GUI (100, 300) to (400, 500)
    Make<UIDrawTexture>("Ribbon", {150, -260, 7}, pictured({200, 60}), &o);  // reaches above the frame
    Make<UIDrawTexture>("Button", {120, -520, 7}, pictured({100, 50}), &o);  // below it
    // ClickIsContains takes y from the bottom, while the cases are written in GUI coordinates.
    auto beside = [&](float gx, float gy) { return panel.ClickIsContains({gx, 1136.0f - gy, 0}); };
    Frame();
    struct Case {
        const char* where;
        glm::vec2 gui;
        bool beside;
    };
    const Case cases[] = {
        {"the frame", {250, 400}, false},           {"the ribbon over it", {250, 270}, false},
        {"the button below it", {150, 540}, false}, {"between them, in their box", {380, 540}, false},
        {"above them all", {250, 100}, true},       {"beside them", {600, 400}, true},
        {"below them", {250, 900}, true},           {"off the screen", {700, 400}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(beside(c.gui.x, c.gui.y), c.beside) << c.where;
    panel.ClickBesideContent = false;
    EXPECT_FALSE(beside(250, 100)) << "a panel has no click area unless it asks for one";
    panel.ClickBesideContent = true;
    o.SetActive(false);
    EXPECT_FALSE(beside(250, 100)) << "nor while it is hidden";
}

// With a manager, a Down panel on this screen moves from -300 to -328.52.
TEST_F(Scaling, APanelWithoutAManagerDoesNotShift) {
    SetScreen(1080, 2340);
    GameObject& o = s.scene.CreateObject("Panel");
    o.transform().localPosition = {0, -300, 0};
    o.AddComponentWith<UIPanel>([](UIPanel& p) { p.consideYReposition = Anchor::Down; });
    Frame();
    EXPECT_EQ(o.transform().localPosition.y, -300.0f);
}

}  // namespace
}  // namespace bt::test
