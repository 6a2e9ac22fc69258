// The bell: a charge that fills over time; a press spends a third of a full charge to shake the
// table, and the bell pulses while it holds enough for a press.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace bt {
class Image;
}

namespace bt::game {

class GameManager;

class Bell : public Cloneable<Bell, Behaviour> {
public:
    static constexpr float kPressCost = 0.33f;  // charge one press spends; less refuses the press

    Ref<Image> Indicator;      // fill amount 0..1 is the charge
    float SpeedDecrement = 5;  // charge per second, in hundredths of a full charge
    glm::vec3 OriginalSize{1.0f};
    int animNumber = 1;
    bool Flag = false;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    bool OnMessage(std::string_view name) override { return Dispatch(*this, name, {{"SetPress", &Bell::SetPress}}); }

    void SetPress();
    void Increment();
    void Decrement();
    void CheckBell() { Decrement(); }
    float Charge() const;

private:
    Task Pulse();
    Ref<GameManager> gameManager;
};

}  // namespace bt::game
