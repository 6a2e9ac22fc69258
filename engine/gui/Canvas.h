// A screen-space overlay canvas: the root of a tree of UI objects, filling the screen and
// scaled against a reference resolution. Canvases draw in sortingOrder, lowest first.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/gui/UiRect.h"

namespace bt {

class Canvas : public Cloneable<Canvas> {
public:
    glm::vec2 referenceResolution{640.0f, 1136.0f};  // the layout the scene is authored for
    float matchWidthOrHeight = 0.5f;                 // 0 follows the width, 1 the height
    int sortingOrder = 0;                            // higher draws on top and is hit first
    bool overrideSorting = false;                    // nested only: sort by our own order instead of drawing inline

    // Pixels per canvas unit: a logarithmic blend of the width and height ratios, so a screen
    // twice as wide and half as tall scales by 1 at match 0.5. A degenerate size gives 1.
    static float ScaleFactorFor(glm::vec2 screenSize, glm::vec2 reference, float match);
    // Nested canvases take their root canvas's factor rather than their own rule.
    float ScaleFactor(glm::vec2 screenSize) const;

    // The outermost canvas at or above this one.
    const Canvas& Root() const;
    bool IsRoot() const { return &Root() == this; }
    // Whether this canvas draws as its own layer (a root, or nested with overrideSorting).
    bool IsLayer() const { return IsRoot() || overrideSorting; }

    // The root frame: the whole screen at this canvas's scale factor.
    UiFrame ScreenFrame(glm::vec2 screenSize) const { return FullScreen(screenSize, ScaleFactor(screenSize)); }
    static UiFrame FullScreen(glm::vec2 screenSize, float scale);
};

}  // namespace bt
