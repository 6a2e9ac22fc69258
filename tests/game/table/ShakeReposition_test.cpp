// The object placed over a screen element before the first frame: where it goes with the UI
// camera and the element there, and that it stays put when any of them is missing.
#include "game/table/ShakeReposition.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/screen/ScreenFixture.h"
#include "game/screen/UIDrawTexture.h"

namespace bt::test {
namespace {

using game::ShakeReposition;
using game::UIDrawTexture;

class ShakeRepositionTest : public ScreenFixture {
protected:
    // The object to place, at a position of its own, aimed at `target`.
    GameObject& Placed(ObjectRef target) {
        GameObject& o = s.scene.CreateObject("ShakeEffect");
        o.transform().localPosition = kStart;
        o.AddComponentWith<ShakeReposition>([&](ShakeReposition& r) { r.Target = target; });
        return o;
    }
    static constexpr glm::vec3 kStart{7.0f, -3.0f, 42.0f};
};

// The element's corner is at GUI point (100, 200), y counted down from the top of the 640 x 1136
// screen; the UI camera at the origin's height sees screen point (100, 936) at world (-220, 368).
TEST_F(ShakeRepositionTest, StandsWhereTheUiCameraSeesTheElementsCornerAndKeepsItsDepth) {
    MakeManager();
    UIDrawTexture& element = Make<UIDrawTexture>("Bell", {100.0f, -200.0f, 20.0f});
    GameObject& placed = Placed(element.gameObject().Ref());
    Frame();
    ASSERT_FLOAT_EQ(element.RectElement.x, 100.0f);
    ASSERT_FLOAT_EQ(element.RectElement.y, 200.0f);
    const glm::vec3 p = placed.transform().Position();
    EXPECT_NEAR(p.x, -220.0f, 1e-3f);
    EXPECT_NEAR(p.y, 368.0f, 1e-3f);
    EXPECT_FLOAT_EQ(p.z, kStart.z) << "only x and y follow the element";
    // Once, before the first frame: the element moving afterwards leaves the object where it is.
    element.transform().localPosition = {300.0f, -500.0f, 20.0f};
    Frames(3);
    EXPECT_EQ(placed.transform().Position(), p);
}

struct MissingCase {
    const char* name;
    bool manager;  // the screen element manager exists
    bool camera;   // and its object has a camera
    bool target;   // Target is set
    bool element;  // and carries a screen element
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class ShakeRepositionMissing : public ShakeRepositionTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(ShakeRepositionMissing, LeavesTheObjectWhereItIs) {
    const MissingCase c = GetParam();
    if (c.manager) {
        if (c.camera) {
            MakeManager();
        } else {
            s.scene.CreateObject("UIManagerWithoutCamera").AddComponent<game::UIManager>();
            // A camera elsewhere in the scene is not the manager's.
            GameObject& other = s.scene.CreateObject("OtherCamera");
            other.transform().localPosition = {0.0f, 0.0f, -10.0f};
            other.AddComponentWith<Camera>([](Camera& cam) {
                cam.orthographic = true;
                cam.orthographicSize = 568.0f;
            });
        }
    }
    ObjectRef target;
    if (c.target) {
        if (c.element)
            target = Make<UIDrawTexture>("Bell", {100.0f, -200.0f, 20.0f}).gameObject().Ref();
        else
            target = s.scene.CreateObject("PlainObject").Ref();
    }
    GameObject& placed = Placed(target);
    Frames(2);
    EXPECT_EQ(placed.transform().Position(), kStart);
}

INSTANTIATE_TEST_SUITE_P(Table, ShakeRepositionMissing,
                         ::testing::Values(MissingCase{"NoManager", false, false, true, true},
                                           MissingCase{"ManagerWithoutCamera", true, false, true, true},
                                           MissingCase{"NoTarget", true, true, false, false},
                                           MissingCase{"TargetWithoutScreenElement", true, true, true, false}),
                         [](const ::testing::TestParamInfo<MissingCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace bt::test
