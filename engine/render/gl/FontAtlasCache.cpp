// The payload: a version, the texture's size, the packed custom rectangles (ImGui's white pixel,
// cursors and lines), each font's metrics and glyphs, then the one-byte texels down to the last
// row with ink (the packer leaves the power-of-two height's last fifth or so blank). Restoring runs
// the steps ImGui's own builder runs around its rasteriser (init, set up each font, add its
// glyphs, finish), with the rasteriser's output read back instead.
#include "engine/render/gl/FontAtlasCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/render/gl/CacheFolder.h"

namespace bt::gl {
namespace {

constexpr uint32_t kVersion = 2;

class Writer {
public:
    void U32(uint32_t v) { Raw(&v, sizeof v); }
    void F32(float v) { Raw(&v, sizeof v); }
    void Raw(const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
    std::string out;
};

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool U32(uint32_t& v) { return Raw(&v, sizeof v); }
    bool F32(float& v) { return Raw(&v, sizeof v); }
    bool Raw(void* p, size_t n) {
        if (in_.size() - at_ < n) return false;
        std::memcpy(p, in_.data() + at_, n);
        at_ += n;
        return true;
    }
    size_t Left() const { return in_.size() - at_; }
    const char* Here() const { return in_.data() + at_; }

private:
    std::string_view in_;
    size_t at_ = 0;
};

struct SavedGlyph {
    uint32_t codepoint;
    float advance, x0, y0, x1, y1, u0, v0, u1, v1;
};
struct SavedFont {
    float size, ascent, descent;
    std::vector<SavedGlyph> glyphs;
};
struct SavedRect {
    uint32_t x, y, w, h;
};

// Only one face per font: merged faces would need their glyphs told apart.
bool Cacheable(const ImFontAtlas& atlas) {
    if (atlas.ConfigData.Size == 0 || atlas.ConfigData.Size != atlas.Fonts.Size) return false;
    for (const ImFontConfig& c : atlas.ConfigData)
        if (c.MergeMode || !c.DstFont || !c.FontData) return false;
    return true;
}

}  // namespace

uint64_t FontAtlasKey(const ImFontAtlas& atlas) {
    Writer w;
    w.U32(kVersion);
    w.U32(IMGUI_VERSION_NUM);
    w.U32(sizeof(ImWchar));
    w.U32(static_cast<uint32_t>(atlas.Flags));
    w.U32(static_cast<uint32_t>(atlas.TexDesiredWidth));
    w.U32(static_cast<uint32_t>(atlas.TexGlyphPadding));
    w.U32(atlas.FontBuilderFlags);
    w.U32(atlas.FontBuilderIO ? 1u : 0u);  // stb_truetype, unless someone set another builder
    uint64_t key = 0;
    for (const ImFontConfig& c : atlas.ConfigData) {
        key =
            HashBytes(std::string_view(static_cast<const char*>(c.FontData), static_cast<size_t>(c.FontDataSize)), key);
        w.U32(static_cast<uint32_t>(c.FontNo));
        w.F32(c.SizePixels);
        w.U32(static_cast<uint32_t>(c.OversampleH));
        w.U32(static_cast<uint32_t>(c.OversampleV));
        w.U32(c.PixelSnapH ? 1u : 0u);
        w.U32(c.MergeMode ? 1u : 0u);
        w.F32(c.GlyphExtraSpacing.x);
        w.F32(c.GlyphExtraSpacing.y);
        w.F32(c.GlyphOffset.x);
        w.F32(c.GlyphOffset.y);
        w.F32(c.GlyphMinAdvanceX);
        w.F32(c.GlyphMaxAdvanceX);
        w.U32(c.FontBuilderFlags);
        w.F32(c.RasterizerMultiply);
        w.U32(static_cast<uint32_t>(c.EllipsisChar));
        for (const ImWchar* r = c.GlyphRanges; r && *r; ++r) w.U32(static_cast<uint32_t>(*r));
        w.U32(0);
    }
    return HashBytes(w.out, key);
}

std::string SaveFontAtlas(const ImFontAtlas& atlas) {
    if (!Cacheable(atlas) || !atlas.TexReady || !atlas.TexPixelsAlpha8) return {};
    Writer w;
    w.U32(kVersion);
    w.U32(static_cast<uint32_t>(atlas.TexWidth));
    w.U32(static_cast<uint32_t>(atlas.TexHeight));
    w.U32(static_cast<uint32_t>(atlas.CustomRects.Size));
    for (const ImFontAtlasCustomRect& r : atlas.CustomRects) {
        w.U32(r.X);
        w.U32(r.Y);
        w.U32(r.Width);
        w.U32(r.Height);
    }
    w.U32(static_cast<uint32_t>(atlas.ConfigData.Size));
    for (const ImFontConfig& c : atlas.ConfigData) {
        const ImFont& f = *c.DstFont;
        w.F32(f.FontSize);
        w.F32(f.Ascent);
        w.F32(f.Descent);
        w.U32(static_cast<uint32_t>(f.Glyphs.Size));
        for (const ImFontGlyph& g : f.Glyphs) {
            w.U32(g.Codepoint);
            for (float v : {g.AdvanceX, g.X0, g.Y0, g.X1, g.Y1, g.U0, g.V0, g.U1, g.V1}) w.F32(v);
        }
    }
    const size_t width = static_cast<size_t>(atlas.TexWidth);
    size_t rows = static_cast<size_t>(atlas.TexHeight);
    auto blank = [&](size_t row) {
        const unsigned char* p = atlas.TexPixelsAlpha8 + (row - 1) * width;
        return std::all_of(p, p + width, [](unsigned char t) { return t == 0; });
    };
    while (rows > 0 && blank(rows)) --rows;
    w.U32(static_cast<uint32_t>(rows));
    w.Raw(atlas.TexPixelsAlpha8, width * rows);
    return std::move(w.out);
}

bool RestoreFontAtlas(ImFontAtlas& atlas, std::string_view payload) {
    if (!Cacheable(atlas) || atlas.Locked) return false;
    // Everything is read and checked first: the atlas changes only once the payload fits it.
    Reader r(payload);
    uint32_t version = 0, width = 0, height = 0, rectCount = 0, fontCount = 0;
    if (!r.U32(version) || version != kVersion || !r.U32(width) || !r.U32(height) || !r.U32(rectCount)) return false;
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || rectCount > 64) return false;
    std::vector<SavedRect> rects(rectCount);
    for (SavedRect& s : rects)
        if (!r.U32(s.x) || !r.U32(s.y) || !r.U32(s.w) || !r.U32(s.h)) return false;
    if (!r.U32(fontCount) || fontCount != static_cast<uint32_t>(atlas.ConfigData.Size)) return false;
    std::vector<SavedFont> fonts(fontCount);
    for (size_t i = 0; i < fonts.size(); ++i) {
        SavedFont& f = fonts[i];
        uint32_t glyphs = 0;
        if (!r.F32(f.size) || !r.F32(f.ascent) || !r.F32(f.descent) || !r.U32(glyphs)) return false;
        if (f.size != atlas.ConfigData[static_cast<int>(i)].SizePixels || !std::isfinite(f.ascent) ||
            !std::isfinite(f.descent))
            return false;
        // ImGui's lookup needs a glyph to fall back on, and indexes glyphs in 16 bits (one kept for a tab).
        if (glyphs == 0 || glyphs >= 0xFFFF) return false;
        if (r.Left() < static_cast<size_t>(glyphs) * sizeof(SavedGlyph)) return false;
        f.glyphs.resize(glyphs);
        for (SavedGlyph& g : f.glyphs) {
            if (!r.U32(g.codepoint) || g.codepoint > IM_UNICODE_CODEPOINT_MAX) return false;
            for (float* v : {&g.advance, &g.x0, &g.y0, &g.x1, &g.y1, &g.u0, &g.v0, &g.u1, &g.v1})
                if (!r.F32(*v) || !std::isfinite(*v)) return false;
            for (float uv : {g.u0, g.v0, g.u1, g.v1})
                if (uv < 0.0f || uv > 1.0f) return false;  // on the texture, as the packer placed it
        }
    }
    uint32_t rows = 0;
    if (!r.U32(rows) || rows > height) return false;
    const size_t texels = static_cast<size_t>(width) * height;
    const size_t saved = static_cast<size_t>(width) * rows;
    if (r.Left() != saved) return false;

