// The GUI pass. Sections: fonts; text layout; drawing the retained UI; frame.
#include "engine/render/gl/UiRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <span>

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/gui/Image.h"
#include "engine/render/gl/CacheFolder.h"
#include "engine/render/gl/FontAtlasCache.h"

namespace bt::gl {
namespace {

// Sizes the faces are baked at; a label takes the next size up and is scaled down from it.
constexpr float kBakedSizes[] = {20.0f, 40.0f, 80.0f};
// One of kBakedSizes, so the overlay's text is drawn unscaled.
constexpr float kOverlaySize = 20.0f;

// Inclusive first and last pairs, ended by a zero. ImGui keeps the pointer until the atlas is
// built, so the array has to be static.
const ImWchar* GlyphRanges() {
    // Latin, Latin-1, Cyrillic (the Russian texts), punctuation such as dashes, quotes and the
    // ellipsis, and the currency signs.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0400, 0x052F, 0x2000, 0x206F, 0x20A0,
                                     0x20CF, 0x2100, 0x214F, 0x2190, 0x21FF, 0x2600, 0x26FF, 0};
    return ranges;
}

ImU32 ToColor(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

ImTextureID ToTextureId(GLuint texture) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)); }

// Steps over UTF-8 continuation bytes, those of the form 10xxxxxx, so that a character is never
// split: from the start of a two-byte Cyrillic letter it returns at + 2. The caller must pass an
// index inside the text.
size_t NextCharacter(std::string_view text, size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

}  // namespace

// ---- Fonts --------------------------------------------------------------------------------

std::optional<std::filesystem::path> FindUiFont(bool bold) {
    const char* boldFaces[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                               "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf"};
    const char* regularFaces[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/truetype/freefont/FreeSans.ttf"};
    // The first file that exists wins, so the arrays are in order of preference. The error_code
    // overload turns an unreadable path into a plain "no" instead of an exception.
    for (const char* p : bold ? std::span<const char*>(boldFaces) : std::span<const char*>(regularFaces)) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return std::filesystem::path(p);
    }
    return std::nullopt;
}

// ---- Text layout --------------------------------------------------------------------------

float TextLayout::Width() const {
    float w = 0;
    for (const TextLine& l : lines) w = std::max(w, l.width);
    return w;
}

// Lines are byte ranges into the text, so the layout is of use only along with the same string. A
// newline always ends a line, even the last one: "a\n" gives "a" and an empty line, and an empty
// text gives one empty line.
TextLayout LayoutLines(const ImFont& font, std::string_view text, float size, float wrapWidth) {
    TextLayout layout;
    layout.size = size;
    const char* base = text.data();
    const float scale = size / font.FontSize;
    auto width = [&](size_t b, size_t e) { return font.CalcTextSizeA(size, FLT_MAX, 0.0f, base + b, base + e).x; };
    size_t start = 0;
    for (;;) {
        size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos) stop = text.size();
        size_t s = start;
        // Empty lines must take this branch even when wrapping: the loop below would push nothing
        // for them, and blank lines would lose their height.
        if (wrapWidth <= 0 || s == stop) {
            layout.lines.push_back({s, stop, width(s, stop)});
        } else {
            while (s < stop) {
                const char* cut = font.CalcWordWrapPositionA(scale, base + s, base + stop, wrapWidth);
                size_t e = static_cast<size_t>(cut - base);
                // Taking at least one whole character guarantees progress; with e equal to s the
                // loop would never end.
                if (e <= s) e = NextCharacter(text, s);  // not even one character fits
                // Spaces at a wrap belong to neither line. Counting them in the width would push
                // centred and right-aligned lines off to the left.
                size_t visible = e;
                while (visible > s && text[visible - 1] == ' ') --visible;
                layout.lines.push_back({s, visible, width(s, visible)});
                s = e;
                while (s < stop && text[s] == ' ') ++s;
            }
        }
        if (stop >= text.size()) break;
        start = stop + 1;
    }
    return layout;
}

