// The synthesiser and the game's cue recipes.
#include "engine/audio/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/Audio.h"

namespace bt::audio {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMaxFreq = 0.45 * kSampleRate;  // keeps oscillators and filters below Nyquist

// splitmix64: tiny, seedable and the same on every platform, unlike the std distributions.
struct Rng {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Signed() { return static_cast<double>(Next() >> 11) * 0x1.0p-52 - 1.0; }  // [-1, 1)
};

uint64_t HashName(std::string_view name) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
    return h;
}

size_t Samples(float seconds) { return seconds > 0 ? static_cast<size_t>(std::lround(seconds * kSampleRate)) : 0; }

int WrapVariant(const Recipe& recipe, int variant) {
    int count = std::max(recipe.variants, 1);
    return ((variant % count) + count) % count;
}

// How one variant of a cue strays from the designed sound; variant 0 is the design itself.
struct Variation {
    double pitch = 1.0;
    double gain = 1.0;
    double ring = 1.0;
};

// Removes the step discontinuity of a naive saw or square around the phase wrap.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Topology-preserving state-variable filter: stable at any cutoff below Nyquist, even when swept.
struct StateVariableFilter {
    double ic1 = 0.0, ic2 = 0.0;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0, k = 1.0;

    void Tune(double cutoff, double q) {
        double g = std::tan(std::numbers::pi * std::clamp(cutoff, 10.0, kMaxFreq) / kSampleRate);
        k = 1.0 / std::max(q, 0.1);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    double Process(double v0, Filter mode) {
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (mode) {
            case Filter::LowPass:
                return v2;
            case Filter::HighPass:
                return v0 - k * v1 - v2;
            case Filter::BandPass:
                return k * v1;  // unity gain at the centre, whatever the Q
            case Filter::None:
                break;
        }
        return v0;
    }
};

double EnvelopeAt(const Envelope& e, double t, double length, double ringScale) {
    double level;
    if (e.attack > 0 && t < e.attack) {
        level = t / e.attack;
    } else if (e.decay > 0 && t < e.attack + e.decay) {
        level = 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
    } else {
        level = e.sustain;
    }
    if (e.release > 0 && t > length - e.release) level *= std::max(0.0, (length - t) / e.release);
    if (e.ring > 0) level *= std::exp(-t / (e.ring * ringScale));
    return level;
}

void RenderLayer(const Layer& layer, const Variation& var, uint64_t noiseSeed, std::vector<double>& out) {
    const size_t begin = Samples(layer.start);
    const size_t count = Samples(layer.length);
    const double length = static_cast<double>(count) / kSampleRate;
    const double baseFreq = layer.freq * var.pitch;
    const bool sweeping = layer.freq > 0 && layer.freqEnd > 0;
    const double sweepTime = layer.sweep > 0 ? layer.sweep : length;
    const bool filterSweeps = layer.filter != Filter::None && layer.cutoffEnd > 0;

    Rng noise{noiseSeed};
    double held = noise.Signed();
    double phase = 0.0;
    StateVariableFilter filter;
    if (layer.filter != Filter::None) filter.Tune(layer.cutoff, layer.resonance);

    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double freq = baseFreq;
        if (sweeping) freq *= std::pow(static_cast<double>(layer.freqEnd) / layer.freq, std::min(t / sweepTime, 1.0));
        if (layer.vibratoDepth > 0) freq *= 1.0 + layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoRate * t);
        freq = std::clamp(freq, 0.0, kMaxFreq);
        const double dt = freq / kSampleRate;

        double s = 0.0;
        switch (layer.wave) {
            case Wave::Sine:
                s = std::sin(kTwoPi * phase);
                break;
            case Wave::Triangle: {
                double p = phase + 0.25;  // starts at zero like the sine
                p -= std::floor(p);
                s = 1.0 - 4.0 * std::abs(p - 0.5);
                break;
            }
            case Wave::Square: {
                double half = phase + 0.5;
                half -= std::floor(half);
                s = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(half, dt);
                break;
            }
            case Wave::Saw:
                s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                break;
            case Wave::Noise:
                s = freq > 0 ? held : noise.Signed();
                break;
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (layer.wave == Wave::Noise) held = noise.Signed();
        }

