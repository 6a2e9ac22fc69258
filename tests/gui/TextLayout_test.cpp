// Label layout with the real TTF faces: wrapping, best fit, alignment and face choice. No GL
// is needed: the font atlas is built on the CPU.
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/render/gl/UiRenderer.h"

namespace bt::gl {
namespace {

// Pins down the numbers the label code hands to the drawing pass: byte ranges and widths of lines,
// the chosen font size, and the top-left point where a line is drawn. The suite builds one
// renderer before its first test and the tests share its fonts, since they only measure with them.
// LayoutLines splits text at a given size, LayoutLabel also picks the size from the item's
// rectangle, and PlaceLines turns a finished layout into screen positions. Expected values are
// exact where they follow from font size and rectangle, and relative where they depend on the
// glyphs.
class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pictures_ = std::make_unique<PictureCache>(log_);
        ui_ = std::make_unique<UiRenderer>(log_, *pictures_);
        std::string error;
        ASSERT_TRUE(ui_->Init(false, &error)) << error;
    }
    static void TearDownTestSuite() {
        // The renderer was built on the picture cache, so it goes first.
        ui_.reset();
        pictures_.reset();
    }
    const ImFont& Font() const { return *ui_->FontFor(true, 40); }
    // Lines are byte ranges into the text, and what a break swallows belongs to no line. Putting
    // `sep` back in those places must therefore rebuild the original, which shows that nothing
    // else was lost or doubled.
    static std::string Joined(const std::string& text, const TextLayout& l, const char* sep) {
        std::string out;
        for (size_t i = 0; i < l.lines.size(); ++i)
            out += (i ? sep : "") + text.substr(l.lines[i].begin, l.lines[i].end - l.lines[i].begin);
        return out;
    }

    static inline Log log_;
    static inline std::unique_ptr<PictureCache> pictures_;
    static inline std::unique_ptr<UiRenderer> ui_;
};

TEST_F(TextLayoutTest, WrapsAtWordsInsideTheWidth) {
    const std::string text = "Drop coins to push the pile over the edge";
    const float width = 260;
    const TextLayout l = LayoutLines(Font(), text, 40, width);
    ASSERT_GT(l.lines.size(), 2u);
    for (const TextLine& line : l.lines) EXPECT_LE(line.width, width + 0.5f);
    EXPECT_EQ(Joined(text, l, " "), text);  // breaks only at spaces, and every word kept
    // A width of 0 turns wrapping off, so the same text stays on one line wider than 260.
    const TextLayout one = LayoutLines(Font(), text, 40, 0);
    EXPECT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.lines[0].width, width);
}

TEST_F(TextLayoutTest, AWordWiderThanTheLineIsCutBetweenCharacters) {
    const std::string text = "Сверхъестественный";  // Cyrillic, two bytes a letter
    const TextLayout l = LayoutLines(Font(), text, 40, 90);
    ASSERT_GT(l.lines.size(), 1u);
    EXPECT_EQ(Joined(text, l, ""), text);
    for (const TextLine& line : l.lines) {
        EXPECT_GT(line.end, line.begin);
        // UTF-8 continuation bytes have 10 as their top bits. The first letter is D0 A1: a line
        // starting at A1 would give A1 & C0 = 80 and fail.
        EXPECT_NE(static_cast<unsigned char>(text[line.begin]) & 0xC0, 0x80) << "cut inside a letter";
    }
}

TEST_F(TextLayoutTest, NewlinesBreakAndEmptyLinesStay) {
    const std::string text = "Level\n\nUp";
    const TextLayout l = LayoutLines(Font(), text, 20, 500);
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(Joined(text, l, "|"), "Level||Up");
    EXPECT_EQ(l.lines[1].width, 0.0f);
    // Three lines of 20: the empty one takes a full line's height although its width is 0.
    EXPECT_FLOAT_EQ(l.Height(), 60.0f);
}

TEST_F(TextLayoutTest, BestFitShrinksUntilTheLabelFits) {
    UiDrawItem item;
    item.kind = UiDrawKind::Text;
    item.text = "Collect all four pieces";
    item.rect = {{0, 0}, {200, 50}};
    item.fontSize = 40;
    item.minFontSize = 10;
    item.wrap = true;
    item.bestFit = true;
    const TextLayout fitted = LayoutLabel(Font(), item);
    EXPECT_LT(fitted.size, 40.0f);
    EXPECT_GE(fitted.size, 10.0f);
    EXPECT_LE(fitted.Height(), 50.5f);
    EXPECT_LE(fitted.Width(), 200.5f);
    // Shrinking stops at the smallest size even when the text still overflows.
    item.rect = {{0, 0}, {20, 5}};
    // Even one line of size 10 is taller than this rectangle of 5, so only the minimum can stop
    // the search.
    EXPECT_FLOAT_EQ(LayoutLabel(Font(), item).size, 10.0f);
    item.bestFit = false;
    EXPECT_FLOAT_EQ(LayoutLabel(Font(), item).size, 40.0f);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRectangle) {
    UiDrawItem item;
    item.text = "Go";
    item.rect = {{100, 200}, {300, 300}};  // screen pixels, origin bottom-left
    item.fontSize = 20;
    const float screenH = 1000;  // the rectangle's top is at y 700 from the top of the screen
    // Laid out at the item's own size of 20, so one line is 20 high in the sums below.
    TextLayout l = LayoutLines(Font(), item.text, 20, 0);
    const float w = l.lines[0].width;
    const struct {
        TextAnchor anchor;
        float x, y;
    } cases[] = {
        {TextAnchor::UpperLeft, 100, 700},
        {TextAnchor::UpperCenter, 200 - w / 2, 700},
        {TextAnchor::UpperRight, 300 - w, 700},
        {TextAnchor::MiddleLeft, 100, 740},
        {TextAnchor::MiddleCenter, 200 - w / 2, 740},
        {TextAnchor::LowerRight, 300 - w, 780},
    };
    // Results count y downwards from the screen's top. The rectangle is 100 high, so the middle
    // line starts at 700 + (100 - 20) / 2 = 740 and the lower one at 700 + 100 - 20 = 780.
    for (const auto& c : cases) {
        item.alignment = c.anchor;
        const std::vector<glm::vec2> at = PlaceLines(l, item, screenH);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_NEAR(at[0].x, c.x, 1.0f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(at[0].y, c.y, 1.0f) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextLayoutTest, FacesAreBakedAboveTheSizeDrawn) {
    // The smallest baked size not below the one asked for is taken, so 21 goes up to 40. Beyond 80
    // there is nothing larger, and 200 gets the 80 face.
    const struct { float asked, baked; } cases[] = {{8, 20}, {20, 20}, {21, 40}, {40, 40}, {64, 80}, {200, 80}};
    for (bool bold : {true, false})
        for (const auto& c : cases) EXPECT_FLOAT_EQ(ui_->FontFor(bold, c.asked)->FontSize, c.baked) << c.asked;
    EXPECT_NE(ui_->FontFor(true, 40), ui_->FontFor(false, 40));  // two faces
}

}  // namespace
}  // namespace bt::gl
