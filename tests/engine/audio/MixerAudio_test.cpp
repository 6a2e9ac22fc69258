// The SDL_mixer device: without a sound device it counts cues silently; with SDL's dummy driver
// (a real device that discards its output) it plays on channels, obeys the sound switch, and can
// be created and destroyed repeatedly in one process.
#include "engine/audio/mixer/MixerAudio.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/SoundRecipes.h"
#include "engine/core/Log.h"

namespace bt {
namespace {

// Cues of the tests' own: a long tone that is still playing when checked, a short tick with
// variants and a chord.
audio::RecipeTable TestCues() {
    audio::RecipeTable cues;
    cues.Add({.name = "Long", .layers = {{.length = 2.0f, .freq = 330, .env = {.attack = 0.01f, .release = 0.2f}}}});
    cues.Add({.name = "Tick",
              .layers = {{.wave = audio::Wave::Square, .length = 0.05f, .freq = 1800}},
              .variants = 3,
              .detune = 0.05f});
    // The single repeat starts 0.1 s late and stretches the cue beyond its 0.8 s layers to about
    // 0.9 s, which the length check in the silent test relies on.
    cues.Add({.name = "Chord",
              .layers = {{.length = 0.8f, .freq = 523.25f}, {.length = 0.8f, .freq = 659.25f}},
              .echo = {.delay = 0.1f, .feedback = 0.3f, .repeats = 1}});
    return cues;
}

// Chooses SDL's audio driver for one test and puts the caller's choice back afterwards.
class MixerAudioTest : public ::testing::Test {
protected:
    // A device with the test cues, as the app hands them over.
    std::unique_ptr<MixerAudio> Create() {
        // The device keeps writing to log while it lives. Tests hold their devices in local
        // variables, which are destroyed before the fixture and its log.
        std::unique_ptr<MixerAudio> audio = MixerAudio::Create(log);
        audio->LoadCues(cues);
        return audio;
    }

