// The table's sound cues as synthesiser recipes: coins clinking on the table and in the tray,
// the bell, the walls sliding, the giant coin's thud, the fanfares of a level and a prize, the
// wheel's ticks and win, the machine's intro.
// Sections: building blocks; the cues.
#include "game/content/SoundCues.h"

#include <algorithm>

namespace bt::game {
namespace {

using audio::Filter;
using audio::Layer;
using audio::Recipe;
using audio::Wave;

// ---- Building blocks ----------------------------------------------------------------------

Layer Struck(float start, float freq, float gain, float ring, float length) {
    // The tone dies away through ring, while length cuts it off and release smooths that cut.
    // Release is capped at a third of the length: a 0.03 s layer gets 0.01 s, and layers of 0.06 s
    // or more get the full 0.02 s.
    return {.wave = Wave::Sine,
            .start = start,
            .length = length,
            .freq = freq,
            .gain = gain,
            .env = {.attack = 0.0008f, .release = std::min(0.02f, length / 3), .ring = ring}};
}

// A tone shaped by attack and release with no ring set. The layer is returned, not added, so a
// caller can put a filter on it first. Length comes before gain here while Struck takes gain
// before length; all are floats, so a mix-up still compiles.
Layer Note(Wave wave, float start, float freq, float length, float gain, float attack, float release) {
    return {.wave = wave,
            .start = start,
            .length = length,
            .freq = freq,
            .gain = gain,
            .env = {.attack = attack, .release = release}};
}

// Release is at most half the length, so it always fits: 0.008 s of noise gets 0.004 s, and 0.01 s
// or longer gets 0.005 s. Noise is given a freq of zero, and its colour comes from the filter and
// cutoff.
Layer NoiseBurst(float start, float length, Filter filter, float cutoff, float gain, float ring) {
    return {.wave = Wave::Noise,
            .start = start,
            .length = length,
            .freq = 0,
            .gain = gain,
            .env = {.attack = 0.0005f, .release = std::min(0.005f, length / 2), .ring = ring},
            .filter = filter,
            .cutoff = cutoff};
}

// A small coin struck on metal: a few inharmonic disc modes that die away fast, over a noise tick.
void AddClink(std::vector<Layer>& layers, float start, float base, float gain, float ring) {
    // The three tables are read by the same index, so they must keep the same length. The first
    // ratio is 1, which makes base the lowest mode: 3200 gives 3200, 5056, 6944 and 8704 Hz.
    static constexpr float kRatio[] = {1.0f, 1.58f, 2.17f, 2.72f};
    static constexpr float kGain[] = {1.0f, 0.7f, 0.45f, 0.3f};
    static constexpr float kRing[] = {1.0f, 0.7f, 0.5f, 0.35f};
    // Every mode lasts four times the unscaled ring, though the higher ones fade sooner. A ring of
    // 0.045 s gives layers of 0.18 s, with the top mode ringing for about 0.016 s.
    for (int i = 0; i < 4; ++i)
        layers.push_back(Struck(start, base * kRatio[i], gain * kGain[i], ring * kRing[i], ring * 4));
    // The tick keeps its 10 ms and its 4000 Hz cutoff whatever the coin's pitch; only its gain
    // follows the clink.
    layers.push_back(NoiseBurst(start, 0.01f, Filter::HighPass, 4000, gain * 0.5f, 0.002f));
}

// A bell: hum, prime, minor third, fifth, nominal and upper partials, the low ones ringing longest.
void AddBellStrike(std::vector<Layer>& layers, float start, float base, float gain, float length) {
    // Base is the second partial, not the lowest: a bell at 880 also sounds its hum at 440 Hz and
    // reaches about 2649 Hz at the top.
    static constexpr float kRatio[] = {0.5f, 1.0f, 1.19f, 1.5f, 2.0f, 2.52f, 3.01f};
    static constexpr float kGain[] = {0.35f, 0.8f, 0.5f, 0.35f, 0.45f, 0.25f, 0.2f};
    static constexpr float kRing[] = {0.9f, 0.7f, 0.55f, 0.45f, 0.4f, 0.28f, 0.2f};
    // Ring times are absolute seconds here, not scaled by an argument as in AddClink. Length only
    // sets where the partials are cut, so a longer length does not slow their decay.
    for (int i = 0; i < 7; ++i) layers.push_back(Struck(start, base * kRatio[i], gain * kGain[i], kRing[i], length));
    layers.push_back(NoiseBurst(start, 0.012f, Filter::HighPass, 3000, gain * 0.3f, 0.004f));
}

// A heavy low impact: a falling sine body with a dull noise thump.
void AddThud(std::vector<Layer>& layers, float start, float from, float to, float gain, float ring) {
    // Length and sweep both follow ring, so one number stretches the whole body: a ring of 0.3 s
    // gives a length of 1.2 s and a sweep of 0.45 s.
    layers.push_back({.wave = Wave::Sine,
                      .start = start,
                      .length = ring * 4,
                      .freq = from,
                      .freqEnd = to,
                      .sweep = ring * 1.5f,
                      .gain = gain,
                      .env = {.attack = 0.001f, .release = 0.03f, .ring = ring}});
    // The thump stays 0.06 s long for any ring; just its fading and its gain follow the arguments.
    layers.push_back(NoiseBurst(start, 0.06f, Filter::LowPass, 1200, gain * 0.6f, ring * 0.2f));
}

// A motor-driven slide: a geared buzz and friction noise sweeping together.
void AddSlide(std::vector<Layer>& layers, float from, float to, float cutoffFrom, float cutoffTo, float length) {
    // Both layers start at zero and there is no start argument, so a slide can only open a cue.
    // The caller sets the direction by the order of the ends: 70 to 140 rises, 140 to 70 falls.
    layers.push_back({.wave = Wave::Saw,
                      .start = 0,
                      .length = length,
                      .freq = from,
                      .freqEnd = to,
                      .gain = 0.5f,
                      .env = {.attack = 0.04f, .release = 0.06f},
                      .filter = Filter::LowPass,
                      .cutoff = 700,
                      .resonance = 1.2f,
                      .tremoloRate = 28,
                      .tremoloDepth = 0.35f});
    // In this layer the filter moves, while the buzz above moves its pitch under a fixed cutoff of
    // 700. The two pairs of ends must run the same way for the sounds to move together.
    layers.push_back({.wave = Wave::Noise,
                      .start = 0,
                      .length = length,
                      .freq = 0,
                      .gain = 0.35f,
                      .env = {.attack = 0.05f, .release = 0.08f},
                      .filter = Filter::BandPass,
                      .cutoff = cutoffFrom,
                      .cutoffEnd = cutoffTo,
                      .resonance = 1.5f});
}

// ---- The cues -------------------------------------------------------------------------------

Recipe Click() {
    Recipe r{.name = "Sound_Click", .peak = 0.5f};
    // The pitch drops from 2200 to 1400 Hz with a sweep of 10 ms, about as long as the ring of 8
    // ms, so the drop falls within the loud part of the click.
    r.layers.push_back({.wave = Wave::Sine,
                        .start = 0,
                        .length = 0.05f,
                        .freq = 2200,
                        .freqEnd = 1400,
                        .sweep = 0.01f,
                        .gain = 1.0f,
                        .env = {.attack = 0.0005f, .release = 0.01f, .ring = 0.008f}});
    r.layers.push_back(Struck(0, 600, 0.5f, 0.012f, 0.06f));
    r.layers.push_back(NoiseBurst(0, 0.012f, Filter::HighPass, 3000, 0.4f, 0.003f));
    return r;
}

Recipe CoinOnTable() {
    Recipe r{.name = "Sound_CoinOnTable", .peak = 0.55f, .variants = 4, .detune = 0.06f};
    // This clink lasts 0.18 s, and the second one, starting at 0.032 s and lasting 0.12 s, ends at
    // 0.152 s. The second therefore adds detail without making the cue longer.
    AddClink(r.layers, 0, 3200, 1.0f, 0.045f);
    AddClink(r.layers, 0.032f, 3500, 0.35f, 0.03f);  // the coin settling against its neighbour
    return r;
}

Recipe CoinCollected() {
    Recipe r{.name = "Sound_CoinCollected", .peak = 0.7f};
    // Three clinks at uneven times and with different bases, each quieter and shorter than the one
    // before, so they read as separate contacts and not as one repeated sound.
    AddClink(r.layers, 0, 2600, 1.0f, 0.05f);
    AddClink(r.layers, 0.06f, 2750, 0.5f, 0.04f);
    AddClink(r.layers, 0.11f, 2500, 0.3f, 0.035f);
    r.layers.push_back(Struck(0, 420, 0.3f, 0.05f, 0.2f));  // the tray itself
    // This note and the next are a fifth apart, 1318.5 and 1975.5 Hz. The second starts with the
    // third clink at 0.11 s and ends at 0.43 s, which makes it the last layer to stop before any
    // echo.
    r.layers.push_back({.wave = Wave::Triangle,
                        .start = 0.04f,
                        .length = 0.25f,
                        .freq = 1318.5f,
                        .gain = 0.45f,
                        .env = {.attack = 0.003f, .release = 0.04f, .ring = 0.1f}});
    r.layers.push_back({.wave = Wave::Triangle,
                        .start = 0.11f,
                        .length = 0.32f,
                        .freq = 1975.5f,
                        .gain = 0.45f,
                        .env = {.attack = 0.003f, .release = 0.05f, .ring = 0.12f}});
    return r;
}

Recipe BonusXPCollected() {
    Recipe r{
        .name = "Sound_BonusXPCollected", .peak = 0.7f, .echo = {.delay = 0.085f, .feedback = 0.35f, .repeats = 3}};
    // A rising C major arpeggio from C7 to C8. The notes start 0.05 s apart and last 0.35 s, so
    // they overlap into a chord, and the last one ends at 0.5 s.
    const float notes[] = {2093.0f, 2637.0f, 3136.0f, 4186.0f};
    for (int i = 0; i < 4; ++i) {
        float start = 0.05f * static_cast<float>(i);
        r.layers.push_back(Struck(start, notes[i], 0.6f, 0.12f, 0.35f));
        // At three times the note the last overtone is 12558 Hz, the highest tone in this cue; the
        // mix rate must be above twice that to carry it.
        r.layers.push_back(Struck(start, notes[i] * 3.0f, 0.12f, 0.05f, 0.2f));  // a glassy overtone
    }
    r.layers.push_back({.wave = Wave::Noise,
                        .start = 0,
                        .length = 0.4f,
                        .freq = 0,
                        .gain = 0.15f,
                        .env = {.attack = 0.05f, .release = 0.3f},
                        .filter = Filter::HighPass,
                        .cutoff = 7000,
                        .tremoloRate = 25,
                        .tremoloDepth = 0.6f});
    return r;
}

Recipe GiantActivated() {
    Recipe r{.name = "Sound_GiantActivated", .peak = 0.95f, .echo = {.delay = 0.12f, .feedback = 0.3f, .repeats = 2}};
    AddThud(r.layers, 0, 120, 45, 1.0f, 0.3f);
    // A lower body under the thud, sliding from 60 to 35 Hz with a slightly longer ring, 0.35 s
    // against 0.3 s, so the bottom end outlasts the impact.
    r.layers.push_back({.wave = Wave::Triangle,
                        .start = 0,
                        .length = 0.8f,
                        .freq = 60,
                        .freqEnd = 35,
                        .sweep = 0.4f,
                        .gain = 0.5f,
                        .env = {.attack = 0.002f, .release = 0.1f, .ring = 0.35f}});
    for (float f : {620.0f, 985.0f, 1410.0f}) r.layers.push_back(Struck(0, f, 0.18f, 0.5f, 1.2f));  // a big coin rings
    // This shimmer starts at 0.1 s and takes 0.3 s to swell, which leaves the impact itself
    // uncovered. It ends at 1.3 s, just after the thud and the ringing tones at 1.2 s.
    for (float f : {2637.0f, 3520.0f, 4186.0f})
        r.layers.push_back({.wave = Wave::Sine,
                            .start = 0.1f,
                            .length = 1.2f,
                            .freq = f,
                            .gain = 0.12f,
                            .env = {.attack = 0.3f, .release = 0.6f},
                            .vibratoRate = 6,
                            .vibratoDepth = 0.01f,
                            .tremoloRate = 9,
                            .tremoloDepth = 0.4f});
    // The noise shares the shimmer's attack and release, but its tremolo runs at 12 against 9, so
    // the two do not pulse in step.
    r.layers.push_back({.wave = Wave::Noise,
                        .start = 0.1f,
                        .length = 1.1f,
                        .freq = 0,
                        .gain = 0.08f,
                        .env = {.attack = 0.3f, .release = 0.6f},
                        .filter = Filter::HighPass,
                        .cutoff = 7000,
                        .tremoloRate = 12,
                        .tremoloDepth = 0.6f});
    return r;
}

Recipe Levelup() {
    Recipe r{.name = "Sound_Levelup", .peak = 0.8f, .echo = {.delay = 0.13f, .feedback = 0.25f, .repeats = 2}};
    // C5, E5 and G5, started 0.09 s apart. The held C6 takes the fourth slot, 3 times 0.09,
    // written below as 0.27, so a change of the step must be carried to each of those starts.
    const float notes[] = {523.25f, 659.25f, 783.99f};
    for (int i = 0; i < 3; ++i) {
        float start = 0.09f * static_cast<float>(i);
        // Each note lasts 0.16 s and so overlaps the next by 0.07 s, which joins the run together.
        // The filter dulls the saw, and the triangle pushed after it doubles the same pitch.
        Layer brass = Note(Wave::Saw, start, notes[i], 0.16f, 0.5f, 0.01f, 0.05f);
        brass.filter = Filter::LowPass;
        brass.cutoff = 2800;
        brass.resonance = 0.9f;
        r.layers.push_back(brass);
        r.layers.push_back(Note(Wave::Triangle, start, notes[i], 0.16f, 0.4f, 0.01f, 0.05f));
    }
    // The top note is held over a chord.
    r.layers.push_back({.wave = Wave::Saw,
                        .start = 0.27f,
                        .length = 0.75f,
                        .freq = 1046.5f,
                        .gain = 0.5f,
                        .env = {.attack = 0.01f, .decay = 0.2f, .sustain = 0.7f, .release = 0.35f},
                        .filter = Filter::LowPass,
                        .cutoff = 3200,
                        .resonance = 0.9f,
                        .vibratoRate = 5.5f,
                        .vibratoDepth = 0.006f});
    // G5 and E5 under the held C6 complete the C major chord. They use its start, length, decay,
    // sustain and release so that the chord fades as one sound.
    for (float f : {783.99f, 659.25f})
        r.layers.push_back({.wave = Wave::Triangle,
                            .start = 0.27f,
                            .length = 0.75f,
                            .freq = f,
                            .gain = 0.3f,
                            .env = {.attack = 0.02f, .decay = 0.2f, .sustain = 0.7f, .release = 0.35f}});
    // An octave above the held note; its quick strike marks the arrival that the slower attacks
    // leave soft.
    r.layers.push_back(Struck(0.27f, 2093.0f, 0.25f, 0.3f, 0.7f));
    return r;
}

Recipe PrizeGenerated() {
    Recipe r{.name = "Sound_PrizeGenerated", .peak = 0.75f, .echo = {.delay = 0.11f, .feedback = 0.35f, .repeats = 3}};
    // The riser climbs two octaves, 392 to 1568 Hz, with a sweep of 0.6 s, and the chord starts at
    // 0.6 s. Its length of 0.7 s lets it fade under the chord instead of stopping before it.
    r.layers.push_back({.wave = Wave::Sine,
                        .start = 0,
                        .length = 0.7f,
                        .freq = 392,
                        .freqEnd = 1568,
                        .sweep = 0.6f,
                        .gain = 0.35f,
                        .env = {.attack = 0.25f, .release = 0.15f},
                        .vibratoRate = 7,
                        .vibratoDepth = 0.01f});
    // The band opens from 600 to 7000 while the level builds over 0.4 s. The release covers the
    // last 0.2 s, so this layer is already fading when the chord enters.
    r.layers.push_back({.wave = Wave::Noise,
                        .start = 0,
                        .length = 0.65f,
                        .freq = 0,
                        .gain = 0.5f,
                        .env = {.attack = 0.4f, .release = 0.2f},
                        .filter = Filter::BandPass,
                        .cutoff = 600,
                        .cutoffEnd = 7000,
                        .resonance = 2.5f});
    // An E major chord. It ends at 1.4 s and is the longest part of the cue, with the sparkle over
    // its first moments.
    for (float f : {1318.5f, 1661.2f, 1975.5f, 2637.0f})
        r.layers.push_back({.wave = Wave::Triangle,
                            .start = 0.6f,
                            .length = 0.8f,
                            .freq = f,
                            .gain = 0.3f,
                            .env = {.attack = 0.004f, .release = 0.1f, .ring = 0.45f},
                            .vibratoRate = 5,
                            .vibratoDepth = 0.004f});
    // These three strikes start at 0.62, 0.68 and 0.74 s, just behind the chord, so its own attack
    // is heard first.
    const float sparkle[] = {3136.0f, 3951.0f, 4699.0f};
    for (int i = 0; i < 3; ++i)
        r.layers.push_back(Struck(0.62f + 0.06f * static_cast<float>(i), sparkle[i], 0.25f, 0.1f, 0.3f));
    return r;
}

Recipe Regeneration() {
    Recipe r{.name = "Sound_Regeneration", .peak = 0.35f};
    // Attack and release add up to 0.15 s of the 0.16 s length, so the noise swells and fades with
    // almost no level stretch between.
    r.layers.push_back({.wave = Wave::Noise,
                        .start = 0,
                        .length = 0.16f,
                        .freq = 0,
                        .gain = 0.7f,
                        .env = {.attack = 0.07f, .release = 0.08f},
                        .filter = Filter::BandPass,
                        .cutoff = 1200,
                        .cutoffEnd = 4200,
                        .resonance = 1.2f});
    // The tick lands at 0.13 s, inside the fade that begins at 0.08 s, and ends at 0.17 s, just
    // after the noise.
    r.layers.push_back(Struck(0.13f, 2400, 0.5f, 0.008f, 0.04f));
    return r;
}

Recipe PrizeCollected() {
    Recipe r{.name = "Sound_PrizeCollected", .peak = 0.8f, .echo = {.delay = 0.1f, .feedback = 0.25f, .repeats = 2}};
    // The recipe is captured by reference because each call appends to it: one filtered square and
    // one triangle at the same pitch and time. The triangle is the louder, 0.5 against 0.3.
    auto add = [&r](float start, float freq, float length, float release) {
        Layer lead = Note(Wave::Square, start, freq, length, 0.3f, 0.005f, release);
        lead.filter = Filter::LowPass;
        lead.cutoff = 3500;
        r.layers.push_back(lead);
        r.layers.push_back(Note(Wave::Triangle, start, freq, length, 0.5f, 0.005f, release));
    };
    // Four notes 0.075 s apart put the next slot at 0.3 s, where the chord and the high strike
    // begin. Each note lasts 0.1 s, so neighbours overlap by 0.025 s and the run has no gaps.
    const float run[] = {783.99f, 1046.5f, 1318.5f, 1567.98f};
    for (int i = 0; i < 4; ++i) add(0.075f * static_cast<float>(i), run[i], 0.1f, 0.03f);
    for (float f : {1046.5f, 1318.5f, 1567.98f, 2093.0f}) add(0.3f, f, 0.55f, 0.3f);
    r.layers.push_back(Struck(0.3f, 4186.0f, 0.2f, 0.15f, 0.4f));
    return r;
}

Recipe Shake() {
    Recipe r{.name = "Sound_Shake", .peak = 0.85f};
    // The strikes are 0.2 s apart but each lasts 1.2 s, so all three sound together for a while
    // and the cue runs to 1.6 s. Their falling gains keep the later ones from burying the decay of
    // the first.
    AddBellStrike(r.layers, 0, 880, 1.0f, 1.2f);
    AddBellStrike(r.layers, 0.2f, 880, 0.6f, 1.2f);
    AddBellStrike(r.layers, 0.4f, 880, 0.4f, 1.2f);
    // The table rattles: grainy noise chopped by a fast tremolo, over a low rumble.
    r.layers.push_back({.wave = Wave::Noise,
                        .start = 0,
                        .length = 0.9f,
                        .freq = 3000,
                        .gain = 0.45f,
                        .env = {.attack = 0.01f, .release = 0.35f},
                        .filter = Filter::BandPass,
                        .cutoff = 1800,
                        .resonance = 1.5f,
                        .tremoloRate = 23,
                        .tremoloDepth = 0.85f});
    // Same length, attack and release as the rattle, so both stop at 0.9 s and leave the bell to
    // ring out alone. The tremolo of 17 against 23 keeps them from pulsing together.
    r.layers.push_back({.wave = Wave::Noise,
                        .start = 0,
                        .length = 0.9f,
                        .freq = 400,
                        .gain = 0.5f,
                        .env = {.attack = 0.01f, .release = 0.35f},
                        .filter = Filter::LowPass,
                        .cutoff = 250,
                        .tremoloRate = 17,
                        .tremoloDepth = 0.7f});
    return r;
}

Recipe OpenWall() {
    Recipe r{.name = "Sound_OpenWall", .peak = 0.8f};
    // The slide lasts 0.5 s and starts its release at 0.44 s. The stop at 0.48 s falls inside that
    // fade, so there is no gap before the impact; if the length changes, the thud and both clangs
    // must move too.
    AddSlide(r.layers, 70, 140, 500, 1300, 0.5f);
    AddThud(r.layers, 0.48f, 170, 60, 1.0f, 0.05f);
    for (float f : {430.0f, 760.0f}) r.layers.push_back(Struck(0.48f, f, 0.25f, 0.07f, 0.2f));
    return r;
}

Recipe CloseWall() {
    Recipe r{.name = "Sound_CloseWall", .peak = 0.85f};
    // The ends are OpenWall's in reverse, so pitch and cutoff fall. The impact keeps its time of
    // 0.48 s but is pitched lower, which tells the two cues apart at their ends as well.
    AddSlide(r.layers, 140, 70, 1300, 500, 0.5f);
    AddThud(r.layers, 0.48f, 150, 50, 1.0f, 0.06f);
    for (float f : {380.0f, 690.0f}) r.layers.push_back(Struck(0.48f, f, 0.3f, 0.08f, 0.22f));
    return r;
}

// The wheel's pin snapping over a segment peg: a hard, short tick with a woody body.
Recipe WheelTick() {
    Recipe r{.name = "Sound_WheelTick", .peak = 0.45f, .variants = 3, .detune = 0.05f};
    // The longest layer here is 0.05 s, so ticks up to about twenty a second do not run into each
    // other.
    r.layers.push_back(Struck(0, 1900, 0.8f, 0.006f, 0.03f));
    r.layers.push_back(Struck(0, 520, 0.5f, 0.012f, 0.05f));
    r.layers.push_back(NoiseBurst(0, 0.008f, Filter::BandPass, 3500, 0.6f, 0.002f));
    return r;
}

// The wheel pays: a bright rising fanfare over a shower of small clinks.
Recipe WheelWin() {
    Recipe r{.name = "Sound_WheelWin", .peak = 0.8f, .echo = {.delay = 0.12f, .feedback = 0.3f, .repeats = 2}};
    // A G major arpeggio from G5 to G6, started 0.08 s apart.
    const float notes[] = {783.99f, 987.77f, 1174.66f, 1567.98f};
    for (int i = 0; i < 4; ++i) {
        const float start = 0.08f * static_cast<float>(i);
        // The first three notes are short and overlap by 0.06 s. The last is held for 0.6 s with a
        // longer release, from 0.24 to 0.84 s, and the clinks fall inside that time.
        Layer brass = Note(Wave::Saw, start, notes[i], i == 3 ? 0.6f : 0.14f, 0.45f, 0.008f, i == 3 ? 0.3f : 0.04f);
        brass.filter = Filter::LowPass;
        brass.cutoff = 3000;
        brass.resonance = 0.9f;
        r.layers.push_back(brass);
        // An octave above each note, fading with a ring of 0.1 s whether the brass under it is
        // short or held.
        r.layers.push_back(Struck(start, notes[i] * 2.0f, 0.3f, 0.1f, 0.3f));
    }
    // The bases go 2600, 2780, 2960 and then repeat, so neighbouring clinks differ in pitch. The
    // last starts at 0.65 s and ends at 0.81 s, before the held note does.
    for (int i = 0; i < 6; ++i)
        AddClink(r.layers, 0.3f + 0.07f * static_cast<float>(i), 2600 + 180 * (i % 3), 0.35f, 0.04f);
    return r;
}

// The machine wakes for its intro: a rising hum that opens into a chord of bells.
Recipe MachineIntro() {
    Recipe r{.name = "Sound_MachineIntro", .peak = 0.75f, .echo = {.delay = 0.14f, .feedback = 0.3f, .repeats = 2}};
    // The hum rises two octaves while its filter opens from 400 to 2400, so it grows brighter as
    // well as higher. Its release starts at 0.7 s, and the first bell strikes at 0.8 s during that
    // fade.
    r.layers.push_back({.wave = Wave::Saw,
                        .start = 0,
                        .length = 0.9f,
                        .freq = 110,
                        .freqEnd = 440,
                        .sweep = 0.85f,
                        .gain = 0.35f,
                        .env = {.attack = 0.3f, .release = 0.2f},
                        .filter = Filter::LowPass,
                        .cutoff = 400,
                        .cutoffEnd = 2400,
                        .resonance = 1.1f});
    // C5, E5, G5 and C6, rolled 0.06 s apart. The hum partial of the top bell is half of 1046.5
    // Hz, the pitch of the first bell, so the chord closes on its own root. The last strike ends
    // at 1.88 s.
    const float chord[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) AddBellStrike(r.layers, 0.8f + 0.06f * static_cast<float>(i), chord[i], 0.35f, 0.9f);
    return r;
}

}  // namespace

// Builds a new table on each call. The cue functions are local to this source, so a recipe can
// reach the table only through the list below; a new cue must be added there as well.
audio::RecipeTable SoundCues() {
    audio::RecipeTable table;
    // Elements of an initializer list are const and cannot be moved from. Taking each by value
    // makes one copy, which is then moved into the table.
    for (Recipe r : {BonusXPCollected(), CoinOnTable(), CoinCollected(), GiantActivated(), Levelup(), PrizeGenerated(),
                     Regeneration(), PrizeCollected(), Shake(), OpenWall(), CloseWall(), Click(), WheelTick(),
                     WheelWin(), MachineIntro()})
        table.Add(std::move(r));
    return table;
}

}  // namespace bt::game