    // ImGui's own rectangles come first, as its builder registers them; they must be the ones saved.
    ImFontAtlasBuildInit(&atlas);
    if (atlas.CustomRects.Size != static_cast<int>(rects.size())) return false;
    for (size_t i = 0; i < rects.size(); ++i) {
        const ImFontAtlasCustomRect& c = atlas.CustomRects[static_cast<int>(i)];
        // Summed wide: a corner near 2^32 must not wrap round into the texture.
        if (c.Width != rects[i].w || c.Height != rects[i].h || uint64_t{rects[i].x} + rects[i].w > width ||
            uint64_t{rects[i].y} + rects[i].h > height)
            return false;
    }
    atlas.TexID = nullptr;
    atlas.ClearTexData();
    atlas.TexWidth = static_cast<int>(width);
    atlas.TexHeight = static_cast<int>(height);
    atlas.TexUvScale = ImVec2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    atlas.TexPixelsAlpha8 = static_cast<unsigned char*>(IM_ALLOC(texels));
    std::memcpy(atlas.TexPixelsAlpha8, r.Here(), saved);
    std::memset(atlas.TexPixelsAlpha8 + saved, 0, texels - saved);
    for (size_t i = 0; i < rects.size(); ++i) {
        ImFontAtlasCustomRect& c = atlas.CustomRects[static_cast<int>(i)];
        c.X = static_cast<unsigned short>(rects[i].x);
        c.Y = static_cast<unsigned short>(rects[i].y);
    }
    for (size_t i = 0; i < fonts.size(); ++i) {
        ImFontConfig& config = atlas.ConfigData[static_cast<int>(i)];
        ImFont* font = config.DstFont;
        ImFontAtlasBuildSetupFont(&atlas, font, &config, fonts[i].ascent, fonts[i].descent);
        // The saved values are final (spacing and snapping applied): added without the config.
        for (const SavedGlyph& g : fonts[i].glyphs)
            font->AddGlyph(nullptr, static_cast<ImWchar>(g.codepoint), g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1,
                           g.advance);
    }
    ImFontAtlasBuildFinish(&atlas);
    return true;
}

}  // namespace bt::gl