    // The environment belongs to the whole process, so without this the next test would inherit
    // the driver. A variable that was not set before is removed, not set to an empty string.
    void TearDown() override {
        if (saved_)
            setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    // Has to be called before Create, because SDL reads the variable when the audio device is
    // opened.
    void UseDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    // Mix_QuerySpec returns how many times the mixer has been opened, and 0 once it is closed, so
    // this stays true while at least one device holds it.
    bool MixerOpen() {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        return Mix_QuerySpec(&frequency, &format, &channels) != 0;
    }
    size_t InfoLinesStartingWith(const std::string& prefix) {
        size_t n = 0;
        // rfind with position 0 can match only at the very start, which makes it a prefix test.
        for (const LogEntry& e : log.Entries())
            if (e.level == LogLevel::Info && e.text.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    Log log;
    const audio::RecipeTable cues = TestCues();

private:
    // Runs while the fixture is constructed, before the test can call UseDriver. The value is
    // copied because a later setenv may invalidate the pointer that getenv returned.
    std::optional<std::string> saved_ = [] {
        const char* v = std::getenv("SDL_AUDIODRIVER");
        return v ? std::optional<std::string>(v) : std::nullopt;
    }();
};

constexpr const char* kLong = "Long";  // long enough to still be playing when checked

TEST_F(MixerAudioTest, WithoutADeviceItCountsCuesSilently) {
    // SDL knows no driver of this name, so opening the device fails on every machine.
    UseDriver("bt_no_such_driver");
    // The second round shows that a failed start leaves nothing behind that changes the next one.
    // Clearing the log lets both rounds expect exactly one line.
    for (int round = 0; round < 2; ++round) {
        log.Clear();
        std::unique_ptr<MixerAudio> audio = Create();
        ASSERT_NE(audio, nullptr);
        EXPECT_FALSE(audio->HasDevice());
        EXPECT_FALSE(audio->Audible());
        // Stops the test if the log is empty, as the next lines read entry 0.
        ASSERT_EQ(log.Entries().size(), 1u);
        const std::string& line = log.Entries()[0].text;
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
        // The text is checked in three pieces because the reason between the brackets comes from
        // SDL and its wording may differ.
        EXPECT_EQ(line.rfind("Audio: no sound device (", 0), 0u) << line;
        EXPECT_NE(line.find("bt_no_such_driver"), std::string::npos) << "says why: " << line;
        EXPECT_TRUE(line.ends_with("), playing silently")) << line;

        audio->SetListener({0, 0, 0}, {1, 0, 0});
        for (int i = 0; i < 3; ++i) audio->PlayOneShot("Tick", {-2, 0, 1});
        audio->SetEnabled(false);
        audio->PlayOneShot("Chord", {0, 0, 0}, 0.5f);
        // Plays are counted whether or not sound is on: Chord was played after the switch went off
        // and still counts as 1.
        EXPECT_EQ(audio->PlayedCount("Tick"), 3);
        EXPECT_EQ(audio->PlayedCount("Chord"), 1);
        EXPECT_FLOAT_EQ(audio->CueLength("Chord"), cues.Length("Chord"));
        EXPECT_GT(audio->CueLength("Chord"), 0.8f);
        EXPECT_EQ(log.Entries().size(), 1u) << "no warning for cues it knows";
        EXPECT_FALSE(MixerOpen());
    }
}

TEST_F(MixerAudioTest, UnknownCueIsCountedAndWarnedOnce) {
    UseDriver("bt_no_such_driver");
    auto audio = Create();
    audio->PlayOneShot("Sound_Nothing", {0, 0, 0});
    audio->PlayOneShot("Sound_Nothing", {0, 0, 0});
    // Counting goes by the name asked for, so even a name without a recipe has a count.
    EXPECT_EQ(audio->PlayedCount("Sound_Nothing"), 2);
    EXPECT_EQ(audio->CueLength("Sound_Nothing"), 0.0f);
    EXPECT_EQ(log.Count("Audio: no sound for Sound_Nothing"), 1u);
}

TEST_F(MixerAudioTest, DummyDevicePlaysAndObeysTheSoundSwitch) {
    UseDriver("dummy");
    auto audio = Create();
    // back() must not be called on an empty log, hence the choice in the message.
    ASSERT_TRUE(audio->HasDevice()) << (log.Entries().empty() ? "" : log.Entries().back().text);
    EXPECT_TRUE(audio->Audible());
    EXPECT_EQ(InfoLinesStartingWith("Audio: dummy at "), 1u);
    EXPECT_EQ(log.Entries().size(), 1u) << "every cue loaded without a warning";

    audio->PlayOneShot(kLong, {-3, 0, 0});
    // With -1 SDL_mixer returns the number of channels playing, not the state of a single one.
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio->PlayOneShot(kLong, {0, 0, 0}, 0.0f);  // inaudible: takes no channel
    EXPECT_EQ(Mix_Playing(-1), 1);

    audio->SetEnabled(false);
    EXPECT_FALSE(audio->Audible());
    EXPECT_EQ(Mix_Playing(-1), 0) << "switching sound off stops what plays";
    audio->PlayOneShot(kLong, {0, 0, 0});
    EXPECT_EQ(Mix_Playing(-1), 0);

    audio->SetEnabled(true);
    audio->PlayOneShot(kLong, {2, 0, 0}, 0.7f);
    EXPECT_EQ(Mix_Playing(-1), 1);
    // Four plays so far: the first one, the one at volume 0, the one while sound was off and the
    // last one at 0.7. The loop below would add to this count.
    EXPECT_EQ(audio->PlayedCount(kLong), 4) << "counted whether heard or not";

    // More cues than channels: the extra ones are dropped, nothing breaks.
    for (int i = 0; i < MixerAudio::kChannels + 8; ++i) audio->PlayOneShot(kLong, {0, 0, 0});
    // One tone is still playing from before, so kChannels + 9 were asked for in all and the count
    // stops at kChannels.
    EXPECT_EQ(Mix_Playing(-1), MixerAudio::kChannels);
}

TEST_F(MixerAudioTest, NewCuesReplaceTheOnesItHad) {
    UseDriver("dummy");
    auto audio = Create();
    ASSERT_TRUE(audio->HasDevice());
    audio::RecipeTable other;
    other.Add({.name = "Other", .layers = {{.length = 1.0f, .freq = 440}}});
    // Loading swaps the whole table instead of adding to it, so Long becomes an unknown cue like
    // any other.
    audio->LoadCues(other);
    audio->PlayOneShot(kLong, {0, 0, 0});
    EXPECT_EQ(Mix_Playing(-1), 0) << "the old cues are gone";
    EXPECT_EQ(log.Count("Audio: no sound for Long"), 1u);
    EXPECT_EQ(audio->CueLength(kLong), 0.0f);
    audio->PlayOneShot("Other", {0, 0, 0});
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_FLOAT_EQ(audio->CueLength("Other"), 1.0f);
}

TEST_F(MixerAudioTest, CreatedTwiceAndAgainAfterDestruction) {
    UseDriver("dummy");
    auto first = Create();
    auto second = Create();
    ASSERT_TRUE(first->HasDevice());
    ASSERT_TRUE(second->HasDevice());
    first->PlayOneShot(kLong, {0, 0, 0});
    second->PlayOneShot(kLong, {0, 0, 0});
    // SDL has one mixer per process, so the count covers the sounds of both devices.
    EXPECT_EQ(Mix_Playing(-1), 2);

    first.reset();
    EXPECT_TRUE(MixerOpen()) << "the other device keeps the mixer open";
    EXPECT_EQ(Mix_Playing(-1), 1) << "only the destroyed device's sounds stop";
    // The remaining device must still find channels after the other one has given its own back.
    second->PlayOneShot("Chord", {0, 0, 0});
    EXPECT_EQ(Mix_Playing(-1), 2);
    second.reset();
    EXPECT_FALSE(MixerOpen());

    // Opens the mixer anew after it was closed completely, which fails if the last device left
    // anything half shut.
    auto third = Create();
    ASSERT_TRUE(third->HasDevice());
    third->PlayOneShot(kLong, {0, 0, 0});
    EXPECT_EQ(Mix_Playing(-1), 1);
}

}  // namespace
}  // namespace bt
