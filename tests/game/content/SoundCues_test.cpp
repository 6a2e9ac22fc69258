// The game's cues: every clip the table plays has a recipe, each is audible, clean and of sane
// length, renders the same every time, and the coin's clink varies from drop to drop.
#include "game/content/SoundCues.h"

#include <cstring>
#include <iterator>

#include <gtest/gtest.h>

#include "game/table/SoundManager.h"
#include "support/Pcm.h"

namespace bt::game {
namespace {

using audio::kSampleRate;
using audio::Recipe;
using test::Correlation;
using test::Peak;
using test::Rms;

// The clip names the game plays.
const char* const kGameCues[] = {"Sound_BonusXPCollected", "Sound_CoinOnTable",    "Sound_CoinCollected",
                                 "Sound_GiantActivated",   "Sound_Levelup",        "Sound_PrizeGenerated",
                                 "Sound_Regeneration",     "Sound_PrizeCollected", "Sound_Shake",
                                 "Sound_OpenWall",         "Sound_CloseWall",      "Sound_Click",
                                 "Sound_WheelTick",        "Sound_WheelWin",       "Sound_MachineIntro"};

TEST(SoundCues, EveryGameCueIsAudibleCleanAndOfSaneLength) {
    const audio::RecipeTable cues = SoundCues();
    EXPECT_EQ(cues.All().size(), std::size(kGameCues)) << "a recipe the game never plays, or a cue missing";
    for (const char* name : kGameCues) {
        SCOPED_TRACE(name);
        const Recipe* recipe = cues.Find(name);
        ASSERT_NE(recipe, nullptr);
        const float length = cues.Length(name);
        EXPECT_GE(length, 0.05f);
        EXPECT_LE(length, 3.0f);
        for (int v = 0; v < cues.Variants(name); ++v) {
            std::vector<int16_t> pcm = cues.Render(name, v);
            EXPECT_EQ(pcm.size(), RecipeSamples(*recipe)) << "variant " << v;
            EXPECT_NEAR(double(pcm.size()) / kSampleRate, length, 1e-4);
            EXPECT_GT(Rms(pcm), 0.02) << "variant " << v << " is near silent";
            // Scaled to its designed peak, never to full scale, so nothing is flat-topped.
            EXPECT_LT(Peak(pcm), 32767);
            EXPECT_NEAR(Peak(pcm), recipe->peak * 32767.0, 2.0);
            EXPECT_LT(std::abs(pcm.front()), 100) << "starts with a click";
            EXPECT_LT(std::abs(pcm.back()), 100) << "ends with a click";
        }
    }
}

TEST(SoundCues, TheSoundManagersClipsAllHaveARecipe) {
    SoundManager sound;  // not on a scene: only its clip names are read
    sound.UseDefaultClips();
    const audio::RecipeTable cues = SoundCues();
    for (int type = 1; type < kSoundTypeCount; ++type) {
        const std::string* clip = sound.GetClip(static_cast<SoundType>(type));
        ASSERT_NE(clip, nullptr) << type;
        EXPECT_NE(cues.Find(*clip), nullptr) << '"' << *clip << '"';
    }
}

TEST(SoundCues, RenderingIsDeterministic) {
    const audio::RecipeTable cues = SoundCues();
    std::vector<std::vector<int16_t>> first;
    for (const Recipe& r : cues.All())
        for (int v = 0; v < r.variants; ++v) first.push_back(Render(r, v));
    size_t i = 0;
    // Rendered again in reverse cue order: no state may leak from one render into the next.
    for (auto r = cues.All().rbegin(); r != cues.All().rend(); ++r)
        for (int v = r->variants - 1; v >= 0; --v) {
            std::vector<int16_t> again = Render(*r, v);
            size_t slot = first.size() - 1 - i++;
            ASSERT_EQ(again.size(), first[slot].size()) << r->name;
            EXPECT_EQ(0, std::memcmp(again.data(), first[slot].data(), again.size() * 2)) << r->name << " " << v;
        }
}

TEST(SoundCues, CoinOnTableVariantsSoundDifferent) {
    const audio::RecipeTable cues = SoundCues();
    const int count = cues.Variants("Sound_CoinOnTable");
    ASSERT_GE(count, 3);
    std::vector<std::vector<int16_t>> variants;
    for (int v = 0; v < count; ++v) variants.push_back(cues.Render("Sound_CoinOnTable", v));
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b)
            EXPECT_LT(Correlation(variants[a], variants[b]), 0.9) << a << " vs " << b << " are near copies";
}

}  // namespace
}  // namespace bt::game
