// Sounds are synthesised, not loaded: each cue is a recipe of layered oscillators with envelopes,
// pitch and filter sweeps and an optional echo, rendered deterministically to 16-bit mono PCM.
// Rendering needs no sound device, so headless runs and tests can measure every cue. The game
// registers its cues as a RecipeTable (App::SetCues); every audio device plays from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bt::audio {

inline constexpr int kSampleRate = 44100;

enum class Wave : uint8_t { Sine, Triangle, Square, Saw, Noise };
enum class Filter : uint8_t { None, LowPass, HighPass, BandPass };

// Level over a layer's life: linear attack to 1, linear decay to the sustain level, held, then a
// linear release over the layer's last `release` seconds. `ring` > 0 multiplies in an exponential
// die-away with that time constant, the natural shape of anything struck.
struct Envelope {
    float attack = 0.002f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.01f;
    float ring = 0.0f;
};

struct Layer {
    Wave wave = Wave::Sine;
    float start = 0.0f;   // seconds from the start of the cue
    float length = 0.1f;  // seconds
    // Pitch in Hz, swept exponentially to freqEnd over `sweep` seconds (0: the whole layer).
    // For noise, freq > 0 holds each random value for one period (a grainier, pitched rattle).
    float freq = 440.0f;
    float freqEnd = 0.0f;  // 0: no sweep
    float sweep = 0.0f;
    float gain = 1.0f;
    Envelope env;
    Filter filter = Filter::None;
    float cutoff = 1000.0f;     // Hz, swept exponentially to cutoffEnd over the layer
    float cutoffEnd = 0.0f;     // 0: fixed cutoff
    float resonance = 0.7f;     // filter Q
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // fraction of the pitch
    float tremoloRate = 0.0f;   // Hz
    float tremoloDepth = 0.0f;  // 0..1 of the level
};

// Repeats of the whole mix, each `delay` seconds later and `feedback` times as loud as the last.
struct Echo {
    float delay = 0.0f;
    float feedback = 0.0f;
    int repeats = 0;
};

struct Recipe {
    std::string name;  // the cue's name, as the game plays it
    std::vector<Layer> layers;
    float peak = 0.8f;  // the rendered cue is scaled so its loudest sample is this fraction of full scale
    Echo echo;
    // Variants of one cue differ by seeded pitch, level and ring offsets so repeats do not sound identical.
    int variants = 1;
    float detune = 0.0f;  // largest pitch offset of a variant, as a fraction
};

// Renders a recipe; the same recipe and variant always give the same samples.
std::vector<int16_t> Render(const Recipe& recipe, int variant = 0);
// Sample count and seconds Render will produce, without rendering.
size_t RecipeSamples(const Recipe& recipe);
float RecipeLength(const Recipe& recipe);

// Cues by name, in the order they were added.
class RecipeTable {
public:
    void Add(Recipe recipe);  // replaces a recipe of the same name
    std::span<const Recipe> All() const { return recipes_; }
    bool Empty() const { return recipes_.empty(); }
    const Recipe* Find(std::string_view cue) const;                            // null for an unknown cue
    std::vector<int16_t> Render(std::string_view cue, int variant = 0) const;  // empty for an unknown cue
    float Length(std::string_view cue) const;                                  // seconds; 0 for an unknown cue
    int Variants(std::string_view cue) const;                                  // 0 for an unknown cue

private:
    std::vector<Recipe> recipes_;
};

// A mono 16-bit RIFF/WAVE file image of the samples.
std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int sampleRate = kSampleRate);

}  // namespace bt::audio