        if (layer.filter != Filter::None) {
            if (filterSweeps)
                filter.Tune(layer.cutoff * std::pow(static_cast<double>(layer.cutoffEnd) / layer.cutoff, t / length),
                            layer.resonance);
            s = filter.Process(s, layer.filter);
        }
        double level = EnvelopeAt(layer.env, t, length, var.ring) * layer.gain * var.gain;
        if (layer.tremoloDepth > 0)
            level *= 1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * layer.tremoloRate * t));
        out[begin + i] += s * level;
    }
}

// ---- Recipe building blocks ----

Layer Struck(float start, float freq, float gain, float ring, float length) {
    return {.wave = Wave::Sine,
            .start = start,
            .length = length,
            .freq = freq,
            .gain = gain,
            .env = {.attack = 0.0008f, .release = std::min(0.02f, length / 3), .ring = ring}};
}

Layer Note(Wave wave, float start, float freq, float length, float gain, float attack, float release) {
    return {.wave = wave,
            .start = start,
            .length = length,
            .freq = freq,
            .gain = gain,
            .env = {.attack = attack, .release = release}};
}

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
    static constexpr float kRatio[] = {1.0f, 1.58f, 2.17f, 2.72f};
    static constexpr float kGain[] = {1.0f, 0.7f, 0.45f, 0.3f};
    static constexpr float kRing[] = {1.0f, 0.7f, 0.5f, 0.35f};
    for (int i = 0; i < 4; ++i)
        layers.push_back(Struck(start, base * kRatio[i], gain * kGain[i], ring * kRing[i], ring * 4));
    layers.push_back(NoiseBurst(start, 0.01f, Filter::HighPass, 4000, gain * 0.5f, 0.002f));
}

// A bell: hum, prime, minor third, fifth, nominal and upper partials, the low ones ringing longest.
void AddBellStrike(std::vector<Layer>& layers, float start, float base, float gain, float length) {
    static constexpr float kRatio[] = {0.5f, 1.0f, 1.19f, 1.5f, 2.0f, 2.52f, 3.01f};
    static constexpr float kGain[] = {0.35f, 0.8f, 0.5f, 0.35f, 0.45f, 0.25f, 0.2f};
    static constexpr float kRing[] = {0.9f, 0.7f, 0.55f, 0.45f, 0.4f, 0.28f, 0.2f};
    for (int i = 0; i < 7; ++i) layers.push_back(Struck(start, base * kRatio[i], gain * kGain[i], kRing[i], length));
    layers.push_back(NoiseBurst(start, 0.012f, Filter::HighPass, 3000, gain * 0.3f, 0.004f));
}

// A heavy low impact: a falling sine body with a dull noise thump.
void AddThud(std::vector<Layer>& layers, float start, float from, float to, float gain, float ring) {
    layers.push_back({.wave = Wave::Sine,
                      .start = start,
                      .length = ring * 4,
                      .freq = from,
                      .freqEnd = to,
                      .sweep = ring * 1.5f,
                      .gain = gain,
                      .env = {.attack = 0.001f, .release = 0.03f, .ring = ring}});
    layers.push_back(NoiseBurst(start, 0.06f, Filter::LowPass, 1200, gain * 0.6f, ring * 0.2f));
}

