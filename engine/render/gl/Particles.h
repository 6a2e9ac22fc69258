// Sparkles for ParticleSystem components, simulated on the render side with game time: a paused
// game freezes them, and nothing here touches the game's own random source or state.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"

namespace bt {
class ParticleSystem;
class Scene;
}  // namespace bt

namespace bt::gl {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 0.25f;
    float age = 0.0f;
    float life = 1.0f;
    float phase = 0.0f;  // 0..1, so neighbours twinkle out of step
};

class ParticleField {
public:
    static constexpr size_t kMaxParticles = 6000;  // past this, emitters wait for room

    // Advances to game time `now`: shown, enabled, emitting systems emit at their rate; every
    // particle moves and ages. Time standing still (a paused game) changes nothing; a jump back
    // (a new scene) starts over.
    void Update(const Scene& scene, double now);
    const std::vector<Particle>& Particles() const { return particles_; }
    size_t EmitterCount() const { return emitters_.size(); }
    void Clear();
    // The share of each emitter's rate that is emitted (0..1): fewer sparkles on a slow machine.
    void SetShare(float share);

private:
    struct Emitter {
        ObjectRef object;
        double carry = 0;  // a fraction of a particle owed from earlier frames
        bool seen = false;
    };
    float Random01();
    void Emit(const ParticleSystem& system, const glm::vec3& origin);

    std::vector<Particle> particles_;
    std::unordered_map<const ParticleSystem*, Emitter> emitters_;
    double lastTime_ = 0;
    double share_ = 1.0;
    bool started_ = false;
    uint64_t rng_ = 0x9e3779b97f4a7c15ULL;
};

}  // namespace bt::gl
