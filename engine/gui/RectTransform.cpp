// Anchored-rectangle layout: a frame is computed top-down from the root canvas.
#include "engine/gui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/gui/Canvas.h"

namespace bt {
namespace {

// Turns anchors, pivot, position and size delta into screen-pixel frames. LayoutObject climbs the
// parents to find the starting canvas, then comes back down, passing each frame to PlaceInParent,
// which uses the object's RectTransform or a default layout; both routes end in PlaceLayout.
// Nothing is cached, so a call reflects the current values.
struct Layout {
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
};

UiFrame PlaceLayout(const Layout& l, const UiFrame& parent, const Transform& t) {
    const glm::vec2 parentSize = parent.rect.Size();
    const glm::vec2 a0 = parent.rect.min + parentSize * l.anchorMin;
    const glm::vec2 a1 = parent.rect.min + parentSize * l.anchorMax;
    const glm::vec2 localScale(t.localScale.x, t.localScale.y);
    const glm::vec2 offset(t.localPosition.x, t.localPosition.y);
    // Scale applies about the pivot, like any transform scale; the offset is in the parent's units.
    const glm::vec2 size = (a1 - a0 + l.sizeDelta * parent.scale) * localScale;
    // With a parent from x 0 to 200 at scale 2, anchors and pivot 0.5, position 10 and size delta
    // 30, the size is 60, the pivot lands at 100 + 20 = 120, and the rectangle runs from 90 to
    // 150.
    const glm::vec2 pivotAt = a0 + (a1 - a0) * l.pivot + (l.position + offset) * parent.scale;
    UiFrame f;
    f.rect.min = pivotAt - size * l.pivot;
    f.rect.max = f.rect.min + size;
    f.pivot = l.pivot;
    f.scale = parent.scale * localScale;
    return f;
}

}  // namespace

UiFrame RectTransform::Place(const UiFrame& parent) const {
    return PlaceLayout({anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}, parent, gameObject().transform());
}

UiRect RectTransform::ScreenRect(glm::vec2 screenSize) const { return LayoutObject(gameObject(), screenSize).rect; }

UiFrame PlaceInParent(const GameObject& object, const UiFrame& parent) {
    if (const auto* rt = object.GetComponent<RectTransform>()) return rt->Place(parent);
    static constexpr Layout kFill{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    return PlaceLayout(kFill, parent, object.transform());
}

UiFrame LayoutObject(const GameObject& object, glm::vec2 screenSize) {
    // The chain from the object up to its outermost canvas, laid out again top-down.
    std::vector<const GameObject*> chain;
    const Canvas* root = nullptr;
    size_t rootIndex = 0;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        chain.push_back(o);
        if (const auto* c = o->GetComponent<Canvas>()) {
            root = c;
            // Each canvas met overwrites the last, so the climb ends with the outermost one and
            // its place in the chain.
            rootIndex = chain.size() - 1;
        }
    }
    UiFrame frame = root ? root->ScreenFrame(screenSize) : Canvas::FullScreen(screenSize, 1.0f);
    const size_t top = root ? rootIndex : chain.size();
    // Counts down from just below the root to the object itself; the root is skipped because
    // ScreenFrame already placed it.
    for (size_t i = top; i-- > 0;) frame = PlaceInParent(*chain[i], frame);
    return frame;
}

}  // namespace bt
