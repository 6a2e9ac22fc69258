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

// Chooses SDL's audio driver for one test and puts the caller's choice back afterwards.
class MixerAudioTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (saved_)
            setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    void UseDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    bool MixerOpen() {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        return Mix_QuerySpec(&frequency, &format, &channels) != 0;
    }
    size_t InfoLinesStartingWith(const std::string& prefix) {
        size_t n = 0;
        for (const LogEntry& e : log.Entries())
            if (e.level == LogLevel::Info && e.text.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    Log log;

private:
    std::optional<std::string> saved_ = [] {
        const char* v = std::getenv("SDL_AUDIODRIVER");
        return v ? std::optional<std::string>(v) : std::nullopt;
    }();
};

constexpr const char* kLong = "Sound_GiantActivated";  // long enough to still be playing when checked

TEST_F(MixerAudioTest, WithoutADeviceItCountsCuesSilently) {
    UseDriver("bt_no_such_driver");
    for (int round = 0; round < 2; ++round) {
        log.Clear();
        std::unique_ptr<MixerAudio> audio = MixerAudio::Create(log);
        ASSERT_NE(audio, nullptr);
        EXPECT_FALSE(audio->HasDevice());
        EXPECT_FALSE(audio->Audible());
        ASSERT_EQ(log.Entries().size(), 1u);
        const std::string& line = log.Entries()[0].text;
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
        EXPECT_EQ(line.rfind("Audio: no sound device (", 0), 0u) << line;
        EXPECT_NE(line.find("bt_no_such_driver"), std::string::npos) << "says why: " << line;
        EXPECT_TRUE(line.ends_with("), playing silently")) << line;

        audio->SetListener({0, 0, 0}, {1, 0, 0});
        for (int i = 0; i < 3; ++i) audio->PlayOneShot("Sound_CoinOnTable", {-2, 0, 1});
        audio->SetEnabled(false);
        audio->PlayOneShot("Sound_Levelup", {0, 0, 0}, 0.5f);
        EXPECT_EQ(audio->PlayedCount("Sound_CoinOnTable"), 3);
        EXPECT_EQ(audio->PlayedCount("Sound_Levelup"), 1);
        EXPECT_FLOAT_EQ(audio->CueLength("Sound_Levelup"), audio::CueLength("Sound_Levelup"));
        EXPECT_GT(audio->CueLength("Sound_Levelup"), 0.5f);
        EXPECT_FALSE(MixerOpen());
    }
}

TEST_F(MixerAudioTest, UnknownCueIsCountedAndWarnedOnce) {
    UseDriver("bt_no_such_driver");
    auto audio = MixerAudio::Create(log);
    audio->PlayOneShot("Sound_Nothing", {0, 0, 0});
    audio->PlayOneShot("Sound_Nothing", {0, 0, 0});
    EXPECT_EQ(audio->PlayedCount("Sound_Nothing"), 2);
    EXPECT_EQ(audio->CueLength("Sound_Nothing"), 0.0f);
    EXPECT_EQ(log.Count("Audio: no sound for Sound_Nothing"), 1u);
}

TEST_F(MixerAudioTest, DummyDevicePlaysAndObeysTheSoundSwitch) {
    UseDriver("dummy");
    auto audio = MixerAudio::Create(log);
    ASSERT_TRUE(audio->HasDevice()) << (log.Entries().empty() ? "" : log.Entries().back().text);
    EXPECT_TRUE(audio->Audible());
    EXPECT_EQ(InfoLinesStartingWith("Audio: dummy at "), 1u);
    EXPECT_EQ(log.Entries().size(), 1u) << "every cue loaded without a warning";

    audio->PlayOneShot(kLong, {-3, 0, 0});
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
    EXPECT_EQ(audio->PlayedCount(kLong), 4) << "counted whether heard or not";

    // More cues than channels: the extra ones are dropped, nothing breaks.
    for (int i = 0; i < MixerAudio::kChannels + 8; ++i) audio->PlayOneShot(kLong, {0, 0, 0});
    EXPECT_EQ(Mix_Playing(-1), MixerAudio::kChannels);
}

TEST_F(MixerAudioTest, CreatedTwiceAndAgainAfterDestruction) {
    UseDriver("dummy");
    auto first = MixerAudio::Create(log);
    auto second = MixerAudio::Create(log);
    ASSERT_TRUE(first->HasDevice());
    ASSERT_TRUE(second->HasDevice());
    first->PlayOneShot(kLong, {0, 0, 0});
    second->PlayOneShot(kLong, {0, 0, 0});
    EXPECT_EQ(Mix_Playing(-1), 2);

    first.reset();
    EXPECT_TRUE(MixerOpen()) << "the other device keeps the mixer open";
    EXPECT_EQ(Mix_Playing(-1), 1) << "only the destroyed device's sounds stop";
    second->PlayOneShot("Sound_Shake", {0, 0, 0});
    EXPECT_EQ(Mix_Playing(-1), 2);
    second.reset();
    EXPECT_FALSE(MixerOpen());

    auto third = MixerAudio::Create(log);
    ASSERT_TRUE(third->HasDevice());
    third->PlayOneShot(kLong, {0, 0, 0});
    EXPECT_EQ(Mix_Playing(-1), 1);
}

}  // namespace
}  // namespace bt