// Best fit starts at the wanted size and shrinks until the text fits or the minimum is reached,
// where the layout is returned even if it still overflows.
TextLayout LayoutLabel(const ImFont& font, const UiDrawItem& item) {
    const float wrap = item.wrap ? item.rect.Width() : 0.0f;
    float size = std::max(item.fontSize, 1.0f);
    TextLayout layout = LayoutLines(font, item.text, size, wrap);
    if (!item.bestFit) return layout;
    // The size is at least 1 by now, so the clamp's bounds are in order. A minimum above the
    // wanted size comes down to it, and no shrinking happens.
    const float smallest = std::clamp(item.minFontSize, 1.0f, size);
    auto fits = [&](const TextLayout& l) {
        return l.Height() <= item.rect.Height() + 0.5f && l.Width() <= item.rect.Width() + 0.5f;
    };
    while (!fits(layout) && size > smallest) {
        // Steps are 5 percent but no less than a pixel: 40 goes to 38, and 12 to 11. The lines are
        // broken afresh after each step, since a smaller size can need fewer of them.
        size = std::max(smallest, size - std::max(1.0f, size * 0.05f));
        layout = LayoutLines(font, item.text, size, wrap);
    }
    return layout;
}

std::vector<glm::vec2> PlaceLines(const TextLayout& layout, const UiDrawItem& item, float screenHeight) {
    const glm::vec2 anchor = TextAnchorPoint(item.alignment);
    const float top = screenHeight - item.rect.max.y;  // the rectangle's top in ImGui's frame
    // An anchor y of 1 is the top and 0 the bottom. On a 1080 high screen, a rectangle from y 100
    // to 200 has its top at 880; a layout 40 high with anchor 0.5 starts at 880 + 60 * 0.5 = 910.
    // A layout taller than the rectangle spills over both edges when centred.
    const float y0 = top + (item.rect.Height() - layout.Height()) * (1.0f - anchor.y);
    std::vector<glm::vec2> out;
    out.reserve(layout.lines.size());
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const float x = item.rect.min.x + (item.rect.Width() - layout.lines[i].width) * anchor.x;
        // Whole pixels keep the glyphs from being smeared between neighbouring ones by linear
        // filtering.
        out.push_back({std::round(x), std::round(y0 + layout.size * static_cast<float>(i))});
    }
    return out;
}

// ---- UiRenderer ---------------------------------------------------------------------------

UiRenderer::UiRenderer(Log& log, PictureCache& pictures) : log_(&log), pictures_(&pictures) {}

// The GL context must still be current here if the backend was started. The backend keeps its
// state in the ImGui context, so it is shut down before that context is destroyed.
UiRenderer::~UiRenderer() {
    if (!context_) return;
    ImGui::SetCurrentContext(context_);
    if (gl_) ImGui_ImplOpenGL3_Shutdown();
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    ImGui::DestroyContext(context_);
}

// The backend's shaders and buffers, and the atlas as a one-byte texture read as white with the
// glyph in alpha: a quarter of the four-byte copy the backend would make (and convert to) itself.
bool UiRenderer::StartBackend(std::string* error) {
    if (!ImGui_ImplOpenGL3_Init("#version 330")) {
        if (error) *error = "the ImGui OpenGL 3 backend failed to start";
        return false;
    }
    // Set before the steps that can still fail, so that the destructor shuts the backend down
    // after those failures too.
    gl_ = true;
    ImGuiIO& io = ImGui::GetIO();
    // The backend makes its font texture along with its shaders: from a one-texel stand-in here,
    // dropped at once.
    ImFontAtlas* fonts = io.Fonts;
    ImFontAtlas standIn;
    standIn.TexWidth = standIn.TexHeight = 1;
    standIn.TexPixelsRGBA32 = static_cast<unsigned int*>(IM_ALLOC(sizeof(unsigned int)));
    *standIn.TexPixelsRGBA32 = 0xffffffffu;
    io.Fonts = &standIn;
    const bool made = ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts = fonts;
    if (!made) {
        if (error) *error = "the ImGui OpenGL 3 backend could not make its shaders";
        return false;
    }
    unsigned char* texels = nullptr;
    int width = 0, height = 0;
    fonts->GetTexDataAsAlpha8(&texels, &width, &height);
    // The caller's texture binding is remembered and put back after the upload.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // Rows are as many bytes long as the atlas is wide. The default alignment of 4 would read a
    // row of 1022 texels as 1024 bytes and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, texels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    fonts->SetTexID(ToTextureId(fontTexture_));
    // The GPU has the texels now.
    fonts->ClearTexData();
    return true;
}

