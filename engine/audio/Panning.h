// Stereo placement of a one-shot: how loud each speaker plays a cue at a world position.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace bt::audio {

struct StereoGains {
    uint8_t left = 255;  // 0 silent .. 255 full, as SDL_mixer's panning takes them
    uint8_t right = 255;
};

// Sideways offset along the listener's right, measured in world units across which the pan goes
// from centre to its widest. The nearer speaker stays at full level and the far one fades, but
// never below 1 - kMaxPan, so a sound at the edge of the view is still heard in both ears.
inline constexpr float kPanWidth = 4.0f;
inline constexpr float kMaxPan = 0.7f;

// Pan from -1 (left) to +1 (right); 0 when the listener has no usable right vector.
float PanFor(const glm::vec3& listener, const glm::vec3& right, const glm::vec3& position);
StereoGains GainsFor(float pan);

}  // namespace bt::audio
