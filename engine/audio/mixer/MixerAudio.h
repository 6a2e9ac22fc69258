// Sound through SDL_mixer: every cue is synthesised once, when the cues are loaded, and played on a
// free channel, panned by its position relative to the listener. A machine without a sound device is normal
// (CI, Xvfb): the device then counts cues like the recording one and plays nothing.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;

namespace bt {

class Log;

class MixerAudio final : public AudioDevice {
public:
    // Opens the default sound device; never fails. Logs one info line saying which it got.
    static std::unique_ptr<MixerAudio> Create(Log& log);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void PlayOneShot(std::string_view cue, const glm::vec3& position, float volume = 1.0f) override;
    void LoadCues(const audio::RecipeTable& cues) override;      // renders them (with a device)
    bool Audible() const override { return open_ && enabled_; }  // would a cue played now be heard

    // The master sound switch; turning it off also stops what is playing. Cues are still counted.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    bool HasDevice() const { return open_; }

    static constexpr int kChannels = 32;  // simultaneous cues; more are dropped, not queued

private:
    explicit MixerAudio(Log& log);
    void Open();
    void Close();
    void RenderChunks();
    void FreeChunks();

    Log& log_;
    bool open_ = false;
    bool enabled_ = true;
    // Each cue's variants, played in turn so repeats differ.
    struct Cue {
        std::vector<Mix_Chunk*> chunks;
        size_t next = 0;
    };
    std::map<std::string, Cue, std::less<>> chunks_;
    std::set<std::string, std::less<>> warnedUnknown_;
};

}  // namespace bt
