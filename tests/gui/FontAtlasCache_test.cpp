// The baked font atlas kept between starts: restored, it is the atlas the rasteriser made (the
// same texels, glyphs and metrics); another face, size or range is another key; a payload that
// does not fit leaves the atlas to be baked as usual. A seeded atlas serves a first start; a
// damaged one is baked again into the cache.
#include "engine/render/gl/FontAtlasCache.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/render/gl/CacheFolder.h"
#include "engine/render/gl/UiRenderer.h"
#include "support/TestSupport.h"

namespace bt::gl {
namespace {

// ImGui reads these as inclusive first and last pairs ended by a zero, and keeps the pointer
// rather than a copy, so the arrays have to outlive every atlas that is still to be built from
// them.
const ImWchar kRanges[] = {0x0020, 0x007F, 0x0400, 0x044F, 0};
const ImWchar kFewerRanges[] = {0x0020, 0x007F, 0};

// Adds one face at two sizes, 20 and `second`, and leaves the atlas unbuilt so that the caller
// chooses between baking and restoring. An ASSERT in here returns from this helper only; the
// calling test runs on.
void AddFaces(ImFontAtlas& atlas, float second = 40.0f, const ImWchar* ranges = kRanges) {
    const std::optional<std::filesystem::path> face = FindUiFont(true);
    ASSERT_TRUE(face) << "the tests need fonts-dejavu-core";
    for (float size : {20.0f, second}) {
        ImFontConfig config;
        config.OversampleH = config.OversampleV = 1;
        ASSERT_TRUE(atlas.AddFontFromFileTTF(face->c_str(), size, &config, ranges));
    }
}

// Two atlases get the same fonts, but only one is baked; the other is filled from the first one's
// payload. They are then compared from the outside in: key, texels, font metrics, glyphs, and
// finally measured text.
TEST(FontAtlasCache, ARestoredAtlasIsTheBakedOne) {
    ImFontAtlas baked;
    AddFaces(baked);
    ASSERT_TRUE(baked.Build());
    const std::string payload = SaveFontAtlas(baked);
    ASSERT_FALSE(payload.empty());

    ImFontAtlas restored;
    AddFaces(restored);
    // One atlas is built by now and the other is not, so equal keys also show that the key depends
    // on what was asked for and not on the build state.
    EXPECT_EQ(FontAtlasKey(restored), FontAtlasKey(baked));
    ASSERT_TRUE(RestoreFontAtlas(restored, payload));
    // This has to come before the texels are fetched: GetTexDataAsAlpha8 builds an atlas that has
    // no texels yet, and a freshly baked atlas would then pass for a restored one.
    ASSERT_TRUE(restored.IsBuilt());

    unsigned char *a = nullptr, *b = nullptr;
    int aw = 0, ah = 0, bw = 0, bh = 0;
    baked.GetTexDataAsAlpha8(&a, &aw, &ah);
    restored.GetTexDataAsAlpha8(&b, &bw, &bh);
    // The sizes are asserted first because the memcmp below reads aw * ah bytes from both buffers.
    ASSERT_EQ(aw, bw);
    ASSERT_EQ(ah, bh);
    EXPECT_EQ(std::memcmp(a, b, static_cast<size_t>(aw) * static_cast<size_t>(ah)), 0);
    EXPECT_EQ(restored.TexUvWhitePixel.x, baked.TexUvWhitePixel.x);
    EXPECT_EQ(restored.TexUvWhitePixel.y, baked.TexUvWhitePixel.y);
    ASSERT_EQ(restored.Fonts.Size, baked.Fonts.Size);
    for (int f = 0; f < baked.Fonts.Size; ++f) {
        const ImFont& x = *baked.Fonts[f];
        const ImFont& y = *restored.Fonts[f];
        EXPECT_EQ(y.FontSize, x.FontSize);
        EXPECT_EQ(y.Ascent, x.Ascent);
        EXPECT_EQ(y.Descent, x.Descent);
        // An ASSERT, since the loop indexes both glyph lists by the baked font's count.
        ASSERT_EQ(y.Glyphs.Size, x.Glyphs.Size);
        for (int g = 0; g < x.Glyphs.Size; ++g) {
            const ImFontGlyph &p = x.Glyphs[g], &q = y.Glyphs[g];
            EXPECT_EQ(q.Codepoint, p.Codepoint);
            EXPECT_EQ(q.Visible, p.Visible);
            EXPECT_EQ(q.AdvanceX, p.AdvanceX);
            EXPECT_TRUE(q.X0 == p.X0 && q.Y0 == p.Y0 && q.X1 == p.X1 && q.Y1 == p.Y1) << "glyph " << p.Codepoint;
            EXPECT_TRUE(q.U0 == p.U0 && q.V0 == p.V0 && q.U1 == p.U1 && q.V1 == p.V1) << "glyph " << p.Codepoint;
        }
        const char* text = "PLAY \xd0\x98\xd0\x93\xd0\xa0\xd0\x90\xd0\xa2\xd0\xac 1234 \xe2\x98\x85";  // ИГРАТЬ, a star
        // Measuring goes through the font's lookup tables, which the glyph by glyph comparison
        // does not touch. The Cyrillic letters lie within kRanges; the star, U+2605, does not, so
        // its width comes from the fallback glyph.
        EXPECT_EQ(y.CalcTextSizeA(x.FontSize, FLT_MAX, 0, text).x, x.CalcTextSizeA(x.FontSize, FLT_MAX, 0, text).x);
        EXPECT_EQ(y.FallbackGlyph->Codepoint, x.FallbackGlyph->Codepoint);
    }
}

TEST(FontAtlasCache, AnotherSizeOrRangeIsAnotherKey) {
    ImFontAtlas a, sized, ranged;
    AddFaces(a);
    AddFaces(sized, 41.0f);
    AddFaces(ranged, 40.0f, kFewerRanges);
    EXPECT_NE(FontAtlasKey(a), FontAtlasKey(sized));
    EXPECT_NE(FontAtlasKey(a), FontAtlasKey(ranged));
    ImFontAtlas padded;
    AddFaces(padded);
    // The fonts are the same here; only a setting of the atlas itself differs, and that alone must
    // change the key.
    padded.TexGlyphPadding = 2;
    EXPECT_NE(FontAtlasKey(a), FontAtlasKey(padded));
}

// The refusals run one after another on the same atlas, and the build at the end shows that none
// of them left it in a state that ImGui cannot bake from.
TEST(FontAtlasCache, APayloadThatDoesNotFitLeavesTheAtlasToBeBaked) {
    ImFontAtlas baked;
    AddFaces(baked);
    ASSERT_TRUE(baked.Build());
    const std::string payload = SaveFontAtlas(baked);

    ImFontAtlas other;
    AddFaces(other, 41.0f);
    EXPECT_FALSE(RestoreFontAtlas(other, payload)) << "fonts of another size";
    EXPECT_FALSE(RestoreFontAtlas(other, payload.substr(0, payload.size() - 1))) << "cut off";
    EXPECT_FALSE(RestoreFontAtlas(other, {})) << "empty";
    EXPECT_FALSE(other.IsBuilt());
    EXPECT_TRUE(other.Build());
    EXPECT_TRUE(other.IsBuilt());
}

// The payload's rectangles follow its version, size and count; each is x, y, width, height.
void PutU32(std::string& payload, size_t at, uint32_t v) { std::memcpy(payload.data() + at, &v, sizeof v); }
void PutF32(std::string& payload, size_t at, float v) { std::memcpy(payload.data() + at, &v, sizeof v); }
// Copies the bytes instead of casting the pointer, as an offset into a string need not be aligned
// for a uint32_t. Nothing checks the range: `at` + 4 must not pass the payload's end.
uint32_t GetU32(const std::string& payload, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, payload.data() + at, sizeof v);
    return v;
}

std::string BakedPayload() {
    ImFontAtlas baked;
    AddFaces(baked);
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one. Callers check the payload for emptiness themselves.
    EXPECT_TRUE(baked.Build());
    return SaveFontAtlas(baked);
}

// A damaged payload leaves a fresh atlas of the same fonts unbuilt, to be baked as usual.
void ExpectRefused(const std::string& payload, const std::string& what) {
    ImFontAtlas atlas;
    AddFaces(atlas);
    EXPECT_FALSE(RestoreFontAtlas(atlas, payload)) << what;
    EXPECT_FALSE(atlas.IsBuilt()) << what;
}

TEST(FontAtlasCache, ARectangleOutsideTheTextureIsRefusedEvenWhereItsEdgeWrapsRound) {
    const std::string payload = BakedPayload();
    ASSERT_FALSE(payload.empty()) << "baked and saved";
    // The offsets 16 to 28 used below belong to the first rectangle, so there must be one.
    ASSERT_GE(GetU32(payload, 12), 1u) << "ImGui's own rectangles are saved";
    const uint32_t w = GetU32(payload, 24), h = GetU32(payload, 28);
    struct Corner {
        uint32_t x, y;
    };
    const uint32_t texW = GetU32(payload, 4), texH = GetU32(payload, 8);
    // The first two corners push one edge a single texel too far: in a texture 512 wide, a
    // rectangle 100 wide at x = 413 ends at 513. The third starts just below zero, wrapped: x =
    // 2^32 - 99, and x + 100 is 1 in 32 bits, which looks inside unless the start is checked too
    // or the sum is made wider.
    for (const Corner corner : {Corner{texW - w + 1, 0}, Corner{0, texH - h + 1}, Corner{0u - w + 1, 0u - h + 1}}) {
        std::string crafted = payload;
        PutU32(crafted, 16, corner.x);
        PutU32(crafted, 20, corner.y);
        ExpectRefused(crafted, std::to_string(corner.x) + ", " + std::to_string(corner.y));
    }
}

// What ImGui's lookup cannot take, and its own builder never makes, is refused before it sees it.
TEST(FontAtlasCache, AFontWithoutGlyphsOrWithAGlyphOffTheTextureIsRefused) {
    const std::string payload = BakedPayload();
    ASSERT_FALSE(payload.empty()) << "baked and saved";
    // Skips the 16-byte header, 16 bytes for each rectangle, and 16 more bytes ahead of the count.
    // With two rectangles that is 16 + 32 + 4 + 12 = 64.
    const size_t count = 16 + 16 * size_t{GetU32(payload, 12)} + 4 + 12;  // the first font's glyph count
    const uint32_t glyphs = GetU32(payload, count);
    ASSERT_GT(glyphs, 0u);
    const size_t first = count + 4;  // its first glyph: codepoint, advance, x0 y0 x1 y1, u0 v0 u1 v1
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"no glyph",
         [&](std::string& p) {
             // The count and the glyph records go together, 40 bytes for each glyph (ten 4-byte
             // fields), so what follows still lines up and the lack of glyphs is what is left to
             // refuse.
             PutU32(p, count, 0);
             p.erase(first, size_t{glyphs} * 40);
         }},
        {"an advance that is not a number", [&](std::string& p) { PutF32(p, first + 4, std::nanf("")); }},
        {"a glyph beyond the texture", [&](std::string& p) { PutF32(p, first + 32, 2.0f); }},  // its v0
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so one case's damage never hides another's.
        std::string crafted = payload;
        c.damage(crafted);
        ExpectRefused(crafted, c.what);
    }
}

