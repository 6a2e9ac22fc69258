// The synthesiser, and the table of named recipes a game registers.
#include "engine/audio/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bt::audio {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMaxFreq = 0.45 * kSampleRate;  // keeps oscillators and filters below Nyquist

// splitmix64: tiny, seedable and the same on every platform, unlike the std distributions.
struct Rng {
    // Next adds a fixed odd constant and scrambles a copy, so every seed works, zero included, and
    // the sequence depends on nothing but the seed.
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits fit a double exactly. Scaling by 2^-52 puts them in [0, 2), and subtracting
    // 1 centres them: a raw value of 2^52 becomes 0.
    double Signed() { return static_cast<double>(Next() >> 11) * 0x1.0p-52 - 1.0; }  // [-1, 1)
};

uint64_t HashName(std::string_view name) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    // The cast makes bytes above 127 hash alike whether char is signed or not.
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
    return h;
}

// Rounds to the nearest sample, so 0.002 s (88.2) gives 88. Buffer sizing and rendering both
// convert through here, which keeps a layer's writes inside the mix.
size_t Samples(float seconds) { return seconds > 0 ? static_cast<size_t>(std::lround(seconds * kSampleRate)) : 0; }

int WrapVariant(const Recipe& recipe, int variant) {
    int count = std::max(recipe.variants, 1);
    // In C++ % keeps the sign of the dividend, so count is added before a second %. With 3
    // variants, -1 becomes 2 and 4 becomes 1.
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
    // The filter's memory between samples. Tune changes coefficients alone, so a sweep can retune
    // on each sample without resetting the signal.
    double ic1 = 0.0, ic2 = 0.0;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0, k = 1.0;

    void Tune(double cutoff, double q) {
        // The upper clamp keeps the tangent's argument short of pi/2, where it would blow up.
        double g = std::tan(std::numbers::pi * std::clamp(cutoff, 10.0, kMaxFreq) / kSampleRate);
        // k is the damping, the inverse of Q; flooring Q at 0.1 limits k to 10.
        k = 1.0 / std::max(q, 0.1);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    double Process(double v0, Filter mode) {
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        // The state moves on only after v1 and v2 are computed, since both need the previous
        // values.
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

// Attack, decay and sustain pick the base level; release and ring then multiply it. A release that
// begins during the attack or decay therefore still fades that level towards zero.
double EnvelopeAt(const Envelope& e, double t, double length, double ringScale) {
    double level;
    if (e.attack > 0 && t < e.attack) {
        level = t / e.attack;
    } else if (e.decay > 0 && t < e.attack + e.decay) {
        // With attack 0.01, decay 0.1 and sustain 0.5, t = 0.06 is halfway through the decay and
        // gives 0.75.
        level = 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
    } else {
        level = e.sustain;
    }
    // A release longer than the layer is already under way at t = 0, so the layer starts below its
    // normal level.
    if (e.release > 0 && t > length - e.release) level *= std::max(0.0, (length - t) / e.release);
    if (e.ring > 0) level *= std::exp(-t / (e.ring * ringScale));
    return level;
}

// One sample of the wave at this phase; `noiseValue` is what a noise layer plays now.
double WaveSample(Wave wave, double phase, double dt, double noiseValue) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle: {
            // Phase 0 gives p = 0.25 and a result of 0; phase 0.25 gives p = 0.5 and the peak of
            // 1.
            double p = phase + 0.25;  // starts at zero like the sine
            p -= std::floor(p);
            return 1.0 - 4.0 * std::abs(p - 0.5);
        }
        case Wave::Square: {
            // Shifting by half a cycle makes the falling edge at 0.5 look like a wrap. Its
            // correction is subtracted because that edge steps down while the one at phase 0 steps
            // up.
            double half = phase + 0.5;
            half -= std::floor(half);
            return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(half, dt);
        }
        case Wave::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Wave::Noise:
            return noiseValue;
    }
    return 0.0;
}

// The layer's pitch at time t: swept over sweepTime (0: not swept), with vibrato.
double FrequencyAt(const Layer& layer, double baseFreq, double sweepTime, double t) {
    double freq = baseFreq;
    // The ratio uses the undetuned layer.freq, so a variant's pitch shifts the whole sweep. From
    // 880 to 220 Hz, the halfway point is 880 * 0.25^0.5 = 440 Hz; past sweepTime the min holds
    // the end pitch.
    if (sweepTime > 0) freq *= std::pow(static_cast<double>(layer.freqEnd) / layer.freq, std::min(t / sweepTime, 1.0));
    if (layer.vibratoDepth > 0) freq *= 1.0 + layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoRate * t);
    return std::clamp(freq, 0.0, kMaxFreq);
}

