// Fill amounts and the geometry of filled and aspect-kept pictures.
#include "engine/gui/Image.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace bt {
namespace {

// These tests run tables of inputs through the fill and aspect code and compare the resulting
// rectangles, texture coordinates and triangles. Position y grows upwards while texture v grows
// downwards, so the expected values flip between the two. Straight fills come back as one quad and
// radial fills as a triangle list, which is checked by total area and by where its vertices lie.
// No scene or window is needed.
TEST(ImageFill, AmountIsClampedToZeroOne) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float in, out;
    } cases[] = {{-0.5f, 0}, {0, 0}, {0.35f, 0.35f}, {1, 1}, {7, 1}, {inf, 1}, {-inf, 0}, {std::nanf(""), 0}};
    Image image;
    for (const auto& c : cases) {
        image.SetFillAmount(c.in);
        EXPECT_EQ(image.FillAmount(), c.out) << "from " << c.in;
        // The getter and the fill description must agree, so out-of-range or NaN input can't reach
        // the geometry through either.
        EXPECT_EQ(image.Fill().amount, c.out);
    }
}

TEST(ImageFill, LinearFillCutsRectangleAndPictureAlike) {
    // The rectangle is 200 by 100, so a quarter is 50 across or 25 up. The picture is cropped, not
    // squeezed: filling from the bottom keeps y 200 to 225 and v 0.75 to 1.
    const UiRect r{{100, 200}, {300, 300}};
    const struct {
        FillMethod method;
        int origin;
        UiRect rect;
        glm::vec2 uvMin, uvMax;
    } cases[] = {
        {FillMethod::Horizontal, 0, {{100, 200}, {150, 300}}, {0, 0}, {0.25f, 1}},  // from the left
        {FillMethod::Horizontal, 1, {{250, 200}, {300, 300}}, {0.75f, 0}, {1, 1}},  // from the right
        {FillMethod::Vertical, 0, {{100, 200}, {300, 225}}, {0, 0.75f}, {1, 1}},    // from the bottom
        {FillMethod::Vertical, 1, {{100, 275}, {300, 300}}, {0, 0}, {1, 0.25f}},    // from the top
    };
    for (const auto& c : cases) {
        const UiQuad q = LinearFill(r, {ImageType::Filled, c.method, c.origin, true, 0.25f});
        EXPECT_EQ(q.rect.min, c.rect.min);
        EXPECT_EQ(q.rect.max, c.rect.max);
        EXPECT_EQ(q.uvMin, c.uvMin);
        EXPECT_EQ(q.uvMax, c.uvMax);
    }
    const UiQuad simple = LinearFill(r, {ImageType::Simple, FillMethod::Horizontal, 0, true, 0.25f});
    EXPECT_EQ(simple.rect.max, r.max) << "a simple image ignores its fill amount";
}

// Sums half the absolute cross product of each vertex triple, so winding doesn't matter, gaps
// lower the total and overlaps raise it. The i + 2 bound makes an empty list give 0.
float Area(const std::vector<UiVertex>& tris) {
    float area = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const glm::vec2 a = tris[i + 1].position - tris[i].position, b = tris[i + 2].position - tris[i].position;
        area += std::abs(a.x * b.y - a.y * b.x) / 2;
    }
    return area;
}

TEST(ImageFill, RadialFillCoversItsShareOfTheRectangle) {
    const UiRect r{{0, 0}, {200, 100}};  // not square: eighths still end at corners and edge middles
    // Each eighth is a triangle of 2500, such as base 100 and height 50, so three eighths must
    // cover 7500. The turning direction alternates with the origin.
    for (int origin = 0; origin < 4; ++origin)
        for (int eighths = 0; eighths <= 8; ++eighths)
            EXPECT_NEAR(Area(FillTriangles(
                            r, {ImageType::Filled, FillMethod::Radial360, origin, origin % 2 == 0, eighths / 8.0f})),
                        200 * 100 * eighths / 8.0f, 0.01f)
                << "origin " << origin << ", " << eighths << "/8";
    // An empty fill must give no vertices at all, not triangles of zero area.
    EXPECT_TRUE(FillTriangles(r, {ImageType::Filled, FillMethod::Radial360, 0, true, 0}).empty());
}

TEST(ImageFill, RadialFillStartsAtItsOriginAndTurnsItsWay) {
    const UiRect r{{0, 0}, {200, 100}};
    const glm::vec2 c = r.Center();
    const struct {
        int origin;
        bool clockwise;
        glm::vec2 quadrant;  // the signs of the covered quarter, from the centre
    } cases[] = {{2, true, {1, 1}}, {2, false, {-1, 1}}, {0, true, {-1, -1}}, {1, true, {1, -1}}, {3, false, {-1, -1}}};
    for (const auto& k : cases) {
        const auto tris = FillTriangles(r, {ImageType::Filled, FillMethod::Radial360, k.origin, k.clockwise, 0.25f});
        // Without this an empty list would skip the loop below and pass.
        ASSERT_FALSE(tris.empty());
        for (const UiVertex& v : tris) {
            // Multiplying by the sign makes the covered side positive: for a left quarter, x = 0
            // gives (0 - 100) * -1 = 100. The small slack admits vertices on the centre lines.
            EXPECT_GE((v.position.x - c.x) * k.quadrant.x, -1e-3f) << "origin " << k.origin;
            EXPECT_GE((v.position.y - c.y) * k.quadrant.y, -1e-3f) << "origin " << k.origin;
            // Texture coordinates follow the position, with v = 0 at the picture's top.
            EXPECT_NEAR(v.uv.x, v.position.x / 200, 1e-5f);
            EXPECT_NEAR(v.uv.y, 1 - v.position.y / 100, 1e-5f);
        }
    }
}

TEST(ImageAspect, FitsInsideAtThePivot) {
    const UiRect r{{0, 0}, {200, 100}};
    // Aspect is width over height. An aspect of 4 in 200 by 100 gives 200 by 50, and the pivot
    // shares out the spare 50: 0.5 leaves 25 on each side, 1 pushes the picture to the top.
    const struct {
        float aspect;
        glm::vec2 pivot;
        UiRect expected;
    } cases[] = {
        {1, {0.5f, 0.5f}, {{50, 0}, {150, 100}}},
        {1, {0, 0}, {{0, 0}, {100, 100}}},
        {4, {0.5f, 0.5f}, {{0, 25}, {200, 75}}},
        {4, {0.5f, 1}, {{0, 50}, {200, 100}}},
        {0, {0.5f, 0.5f}, r},  // unknown picture size: draw as laid out
    };
    for (const auto& c : cases) {
        const UiRect got = FitAspect(r, c.aspect, c.pivot);
        EXPECT_EQ(got.min, c.expected.min) << "aspect " << c.aspect;
        EXPECT_EQ(got.max, c.expected.max) << "aspect " << c.aspect;
    }
}

}  // namespace
}  // namespace bt
