// Sound output as the game sees it: a named cue played once at a world position, from the table of
// cues the game registered. Headless runs and machines without a sound device use the recording
// device, which counts cues.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/audio/SoundRecipes.h"

namespace bt {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Plays a cue once. Position is in world space; the device pans by it relative to the listener.
    virtual void PlayOneShot(std::string_view cue, const glm::vec3& position, float volume = 1.0f) = 0;
    // The cues it plays (the app hands over the game's table, again for every new device).
    virtual void LoadCues(const audio::RecipeTable& cues) { recipes_ = cues; }
    const audio::RecipeTable& Cues() const { return recipes_; }
    float CueLength(std::string_view cue) const { return recipes_.Length(cue); }  // seconds; 0 for an unknown cue
    virtual void SetListener(const glm::vec3& position, const glm::vec3& right) {
        listener_ = position;
        listenerRight_ = right;
    }
    virtual bool Audible() const = 0;  // false for the recording device

    // Every device counts what it was asked to play, so tests and the state dump can see it.
    const std::map<std::string, int, std::less<>>& Played() const { return played_; }
    int PlayedCount(std::string_view cue) const {
        auto it = played_.find(cue);
        return it == played_.end() ? 0 : it->second;
    }

protected:
    void Count(std::string_view cue) { ++played_[std::string(cue)]; }
    audio::RecipeTable recipes_;
    glm::vec3 listener_{0.0f};
    glm::vec3 listenerRight_{1.0f, 0.0f, 0.0f};

private:
    std::map<std::string, int, std::less<>> played_;
};

class RecordingAudio final : public AudioDevice {
public:
    void PlayOneShot(std::string_view cue, const glm::vec3&, float) override { Count(cue); }
    bool Audible() const override { return false; }
};

}  // namespace bt
