// The board lights: every board lamp shows the lit material and the dark one in turn, half a
// second each, from before the first frame for as long as the lights' object is shown.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace bt::game {

class ShowLights : public Cloneable<ShowLights, Behaviour> {
public:
    static constexpr double kPeriod = 0.5;  // seconds lit, then as long dark

    std::vector<ObjectRef> Board;  // the lamps
    std::string Org;               // the lights off
    std::string Light;             // the lights on

    void Start() override { StartCoroutine(Blink()); }

private:
    Task Blink();
    void SetAll(const std::string& material) const;
};

}  // namespace bt::game
