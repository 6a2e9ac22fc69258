// The immediate-mode GUI: controls are declared afresh in every pass (button, label, box,
// picture); each call hit-tests the pointer and records what it draws for the renderer.
// Sections: rectangles, pictures and styles; the per-frame context; press arbitration.
//
// The app drives one frame of it around the scene's GUI pass and draws the list afterwards:
//   gui.BeginFrame(input);  scene.GuiPass();  gui.EndFrame();  renderer.Draw(gui.DrawList());
// GUI rectangles are pixels with the origin at the TOP-left and y down. Input and the draw list
// use screen pixels with the origin at the bottom-left, like the rest of the engine.
// A press belongs to the topmost button that the previous pass drew under it, so before Update
// the app can already tell that a tap is the GUI's and not the scene's (ClaimsPointer).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/gui/UiDrawItem.h"

namespace bt {

class Input;
class Scene;

// ---- Rectangles, pictures and styles ------------------------------------------------------

// A GUI rectangle: pixels, top-left corner (x, y) with y down, then width and height.
struct GuiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Edges count as inside, as they do for the retained UI.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const GuiRect&) const = default;
};

// A picture by asset name with the pixel size it was authored at (an element's natural size).
struct GuiTexture {
    std::string name;      // asset name without extension; empty: no picture
    glm::vec2 size{0.0f};  // pixel width and height

    explicit operator bool() const { return !name.empty(); }
    bool operator==(const GuiTexture&) const = default;
};

// What a control shows: a text, a picture, and a tooltip no control draws.
struct GuiContent {
    std::string text;
    GuiTexture image;
    std::string tooltip;
};

enum class GuiFont { Regular, Bold };  // the Cyrillic-covering face, the display face

struct GuiStyleState {
    GuiTexture background;  // stretched over the control's rectangle
};

enum class GuiControlState { Normal, Hover, Active };

inline constexpr int kGuiDefaultFontSize = 14;  // pixels, for a style that gives none

struct GuiStyle {
    int fontSize = 0;  // pixels; 0 takes kGuiDefaultFontSize
    GuiFont font = GuiFont::Regular;
    glm::vec4 textColor{1.0f};
    glm::vec4 backgroundColor{0.0f};  // a block under the background picture; clear by default
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    float bestFitScale = 0.0f;  // > 0: a text that does not fit shrinks, down to fontSize times this
    TextOutline outline;        // width in pixels
    GuiStyleState normal;       // backgrounds by state: hover and active fall back
    GuiStyleState hover;        //   to normal when they have no picture
    GuiStyleState active;

    const GuiTexture& Background(GuiControlState state) const;
    float FontPixels() const { return static_cast<float>(fontSize > 0 ? fontSize : kGuiDefaultFontSize); }
};

enum class GuiScaleMode { StretchToFill, ScaleToFit };

// Identifies a button from pass to pass. Key 0 numbers it by its place in the pass, which is
// enough while the set of buttons drawn stays the same; callers whose buttons come and go pass
// a stable key (an object's serial). The name is what a scripted "press NAME" matches.
struct GuiId {
    uint64_t key = 0;
    std::string_view name;
};

// ---- The per-frame context ----------------------------------------------------------------

class ImmediateGui {
public:
    explicit ImmediateGui(Scene& scene, glm::ivec2 screenSize = {640, 1136});
    ~ImmediateGui();
    ImmediateGui(const ImmediateGui&) = delete;
    ImmediateGui& operator=(const ImmediateGui&) = delete;

    // The context serving a scene's GUI pass (the app's, or a test's); null when there is none.
    static ImmediateGui* Of(const Scene& scene);

    void SetScreenSize(glm::ivec2 pixels) { screen_ = pixels; }
    glm::ivec2 ScreenSize() const { return screen_; }

    // Picture sizes are read from "<folder>/<name>.svg" once and cached; a missing picture is
    // logged once and has size zero.
    void SetPictureFolder(std::filesystem::path folder);
    GuiTexture Texture(const std::string& name);

    // A frame: BeginFrame reads this frame's pointer and clears the draw list; EndFrame keeps the
    // buttons drawn for the next frame's hit tests. The GUI matrix and colour reset each frame.
    void BeginFrame(const Input& input);
    void EndFrame();