// Adds one layer into `out`, which must already hold at least start plus length samples; Render
// sizes it with RecipeSamples.
void RenderLayer(const Layer& layer, const Variation& var, uint64_t noiseSeed, std::vector<double>& out) {
    const size_t begin = Samples(layer.start);
    const size_t count = Samples(layer.length);
    // Taken from the rounded count, so envelope and filter sweep end exactly where the loop does.
    const double length = static_cast<double>(count) / kSampleRate;
    const double baseFreq = layer.freq * var.pitch;
    // An exponential sweep needs a ratio of two positive pitches; otherwise the pitch stays at
    // baseFreq.
    const bool sweeping = layer.freq > 0 && layer.freqEnd > 0;
    const double sweepTime = layer.sweep > 0 ? layer.sweep : length;  // 0 below: no sweep
    const bool filterSweeps = layer.filter != Filter::None && layer.cutoffEnd > 0;

    Rng noise{noiseSeed};
    // Drawn up front so pitched noise has a value to hold before its first phase wrap.
    double held = noise.Signed();
    double phase = 0.0;
    StateVariableFilter filter;
    if (layer.filter != Filter::None) filter.Tune(layer.cutoff, layer.resonance);

    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double freq = FrequencyAt(layer, baseFreq, sweeping ? sweepTime : 0.0, t);
        const double dt = freq / kSampleRate;

        // Pitched noise holds each value for a period; unpitched noise is new every sample.
        const double noiseValue = layer.wave != Wave::Noise ? 0.0 : freq > 0 ? held : noise.Signed();
        double s = WaveSample(layer.wave, phase, dt, noiseValue);
        phase += dt;
        // Keeps the phase in [0, 1), as PolyBlep requires. The frequency clamp limits dt to 0.45,
        // so a sample crosses at most one wrap.
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (layer.wave == Wave::Noise) held = noise.Signed();
        }

        if (layer.filter != Filter::None) {
            // The sweep is geometric: from 4000 to 1000 Hz, the cutoff is 2000 Hz halfway through
            // the layer.
            if (filterSweeps)
                filter.Tune(layer.cutoff * std::pow(static_cast<double>(layer.cutoffEnd) / layer.cutoff, t / length),
                            layer.resonance);
            s = filter.Process(s, layer.filter);
        }
        // The level is applied after the filter, so the filter's own ringing fades with the
        // envelope too.
        double level = EnvelopeAt(layer.env, t, length, var.ring) * layer.gain * var.gain;
        // Tremolo only lowers the level, starting from full: a depth of 0.5 swings it between 1
        // and 0.5.
        if (layer.tremoloDepth > 0)
            level *= 1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * layer.tremoloRate * t));
        out[begin + i] += s * level;
    }
}

}  // namespace

// The cue ends with its latest-ending layer, plus one delay per echo. Layers ending at 0.1 s and
// 0.25 s with two echoes 0.3 s apart give 0.85 s.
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

    // Mixing in the name gives cues with identical layers different noise; variant 0 uses the
    // name's hash alone.
    const uint64_t seed = HashName(recipe.name) ^ (static_cast<uint64_t>(variant) * 0xD1B54A32D192ED03ull);
    Rng rng{seed};
    // Golden-ratio steps spread the variants' pitches evenly over +-detune; variant 0 stays as designed.
    double spread = 0.5 + variant * 0.6180339887;
    // Variant 0 lands on 0.5 and so on a spread of 0. Variant 1 gives 1.118, fraction 0.118,
    // spread -0.764: with detune 0.05 its pitch factor is about 0.962.
    spread = 2.0 * (spread - std::floor(spread)) - 1.0;
    const double cuePitch = 1.0 + recipe.detune * spread;
    for (const Layer& layer : recipe.layers) {
        Variation var;
        // Drawn for each layer, even one too short to render, so emptying a layer leaves the later
        // layers' random values unchanged.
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
        // Echoes read from this untouched copy. Reading from mix would pick up echoes already
        // added and compound them.
        const std::vector<double> dry = mix;
        const size_t step = Samples(recipe.echo.delay);
        double level = 1.0;
        for (int k = 1; k <= recipe.echo.repeats; ++k) {
            // A feedback of 0.5 makes the repeats 0.5, 0.25, 0.125 and so on.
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

    // Measured after echoes and fades, so the scale fits what is actually written out.
    double peak = 0.0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    std::vector<int16_t> pcm(total, 0);
    // A silent mix keeps its full length as zeros and avoids dividing by a zero peak.
    if (peak <= 0.0) return pcm;
    // With recipe.peak 0.8 and a mix peak of 2.0 the scale is about 13107, so the loudest sample
    // comes out near 26214.
    const double scale = std::clamp(static_cast<double>(recipe.peak), 0.0, 1.0) * 32767.0 / peak;
    for (size_t i = 0; i < total; ++i)
        pcm[i] = static_cast<int16_t>(std::clamp(std::lround(mix[i] * scale), -32767l, 32767l));
    return pcm;
}

void RecipeTable::Add(Recipe recipe) {
    // Replacing in place keeps the recipe's position in the order of All().
    for (Recipe& r : recipes_)
        if (r.name == recipe.name) {
            r = std::move(recipe);
            return;
        }
    recipes_.push_back(std::move(recipe));
}

// The pointer refers into recipes_, so a later Add may leave it dangling or change what it points
// at.
const Recipe* RecipeTable::Find(std::string_view cue) const {
    for (const Recipe& r : recipes_)
        if (r.name == cue) return &r;
    return nullptr;
}

std::vector<int16_t> RecipeTable::Render(std::string_view cue, int variant) const {
    const Recipe* r = Find(cue);
    // The audio:: prefix is needed because the member Render hides the free function.
    return r ? audio::Render(*r, variant) : std::vector<int16_t>{};
}

float RecipeTable::Length(std::string_view cue) const {
    const Recipe* r = Find(cue);
    return r ? RecipeLength(*r) : 0.0f;
}

int RecipeTable::Variants(std::string_view cue) const {
    const Recipe* r = Find(cue);
    return r ? std::max(r->variants, 1) : 0;
}

std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    // A 44-byte header, then two bytes per sample: 100 samples make 200 data bytes and a 244-byte
    // image.
    std::vector<uint8_t> out(44 + size_t{dataBytes});
    size_t at = 0;
    // Writes the low byte first whatever the host's byte order. put and tag share the cursor `at`,
    // so the order of the calls is the file layout.
    auto put = [&out, &at](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&out, &at](const char(&s)[5]) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(s[i]);
    };
    const uint32_t rate = static_cast<uint32_t>(sampleRate);
    tag("RIFF");
    // The RIFF size leaves out the 8 bytes of the tag and the size field itself: 44 - 8 = 36 plus
    // the data.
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
