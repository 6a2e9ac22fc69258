// Balance panning: the cue stays at full level on its own side, so centre cues are not quieter.
#include "engine/audio/Panning.h"

#include <algorithm>
#include <cmath>

namespace bt::audio {

float PanFor(const glm::vec3& listener, const glm::vec3& right, const glm::vec3& position) {
    const float len = glm::length(right);
    if (!(len > 1e-6f) || !std::isfinite(len)) return 0.0f;
    const float side = glm::dot(position - listener, right / len);
    if (!std::isfinite(side)) return 0.0f;
    return std::clamp(side / kPanWidth, -1.0f, 1.0f) * kMaxPan;
}

StereoGains GainsFor(float pan) {
    if (!std::isfinite(pan)) pan = 0.0f;
    pan = std::clamp(pan, -1.0f, 1.0f);
    auto level = [](float g) { return static_cast<uint8_t>(std::lround(255.0f * std::clamp(g, 0.0f, 1.0f))); };
    return {level(1.0f - pan), level(1.0f + pan)};
}

}  // namespace bt::audio