// The steps build on each other: the faces are added, the cache key is taken from the atlas
// holding them, the atlas is restored or built, and the backend uploads it. Without GL the fonts
// are still made, so text can be measured and laid out. On failure, what was made so far is left
// for the destructor.
bool UiRenderer::Init(bool withGl, std::string* error) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the game writes only into its data folder, and ImGui keeps nothing
    io.LogFilename = nullptr;
    io.Fonts->TexDesiredWidth = 4096;

    for (bool bold : {true, false}) {
        std::optional<std::filesystem::path> file = FindUiFont(bold);
        if (!file) {
            log_->Warning(std::string("renderer: no ") + (bold ? "bold" : "regular") +
                          " TTF face found (install fonts-dejavu-core); labels use the built-in face");
            continue;
        }
        for (float size : kBakedSizes) {
            ImFontConfig config;
            config.OversampleH = 1;  // drawn at or below the baked size, so no sub-pixel copies
            config.OversampleV = 1;
            config.PixelSnapH = false;
            if (ImFont* f = io.Fonts->AddFontFromFileTTF(file->c_str(), size, &config, GlyphRanges()))
                faces_.push_back({f, size, bold});
        }
    }
    // ImGui's built-in face is 13 pixels high. Marking it bold does not keep it from regular
    // labels, because FontFor drops the weight when no face has the one asked for.
    if (faces_.empty()) faces_.push_back({io.Fonts->AddFontDefault(), 13.0f, true});
    const bool cached = cache_ && cache_->On();
    const uint64_t key = cached ? FontAtlasKey(*io.Fonts) : 0;
    // Sixteen hex digits and the terminating zero. A key of 255 gives the entry
    // "fonts.00000000000000ff.atlas".
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    const std::string entry = std::string("fonts.") + hex + ".atlas";
    fontsFromCache_ = false;
    if (cached)
        if (std::optional<std::string> payload = cache_->Read(entry, "FONT", key))
            fontsFromCache_ = RestoreFontAtlas(*io.Fonts, *payload);
    // A missing entry and one that cannot be restored both end up here, so a bad cache costs time
    // but not the fonts. An empty payload is not written.
    if (!fontsFromCache_) {
        if (!io.Fonts->Build()) {
            if (error) *error = "the font atlas could not be built";
            return false;
        }
        if (cached) {
            const std::string payload = SaveFontAtlas(*io.Fonts);
            if (!payload.empty()) cache_->Write(entry, "FONT", key, payload, "fonts.");
        }
    }
    // Comes after the atlas is ready because StartBackend uploads its texels.
    if (withGl && !StartBackend(error)) return false;
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 6.0f;
    style.WindowBorderSize = 0.0f;
    style.Colors[ImGuiCol_WindowBg] = ImVec4(0.08f, 0.05f, 0.03f, 0.72f);
    style.Colors[ImGuiCol_Text] = ImVec4(1.0f, 0.92f, 0.75f, 1.0f);
    return true;
}

