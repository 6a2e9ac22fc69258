// The synthesiser: the game's cues are all there, deterministic, audible, clean and of sane length;
// the building blocks (pitch, sweeps, filters, ring, echo) do what the recipes rely on.
#include "engine/audio/SoundRecipes.h"

#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace bt::audio {
namespace {

// The clip names the game plays.
const char* const kGameCues[] = {"Sound_BonusXPCollected", "Sound_CoinOnTable",    "Sound_CoinCollected",
                                 "Sound_GiantActivated",   "Sound_Levelup",        "Sound_PrizeGenerated",
                                 "Sound_Regeneration",     "Sound_PrizeCollected", "Sound_Shake",
                                 "Sound_OpenWall",         "Sound_CloseWall",      "Sound_Click",
                                 "Sound_WheelTick",        "Sound_WheelWin",       "Sound_MachineIntro"};

double Rms(const std::vector<int16_t>& pcm, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, pcm.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(pcm[i]) * pcm[i];
    return to > from ? std::sqrt(sum / double(to - from)) / 32767.0 : 0.0;
}

int Peak(const std::vector<int16_t>& pcm) {
    int peak = 0;
    for (int16_t s : pcm) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// Sign changes per second over [from, to) seconds: twice the pitch of a plain tone.
double CrossingsPerSecond(const std::vector<int16_t>& pcm, double from, double to) {
    size_t a = size_t(from * kSampleRate), b = std::min(pcm.size(), size_t(to * kSampleRate));
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        if ((pcm[i - 1] < 0) != (pcm[i] < 0)) ++crossings;
    return crossings / (double(b - a) / kSampleRate);
}

double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

TEST(SoundRecipesTest, EveryGameCueIsAudibleCleanAndOfSaneLength) {
    EXPECT_EQ(Recipes().size(), std::size(kGameCues)) << "a recipe the game never plays, or a cue missing";
    for (const char* name : kGameCues) {
        SCOPED_TRACE(name);
        const Recipe* recipe = FindRecipe(name);
        ASSERT_NE(recipe, nullptr);
        const float length = CueLength(name);
        EXPECT_GE(length, 0.05f);
        EXPECT_LE(length, 3.0f);
        for (int v = 0; v < CueVariants(name); ++v) {
            std::vector<int16_t> pcm = RenderCue(name, v);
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

TEST(SoundRecipesTest, RenderingIsDeterministic) {
    std::vector<std::vector<int16_t>> first;
    for (const Recipe& r : Recipes())
        for (int v = 0; v < r.variants; ++v) first.push_back(Render(r, v));
    size_t i = 0;
    // Rendered again in reverse cue order: no state may leak from one render into the next.
    for (auto r = Recipes().rbegin(); r != Recipes().rend(); ++r)
        for (int v = r->variants - 1; v >= 0; --v) {
            std::vector<int16_t> again = Render(*r, v);
            size_t slot = first.size() - 1 - i++;
            ASSERT_EQ(again.size(), first[slot].size()) << r->name;
            EXPECT_EQ(0, std::memcmp(again.data(), first[slot].data(), again.size() * 2)) << r->name << " " << v;
        }
}

TEST(SoundRecipesTest, CoinOnTableVariantsSoundDifferent) {
    const int count = CueVariants("Sound_CoinOnTable");
    ASSERT_GE(count, 3);
    std::vector<std::vector<int16_t>> variants;
    for (int v = 0; v < count; ++v) variants.push_back(RenderCue("Sound_CoinOnTable", v));
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b)
            EXPECT_LT(Correlation(variants[a], variants[b]), 0.9) << a << " vs " << b << " are near copies";
    // Indices wrap, so a play counter can pick variants directly.
    EXPECT_EQ(RenderCue("Sound_CoinOnTable", count + 1), variants[1]);
    EXPECT_EQ(RenderCue("Sound_CoinOnTable", -1), variants[count - 1]);
    EXPECT_EQ(RenderCue("Sound_Levelup", 3), RenderCue("Sound_Levelup", 0)) << "a single-variant cue";
}

TEST(SoundRecipesTest, UnknownCueIsSilentAndZeroLength) {
    for (const char* name : {"", "Sound_None", "sound_click", "Sound_Click "}) {
        EXPECT_EQ(FindRecipe(name), nullptr) << '"' << name << '"';
        EXPECT_TRUE(RenderCue(name).empty());
        EXPECT_EQ(CueLength(name), 0.0f);
        EXPECT_EQ(CueVariants(name), 0);
    }
    EXPECT_TRUE(Render(Recipe{.name = "empty"}).empty());
}

Recipe OneLayer(Layer layer) {
    Recipe r{.name = "test"};
    r.layers.push_back(layer);
    return r;
}

TEST(SoundRecipesTest, OscillatorsPlayTheirPitchAndSweeps) {
    struct Case {
        Wave wave;
        float freq, freqEnd;
        double earlyHz, lateHz;  // expected pitch over the first and last fifth
    };
    const Case cases[] = {
        {Wave::Sine, 1000, 0, 1000, 1000},  {Wave::Triangle, 440, 0, 440, 440}, {Wave::Square, 250, 0, 250, 250},
        {Wave::Saw, 300, 0, 300, 300},      {Wave::Sine, 200, 800, 230, 700},  // exponential glide upwards
        {Wave::Sine, 2000, 500, 1740, 570},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.wave)) + " at " + std::to_string(c.freq));
        auto pcm = Render(OneLayer({.wave = c.wave, .length = 1.0f, .freq = c.freq, .freqEnd = c.freqEnd}));
        EXPECT_NEAR(CrossingsPerSecond(pcm, 0.0, 0.2) / 2, c.earlyHz, c.earlyHz * 0.1);
        EXPECT_NEAR(CrossingsPerSecond(pcm, 0.8, 1.0) / 2, c.lateHz, c.lateHz * 0.1);
    }
}

// Amplitude of the tone at freq over [from, to) seconds (Goertzel with a Hann window).
double ToneLevel(const std::vector<int16_t>& pcm, double freq, double from, double to) {
    const size_t a = size_t(from * kSampleRate), n = size_t(to * kSampleRate) - a;
    const double coeff = 2 * std::cos(2 * M_PI * freq / kSampleRate);
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n));
        const double s0 = pcm[a + i] * w + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(s1 * s1 + s2 * s2 - coeff * s1 * s2) * 4 / double(n);
}

