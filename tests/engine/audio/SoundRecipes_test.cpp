// The synthesiser: the building blocks (pitch, sweeps, filters, ring, echo) do what recipes rely
// on, and a table of recipes finds, renders and measures its cues by name.
#include "engine/audio/SoundRecipes.h"

#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "support/Pcm.h"

namespace bt::audio {
namespace {

using test::Rms;

// Sign changes per second over [from, to) seconds: twice the pitch of a plain tone.
double CrossingsPerSecond(const std::vector<int16_t>& pcm, double from, double to) {
    // The end is cut to the samples there are, and the count is divided by the length really
    // covered. A 1000 Hz tone over 0.2 s changes sign about 400 times, which gives 2000 a second,
    // and the callers halve it.
    size_t a = size_t(from * kSampleRate), b = std::min(pcm.size(), size_t(to * kSampleRate));
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        if ((pcm[i - 1] < 0) != (pcm[i] < 0)) ++crossings;
    return crossings / (double(b - a) / kSampleRate);
}

// Wraps one layer in a recipe and leaves the remaining fields at their defaults, so a test sees
// the effect of that layer alone.
Recipe OneLayer(Layer layer, std::string name = "test") {
    Recipe r{.name = std::move(name)};
    r.layers.push_back(layer);
    return r;
}

TEST(RecipeTable, FindsCuesByExactNameInTheOrderAdded) {
    RecipeTable table;
    EXPECT_TRUE(table.Empty());
    table.Add(OneLayer({.length = 0.1f, .freq = 500}, "Beep"));
    table.Add(OneLayer({.length = 0.2f, .freq = 700}, "Boop"));
    table.Add(OneLayer({.length = 0.3f, .freq = 900}, "Beep"));  // replaces the first, keeps its place
    // Two and not three, because the second Beep took the place of the first. The test stops on a
    // mismatch since both entries are read by index.
    ASSERT_EQ(table.All().size(), 2u);
    EXPECT_EQ(table.All()[0].name, "Beep");
    EXPECT_EQ(table.All()[1].name, "Boop");
    // 0.3 s is the length of the later Beep; the replaced one would give 0.1.
    EXPECT_NEAR(table.Length("Beep"), 0.3f, 1e-4f);
    EXPECT_EQ(table.Render("Boop"), Render(table.All()[1]));
    EXPECT_EQ(table.Variants("Boop"), 1);
    // Near misses: another case or a trailing space must not match. Unknown names give empty or
    // zero results instead of an error.
    for (const char* name : {"", "None", "beep", "Beep "}) {
        EXPECT_EQ(table.Find(name), nullptr) << '"' << name << '"';
        EXPECT_TRUE(table.Render(name).empty());
        EXPECT_EQ(table.Length(name), 0.0f);
        EXPECT_EQ(table.Variants(name), 0);
    }
    EXPECT_TRUE(Render(Recipe{.name = "empty"}).empty());
}

TEST(RecipeTable, VariantIndicesWrapAndVariantZeroIsTheDesign) {
    RecipeTable table;
    Recipe tick = OneLayer({.wave = Wave::Saw, .length = 0.1f, .freq = 800}, "Tick");
    tick.variants = 3;
    tick.detune = 0.05f;
    table.Add(tick);
    table.Add(OneLayer({.length = 0.1f, .freq = 800}, "Plain"));
    ASSERT_EQ(table.Variants("Tick"), 3);
    EXPECT_NE(table.Render("Tick", 1), table.Render("Tick", 0));
    // Indices wrap, so a play counter can pick variants directly.
    EXPECT_EQ(table.Render("Tick", 4), table.Render("Tick", 1));
    // Negative indices wrap to the end, so -1 means variant 2 of 3. A plain % in C++ would give -1
    // here.
    EXPECT_EQ(table.Render("Tick", -1), table.Render("Tick", 2));
    EXPECT_EQ(table.Render("Plain", 3), table.Render("Plain", 0)) << "a single-variant cue";
    // The same recipe without variants or detuning, to compare variant 0 with.
    Recipe design = tick;
    design.variants = 1;
    design.detune = 0;
    EXPECT_EQ(table.Render("Tick", 0), Render(design)) << "variant 0 is not detuned";
}

TEST(SoundRecipesTest, OscillatorsPlayTheirPitchAndSweeps) {
    struct Case {
        Wave wave;
        float freq, freqEnd;
        double earlyHz, lateHz;  // expected pitch over the first and last fifth
    };
    // A freqEnd of 0 means no sweep. The sweep from 200 to 800 follows 200 * 4^t, so the middle of
    // the first fifth, t = 0.1, gives about 230 Hz and that of the last, t = 0.9, about 696 Hz.
    const Case cases[] = {
        {Wave::Sine, 1000, 0, 1000, 1000},  {Wave::Triangle, 440, 0, 440, 440}, {Wave::Square, 250, 0, 250, 250},
        {Wave::Saw, 300, 0, 300, 300},      {Wave::Sine, 200, 800, 230, 700},  // exponential glide upwards
        {Wave::Sine, 2000, 500, 1740, 570},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.wave)) + " at " + std::to_string(c.freq));
        auto pcm = Render(OneLayer({.wave = c.wave, .length = 1.0f, .freq = c.freq, .freqEnd = c.freqEnd}));
        // A plain tone changes sign twice per cycle, hence the halving.
        EXPECT_NEAR(CrossingsPerSecond(pcm, 0.0, 0.2) / 2, c.earlyHz, c.earlyHz * 0.1);
        EXPECT_NEAR(CrossingsPerSecond(pcm, 0.8, 1.0) / 2, c.lateHz, c.lateHz * 0.1);
    }
}