// Picks the smallest face at or above the size, or else the largest: with all three sizes baked,
// 24 takes the 40 face and 100 the 80 face. The weight counts only if some face has it, so the
// result is null only when there are no faces at all.
ImFont* UiRenderer::FontFor(bool bold, float size) const {
    const bool haveFamily = std::any_of(faces_.begin(), faces_.end(), [&](const Face& f) { return f.bold == bold; });
    const Face* best = nullptr;
    for (const Face& f : faces_) {
        if (haveFamily && f.bold != bold) continue;
        if (!best) {
            best = &f;
            continue;
        }
        const bool fits = f.size >= size, bestFits = best->size >= size;
        if (fits && (!bestFits || f.size < best->size))
            best = &f;  // the smallest big enough
        else if (!fits && !bestFits && f.size > best->size)
            best = &f;  // else the largest
    }
    return best ? best->font : nullptr;
}

ImFont* UiRenderer::OverlayFont() const { return FontFor(false, kOverlaySize); }

// ---- Drawing the retained UI --------------------------------------------------------------

void UiRenderer::DrawImage(const UiDrawItem& item) {
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const ImU32 color = ToColor(item.color);
    UiRect rect = item.rect;
    GLuint texture = 0;
    ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    if (!item.picture.empty()) {
        const PictureTexture* t = FetchItemPicture(item, rect, [&](std::string_view name, float pixels) {
            return pictures_->Get(name, pixels, PictureCache::Use::Screen);
        });
        if (!t) return;  // logged once by the cache; drawing a stand-in block would look broken
        texture = t->texture;
    }
    const float h = screen_.y;
    // A partial fill type at an amount of 1 or more covers the whole rectangle, so it takes the
    // plain path as well.
    const bool whole = item.fill.type == ImageType::Simple || item.fill.amount >= 1.0f;
    const ImTextureID id = texture ? ToTextureId(texture) : ImGui::GetIO().Fonts->TexID;
    // Plain colour blocks use the font atlas and its white pixel, so they can share a draw call
    // with text. The push is needed for the primitives written by hand below, which go into
    // whatever command is current.
    list->PushTextureID(id);
    if (whole) {
        // Item rectangles have y going up and ImGui has it going down, so the rectangle's max y
        // gives the upper corner. Texture coordinate (0, 0) there puts the picture's first row on
        // top.
        const ImVec2 a(rect.min.x, h - rect.max.y), b(rect.max.x, h - rect.min.y);
        if (texture)
            list->AddImage(id, a, b, ImVec2(0, 0), ImVec2(1, 1), color);
        else
            list->AddRectFilled(a, b, color);
    } else {
        const std::vector<UiVertex> tris = FillTriangles(rect, item.fill);
        if (!tris.empty()) {
            const int n = static_cast<int>(tris.size());
            // PrimVtx writes one vertex and one index per call, so both counts are n. Reserving a
            // different number would leave unwritten entries in the buffers.
            list->PrimReserve(n, n);
            for (const UiVertex& v : tris)
                list->PrimVtx(ImVec2(v.position.x, h - v.position.y), texture ? ImVec2(v.uv.x, v.uv.y) : white, color);
        }
    }
    list->PopTextureID();
}

