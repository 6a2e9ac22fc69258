// The GUI pass over the 3D picture: blocks, fills, pictures and labels land in their rectangles.
#include "engine/render/gl/UiRenderer.h"

#include <gtest/gtest.h>

#include "gui/support/GuiFixture.h"

namespace bt::test {
namespace {

// Draws hand-made UI items over an empty scene and judges the result by reading pixels back. A
// test fills UiDrawItem values, Shoot renders them into an image, Keep hands that image on under a
// name, and the checks sample single points or count bright pixels in a region. Item rectangles
// and sample points share one coordinate system with its origin at the bottom left, while image
// rows run from the top, so the helpers have to convert. Thresholds are loose because the backdrop
// shows through and edges are smoothed.
class UiRendererTest : public GuiTest {
protected:
    static UiDrawItem Block(UiRect rect, glm::vec4 color) {
        UiDrawItem item;
        item.rect = rect;
        item.color = color;
        return item;
    }
    static bool Near(glm::u8vec4 c, glm::vec3 want) {
        // Colours are wanted in 0 to 1 and read in 0 to 255; each channel may be off by less than
        // 12.
        return glm::all(glm::lessThan(glm::abs(glm::vec3(c) - want * 255.0f), glm::vec3(12.0f)));
    }
    // Pixels inside `rect` (screen, origin bottom-left) brighter than `level` on every channel.
    static int BrightPixels(const gl::RgbaImage& image, UiRect rect, int level) {
        int n = 0;
        for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y)
            for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x) {
                // Image row 0 is the top of the screen, so y = 0 reads row height - 1. The upper
                // bounds of the rectangle are left out, which keeps a region ending at the image's
                // edge inside it.
                const glm::u8vec4 c = image.At(x, image.height - 1 - y);
                if (c.r > level && c.g > level && c.b > level) ++n;
            }
        return n;
    }
    BareScene s;  // no camera: the backdrop alone behind the UI
};

TEST_F(UiRendererTest, BlocksAndFillsCoverTheirShare) {
    std::vector<UiDrawItem> ui;
    ui.push_back(Block({{20, 20}, {120, 80}}, {1, 0, 0, 1}));
    UiDrawItem half = Block({{20, 100}, {220, 160}}, {0, 0, 1, 1});
    // Half of the 200 pixel width is filled from the left, x 20 to 120. The samples at x 60 and x
    // 180 lie well to either side of that edge.
    half.fill = {ImageType::Filled, FillMethod::Horizontal, 0, true, 0.5f};
    ui.push_back(half);
    UiDrawItem faint = Block({{150, 20}, {250, 80}}, {1, 1, 1, 0.5f});
    ui.push_back(faint);
    const gl::RgbaImage image = Shoot(s.scene, ui);
    Keep(image, "ui_blocks");
    EXPECT_TRUE(Near(ScreenPixel(image, {70, 50}), {1, 0, 0})) << Describe(ScreenPixel(image, {70, 50}));
    EXPECT_TRUE(Near(ScreenPixel(image, {60, 130}), {0, 0, 1}));  // inside the filled half
    EXPECT_LT(ScreenPixel(image, {180, 130}).b, 60);              // the empty half shows the backdrop
    // White at half strength gives about 128, and half of the backdrop's own red comes on top,
    // hence a range rather than one value.
    const glm::u8vec4 blended = ScreenPixel(image, {200, 50});
    EXPECT_GT(blended.r, 110);  // half-transparent white over the dark backdrop
    EXPECT_LT(blended.r, 160);
}

TEST_F(UiRendererTest, PicturesKeepTheirAspectAtThePivot) {
    UiDrawItem coin = Block({{40, 300}, {320, 380}}, {1, 1, 1, 1});
    coin.picture = "coin_normal";
    // The rectangle is 280 by 80 with its centre at x 180, so the coin covers x 140 to 220 and the
    // samples at 60 and 300 miss it.
    coin.preserveAspect = true;  // a square picture in a wide rectangle: 80 wide at the centre
    const gl::RgbaImage image = Shoot(s.scene, {coin});
    Keep(image, "ui_picture");
    EXPECT_TRUE(LooksGold(ScreenPixel(image, {180, 340}))) << Describe(ScreenPixel(image, {180, 340}));
    EXPECT_FALSE(LooksGold(ScreenPixel(image, {60, 340})));  // inside the rectangle, outside the fit
    EXPECT_FALSE(LooksGold(ScreenPixel(image, {300, 340})));
}

TEST_F(UiRendererTest, MissingPicturesDrawNothingAndWarnOnce) {
    UiDrawItem missing = Block({{0, 0}, {360, 640}}, {1, 1, 1, 1});
    missing.picture = "no_such_picture";
    // The window's log may already hold entries, so only those added from here on are counted.
    const size_t before = windowLog().Entries().size();
    const gl::RgbaImage image = Shoot(s.scene, {missing});
    // A second frame with the same item: a warning given per frame would make the count 2.
    Shoot(s.scene, {missing});
    EXPECT_EQ(BrightPixels(image, {{0, 0}, {360, 640}}, 200), 0);  // no white stand-in block
    size_t warnings = 0;
    for (size_t i = before; i < windowLog().Entries().size(); ++i)
        if (windowLog().Entries()[i].text.find("no_such_picture") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1u);
}

