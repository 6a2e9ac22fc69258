// Scales the object's x and y (the screen element on it draws at that scale); z is left alone.
#include "game/progression/LevelUpEffect.h"

#include <cstdio>
#include <string>

#include "engine/core/Clock.h"

namespace bt::game {
namespace {

std::string Describe(const glm::vec3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return buf;
}

}  // namespace

void LevelUpEffect::OnDisable() {
    glm::vec3& s = transform().localScale;
    s.x = s.y = 0.0f;
}

void LevelUpEffect::Update() {
    glm::vec3& s = transform().localScale;
    if (!started) {
        started = true;
        s.x = s.y = 0.0f;
        return;
    }
    if (s.x >= 1.0f) return;
    const float grow = kGrowth * static_cast<float>(scene().clock().DeltaTime());
    s.x += grow;
    s.y += grow;
    log().Info("!!!!! effect position = " + Describe(transform().Position()));
}

}  // namespace bt::game
