// The start-up menu object: published in `instance` and kept across scene loads. It says once
// that it is there; its promotion entry point has nothing to show.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace bt::game {

class AppMenu : public Cloneable<AppMenu, Behaviour> {
public:
    static AppMenu* instance;
    static std::string UserName;  // "Anonymous"; nothing reads or changes it

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ShowPromotion() {}
};

}  // namespace bt::game
