// Canvas scaling against the reference resolution.
#include "engine/gui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace bt {

float Canvas::ScaleFactorFor(glm::vec2 screenSize, glm::vec2 reference, float match) {
    // Written as a negated test so that NaN sizes also land here.
    if (!(screenSize.x > 0 && screenSize.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
    if (std::isnan(match)) match = 0.5f;
    match = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(screenSize.x / reference.x);
    const float logHeight = std::log2(screenSize.y / reference.y);
    // Blending the logarithms averages ratios as factors: ratios of 2 and 1 at match 0.5 give
    // 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::ScaleFactor(glm::vec2 screenSize) const {
    const Canvas& root = Root();
    return ScaleFactorFor(screenSize, root.referenceResolution, root.matchWidthOrHeight);
}

const Canvas& Canvas::Root() const {
    const Canvas* root = this;
    // Climbs to the very top without stopping at the first canvas found, as plain objects may sit
    // between nested canvases.
    for (const GameObject* o = gameObject().Parent(); o; o = o->Parent())
        if (const auto* c = o->GetComponent<Canvas>()) root = c;
    return *root;
}

UiFrame Canvas::FullScreen(glm::vec2 screenSize, float scale) {
    UiFrame f;
    f.rect = UiRect{{0.0f, 0.0f}, screenSize};
    f.scale = glm::vec2(scale);
    return f;
}

}  // namespace bt
