// The GUI pass: the retained UI's draw list (pictures, plain blocks, fills, labels) drawn with
// Dear ImGui over the finished 3D picture, plus any immediate-mode ImGui between BeginFrame
// and EndFrame (the frame-time overlay). Labels use TTF faces from Debian's font packages,
// baked at a few sizes and scaled down to the size asked for; with a cache folder the baked atlas
// is kept there, so only the first start pays for rasterising the glyphs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/gui/UiDrawItem.h"
#include "engine/render/gl/PictureCache.h"

struct ImFont;
struct ImGuiContext;

namespace bt {
class Log;
}

namespace bt::gl {

class CacheFolder;

// The first installed face of the bold display family or the regular (Cyrillic-covering) one.
std::optional<std::filesystem::path> FindUiFont(bool bold);

// A label broken into lines at a chosen size. Line boxes are `size` high, stacked from the top.
struct TextLine {
    size_t begin = 0;  // byte range in the text
    size_t end = 0;
    float width = 0;  // pixels at the chosen size
};
struct TextLayout {
    float size = 0;
    std::vector<TextLine> lines;
    float Height() const { return size * static_cast<float>(lines.size()); }
    float Width() const;
};

// Breaks `text` at newlines and, when wrapWidth > 0, at word boundaries so lines fit (a single
// word wider than the line gets a line of its own, cut between characters).
TextLayout LayoutLines(const ImFont& font, std::string_view text, float size, float wrapWidth);
// The item's lines, shrunk under best fit from fontSize down to minFontSize until they fit.
TextLayout LayoutLabel(const ImFont& font, const UiDrawItem& item);
// Top-left of each line in ImGui's frame (origin top-left) for the item's alignment.
std::vector<glm::vec2> PlaceLines(const TextLayout& layout, const UiDrawItem& item, float screenHeight);

// The picture an image item is drawn with, from `get(name, pixels)` (a pointer with Aspect(),
// null when it cannot be read), and in `rect` where it goes: a picture keeping its aspect is
// fitted, then fetched again for its fitted width (the rectangle was chosen before the aspect;
// the sharper bucket follows the fit). The cache seed asks for pictures the same way.
template <class Get>
auto FetchItemPicture(const UiDrawItem& item, UiRect& rect, Get&& get) {
    rect = item.rect;
    auto picture = get(item.picture, rect.Width());
    if (picture && item.preserveAspect) {
        rect = FitAspect(rect, picture->Aspect(), item.pivot);
        if (auto fitted = get(item.picture, rect.Width())) picture = fitted;
    }
    return picture;
}

class UiRenderer {
public:
    UiRenderer(Log& log, PictureCache& pictures);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Creates the ImGui context and fonts; `withGl` also sets up its OpenGL 3 backend (tests of
    // layout alone pass false).
    bool Init(bool withGl, std::string* error);
    void SetLog(Log& log) { log_ = &log; }
    // Where the baked font atlas is kept between runs (owned by the caller); read by Init.
    void SetCacheFolder(CacheFolder* cache) { cache_ = cache; }
    bool FontsFromCache() const { return fontsFromCache_; }

    void BeginFrame(glm::ivec2 screenPixels, float dt);
    void Draw(const std::vector<UiDrawItem>& items);
    void EndFrame();  // into the bound framebuffer

    // The baked face nearest above `size` (or the largest one); never null after Init.
    ImFont* FontFor(bool bold, float size) const;
    ImFont* OverlayFont() const;

private:
    void DrawImage(const UiDrawItem& item);
    void DrawText(const UiDrawItem& item);
    bool StartBackend(std::string* error);

    Log* log_;
    PictureCache* pictures_;
    CacheFolder* cache_ = nullptr;
    bool fontsFromCache_ = false;
    unsigned fontTexture_ = 0;  // the atlas, one byte a texel
    ImGuiContext* context_ = nullptr;
    bool gl_ = false;
    glm::vec2 screen_{0.0f};
    struct Face {
        ImFont* font;
        float size;
        bool bold;
    };
    std::vector<Face> faces_;
};

}  // namespace bt::gl
