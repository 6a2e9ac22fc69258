// A picture of the retained UI, named by its asset ("bell_on"), tinted by its colour, and
// optionally filled in part (level bars, charge rings). Also the geometry helpers the renderer
// uses to draw a fill and to keep a picture's aspect.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/gui/Graphic.h"
#include "engine/gui/UiRect.h"

namespace bt {

enum class ImageType { Simple, Filled };
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal, Vertical, Radial360 };

struct UiFill {
    ImageType type = ImageType::Simple;
    FillMethod method = FillMethod::Radial360;
    int origin = 0;
    bool clockwise = true;  // Radial360 only
    float amount = 1.0f;    // 0..1
};

class Image : public Cloneable<Image, Graphic> {
public:
    std::string picture;          // asset name; empty draws a plain colour block
    bool preserveAspect = false;  // fit the picture inside the rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1; NaN (a 0/0 ratio) counts as empty
    UiFill Fill() const { return {type, fillMethod, fillOrigin, fillClockwise, fillAmount_}; }

private:
    float fillAmount_ = 1.0f;
};

// uv (0, 0) is the picture's top-left corner, as textures are stored.
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
};

// A textured rectangle: uvMin belongs to the rectangle's top-left corner, uvMax to its bottom-right.
struct UiQuad {
    UiRect rect;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
};

// The largest rectangle of the given width/height ratio inside `rect`, kept at the pivot.
UiRect FitAspect(const UiRect& rect, float aspect, glm::vec2 pivot = glm::vec2(0.5f));

// The visible part of a Horizontal or Vertical fill (for Simple, or amount 1, the whole picture).
UiQuad LinearFill(const UiRect& rect, const UiFill& fill);

// The visible part of any fill as a triangle list (three vertices a triangle); empty at amount 0.
// Radial fills sweep about the centre, angles measured on the unit square so that each eighth
// of the amount reaches the next corner or edge middle whatever the rectangle's shape.
std::vector<UiVertex> FillTriangles(const UiRect& rect, const UiFill& fill);

}  // namespace bt