TEST(SoundRecipesTest, FiltersPassAndStopTheRightTones) {
    struct Case {
        Filter filter;
        float cutoff, q, tone;
        double low, high;  // bounds of the tone's gain through the filter
    };
    const Case cases[] = {
        {Filter::LowPass, 1000, 0.707f, 250, 0.9, 1.1},   {Filter::LowPass, 1000, 0.707f, 4000, 0, 0.08},
        {Filter::HighPass, 1000, 0.707f, 4000, 0.9, 1.1}, {Filter::HighPass, 1000, 0.707f, 250, 0, 0.08},
        {Filter::BandPass, 1000, 4, 1000, 0.9, 1.1},      {Filter::BandPass, 1000, 4, 250, 0, 0.08},
        {Filter::BandPass, 1000, 4, 4000, 0, 0.08},       {Filter::LowPass, 1000, 4, 1000, 3.5, 4.5},  // resonance
    };
    const float reference = 1700;  // an unfiltered tone to measure against, since renders are normalised
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.filter)) + " at " + std::to_string(c.cutoff) + ", tone " +
                     std::to_string(c.tone));
        Recipe r{.name = "test"};
        r.layers.push_back({.length = 0.5f, .freq = reference});
        r.layers.push_back({.length = 0.5f, .freq = c.tone, .filter = c.filter, .cutoff = c.cutoff, .resonance = c.q});
        const auto pcm = Render(r);
        const double gain = ToneLevel(pcm, c.tone, 0.1, 0.4) / ToneLevel(pcm, reference, 0.1, 0.4);
        EXPECT_GE(gain, c.low);
        EXPECT_LE(gain, c.high);
    }
}

TEST(SoundRecipesTest, RingDecaysAndEchoRepeats) {
    Recipe struck = OneLayer({.length = 0.6f, .freq = 1000, .env = {.attack = 0.001f, .release = 0.01f, .ring = 0.1f}});
    auto pcm = Render(struck);
    const size_t w = kSampleRate / 20;
    // exp(-0.3 / 0.1): the 50 ms window at 0.3 s is about 20 times quieter than the first.
    EXPECT_NEAR(Rms(pcm, 6 * w, 7 * w) / Rms(pcm, 0, w), std::exp(-3.0), 0.02);

    Recipe echoed = OneLayer({.length = 0.02f, .freq = 1000, .env = {.attack = 0.001f, .release = 0.005f}});
    echoed.echo = {.delay = 0.1f, .feedback = 0.5f, .repeats = 2};
    pcm = Render(echoed);
    EXPECT_EQ(pcm.size(), size_t(882 + 2 * 4410));  // 20 ms and two 100 ms repeats
    const size_t d = kSampleRate / 10, burst = kSampleRate / 50;
    const double dry = Rms(pcm, 0, burst);
    EXPECT_NEAR(Rms(pcm, d, d + burst) / dry, 0.5, 0.02);
    EXPECT_NEAR(Rms(pcm, 2 * d, 2 * d + burst) / dry, 0.25, 0.02);
    EXPECT_LT(Rms(pcm, burst + 100, d - 100), 1e-4) << "silence between the repeats";
}

TEST(SoundRecipesTest, WavImageIsMono16BitPcm) {
    const std::vector<int16_t> pcm = {0, 1, -1, 32767, -32767, 0x1234};
    const std::vector<uint8_t> wav = EncodeWav(pcm, 22050);
    ASSERT_EQ(wav.size(), 44 + pcm.size() * 2);
    auto u32 = [&wav](size_t at) {
        return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | uint32_t(wav[at + 3]) << 24;
    };
    auto u16 = [&wav](size_t at) { return uint16_t(wav[at] | wav[at + 1] << 8); };
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u32(28), 44100u);  // bytes per second
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(u32(40), pcm.size() * 2);
    for (size_t i = 0; i < pcm.size(); ++i) EXPECT_EQ(int16_t(u16(44 + 2 * i)), pcm[i]);
}

}  // namespace
}  // namespace bt::audio
