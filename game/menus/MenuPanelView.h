// The menu's notification switch mirrors the table's notification flag whenever the menu opens.
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class MenuPanelView : public Cloneable<MenuPanelView, Behaviour> {
public:
    static MenuPanelView* instance;  // the view enabled last

    ObjectRef NotifyOn;   // the switch as shown while notifications are on
    ObjectRef NotifyOff;  // and while they are off

    void OnEnable() override;
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace bt::game
