// Anchored-rectangle layout and canvas scaling at several screen sizes and aspect ratios.
#include "engine/gui/RectTransform.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/GameObject.h"

namespace bt {
namespace {

// Compares where rectangles land on screen with corners worked out by hand, to within a thousandth
// of a pixel. The scale formula is checked first on its own, through Canvas::ScaleFactorFor. The
// layout tests then multiply their offsets and sizes by the scale that formula gives and read the
// results back, either from RectTransform with the screen passed in or from the UI system, which
// must be told the screen size beforehand.
constexpr float kEps = 1e-3f;

// Checks the four edges one by one, so a failure shows which edge is off; the text names the case,
// since the reported line is in this helper.
void ExpectRect(const UiRect& got, const UiRect& want, const std::string& what) {
    EXPECT_NEAR(got.min.x, want.min.x, kEps) << what;
    EXPECT_NEAR(got.min.y, want.min.y, kEps) << what;
    EXPECT_NEAR(got.max.x, want.max.x, kEps) << what;
    EXPECT_NEAR(got.max.y, want.max.y, kEps) << what;
}

struct ScaleCase {
    glm::vec2 screen;
    float match;
    double expected;
};

// The expected scale is the width ratio to the power 1 - match times the height ratio to the power
// match. At 768 x 1024 the ratios are 1.2 and about 0.901, so a match of 0.5 gives about 1.04.
TEST(CanvasScale, BlendsWidthAndHeightRatiosLogarithmically) {
    const double w1080 = 1080.0 / 640, h1920 = 1920.0 / 1136;
    const double w768 = 768.0 / 640, h1024 = 1024.0 / 1136;
    // The 1280 x 1136 row tells this blend from a plain average: ratios 2 and 1 give sqrt(2),
    // about 1.414, where averaging would give 1.5.
    const ScaleCase cases[] = {
        {{640, 1136}, 0.5f, 1.0},
        {{1280, 2272}, 0.5f, 2.0},
        {{1080, 1920}, 0.0f, w1080},
        {{1080, 1920}, 1.0f, h1920},
        {{1080, 1920}, 0.5f, std::sqrt(w1080 * h1920)},
        {{1920, 1080}, 0.5f, std::sqrt(3.0 * (1080.0 / 1136))},
        {{768, 1024}, 0.5f, std::sqrt(w768 * h1024)},
        {{768, 1024}, 0.25f, std::pow(w768, 0.75) * std::pow(h1024, 0.25)},
        {{768, 1024}, 3.0f, h1024},  // out of range clamps to height
        {{1280, 1136}, 0.5f, std::sqrt(2.0)},
        {{0, 0}, 0.5f, 1.0},  // a minimised window lays out at scale 1 rather than collapsing
        {{-5, 100}, 0.5f, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, {640, 1136}, c.match), c.expected, 1e-5)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// Each case sets up a RectTransform directly under the canvas and says where it must land on a
// W x H screen with scale factor s.
struct LayoutCase {
    const char* name;
    std::function<void(RectTransform&)> setup;
    // Anchors are fractions of W and H, while offsets and sizes are canvas units, so only the
    // latter are multiplied by s.
    std::function<UiRect(float W, float H, float s)> expected;
};

class RectLayout : public test::UiFixture {};

TEST_F(RectLayout, AnchorsPivotAndSizeAtEveryScreenSize) {
    const LayoutCase cases[] = {
        {"centred box",
         [](RectTransform& r) {
             // Anchors and pivot are left at their defaults, which the expected formula takes to
             // be the centre.
             r.anchoredPosition = {10, -20};
             r.sizeDelta = {200, 100};
         },
         [](float W, float H, float s) {
             // At 640 x 1136 the scale is 1, so the centre (320, 568) moves to (330, 548) and the
             // box runs from (230, 498) to (430, 598).
             return UiRect{{W / 2 + 10 * s - 100 * s, H / 2 - 20 * s - 50 * s},
                           {W / 2 + 10 * s + 100 * s, H / 2 - 20 * s + 50 * s}};
         }},
        {"top-right corner",
         [](RectTransform& r) {
             // One argument puts both anchors on the same point, so sizeDelta is the box's whole
             // size.
             r.SetAnchors({1, 1});
             r.pivot = {1, 1};
             r.anchoredPosition = {-10, -10};
             r.sizeDelta = {100, 50};
         },
         [](float W, float H, float s) {
             // The pivot is the top-right corner, placed 10 units in from the screen's; the 100 x
             // 50 size then extends left to W - 110 and down to H - 60.
             return UiRect{{W - 110 * s, H - 60 * s}, {W - 10 * s, H - 10 * s}};
         }},
        {"stretched with margins",
         [](RectTransform& r) {
             r.SetAnchors({0, 0}, {1, 1});
             // With the anchors apart, sizeDelta is added to the span between them: -40 takes 20
             // units off each side, because the pivot is central.
             r.sizeDelta = {-40, -60};
         },
         [](float W, float H, float s) {
             return UiRect{{20 * s, 30 * s}, {W - 20 * s, H - 30 * s}};
         }},
        {"bottom bar",
         [](RectTransform& r) {
             r.SetAnchors({0, 0}, {1, 0});
             r.pivot = {0.5f, 0};
             r.anchoredPosition = {0, 5};
             // Zero width here means the full anchored width, while the height has a single anchor
             // line and is 80 units.
             r.sizeDelta = {0, 80};
         },
         [](float W, float, float s) {
             return UiRect{{0, 5 * s}, {W, 85 * s}};
         }},
        {"left column",
         [](RectTransform& r) {
             r.SetAnchors({0, 0}, {0, 1});
             r.pivot = {0, 0.5f};
             r.anchoredPosition = {15, 0};
             r.sizeDelta = {120, -100};
         },
         [](float, float H, float s) {
             return UiRect{{15 * s, 50 * s}, {135 * s, H - 50 * s}};
         }},
    };
    const glm::vec2 screens[] = {{640, 1136}, {1080, 1920}, {768, 1024}, {1920, 1080}};

    GameObject& canvas = MakeCanvas("Canvas");
    for (const auto& c : cases) {
        GameObject& o = s.scene.CreateObject(c.name, &canvas);
        auto& rt = o.AddComponent<RectTransform>();
        c.setup(rt);
        for (glm::vec2 screen : screens) {
            // The blend for a match of 0.5 against 640 x 1136, so this relies on the canvas
            // defaults. 1920 x 1080 gives about 1.69.
            const float scale = std::sqrt(screen.x / 640 * (screen.y / 1136));
            // RectOf takes no screen argument and uses the size set here.
            ui.SetScreenSize(screen);
            const std::string what =
                std::string(c.name) + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
            ExpectRect(rt.ScreenRect(screen), c.expected(screen.x, screen.y, scale), what);
            ExpectRect(ui.RectOf(o), c.expected(screen.x, screen.y, scale), what + " (system)");
        }
    }
}

TEST_F(RectLayout, ChildrenFollowTheParentsRectangleAndTransform) {
    const glm::vec2 screen{1280, 2272};  // scale 2
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = s.scene.CreateObject("Panel", &canvas);
    auto& prt = panel.AddComponent<RectTransform>();
    // At scale 2 this is 800 x 600 pixels, hence the 400 and 300 either side of the centre below.
    prt.sizeDelta = {400, 300};
    GameObject& icon = s.scene.CreateObject("Icon", &panel);
    auto& irt = icon.AddComponent<RectTransform>();
    irt.SetAnchors({0, 1});
    irt.pivot = {0, 1};
    irt.anchoredPosition = {10, -10};
    irt.sizeDelta = {50, 50};
    GameObject& fill = s.scene.CreateObject("Group", &panel);  // no RectTransform: fills the panel

    const glm::vec2 c = screen / 2.0f;
    ExpectRect(irt.ScreenRect(screen), {{c.x - 400 + 20, c.y + 300 - 20 - 100}, {c.x - 400 + 120, c.y + 300 - 20}},
               "icon in the panel's top-left corner");
    ExpectRect(LayoutObject(fill, screen).rect, {c - glm::vec2(400, 300), c + glm::vec2(400, 300)}, "group");

    // A scale punch on the panel shrinks it and everything on it about the panel's pivot; a riser
    // moving the panel's transform moves its children along, in canvas units.
    panel.transform().localScale = {0.5f, 0.5f, 1};
    // 30 canvas units are 60 pixels at scale 2, the shift added to the centre below. The icon's 20
    // pixel margin and 100 pixel side halve with the panel, to 10 and 50.
    panel.transform().localPosition.y = 30;
    const glm::vec2 pc = c + glm::vec2(0, 60);
    ExpectRect(prt.ScreenRect(screen), {pc - glm::vec2(200, 150), pc + glm::vec2(200, 150)}, "scaled panel");
    ExpectRect(irt.ScreenRect(screen), {{pc.x - 200 + 10, pc.y + 150 - 10 - 50}, {pc.x - 200 + 60, pc.y + 150 - 10}},
               "icon on the scaled panel");
}

TEST_F(RectLayout, NestedCanvasUsesItsRootsScaleAndUnparentedObjectsTheScreen) {
    const glm::vec2 screen{1280, 2272};
    ui.SetScreenSize(screen);
    GameObject& root = MakeCanvas("Root");
    GameObject& nested = MakeCanvas("Nested", 0, &root);
    nested.GetComponent<Canvas>()->referenceResolution = {100, 100};  // ignored below a root
    auto& nestedRect = nested.AddComponent<RectTransform>();
    nestedRect.SetAnchors({0, 0}, {1, 1});
    nestedRect.sizeDelta = {0, 0};
    GameObject& box = MakeBox("Box", nested, UiRect{{0, 0}, {100, 100}});
    // Using its own reference of 100 x 100, the nested canvas would come out at about 17 instead.
    EXPECT_FLOAT_EQ(nested.GetComponent<Canvas>()->ScaleFactor(screen), 2.0f);
    ExpectRect(ui.RectOf(box), {{0, 0}, {200, 200}}, "box on the nested canvas");

    GameObject& loose = s.scene.CreateObject("Loose");
    auto& rt = loose.AddComponent<RectTransform>();
    rt.sizeDelta = {100, 100};
    ExpectRect(rt.ScreenRect(screen), {screen / 2.0f - 50.0f, screen / 2.0f + 50.0f}, "no canvas: screen at scale 1");
}

}  // namespace
}  // namespace bt
