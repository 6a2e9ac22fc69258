// The rating prompt's holder: hides the prompt at start and shows it on request.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace bt::game {

class RateUS : public Cloneable<RateUS, Behaviour> {
public:
    ObjectRef Rate;

    // The scene's RateUS, found on first use and remembered.
    static RateUS* Instance(const Scene& scene);

    void Start() override;
    void OnDestroy() override;
    void RateUSEnable();
    // A button bound to the prompt opens it.
    bool OnUiEvent(std::string_view handler, GameObject&) override {
        if (handler != "RateUSEnable") return false;
        RateUSEnable();
        return true;
    }

private:
    static RateUS* instance_;
};

}  // namespace bt::game
