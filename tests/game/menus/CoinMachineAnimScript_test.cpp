// The machine intro on a bare scene: what it hides and when, the camera's 15 steps in and out,
// the flashes in their order and times, two runs side by side, and a run cut short by hiding.
#include "game/menus/CoinMachineAnimScript.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/render/Renderer.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

class MachineIntro : public ::testing::Test {
protected:
    BareScene s;
    game::CoinMachineAnimScript* intro = nullptr;
    Camera* camera = nullptr;
    GameObject* ui = nullptr;
    GameObject* plate = nullptr;
    MeshRenderer* parts[2] = {nullptr, nullptr};

    void SetUp() override {
        s.fps = 1000;
        GameObject& cam = s.scene.CreateObject("Main Camera");
        camera = &cam.AddComponent<Camera>();
        ui = &s.scene.CreateObject("Controls");
        plate = &s.scene.CreateObject("Plate");
        plate->AddComponent<MeshRenderer>();
        GameObject& introObject = s.scene.CreateObject("MachineIntro");
        intro = &introObject.AddComponent<game::CoinMachineAnimScript>();
        for (int i = 0; i < 3; ++i) {
            GameObject& part = s.scene.CreateObject("Part" + std::to_string(i));
            MeshRenderer& r = part.AddComponent<MeshRenderer>();
            r.material = "brass";
            if (i < 2) parts[i] = &r;
            intro->Obj.push_back(part.Ref());
        }
        intro->Anim = {"flash_red", "flash_gold", "flash_blue"};
        intro->myCam = Ref<Camera>(camera);
        intro->UI = ui->Ref();
        intro->movingPlate = plate->Ref();
        s.Frame();
    }
    float Pitch() const { return camera->gameObject().transform().LocalEulerAngles().x; }
    void RunFor(double seconds) {
        const double end = s.clock.Time() + seconds - 1e-9;
        while (s.clock.Time() < end) s.Frame();
    }
};

TEST_F(MachineIntro, ZoomsInFlashesAndReturns) {
    // A wait ends on the first frame at or after its time, so each may run a frame long: the
    // checks sit between the moments the run is due to act.
    const double t0 = s.clock.Time();
    auto at = [&](double t) { RunFor(t0 + t - s.clock.Time()); };
    intro->startAnim(false);
    EXPECT_FALSE(ui->ActiveSelf());
    EXPECT_FALSE(plate->GetComponent<MeshRenderer>()->visible);
    EXPECT_TRUE(plate->ActiveSelf()) << "the plate's body stays for the coins on it";
    const double zoomed = 0.06 + 15 * 0.08;
    at(zoomed + 0.03);
    EXPECT_NEAR(Pitch(), 18.0f, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 28.0005f, 1e-3f);
    EXPECT_EQ(s.log.Count("x"), 15u);
    EXPECT_EQ(parts[0]->material, "brass");
    // Each material 0.32 s after the last, the first 0.32 s after the zoom.
    const char* flashes[] = {"flash_red", "flash_gold", "flash_blue"};
    for (int k = 0; k < 3; ++k) {
        at(zoomed + 0.32 * (k + 1) + 0.16);
        EXPECT_EQ(parts[0]->material, flashes[k]);
        EXPECT_EQ(parts[1]->material, flashes[k]);
        EXPECT_EQ(s.scene.Find("Part2")->GetComponent<MeshRenderer>()->material, "brass") << "only two parts flash";
    }
    const double restored = zoomed + 0.96 + 0.5;
    at(restored - 0.1);
    EXPECT_EQ(parts[0]->material, "flash_blue");
    at(restored + 0.04);
    EXPECT_EQ(parts[0]->material, "brass");
    EXPECT_EQ(parts[1]->material, "brass");
    // 2.96 s plus 0.32 s a material.
    const double end = 2.96 + 0.32 * 3;
    at(end - 0.05);
    EXPECT_FALSE(ui->ActiveSelf());
    at(end + 0.05);
    EXPECT_NEAR(Pitch(), 30.0f, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 42.0f, 1e-3f);
    EXPECT_TRUE(ui->ActiveSelf());
    EXPECT_TRUE(plate->GetComponent<MeshRenderer>()->visible);
    EXPECT_EQ(s.log.Count("x"), 15u);
}

TEST_F(MachineIntro, WithDelayTheControlsStayForOneAndAHalfSeconds) {
    intro->startAnim(true);
    RunFor(1.45);
    EXPECT_TRUE(ui->ActiveSelf());
    RunFor(0.1);
    EXPECT_FALSE(ui->ActiveSelf());
}

TEST_F(MachineIntro, ZoomsFromTheCamerasRestingPose) {
    intro->restPitch = 49.0f;
    intro->restFov = 50.0f;
    intro->startAnim(false);
    RunFor(0.06 + 15 * 0.08);
    EXPECT_NEAR(Pitch(), 37.0f, 1e-3f);
    RunFor(0.96 + 0.5 + 15 * 0.08 + 0.02);
    EXPECT_NEAR(Pitch(), 49.0f, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-3f);
}

TEST_F(MachineIntro, TwoRunsKeepTheirOwnSteps) {
    intro->startAnim(false);
    RunFor(0.5);
    intro->startAnim(false);
    RunFor(8.0);
    // Had the runs shared their angle, the camera would not be back at rest.
    EXPECT_NEAR(Pitch(), 30.0f, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 42.0f, 1e-3f);
    EXPECT_EQ(s.log.Count("x"), 30u);
    EXPECT_TRUE(ui->ActiveSelf());
}

TEST_F(MachineIntro, StopsWhenItsObjectIsHidden) {
    intro->startAnim(false);
    RunFor(0.5);
    const size_t steps = s.log.Count("x");
    intro->gameObject().SetActive(false);
    RunFor(5.0);
    EXPECT_EQ(s.log.Count("x"), steps);
    EXPECT_FALSE(ui->ActiveSelf()) << "a run cut short leaves things where it was";
}

}  // namespace
}  // namespace bt::test
