// Particle emission and motion.
#include "engine/render/gl/Particles.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace bt::gl {
namespace {

constexpr double kMaxStep = 0.25;  // a longer gap (a hitch, a load) is not replayed
constexpr float kDrag = 1.1f;      // per second: sparkles drift out and hang in the air
constexpr float kLift = 0.9f;      // units per second squared, upward: they rise off their emitter

}  // namespace

void ParticleField::Clear() {
    particles_.clear();
    emitters_.clear();
    started_ = false;
}

void ParticleField::SetShare(float share) { share_ = std::clamp(static_cast<double>(share), 0.0, 1.0); }

float ParticleField::Random01() {
    // xorshift64*: cheap and private, so drawing never shifts the game's own random sequence.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1DULL) >> 40) / static_cast<float>(1 << 24);
}

void ParticleField::Emit(const ParticleSystem& system, const glm::vec3& origin) {
    if (particles_.size() >= kMaxParticles) return;
    Particle p;
    const float angle = Random01() * glm::two_pi<float>();
    const float spread = 0.35f + 0.65f * Random01();
    const glm::vec3 dir =
        glm::normalize(glm::vec3(std::cos(angle) * spread, 0.6f + Random01(), std::sin(angle) * spread));
    // Born anywhere over the emitter's disc, not all at its centre.
    p.position = origin + glm::vec3(std::cos(angle), 0.1f, std::sin(angle)) * (0.65f * std::sqrt(Random01()));
    p.velocity = dir * system.speed * (0.5f + 0.5f * Random01());
    p.color = system.color;
    p.size = system.size * (0.6f + 0.7f * Random01());
    p.life = std::max(0.05f, system.lifetime * (0.6f + 0.4f * Random01()));
    p.phase = Random01();
    particles_.push_back(p);
}

void ParticleField::Update(const Scene& scene, double now) {
    if (!started_ || now < lastTime_) {
        particles_.clear();
        emitters_.clear();
        lastTime_ = now;
        started_ = true;
    }
    const double step = std::min(now - lastTime_, kMaxStep);
    lastTime_ = now;
    if (step <= 0) return;
    const auto dt = static_cast<float>(step);

    // Age and move what is already in the air first, so new particles start at their origin.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity *= std::exp(-kDrag * dt);
        p.velocity.y += kLift * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    for (auto& [system, emitter] : emitters_) emitter.seen = false;
    for (const ParticleSystem* system : scene.FindObjectsOfType<ParticleSystem>()) {
        if (!system->enabled) continue;
        auto [it, added] = emitters_.try_emplace(system);
        Emitter& e = it->second;
        const ObjectRef object = system->gameObject().Ref();
        if (!added && !(e.object == object)) e = Emitter{};  // the same address, another object
        e.object = object;
        e.seen = true;
        if (!system->emitting || system->rate <= 0) {
            e.carry = 0;
            continue;
        }
        e.carry += static_cast<double>(system->rate) * share_ * step;
        const glm::vec3 origin = system->transform().Position();
        while (e.carry >= 1.0) {
            e.carry -= 1.0;
            Emit(*system, origin);
        }
    }
    std::erase_if(emitters_, [](const auto& kv) { return !kv.second.seen; });
}

}  // namespace bt::gl
