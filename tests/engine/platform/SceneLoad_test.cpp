// Scene loads through the app: in the background the old scene runs on until the preparation is
// over and is replaced at the end of a frame; a headless app replaces it at the end of the
// asking frame, whatever the worker's speed; a load of an unknown scene fails without harm.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/platform/App.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

// Asks for the load in its first Update and counts the frames its scene saw.
class AsksForLoad : public Cloneable<AsksForLoad, Behaviour> {
public:
    static inline std::shared_ptr<const SceneLoad> load;
    static inline int frames = 0;
    std::string target;
    bool atEndOfFrame = false;
    void Update() override {
        ++frames;
        if (!load) load = atEndOfFrame ? app().LoadSceneAtEndOfFrame(target) : app().LoadSceneAsync(target);
    }
};

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        AsksForLoad::load.reset();
        AsksForLoad::frames = 0;
    }
    std::unique_ptr<App> MakeApp(bool headless, const std::string& target, bool atEndOfFrame = false) {
        App::Options o = test::TestAppOptions(dir.path());
        o.headless = headless;
        auto app = std::make_unique<App>(o);
        app->RegisterScene("First", [target, atEndOfFrame](App&, Scene& s) {
            s.CreateObject("Asker").AddComponentWith<AsksForLoad>([&](AsksForLoad& a) {
                a.target = target;
                a.atEndOfFrame = atEndOfFrame;
            });
        });
        app->RegisterScene("Second", [](App&, Scene& s) { s.CreateObject("Arrived"); });
        app->LoadSceneNow("First");
        return app;
    }
    test::TempDir dir;
};

TEST_F(SceneLoadTest, HeadlessReplacesAtTheEndOfTheAskingFrame) {
    auto app = MakeApp(true, "Second");
    app->FixedFrame(1, 60);
    ASSERT_TRUE(AsksForLoad::load);
    EXPECT_TRUE(AsksForLoad::load->IsDone());
    EXPECT_FLOAT_EQ(AsksForLoad::load->Progress(), 1.0f);
    EXPECT_EQ(app->SceneName(), "Second");
    EXPECT_TRUE(app->scene().Find("Arrived"));
    EXPECT_FALSE(app->SceneLoadPending());
}

TEST_F(SceneLoadTest, InAWindowTheOldSceneRunsOnUntilThePreparationIsOver) {
    auto app = MakeApp(false, "Second");
    uint64_t frame = 0;
    app->FixedFrame(++frame, 60);
    ASSERT_TRUE(AsksForLoad::load);
    // Frames go on while the worker reads; the scene changes only together with IsDone.
    while (!AsksForLoad::load->IsDone() && frame < 100000) {
        EXPECT_EQ(app->SceneName(), "First");
        EXPECT_LE(AsksForLoad::load->Progress(), 0.9f);
        app->FixedFrame(++frame, 60);
    }
    EXPECT_TRUE(AsksForLoad::load->IsDone());
    EXPECT_EQ(app->SceneName(), "Second");
    EXPECT_EQ(AsksForLoad::frames, static_cast<int>(frame)) << "the old scene saw every frame until the change";
}

TEST_F(SceneLoadTest, AtTheEndOfTheFrameNeedsNoPreparation) {
    auto app = MakeApp(false, "Second", true);
    app->FixedFrame(1, 60);
    EXPECT_EQ(app->SceneName(), "Second");
}

TEST_F(SceneLoadTest, AnUnknownSceneFailsAndTheOldOneStays) {
    auto app = MakeApp(true, "Nowhere");
    app->FixedFrame(1, 60);
    ASSERT_TRUE(AsksForLoad::load);
    EXPECT_TRUE(AsksForLoad::load->IsDone());
    EXPECT_TRUE(AsksForLoad::load->Failed());
    EXPECT_EQ(app->SceneName(), "First");
    EXPECT_TRUE(
        app->log.Contains("Scene 'Nowhere' couldn't be loaded because it has not been added to the build settings"));
}

}  // namespace
}  // namespace bt
