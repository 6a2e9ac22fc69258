// The frame's post passes on the sample table: the glow around its highlights, blurred in two
// rounds or in one round at half the size, adds about the same light.
#include "engine/render/gl/FrameTarget.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/render/Quality.h"
#include "gui/support/GuiFixture.h"
#include "support/SampleTable.h"

namespace bt::test {
namespace {

class FrameTargetTest : public GuiTest {
protected:
    void TearDown() override { window().SetQuality(QualityLevel::High); }  // what the other tests draw at

    gl::RgbaImage ShootWith(const Scene& scene, bool bloom, int rounds) {
        QualitySettings q = SettingsFor(QualityLevel::High);
        q.samples = 0;
        q.bloom = bloom;
        q.bloomRounds = rounds;
        window().ApplyQualitySettings(q);
        return Shoot(scene);
    }
};

// Light the glow adds over the picture without it, summed over every channel of every pixel.
double Added(const gl::RgbaImage& glow, const gl::RgbaImage& plain) {
    double sum = 0;
    for (size_t i = 0; i < glow.pixels.size(); ++i)
        if (i % 4 != 3) sum += std::max(0, int(glow.pixels[i]) - int(plain.pixels[i]));
    return sum;
}

TEST_F(FrameTargetTest, OneRoundOfBloomGlowsAboutAsMuchAsTwo) {
    BareScene s;
    BuildSampleTable(s.scene);
    s.Frames(3);
    const gl::RgbaImage plain = ShootWith(s.scene, false, 2);
    const gl::RgbaImage two = ShootWith(s.scene, true, 2);
    const gl::RgbaImage one = ShootWith(s.scene, true, 1);
    Keep(one, "bloom_one_round");
    const double pixels = static_cast<double>(plain.width) * plain.height;
    const double addedTwo = Added(two, plain), addedOne = Added(one, plain);
    EXPECT_GT(addedTwo / pixels, 0.5) << "the highlights glow";
    EXPECT_GT(addedOne, addedTwo * 0.8);
    EXPECT_LT(addedOne, addedTwo * 1.25);
    // And where: the two glows differ pixel by pixel far less than either adds.
    double apart = 0;
    for (size_t i = 0; i < one.pixels.size(); ++i)
        if (i % 4 != 3) apart += std::abs(int(one.pixels[i]) - int(two.pixels[i]));
    EXPECT_LT(apart, addedTwo * 0.35);
}

}  // namespace
}  // namespace bt::test