    // ---- Controls (top-left GUI rectangles) ---------------------------------------------
    // True in the pass in which a press on it completes: the pointer went down on it (it was the
    // topmost button there in the previous pass) and came up inside it, or a press by its name
    // was queued. Mouse and touch alike; a canceled touch clicks nothing.
    bool Button(const GuiRect& rect, const GuiContent& content, const GuiStyle& style, GuiId id = {});
    bool Button(const GuiRect& rect, const std::string& text, const GuiStyle& style, GuiId id = {});
    void Label(const GuiRect& rect, const GuiContent& content, const GuiStyle& style);
    void Label(const GuiRect& rect, const std::string& text, const GuiStyle& style);
    void Label(const GuiRect& rect, const GuiTexture& picture, const GuiStyle& style = {});
    // Like a label, for panels and backdrops; background colour and picture, then the content.
    void Box(const GuiRect& rect, const GuiContent& content, const GuiStyle& style);
    void DrawTexture(const GuiRect& rect, const GuiTexture& picture, GuiScaleMode mode = GuiScaleMode::StretchToFill,
                     const UiFill& fill = {});

    // ---- State of the pass ---------------------------------------------------------------
    // The GUI matrix maps GUI coordinates to the screen (top-left frame); identity by default.
    // Save it with Matrix() and restore it with SetMatrix() around a rotated drawing.
    const glm::mat3& Matrix() const { return matrix_; }
    void SetMatrix(const glm::mat3& m);
    // Rotates what follows by `degrees` (clockwise on screen) about a GUI point.
    void RotateAroundPivot(float degrees, glm::vec2 pivot);
    // Tints everything drawn from now on in this pass (multiplied into each item's colour).
    glm::vec4 color{1.0f};

    // What was drawn in this frame, in order; valid until the next BeginFrame.
    const std::vector<UiDrawItem>& DrawList() const { return items_; }
    // A run that draws nothing (headless) keeps no list: controls still hit-test and click.
    void KeepDrawList(bool keep) { keepDrawList_ = keep; }

    // ---- Press arbitration ---------------------------------------------------------------
    // Whether a press at a screen point (origin bottom-left) would land on a button drawn in
    // the last pass.
    bool WouldHit(glm::vec2 screenPoint) const;
    // Before Update: this frame's pointer input is the GUI's, because a press starts on a button
    // of the last pass or a press that started on one is still down or ends now.
    bool ClaimsPointer(const Input& input) const;
    // After the pass: this frame's pointer input belonged to a button.
    bool ConsumedThisFrame() const { return consumed_; }
    // Queues a press of the button named `name` for the next pass; false (nothing queued) when
    // no button of that name was drawn in the last pass.
    bool QueuePress(std::string_view name);
    bool ShownLastPass(std::string_view name) const;

private:
    struct PointerFrame {
        glm::vec2 position{0.0f};  // GUI coordinates
        bool pressed = false;      // went down this frame
        bool held = false;
        bool released = false;  // came up this frame (a click may complete)
        bool canceled = false;  // ended without a click (a canceled touch, a lost finger)
        bool mouse = true;      // hover only for a mouse
        int finger = -1;        // the finger being followed, for touches
    };
    struct Hit {
        uint64_t key;
        std::string name;
        GuiRect rect;
        glm::mat3 inverse;  // screen (GUI frame) to the button's own frame
    };

    PointerFrame ReadPointer(const Input& input) const;
    const Hit* TopmostAt(glm::vec2 guiPoint) const;  // over the last pass's buttons
    glm::vec2 ToGui(glm::vec2 screenPoint) const;
    UiDrawItem Item(UiDrawKind kind, const GuiRect& rect) const;
    void DrawBlock(const GuiRect& rect, const glm::vec4& color);
    void DrawPicture(const GuiRect& rect, const GuiTexture& picture, bool fit, glm::vec2 pivot, const UiFill& fill);
    void DrawText(const GuiRect& rect, const std::string& text, const GuiStyle& style);
    void DrawStyled(const GuiRect& rect, const GuiContent& content, const GuiStyle& style, GuiControlState state);

    Scene* scene_;
    glm::ivec2 screen_;
    std::filesystem::path pictureFolder_;
    std::map<std::string, glm::vec2, std::less<>> pictureSizes_;

    PointerFrame pointer_;
    bool pressActive_ = false;  // a press that started on a button is under way
    uint64_t hotKey_ = 0;       // that button
    int trackedFinger_ = -1;
    bool consumed_ = false;

    glm::mat3 matrix_{1.0f};
    glm::mat3 inverse_{1.0f};
    uint64_t autoIndex_ = 0;
    bool keepDrawList_ = true;
    std::vector<Hit> lastHits_;
    std::vector<Hit> hits_;
    std::vector<std::string> queuedPresses_;
    std::vector<UiDrawItem> items_;
};

}  // namespace bt
