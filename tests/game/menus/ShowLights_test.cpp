// The board lights blink every half second from before their first frame, and stop for good
// once their object is hidden.
#include "game/menus/ShowLights.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

class BoardLights : public ::testing::Test {
protected:
    BareScene s;
    game::ShowLights* lights = nullptr;
    std::vector<MeshRenderer*> lamps;

    void SetUp() override {
        s.fps = 20;
        GameObject& board = s.scene.CreateObject("BoardLights");
        lights = &board.AddComponentWith<game::ShowLights>([](game::ShowLights& l) {
            l.Org = "lamp_off";
            l.Light = "lamp_on";
        });
        for (int i = 0; i < 3; ++i) {
            GameObject& lamp = s.scene.CreateObject("Lamp" + std::to_string(i), &board);
            lamps.push_back(&lamp.AddComponentWith<MeshRenderer>([](MeshRenderer& r) { r.material = "lamp_off"; }));
            lights->Board.push_back(lamp.Ref());
        }
    }
    std::string Look() const {
        for (MeshRenderer* r : lamps)
            if (r->material != lamps[0]->material) return "mixed";
        return lamps[0]->material;
    }
};

TEST_F(BoardLights, AlternateEveryHalfSecond) {
    s.Frame();  // starts before this frame; the first wait ends half a second later
    EXPECT_EQ(Look(), "lamp_off");
    std::vector<std::string> seen;
    for (int half = 0; half < 4; ++half) {
        s.Frames(10);
        seen.push_back(Look());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"lamp_on", "lamp_off", "lamp_on", "lamp_off"}));
}

TEST_F(BoardLights, StopForGoodWhenHidden) {
    s.Frames(11);
    ASSERT_EQ(Look(), "lamp_on");
    lights->gameObject().SetActive(false);
    s.Frames(30);
    lights->gameObject().SetActive(true);
    s.Frames(30);
    EXPECT_EQ(Look(), "lamp_on") << "not started again when shown";
}

}  // namespace
}  // namespace bt::test