TEST(UiRendererFonts, ASecondStartTakesTheAtlasFromTheCache) {
    test::TempDir dir;
    Log log;
    PictureCache pictures(log);
    float width[2] = {0, 0};
    for (int start = 0; start < 2; ++start) {
        // Folder and renderer are made anew for each start, so the second can get the atlas only
        // through the files on disk. The folder is declared first and so outlives the renderer
        // that holds a pointer to it.
        CacheFolder cache(dir / "cache", log);
        UiRenderer ui(log, pictures);
        ui.SetCacheFolder(&cache);
        std::string error;
        ASSERT_TRUE(ui.Init(false, &error)) << error;
        EXPECT_EQ(ui.FontsFromCache(), start == 1) << "start " << start;
        width[start] = ui.FontFor(true, 40)->CalcTextSizeA(40, FLT_MAX, 0, "PLAY 1234").x;
    }
    EXPECT_GT(width[0], 0);
    EXPECT_EQ(width[1], width[0]);
    for (const LogEntry& e : log.Entries()) EXPECT_NE(e.level, LogLevel::Warning) << e.text;
}

// Each start over the same seed and cache: whether its atlas came from either, and its text width.
struct FontStart {
    bool fromCache;
    float width;
};
// Runs one whole start and returns plain values, since the renderer and its fonts are gone once it
// ends. An empty `seed` stands for a start without one.
FontStart StartFonts(const std::filesystem::path& cache, const std::filesystem::path& seed, Log& log) {
    CacheFolder folder(cache, log);
    folder.SetSeedFolder(seed);
    PictureCache pictures(log);
    UiRenderer ui(log, pictures);
    ui.SetCacheFolder(&folder);
    std::string error;
    EXPECT_TRUE(ui.Init(false, &error)) << error;
    return {ui.FontsFromCache(), ui.FontFor(true, 40)->CalcTextSizeA(40, FLT_MAX, 0, "PLAY 1234").x};
}