void UiRenderer::DrawText(const UiDrawItem& item) {
    if (item.text.empty() || item.color.a <= 0.0f) return;
    ImFont* font = FontFor(item.bold, item.fontSize);
    if (!font) return;
    const TextLayout layout = LayoutLabel(*font, item);
    // Text asked for at 48 is measured with the 80 face; if best fit brings it down to 38, it is
    // drawn from the 40 face, which needs far less shrinking and looks sharper.
    ImFont* drawFont = FontFor(item.bold, layout.size);  // best fit may have dropped a size
    const std::vector<glm::vec2> at = PlaceLines(layout, item, screen_.y);
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    list->PushTextureID(ImGui::GetIO().Fonts->TexID);
    auto pass = [&](glm::vec2 offset, ImU32 color) {
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            const TextLine& l = layout.lines[i];
            // Blank lines are skipped here rather than dropped from the layout, so that i still
            // matches the positions in at.
            if (l.end <= l.begin) continue;
            list->AddText(drawFont, layout.size, ImVec2(at[i].x + offset.x, at[i].y + offset.y), color,
                          item.text.data() + l.begin, item.text.data() + l.end);
        }
    };
    if (item.outline.enabled && item.outline.width > 0.0f) {
        glm::vec4 oc = item.outline.color;
        // The outline fades along with the text; otherwise a vanishing label would leave its
        // outline behind.
        oc.a *= item.color.a;
        const ImU32 outline = ToColor(oc);
        // Rings of copies out to the outline's width draw it solid, as a stroke would.
        const int rings = std::clamp(static_cast<int>(std::ceil(item.outline.width)), 1, 4);
        // A width of 2.5 gives three rings, at about 0.83, 1.67 and 2.5 pixels, with a copy every
        // eighth of a turn: 24 copies per line. The cap of four rings limits that to 32.
        for (int r = 1; r <= rings; ++r) {
            const float radius = item.outline.width * static_cast<float>(r) / static_cast<float>(rings);
            for (int k = 0; k < 8; ++k) {
                const float a = static_cast<float>(k) * 0.785398f;
                pass({std::cos(a) * radius, std::sin(a) * radius}, outline);
            }
        }
    }
    // Drawn last so that the text covers the outline copies beneath it.
    pass({0.0f, 0.0f}, ToColor(item.color));
    list->PopTextureID();
}

// Must run between BeginFrame and EndFrame. Items land in the background list in the order given,
// so later ones cover earlier ones and ImGui's own windows stay above them.
void UiRenderer::Draw(const std::vector<UiDrawItem>& items) {
    ImGui::SetCurrentContext(context_);
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    for (const UiDrawItem& item : items) {
        if (item.rect.Width() <= 0.0f || item.rect.Height() <= 0.0f) continue;
        // An index rather than a pointer, because the buffer may move as the item's vertices are
        // added.
        const int firstVertex = list->VtxBuffer.Size;
        if (item.kind == UiDrawKind::Image)
            DrawImage(item);
        else
            DrawText(item);
        // The immediate-mode GUI's matrix (rotated dials and the like): the item is laid out
        // unrotated, then every vertex it made is mapped through the matrix in screen pixels.
        if (item.guiMatrix != glm::mat3(1.0f)) {
            for (int i = firstVertex; i < list->VtxBuffer.Size; ++i) {
                ImVec2& p = list->VtxBuffer[i].pos;
                // The matrix works with y going up, so y is flipped before and after it. The 1
                // lets its translation apply; there is no division by the third component, so the
                // matrix must be affine.
                const glm::vec3 mapped = item.guiMatrix * glm::vec3(p.x, screen_.y - p.y, 1.0f);
                p = ImVec2(mapped.x, screen_.y - mapped.y);
            }
        }
    }
}

// ---- Frame --------------------------------------------------------------------------------

void UiRenderer::BeginFrame(glm::ivec2 screenPixels, float dt) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Kept for the frame: DrawImage, DrawText and Draw flip y by this height, and EndFrame sets
    // the viewport from it.
    screen_ = glm::vec2(screenPixels);
    // The UI is laid out in framebuffer pixels already, so ImGui's frame is the same.
    io.DisplaySize = ImVec2(screen_.x, screen_.y);
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // ImGui needs a time step above zero, so a dt of 0 becomes 0.0001, and a three-second stall
    // counts as half a second.
    io.DeltaTime = std::clamp(dt, 1e-4f, 0.5f);
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);  // nothing here takes the pointer; the game's UI does
    if (gl_) ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
}

void UiRenderer::EndFrame() {
    ImGui::SetCurrentContext(context_);
    // Called without GL as well, because it closes the frame that BeginFrame opened. With GL, the
    // result goes into whichever framebuffer is bound at this point.
    ImGui::Render();
    if (gl_) {
        glViewport(0, 0, static_cast<GLsizei>(screen_.x), static_cast<GLsizei>(screen_.y));
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
}

}  // namespace bt::gl
