// The rating prompt's holder: hides the prompt at start and shows it on request.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace bt {
class App;
}

namespace bt::game {

// A yes to rating the game (the prompt's Yes, the coins-key panel's button): marks it rated, opens
// its store page and pays 200 coins, saved at once (the mark reaches the stored settings this frame).
void PayForRating(App& app, Scene& scene);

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