// A motor-driven slide: a geared buzz and friction noise sweeping together.
void AddSlide(std::vector<Layer>& layers, float from, float to, float cutoffFrom, float cutoffTo, float length) {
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

// ---- The cues ----

Recipe Click() {
    Recipe r{.name = "Sound_Click", .peak = 0.5f};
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
    AddClink(r.layers, 0, 3200, 1.0f, 0.045f);
    AddClink(r.layers, 0.032f, 3500, 0.35f, 0.03f);  // the coin settling against its neighbour
    return r;
}

Recipe CoinCollected() {
    Recipe r{.name = "Sound_CoinCollected", .peak = 0.7f};
    AddClink(r.layers, 0, 2600, 1.0f, 0.05f);
    AddClink(r.layers, 0.06f, 2750, 0.5f, 0.04f);
    AddClink(r.layers, 0.11f, 2500, 0.3f, 0.035f);
    r.layers.push_back(Struck(0, 420, 0.3f, 0.05f, 0.2f));  // the tray itself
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
    const float notes[] = {2093.0f, 2637.0f, 3136.0f, 4186.0f};
    for (int i = 0; i < 4; ++i) {
        float start = 0.05f * static_cast<float>(i);
        r.layers.push_back(Struck(start, notes[i], 0.6f, 0.12f, 0.35f));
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
    r.layers.push_back({.wave = Wave::Triangle,
                        .start = 0,
                        .length = 0.8f,
                        .freq = 60,
                        .freqEnd = 35,
                        .sweep = 0.4f,
                        .gain = 0.5f,
                        .env = {.attack = 0.002f, .release = 0.1f, .ring = 0.35f}});
    for (float f : {620.0f, 985.0f, 1410.0f}) r.layers.push_back(Struck(0, f, 0.18f, 0.5f, 1.2f));  // a big coin rings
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
    const float notes[] = {523.25f, 659.25f, 783.99f};
    for (int i = 0; i < 3; ++i) {
        float start = 0.09f * static_cast<float>(i);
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
    for (float f : {783.99f, 659.25f})
        r.layers.push_back({.wave = Wave::Triangle,
                            .start = 0.27f,
                            .length = 0.75f,
                            .freq = f,
                            .gain = 0.3f,
                            .env = {.attack = 0.02f, .decay = 0.2f, .sustain = 0.7f, .release = 0.35f}});
    r.layers.push_back(Struck(0.27f, 2093.0f, 0.25f, 0.3f, 0.7f));
    return r;
}

Recipe PrizeGenerated() {
    Recipe r{.name = "Sound_PrizeGenerated", .peak = 0.75f, .echo = {.delay = 0.11f, .feedback = 0.35f, .repeats = 3}};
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
    for (float f : {1318.5f, 1661.2f, 1975.5f, 2637.0f})
        r.layers.push_back({.wave = Wave::Triangle,
                            .start = 0.6f,
                            .length = 0.8f,
                            .freq = f,
                            .gain = 0.3f,
                            .env = {.attack = 0.004f, .release = 0.1f, .ring = 0.45f},
                            .vibratoRate = 5,
                            .vibratoDepth = 0.004f});
    const float sparkle[] = {3136.0f, 3951.0f, 4699.0f};
    for (int i = 0; i < 3; ++i)
        r.layers.push_back(Struck(0.62f + 0.06f * static_cast<float>(i), sparkle[i], 0.25f, 0.1f, 0.3f));
    return r;
}

Recipe Regeneration() {
    Recipe r{.name = "Sound_Regeneration", .peak = 0.35f};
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
    r.layers.push_back(Struck(0.13f, 2400, 0.5f, 0.008f, 0.04f));
    return r;
}

Recipe PrizeCollected() {
    Recipe r{.name = "Sound_PrizeCollected", .peak = 0.8f, .echo = {.delay = 0.1f, .feedback = 0.25f, .repeats = 2}};
    auto add = [&r](float start, float freq, float length, float release) {
        Layer lead = Note(Wave::Square, start, freq, length, 0.3f, 0.005f, release);
        lead.filter = Filter::LowPass;
        lead.cutoff = 3500;
        r.layers.push_back(lead);
        r.layers.push_back(Note(Wave::Triangle, start, freq, length, 0.5f, 0.005f, release));
    };
    const float run[] = {783.99f, 1046.5f, 1318.5f, 1567.98f};
    for (int i = 0; i < 4; ++i) add(0.075f * static_cast<float>(i), run[i], 0.1f, 0.03f);
    for (float f : {1046.5f, 1318.5f, 1567.98f, 2093.0f}) add(0.3f, f, 0.55f, 0.3f);
    r.layers.push_back(Struck(0.3f, 4186.0f, 0.2f, 0.15f, 0.4f));
    return r;
}

Recipe Shake() {
    Recipe r{.name = "Sound_Shake", .peak = 0.85f};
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
    AddSlide(r.layers, 70, 140, 500, 1300, 0.5f);
    AddThud(r.layers, 0.48f, 170, 60, 1.0f, 0.05f);
    for (float f : {430.0f, 760.0f}) r.layers.push_back(Struck(0.48f, f, 0.25f, 0.07f, 0.2f));
    return r;
}

Recipe CloseWall() {
    Recipe r{.name = "Sound_CloseWall", .peak = 0.85f};
    AddSlide(r.layers, 140, 70, 1300, 500, 0.5f);
    AddThud(r.layers, 0.48f, 150, 50, 1.0f, 0.06f);
    for (float f : {380.0f, 690.0f}) r.layers.push_back(Struck(0.48f, f, 0.3f, 0.08f, 0.22f));
    return r;
}

// The wheel's pin snapping over a segment peg: a hard, short tick with a woody body.
Recipe WheelTick() {
    Recipe r{.name = "Sound_WheelTick", .peak = 0.45f, .variants = 3, .detune = 0.05f};
    r.layers.push_back(Struck(0, 1900, 0.8f, 0.006f, 0.03f));
    r.layers.push_back(Struck(0, 520, 0.5f, 0.012f, 0.05f));
    r.layers.push_back(NoiseBurst(0, 0.008f, Filter::BandPass, 3500, 0.6f, 0.002f));
    return r;
}

// The wheel pays: a bright rising fanfare over a shower of small clinks.
Recipe WheelWin() {
    Recipe r{.name = "Sound_WheelWin", .peak = 0.8f, .echo = {.delay = 0.12f, .feedback = 0.3f, .repeats = 2}};
    const float notes[] = {783.99f, 987.77f, 1174.66f, 1567.98f};
    for (int i = 0; i < 4; ++i) {
        const float start = 0.08f * static_cast<float>(i);
        Layer brass = Note(Wave::Saw, start, notes[i], i == 3 ? 0.6f : 0.14f, 0.45f, 0.008f, i == 3 ? 0.3f : 0.04f);
        brass.filter = Filter::LowPass;
        brass.cutoff = 3000;
        brass.resonance = 0.9f;
        r.layers.push_back(brass);
        r.layers.push_back(Struck(start, notes[i] * 2.0f, 0.3f, 0.1f, 0.3f));
    }
    for (int i = 0; i < 6; ++i)
        AddClink(r.layers, 0.3f + 0.07f * static_cast<float>(i), 2600 + 180 * (i % 3), 0.35f, 0.04f);
    return r;
}

// The machine wakes for its intro: a rising hum that opens into a chord of bells.
Recipe MachineIntro() {
    Recipe r{.name = "Sound_MachineIntro", .peak = 0.75f, .echo = {.delay = 0.14f, .feedback = 0.3f, .repeats = 2}};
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
    const float chord[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) AddBellStrike(r.layers, 0.8f + 0.06f * static_cast<float>(i), chord[i], 0.35f, 0.9f);
    return r;
}

const std::vector<Recipe>& AllRecipes() {
    static const std::vector<Recipe> recipes = {
        BonusXPCollected(), CoinOnTable(),  CoinCollected(),  GiantActivated(), Levelup(),
        PrizeGenerated(),   Regeneration(), PrizeCollected(), Shake(),          OpenWall(),
        CloseWall(),        Click(),        WheelTick(),      WheelWin(),       MachineIntro()};
    return recipes;
}

}  // namespace

size_t RecipeSamples(const Recipe& recipe) {
    size_t end = 0;
    for (const Layer& layer : recipe.layers) end = std::max(end, Samples(layer.start) + Samples(layer.length));
    if (end > 0 && recipe.echo.repeats > 0)
        end += Samples(recipe.echo.delay) * static_cast<size_t>(recipe.echo.repeats);
    return end;
}

float RecipeLength(const Recipe& recipe) {
    return static_cast<float>(static_cast<double>(RecipeSamples(recipe)) / kSampleRate);
}

std::vector<int16_t> Render(const Recipe& recipe, int variant) {
    const size_t total = RecipeSamples(recipe);
    std::vector<double> mix(total, 0.0);
    variant = WrapVariant(recipe, variant);

    const uint64_t seed = HashName(recipe.name) ^ (static_cast<uint64_t>(variant) * 0xD1B54A32D192ED03ull);
    Rng rng{seed};
    // Golden-ratio steps spread the variants' pitches evenly over +-detune; variant 0 stays as designed.
    double spread = 0.5 + variant * 0.6180339887;
    spread = 2.0 * (spread - std::floor(spread)) - 1.0;
    const double cuePitch = 1.0 + recipe.detune * spread;
    for (const Layer& layer : recipe.layers) {
        Variation var;
        const uint64_t noiseSeed = rng.Next();
        if (variant > 0) {
            var.pitch = cuePitch * (1.0 + 0.3 * recipe.detune * rng.Signed());
            var.gain = 1.0 + 0.15 * rng.Signed();
            var.ring = 1.0 + 0.1 * rng.Signed();
        } else {
            var.pitch = cuePitch;
        }
        if (layer.length > 0) RenderLayer(layer, var, noiseSeed, mix);
    }

    if (recipe.echo.repeats > 0 && recipe.echo.delay > 0) {
        const std::vector<double> dry = mix;
        const size_t step = Samples(recipe.echo.delay);
        double level = 1.0;
        for (int k = 1; k <= recipe.echo.repeats; ++k) {
            level *= recipe.echo.feedback;
            const size_t offset = step * static_cast<size_t>(k);
            for (size_t i = 0; i + offset < total; ++i) mix[i + offset] += dry[i] * level;
        }
    }

    // Short fades at both ends so a cue never starts or stops with a click.
    const size_t fade = std::min<size_t>(total / 2, Samples(0.002f));
    for (size_t i = 0; i < fade; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(fade);
        mix[i] *= g;
        mix[total - 1 - i] *= g;
    }

    double peak = 0.0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    std::vector<int16_t> pcm(total, 0);
    if (peak <= 0.0) return pcm;
    const double scale = std::clamp(static_cast<double>(recipe.peak), 0.0, 1.0) * 32767.0 / peak;
    for (size_t i = 0; i < total; ++i)
        pcm[i] = static_cast<int16_t>(std::clamp(std::lround(mix[i] * scale), -32767l, 32767l));
    return pcm;
}

std::span<const Recipe> Recipes() { return AllRecipes(); }

const Recipe* FindRecipe(std::string_view cue) {
    for (const Recipe& r : AllRecipes())
        if (r.name == cue) return &r;
    return nullptr;
}

std::vector<int16_t> RenderCue(std::string_view cue, int variant) {
    const Recipe* r = FindRecipe(cue);
    return r ? Render(*r, variant) : std::vector<int16_t>{};
}

float CueLength(std::string_view cue) {
    const Recipe* r = FindRecipe(cue);
    return r ? RecipeLength(*r) : 0.0f;
}

int CueVariants(std::string_view cue) {
    const Recipe* r = FindRecipe(cue);
    return r ? std::max(r->variants, 1) : 0;
}

std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out(44 + size_t{dataBytes});
    size_t at = 0;
    auto put = [&out, &at](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&out, &at](const char(&s)[5]) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(s[i]);
    };
    const uint32_t rate = static_cast<uint32_t>(sampleRate);
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);        // format chunk size
    put(1, 2);         // PCM
    put(1, 2);         // mono
    put(rate, 4);      //
    put(rate * 2, 4);  // bytes per second
    put(2, 2);         // bytes per frame
    put(16, 2);        // bits per sample
    tag("data");
    put(dataBytes, 4);
    for (int16_t s : samples) put(static_cast<uint16_t>(s), 2);
    return out;
}

}  // namespace bt::audio

namespace bt {
float RecordingAudio::CueLength(std::string_view cue) const { return audio::CueLength(cue); }
}  // namespace bt
