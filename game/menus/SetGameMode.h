// Puts the table in a mode while its screen shows (taps drop no coins under a menu) and back to
// Playing when it hides.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/table/Types.h"

namespace bt::game {

class SetGameMode : public Cloneable<SetGameMode, Behaviour> {
public:
    enum class SetMode : int32_t { Welcome = 0, Playing = 1, ViewMenu = 2 };
    SetMode setMode = SetMode::ViewMenu;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bt::game