// Amplitude of the tone at freq over [from, to) seconds (Goertzel with a Hann window).
double ToneLevel(const std::vector<int16_t>& pcm, double freq, double from, double to) {
    // The window is not cut to the data, so pcm must reach at least to the end time.
    const size_t a = size_t(from * kSampleRate), n = size_t(to * kSampleRate) - a;
    const double coeff = 2 * std::cos(2 * M_PI * freq / kSampleRate);
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < n; ++i) {
        // The Hann window fades both ends to zero, which keeps a tone that does not fit a whole
        // number of cycles from leaking into the level measured at another frequency.
        const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n));
        const double s0 = pcm[a + i] * w + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // An unweighted sum would need 2 / n to give the amplitude. The Hann window averages one half,
    // so the factor doubles to 4 / n.
    return std::sqrt(s1 * s1 + s2 * s2 - coeff * s1 * s2) * 4 / double(n);
}

TEST(SoundRecipesTest, FiltersPassAndStopTheRightTones) {
    struct Case {
        Filter filter;
        float cutoff, q, tone;
        double low, high;  // bounds of the tone's gain through the filter
    };
    // The stopped tones lie two octaves from the cutoff, where a second-order low or high pass
    // leaves about 1/16, or 0.06, just under the bound of 0.08. At the cutoff itself a low pass
    // has a gain equal to its q, so a q of 4 is expected between 3.5 and 4.5.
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
        // The reference goes into the same render as the filtered tone, so normalising scales both
        // alike and drops out of their ratio.
        r.layers.push_back({.length = 0.5f, .freq = reference});
        r.layers.push_back({.length = 0.5f, .freq = c.tone, .filter = c.filter, .cutoff = c.cutoff, .resonance = c.q});
        const auto pcm = Render(r);
        // Measures from 0.1 to 0.4 s to stay clear of the start and the end of the 0.5 s layers.
        const double gain = ToneLevel(pcm, c.tone, 0.1, 0.4) / ToneLevel(pcm, reference, 0.1, 0.4);
        EXPECT_GE(gain, c.low);
        EXPECT_LE(gain, c.high);
    }
}

TEST(SoundRecipesTest, RingDecaysAndEchoRepeats) {
    Recipe struck = OneLayer({.length = 0.6f, .freq = 1000, .env = {.attack = 0.001f, .release = 0.01f, .ring = 0.1f}});
    auto pcm = Render(struck);
    // One twentieth of a second, 2205 samples at 44100.
    const size_t w = kSampleRate / 20;
    // exp(-0.3 / 0.1): the 50 ms window at 0.3 s is about 20 times quieter than the first.
    EXPECT_NEAR(Rms(pcm, 6 * w, 7 * w) / Rms(pcm, 0, w), std::exp(-3.0), 0.02);

    Recipe echoed = OneLayer({.length = 0.02f, .freq = 1000, .env = {.attack = 0.001f, .release = 0.005f}});
    echoed.echo = {.delay = 0.1f, .feedback = 0.5f, .repeats = 2};
    pcm = Render(echoed);
    EXPECT_EQ(pcm.size(), size_t(882 + 2 * 4410));  // 20 ms and two 100 ms repeats
    // The distance between repeats, 4410 samples, and the length of the burst, 882.
    const size_t d = kSampleRate / 10, burst = kSampleRate / 50;
    const double dry = Rms(pcm, 0, burst);
    // Every repeat is the one before it times the feedback: 0.5 for the first, 0.5 * 0.5 = 0.25
    // for the second.
    EXPECT_NEAR(Rms(pcm, d, d + burst) / dry, 0.5, 0.02);
    EXPECT_NEAR(Rms(pcm, 2 * d, 2 * d + burst) / dry, 0.25, 0.02);
    // Leaves 100 samples free on either side, so the edges of the bursts do not count as noise.
    EXPECT_LT(Rms(pcm, burst + 100, d - 100), 1e-4) << "silence between the repeats";
}

TEST(SoundRecipesTest, WavImageIsMono16BitPcm) {
    const std::vector<int16_t> pcm = {0, 1, -1, 32767, -32767, 0x1234};
    // A rate other than kSampleRate shows that the header takes the rate it is given.
    const std::vector<uint8_t> wav = EncodeWav(pcm, 22050);
    // A 44-byte header and two bytes a sample: 44 + 6 * 2 = 56.
    ASSERT_EQ(wav.size(), 44 + pcm.size() * 2);
    // WAV numbers are little-endian. The top byte is made unsigned before the shift, because a
    // value of 128 or more would otherwise reach the sign bit of an int.
    auto u32 = [&wav](size_t at) {
        return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | uint32_t(wav[at + 3]) << 24;
    };
    auto u16 = [&wav](size_t at) { return uint16_t(wav[at] | wav[at + 1] << 8); };
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out its own 8-byte chunk header, so here it is 48.
    EXPECT_EQ(u32(4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u32(28), 44100u);  // bytes per second
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(u32(40), pcm.size() * 2);
    // The cast back to int16_t restores the negative samples, and 0x1234, whose two bytes differ,
    // would expose a swapped byte order.
    for (size_t i = 0; i < pcm.size(); ++i) EXPECT_EQ(int16_t(u16(44 + 2 * i)), pcm[i]);
}

}  // namespace
}  // namespace bt::audio
