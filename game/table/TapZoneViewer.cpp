// Blinking by flipping the renderer's own switch, so the object stays active.
#include "game/table/TapZoneViewer.h"

#include "engine/render/Renderer.h"

namespace bt::game {

void TapZoneViewer::Start() { render = gameObject().GetComponent<MeshRenderer>(); }

void TapZoneViewer::Update() {
    if (IsTouch) return;
    if (Time() >= startViewerTime + 1.0) {
        if (MeshRenderer* r = render.Get()) r->visible = !r->visible;
        startViewerTime = Time();
    }
}

void TapZoneViewer::SetTouch(bool enable) {
    if (enable) {
        startViewerTime = Time();
        IsTouch = false;
    } else {
        if (MeshRenderer* r = render.Get()) r->visible = false;
        IsTouch = true;
    }
}

}  // namespace bt::game