TEST_F(UiRendererTest, LabelsDrawInsideTheirRectangleAtTheirAlignment) {
    const UiRect rect{{20, 400}, {340, 470}};
    // The three regions are x 20 to 100, 150 to 210 and 260 to 340. They don't overlap, so a
    // label's ink tells which alignment was used.
    const float mid = rect.Center().x;
    const UiRect left{rect.min, {rect.min.x + 80, rect.max.y}};
    const UiRect centre{{mid - 30, rect.min.y}, {mid + 30, rect.max.y}};
    const UiRect right{{rect.max.x - 80, rect.min.y}, rect.max};
    const struct {
        TextAnchor alignment;
        const UiRect* where;
    } cases[] = {
        {TextAnchor::MiddleLeft, &left},
        {TextAnchor::MiddleCenter, &centre},
        {TextAnchor::LowerRight, &right},
    };
    for (const auto& c : cases) {
        UiDrawItem label;
        label.kind = UiDrawKind::Text;
        label.rect = rect;
        label.text = "88";
        label.fontSize = 40;
        label.bold = true;
        label.alignment = c.alignment;
        // The outline is black and so never counts as bright; the counts see the white lettering
        // alone.
        label.outline = {true, {0, 0, 0, 1}, 2};
        const gl::RgbaImage image = Shoot(s.scene, {label});
        Keep(image, "ui_label_" + std::to_string(static_cast<int>(c.alignment)));
        // Compared both ways: the expected region must have more than 30 bright pixels and the
        // other two must not. The regions span the rectangle's full height, so this tests the
        // horizontal placement only.
        for (const UiRect* region : {&left, &centre, &right})
            EXPECT_EQ(BrightPixels(image, *region, 200) > 30, region == c.where)
                << "alignment " << static_cast<int>(c.alignment) << ", region at x " << region->min.x;
        // The rectangle spans y 400 to 470; both checks leave 5 pixels of slack for the edges.
        EXPECT_EQ(BrightPixels(image, {{0, 0}, {360, 395}}, 200), 0) << "text below its rectangle";
        EXPECT_EQ(BrightPixels(image, {{0, 475}, {360, 640}}, 200), 0) << "text above its rectangle";
    }
}

TEST_F(UiRendererTest, TheGuiMatrixTurnsAnItemAboutItsPoint) {
    // A wide block turned a quarter about its centre stands tall.
    UiDrawItem bar = Block({{80, 300}, {280, 340}}, {0, 1, 0, 1});
    const glm::vec2 c = bar.rect.Center();
    // glm takes matrices column by column, so the last three numbers are the translation.
    const glm::mat3 toOrigin{1, 0, 0, 0, 1, 0, -c.x, -c.y, 1};
    const glm::mat3 back{1, 0, 0, 0, 1, 0, c.x, c.y, 1};
    const glm::mat3 quarter{0, 1, 0, -1, 0, 0, 0, 0, 1};
    // Applied from right to left: move the centre to the origin, turn, move back. With the centre
    // at (180, 320), the point (280, 320) becomes (100, 0), then (0, 100), then (180, 420). The
    // bar ends up at x 160 to 200 and y 220 to 420.
    bar.guiMatrix = back * quarter * toOrigin;
    UiDrawItem label;
    label.kind = UiDrawKind::Text;
    label.rect = {{80, 100}, {280, 160}};
    label.text = "8888";
    label.fontSize = 40;
    label.alignment = TextAnchor::MiddleCenter;
    const glm::vec2 lc = label.rect.Center();
    // Same steps about the label's own centre (180, 130), so a turn about any other point would
    // carry the text out of the region counted below.
    label.guiMatrix =
        glm::mat3{1, 0, 0, 0, 1, 0, lc.x, lc.y, 1} * quarter * glm::mat3{1, 0, 0, 0, 1, 0, -lc.x, -lc.y, 1};
    const gl::RgbaImage image = Shoot(s.scene, {bar, label});
    Keep(image, "ui_turned");
    EXPECT_TRUE(Near(ScreenPixel(image, {c.x, c.y + 80}), {0, 1, 0}));  // now reaches up
    EXPECT_LT(ScreenPixel(image, {c.x + 80, c.y}).g, 100);              // no longer out sideways
    // The turned label's ink runs up and down its centre, not across.
    EXPECT_GT(BrightPixels(image, {{lc.x - 25, lc.y - 90}, {lc.x + 25, lc.y + 90}}, 200), 60);
    EXPECT_EQ(BrightPixels(image, {{lc.x + 40, lc.y - 30}, {lc.x + 100, lc.y + 30}}, 200), 0);
}

}  // namespace
}  // namespace bt::test
