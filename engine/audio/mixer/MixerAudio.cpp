// SDL_mixer output. Chunks are built from in-memory WAV images so SDL_mixer converts them to
// whatever rate and layout the device actually opened with.
#include "engine/audio/mixer/MixerAudio.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/Panning.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/Log.h"

namespace bt {

std::unique_ptr<MixerAudio> MixerAudio::Create(Log& log) {
    std::unique_ptr<MixerAudio> device(new MixerAudio(log));
    // A failed Open just leaves open_ false, so the caller gets a usable, silent device either
    // way.
    device->Open();
    return device;
}

MixerAudio::MixerAudio(Log& log) : log_(log) {}

MixerAudio::~MixerAudio() { Close(); }

void MixerAudio::Open() {
    auto silent = [this](const std::string& why) {
        log_.Info("Audio: no sound device (" + why + "), playing silently");
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        silent(SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(audio::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        // Copied before SDL_QuitSubSystem, which could replace the error text. That call balances
        // the successful init, since Close does nothing while open_ is false.
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        silent(why);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    RenderChunks();

    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    log_.Info(std::string("Audio: ") + (driver ? driver : "unknown driver") + " at " + std::to_string(frequency) +
              " Hz, " + std::to_string(channels) + " channels");
}

void MixerAudio::RenderChunks() {
    for (const audio::Recipe& recipe : recipes_.All()) {
        // The entry is created even if every load below fails, which is why PlayOneShot also
        // checks for an empty chunk list.
        Cue& cue = chunks_[recipe.name];
        for (int v = 0; v < std::max(recipe.variants, 1); ++v) {
            std::vector<uint8_t> wav = audio::EncodeWav(audio::Render(recipe, v));
            // SDL_RWFromConstMem reads straight from wav without copying, so wav must outlive this
            // call. The final 1 has SDL_mixer close the stream.
            Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
            if (chunk) {
                cue.chunks.push_back(chunk);
            } else {
                log_.Warning("Audio: could not load " + recipe.name + " (" + Mix_GetError() + ")");
            }
        }
    }
}

void MixerAudio::FreeChunks() {
    // Freeing a chunk stops the channels playing it, so only our own sounds are cut.
    for (auto& [name, cue] : chunks_)
        for (Mix_Chunk* chunk : cue.chunks) Mix_FreeChunk(chunk);
    chunks_.clear();
}

void MixerAudio::LoadCues(const audio::RecipeTable& cues) {
    // RenderChunks reads recipes_ rather than `cues`, so the base class call has to come first.
    AudioDevice::LoadCues(cues);
    if (!open_) return;
    FreeChunks();
    RenderChunks();
}

void MixerAudio::Close() {
    // Makes a second Close harmless and skips teardown when Open failed.
    if (!open_) return;
    // Chunks go while the mixer is still open; after Mix_CloseAudio they could no longer be freed
    // properly.
    FreeChunks();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void MixerAudio::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled || !open_) return;
    // An argument of -1 changes nothing and returns the current channel count.
    const int channels = Mix_AllocateChannels(-1);
    for (int ch = 0; ch < channels; ++ch) {
        // Mix_GetChunk can still return a finished channel's last chunk, so idle channels are
        // skipped first.
        if (!Mix_Playing(ch)) continue;
        Mix_Chunk* playing = Mix_GetChunk(ch);
        for (const auto& [name, cue] : chunks_)
            if (std::find(cue.chunks.begin(), cue.chunks.end(), playing) != cue.chunks.end()) Mix_HaltChannel(ch);
    }
}

void MixerAudio::PlayOneShot(std::string_view cue, const glm::vec3& position, float volume) {
    // Counting comes before every early return, so silent, disabled and unknown cues are counted
    // too.
    Count(cue);
    if (!recipes_.Find(cue)) {
        // insert reports true only the first time, so each unknown name is logged once.
        if (warnedUnknown_.insert(std::string(cue)).second) log_.Warning("Audio: no sound for " + std::string(cue));
        return;
    }
    if (!open_ || !enabled_) return;
    auto it = chunks_.find(cue);
    if (it == chunks_.end() || it->second.chunks.empty()) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (!(volume > 0.0f)) return;  // also drops NaN

    // Pick the channel first: panning set on a free channel lasts until its chunk finishes.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return;  // every channel busy: a dropped clink beats a late one
    // SDL_mixer volumes run from 0 to 128, so 0.5 becomes 64. Channel volume persists, so it is
    // set anew for each cue.
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    const audio::StereoGains gains = audio::GainsFor(audio::PanFor(listener_, listenerRight_, position));
    Mix_SetPanning(channel, gains.left, gains.right);
    Cue& entry = it->second;
    // next only grows and the modulo wraps it: three chunks play as 0, 1, 2, 0. It counts loaded
    // chunks, so a variant that failed to load is skipped.
    Mix_Chunk* chunk = entry.chunks[entry.next++ % entry.chunks.size()];
    Mix_PlayChannel(channel, chunk, 0);
}

}  // namespace bt
