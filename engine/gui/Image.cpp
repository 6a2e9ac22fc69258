// Fill clamping and the geometry of partly filled pictures.
#include "engine/gui/Image.h"

#include <algorithm>
#include <cmath>

namespace bt {
namespace {

// Origins past the end wrap, so 5 of 4 becomes 1; negative ones fall back to 0.
int WrapOrigin(int origin, int count) { return origin >= 0 ? origin % count : 0; }

// Rectangles have y up while v runs down from the top, so the top edge gives v = 0. A side of zero
// length gives 0 instead of dividing by it.
glm::vec2 UvAt(const UiRect& rect, glm::vec2 p) {
    const glm::vec2 size = rect.Size();
    return {size.x != 0 ? (p.x - rect.min.x) / size.x : 0.0f, size.y != 0 ? (rect.max.y - p.y) / size.y : 0.0f};
}

void PushQuad(std::vector<UiVertex>& out, const UiQuad& q) {
    const UiVertex tl{{q.rect.min.x, q.rect.max.y}, q.uvMin};
    const UiVertex tr{{q.rect.max.x, q.rect.max.y}, {q.uvMax.x, q.uvMin.y}};
    const UiVertex br{{q.rect.max.x, q.rect.min.y}, q.uvMax};
    const UiVertex bl{{q.rect.min.x, q.rect.min.y}, {q.uvMin.x, q.uvMax.y}};
    // Two triangles sharing the diagonal from top left to bottom right, both clockwise with y up.
    out.insert(out.end(), {tl, tr, br, tl, br, bl});
}

// The point of the rectangle's border in direction `degrees` from its centre, the direction
// taken on the unit square (so 45 degrees is always a corner).
glm::vec2 BorderPoint(const UiRect& rect, double degrees) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    glm::dvec2 d(std::cos(r), std::sin(r));
    // Dividing by the larger component pushes the direction out to the unit square: 30 degrees
    // goes from (0.87, 0.5) to (1, 0.58).
    d /= std::max(std::abs(d.x), std::abs(d.y));
    return rect.Center() + glm::vec2(d) * rect.Size() * 0.5f;
}

}  // namespace

// NaN needs its own test because clamp would let it through.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

UiRect FitAspect(const UiRect& rect, float aspect, glm::vec2 pivot) {
    const glm::vec2 size = rect.Size();
    if (!(aspect > 0) || !(size.x > 0) || !(size.y > 0)) return rect;
    UiRect out = rect;
    // A 200 by 100 rectangle with aspect 1 is too wide: the width becomes 100, and a pivot of 0.5
    // moves the left edge in by 50.
    if (size.x / size.y > aspect) {
        const float width = size.y * aspect;
        out.min.x += (size.x - width) * pivot.x;
        out.max.x = out.min.x + width;
    } else {
        const float height = size.x / aspect;
        out.min.y += (size.y - height) * pivot.y;
        out.max.y = out.min.y + height;
    }
    return out;
}

UiQuad LinearFill(const UiRect& rect, const UiFill& fill) {
    UiQuad q{rect, {0.0f, 0.0f}, {1.0f, 1.0f}};
    // Radial fills come back whole; FillTriangles relies on this when a radial fill is full.
    if (fill.type != ImageType::Filled || fill.method == FillMethod::Radial360) return q;
    const float t = std::clamp(fill.amount, 0.0f, 1.0f);
    // Rectangle and uv are cut by the same fraction, so the picture is cropped and not squeezed.
    // From the left, amount 0.25 keeps the first quarter and u from 0 to 0.25.
    if (fill.method == FillMethod::Horizontal) {
        const float width = rect.Width() * t;
        if (WrapOrigin(fill.origin, 2) == 0) {
            q.rect.max.x = rect.min.x + width;
            q.uvMax.x = t;
        } else {
            q.rect.min.x = rect.max.x - width;
            q.uvMin.x = 1.0f - t;
        }
    } else {
        const float height = rect.Height() * t;
        if (WrapOrigin(fill.origin, 2) == 0) {  // from the bottom, which is the picture's v = 1
            q.rect.max.y = rect.min.y + height;
            q.uvMin.y = 1.0f - t;
        } else {
            q.rect.min.y = rect.max.y - height;
            q.uvMax.y = t;
        }
    }
    return q;
}

std::vector<UiVertex> FillTriangles(const UiRect& rect, const UiFill& fill) {
    std::vector<UiVertex> out;
    const float t = fill.type == ImageType::Filled ? std::clamp(fill.amount, 0.0f, 1.0f) : 1.0f;
    if (t <= 0.0f) return out;
    // A full radial fill takes the plain quad too, which spares a sweep whose two ends coincide.
    if (fill.type != ImageType::Filled || fill.method != FillMethod::Radial360 || t >= 1.0f) {
        PushQuad(out, LinearFill(rect, fill));
        return out;
    }
    static constexpr double kStart[4] = {270.0, 0.0, 90.0, 180.0};  // bottom, right, top, left
    const double from = kStart[WrapOrigin(fill.origin, 4)];
    const double dir = fill.clockwise ? -1.0 : 1.0;
    // Angles run anticlockwise from the right. Origin 0, clockwise, at amount 0.5 sweeps from 270
    // down to 90.
    const double to = from + dir * 360.0 * t;

    // The border is straight between corners, so the sweep needs its two ends and every corner
    // it passes. Starts are edge middles, never corners, so no corner is counted twice.
    std::vector<glm::vec2> border{BorderPoint(rect, from)};
    if (dir > 0) {
        // Starts at the first corner beyond the start angle: from 0 that is 45. The strict test
        // leaves out a corner lying exactly on the end, which is added once below.
        for (double c = 45.0 + 90.0 * (std::floor((from - 45.0) / 90.0) + 1.0); c < to; c += 90.0)
            border.push_back(BorderPoint(rect, c));
    } else {
        // The same going down: from 270 the first corner is 225, then 135.
        for (double c = 45.0 + 90.0 * (std::ceil((from - 45.0) / 90.0) - 1.0); c > to; c -= 90.0)
            border.push_back(BorderPoint(rect, c));
    }
    border.push_back(BorderPoint(rect, to));

    const UiVertex centre{rect.Center(), UvAt(rect, rect.Center())};
    // Each neighbouring pair of border points forms a triangle with the centre. The sweep from 270
    // to 90 has points at 270, 225, 135 and 90, so three triangles.
    for (size_t i = 0; i + 1 < border.size(); ++i) {
        out.push_back(centre);
        out.push_back({border[i], UvAt(rect, border[i])});
        out.push_back({border[i + 1], UvAt(rect, border[i + 1])});
    }
    return out;
}

}  // namespace bt
