// The tap-zone hint: the zone blinks (one second on, one off) until the player taps.
#pragma once

#include "engine/core/Behaviour.h"

namespace bt {
class MeshRenderer;
}

namespace bt::game {

class TapZoneViewer : public Cloneable<TapZoneViewer, Behaviour> {
public:
    bool IsTouch = false;  // true while the hint is off because the player tapped
    double startViewerTime = 0;

    void Start() override;
    void Update() override;
    void SetTouch(bool enable);

private:
    Ref<MeshRenderer> render;
};

}  // namespace bt::game
