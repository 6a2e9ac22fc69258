// Render-side sparkles: emission follows the rate in game time, stops with the emitter, and a
// paused game freezes them.
#include "engine/render/gl/Particles.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

class ParticleFieldTest : public ::testing::Test {
protected:
    BareScene s;
    gl::ParticleField field;
    GameObject& coin = s.scene.CreateObject("Coin");
    ParticleSystem& sparkles = coin.AddComponent<ParticleSystem>();

    void SetUp() override {
        coin.transform().localPosition = {2, 0, 5};
        sparkles.rate = 20;
        sparkles.lifetime = 10;  // nothing dies inside these tests unless they say so
    }
    // Runs the field at 60 frames a second for `seconds` of game time.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * s.fps + 0.5); ++i) {
            s.Frame();
            field.Update(s.scene, s.scene.Time());
        }
    }
};

TEST_F(ParticleFieldTest, EmitsAtItsRateInGameTime) {
    Run(2.0);
    // 20 a second for 2 seconds, less the first frame that only starts the clock.
    EXPECT_NEAR(static_cast<double>(field.Particles().size()), 40.0, 1.0);
    for (const gl::Particle& p : field.Particles()) {
        EXPECT_LT(glm::distance(p.position, glm::vec3(2, 0, 5)), 10.0f);
        EXPECT_EQ(p.color, sparkles.color);
    }
}

TEST_F(ParticleFieldTest, StoppedOrHiddenEmittersEmitNothingNew) {
    const struct {
        const char* what;
        void (*stop)(GameObject&, ParticleSystem&);
    } cases[] = {
        {"Stop()", [](GameObject&, ParticleSystem& p) { p.Stop(); }},
        {"object hidden", [](GameObject& o, ParticleSystem&) { o.SetActive(false); }},
        {"component disabled", [](GameObject&, ParticleSystem& p) { p.enabled = false; }},
        {"rate 0", [](GameObject&, ParticleSystem& p) { p.rate = 0; }},
    };
    for (const auto& c : cases) {
        BareScene scene;
        gl::ParticleField f;
        GameObject& o = scene.scene.CreateObject("Coin");
        ParticleSystem& p = o.AddComponent<ParticleSystem>();
        p.lifetime = 10;
        c.stop(o, p);
        for (int i = 0; i < 60; ++i) {
            scene.Frame();
            f.Update(scene.scene, scene.scene.Time());
        }
        EXPECT_TRUE(f.Particles().empty()) << c.what;
    }
}

TEST_F(ParticleFieldTest, ParticlesDieAfterTheirLifetime) {
    sparkles.lifetime = 0.5f;
    Run(1.0);
    EXPECT_FALSE(field.Particles().empty());
    sparkles.Stop();
    Run(0.6);
    EXPECT_TRUE(field.Particles().empty());
}

TEST_F(ParticleFieldTest, StandingTimeFreezesEverything) {
    Run(0.5);
    const std::vector<gl::Particle> before = field.Particles();
    ASSERT_FALSE(before.empty());
    for (int i = 0; i < 10; ++i) field.Update(s.scene, s.scene.Time());  // drawn while paused
    ASSERT_EQ(field.Particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(field.Particles()[i].position, before[i].position);
}

TEST_F(ParticleFieldTest, ADestroyedEmitterIsForgotten) {
    Run(0.5);
    EXPECT_EQ(field.EmitterCount(), 1u);
    s.scene.Destroy(coin);
    Run(0.1);
    EXPECT_EQ(field.EmitterCount(), 0u);
}

}  // namespace
}  // namespace bt::test