TEST(UiRendererFonts, AFirstStartTakesTheSeedsAtlasAndADamagedOneIsBakedAgain) {
    test::TempDir dir;
    Log log;
    // An ordinary start with the seed folder as its cache: the atlas it bakes and stores there
    // becomes the seed of the starts below.
    const FontStart baked = StartFonts(dir / "seed", {}, log);
    ASSERT_FALSE(baked.fromCache);
    const FontStart seeded = StartFonts(dir / "cache", dir / "seed", log);
    EXPECT_TRUE(seeded.fromCache);
    EXPECT_EQ(seeded.width, baked.width);
    EXPECT_FALSE(std::filesystem::exists(dir / "cache")) << "nothing baked, nothing written";
    // Checked before the seed is damaged, because the same log collects the message about the
    // damage later on.
    for (const LogEntry& e : log.Entries()) EXPECT_NE(e.level, LogLevel::Warning) << e.text;

    for (const auto& e : std::filesystem::directory_iterator(dir / "seed")) {
        std::string bytes = test::ReadFile(e.path());
        // Each file must be longer than 4096 bytes, or the unsigned subtraction would wrap to a
        // huge size.
        bytes.resize(bytes.size() - 4096);  // cut short, as a full disc would leave it
        test::WriteFile(e.path(), bytes);
    }
    const FontStart damaged = StartFonts(dir / "cache", dir / "seed", log);
    EXPECT_FALSE(damaged.fromCache);
    EXPECT_EQ(damaged.width, baked.width);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_NE(log.Entries().back().text.find("is damaged"), std::string::npos) << log.Entries().back().text;
    // The seed is still cut short at this point, so an atlas that was not baked now must come from
    // what the previous start wrote to the cache.
    const FontStart next = StartFonts(dir / "cache", dir / "seed", log);
    EXPECT_TRUE(next.fromCache) << "from the atlas baked again into the cache";
    EXPECT_EQ(next.width, baked.width);
}

}  // namespace
}  // namespace bt::gl
