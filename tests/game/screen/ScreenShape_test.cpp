// The screens around the table on phones and tablets of other shapes than the layout's 640 x 1136:
// every element of a screen keeps its place on that screen (the whole screen scaled and moved as
// one, so no part of it slides over another) and the screen stays inside the window.
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/App.h"
#include "game/screen/ScreenBuilder.h"
#include "game/screen/UIBackdrop.h"
#include "game/screen/UIBase.h"
#include "game/startup/Game.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

struct ScreenCase {
    const char* name;
    std::vector<std::string> presses;  // from the play panels, half a second apart
    std::vector<std::string> panels;   // the groups that make the screen
};

using Rects = std::map<std::string, GuiRect>;

bool Under(const GameObject* o, const std::string& panel) {
    for (; o; o = o->Parent())
        if (o->name == panel) return true;
    return false;
}

// The shown elements of a screen by panel and name, after its presses, on a screen of `size`.
Rects ScreenRects(const ScreenCase& c, glm::ivec2 size) {
    TempDir dir;
    App::Options o = TestAppOptions(dir.path());
    o.seed = 5;
    o.screenWidth = size.x;
    o.screenHeight = size.y;
    App app(o);
    app.clock.SetDevice(*LocalDateTime::ParseIso("2026-12-24T10:00:00"));
    game::RegisterScenes(app);
    app.LoadSceneNow(game::kFirstScene);
    uint64_t frame = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) app.FixedFrame(++frame, 60);
    };
    while (app.SceneName() != game::kMainScene && frame < 300) frames(1);
    frames(11);
    EXPECT_EQ(app.SceneName(), game::kMainScene);
    app.settings().SetString("OnceOnly", "true");
    app.QueuePress("PlayButton");
    frames(60 * 6);  // past the machine's intro
    for (const std::string& press : c.presses) {
        app.QueuePress(press);
        frames(30);
    }
    Rects rects;
    for (game::UIBase* e : app.scene().FindObjectsOfType<game::UIBase>()) {
        const GameObject& object = e->gameObject();
        if (!object.ActiveInHierarchy() || dynamic_cast<game::UIBackdrop*>(e)) continue;  // a backdrop fills any screen
        for (const std::string& panel : c.panels)
            if (Under(&object, panel)) rects[panel + "/" + object.name] = e->RectElement;
    }
    app.Shutdown();
    return rects;
}

struct SizeCase {
    const char* name;
    glm::ivec2 size;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

// The layout's own screen, once per screen.
const Rects& ReferenceRects(const ScreenCase& c) {
    static std::map<std::string, Rects> made;
    auto it = made.find(c.name);
    if (it == made.end()) it = made.emplace(c.name, ScreenRects(c, {640, 1136})).first;
    return it->second;
}

class ScreenShape : public ::testing::TestWithParam<std::tuple<ScreenCase, SizeCase>> {};

TEST_P(ScreenShape, EveryElementKeepsItsPlaceOnTheScreenAndTheScreenFits) {
    const auto& [screen, other] = GetParam();
    const Rects& reference = ReferenceRects(screen);
    const Rects rects = ScreenRects(screen, other.size);
    ASSERT_GT(reference.size(), 3u);
    ASSERT_EQ(rects.size(), reference.size());
    const float scale = game::LayoutWidth(other.size, game::kReferenceLayout) / game::kReferenceLayout.x;
    const GuiRect& first = rects.begin()->second;
    const GuiRect& firstRef = reference.begin()->second;
    const glm::vec2 offset{first.x - scale * firstRef.x, first.y - scale * firstRef.y};
    for (const auto& [name, r] : rects) {
        SCOPED_TRACE(name);
        const GuiRect& r0 = reference.at(name);
        EXPECT_NEAR(r.x, offset.x + scale * r0.x, 2.0f);
        EXPECT_NEAR(r.y, offset.y + scale * r0.y, 2.0f) << "slides against the rest of its screen";
        EXPECT_NEAR(r.width, scale * r0.width, 2.0f);
        EXPECT_NEAR(r.height, scale * r0.height, 2.0f);
        EXPECT_GE(r.y, -2.0f) << "above the window";
        EXPECT_LE(r.y + r.height, static_cast<float>(other.size.y) + 2.0f) << "below the window";
        EXPECT_GE(r.x, -2.0f);
        EXPECT_LE(r.x + r.width, static_cast<float>(other.size.x) + 2.0f);
    }
}

const ScreenCase kScreens[] = {
    {"PrizePanel", {"PrizeButton"}, {"PrizePanel", "Prize_UIController", "PrizeDownPanel"}},
    {"PrizeHelp", {"PrizeButton", "HelpButton"}, {"Help"}},
    {"CoinShop", {"CoinsShopButton"}, {"CoinsShop"}},
    {"Menu", {"SpetialButton"}, {"MenuPanel"}},
    {"CoinsKey", {"SpetialButton", "1.CoinsKey"}, {"SpetialPanel"}},
    {"RateUs", {"RateButton"}, {"RateUsPanel"}},
    {"Wheel", {"WheelEntryButton"}, {"SpinWheelPanel"}},
};

const SizeCase kSizes[] = {
    {"TallPhone1080x2340", {1080, 2340}},
    {"Tablet1536x2048", {1536, 2048}},
    {"Tablet1200x1920", {1200, 1920}},
    {"Landscape1280x720", {1280, 720}},
};

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShape,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kSizes)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace bt::test
