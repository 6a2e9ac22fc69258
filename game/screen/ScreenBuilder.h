// Building screens out of screen elements at the reference layout of 640 x 1136 GUI pixels
// (top-left origin): groups anchored to the top, middle or bottom of the UI camera's view, and
// elements placed by their top-left corner inside them. Shared by every section of the scene
// that puts a screen together, so that they share one look: fonts, colours, button shapes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/gui/Text.h"

namespace bt {
class Image;
}

namespace bt::game {

class UIButton;
class UIDrawTexture;
class UILabel;
class UIManager;
class UIPressRelay;

inline constexpr glm::vec2 kReferenceLayout{640.0f, 1136.0f};
// Group anchors: the GUI y of the reference screen that a group's children hang from.
inline constexpr float kAnchorTop = 0.0f;
inline constexpr float kAnchorMiddle = 568.0f;
inline constexpr float kAnchorBottom = 1136.0f;

// The game's text colours.
inline constexpr glm::vec4 kCreamText{1.0f, 0.95f, 0.78f, 1.0f};
inline constexpr glm::vec4 kInkText{0.23f, 0.12f, 0.04f, 1.0f};  // on light enamel and parchment

struct ScreenBuilder {
    Scene& scene;
    ImmediateGui* gui;  // for picture sizes; null in scenes without a GUI context

    explicit ScreenBuilder(Scene& s) : scene(s), gui(ImmediateGui::Of(s)) {}

    GuiTexture Picture(const std::string& name) const { return gui ? gui->Texture(name) : GuiTexture{name, {}}; }
    // A shown text by its key, in the device's language (the key itself in scenes without an app).
    std::string Tr(std::string_view key) const;

    // A group object: its children are placed against `anchorY`.
    GameObject& Group(const std::string& name, float anchorY, GameObject* parent = nullptr);

    // An element object whose top-left corner lies at reference GUI point `at`; smaller z is
    // drawn over larger.
    template <class T>
    T& Element(const std::string& name, GameObject& group, float anchorY, glm::vec2 at, float z,
               const std::function<void(T&)>& configure, float scale = 1.0f);

    // A picture at its own size (times scale).
    UIDrawTexture& Plate(const std::string& name, GameObject& group, float anchorY, glm::vec2 at, float z,
                         const std::string& picture, float scale = 1.0f);
    // A picture stretched over a given size.
    UIDrawTexture& Stretched(const std::string& name, GameObject& group, float anchorY, glm::vec2 at, glm::vec2 size,
                             float z, const std::string& picture);
    // A fixed text in a box of `size`, in `style` (FitStyle: shrinks to fit).
    UILabel& Caption(const std::string& name, GameObject& group, float anchorY, glm::vec2 at, glm::vec2 size, float z,
                     const std::string& text, const GuiStyle& style);
    // A screen's title on the shared ribbon whose top-left corner is at `at` (prefix + "Ribbon",
    // prefix + "Title"): the text fits on the ribbon's plaque between its rivets.
    UILabel& TitleRibbon(const std::string& prefix, GameObject& group, float anchorY, glm::vec2 at, float z,
                         float textZ, const std::string& title);
    // A label that draws the text the game code writes into its Text (counts, purse, results).
    Text& Label(const std::string& name, GameObject& group, float anchorY, glm::vec2 at, glm::vec2 size,
                const std::string& text, int fontSize, TextAnchor alignment, float z = 28.0f);
    // Makes a Label's number shrink, down to half its size, rather than run out of its box when
    // it grows far past a new player's (a ten-digit purse).
    static Text& Shrinking(Text& label);
    // A picture the game code changes through an Image on the same object (name, fill).
    Image& HeldPicture(const std::string& name, GameObject& group, float anchorY, glm::vec2 at, float z,
                       const std::string& picture, float scale = 1.0f);
    // A button drawn with `picture` (and `picture` + "_pressed" while held) and a text.
    UIButton& Button(const std::string& name, GameObject& group, float anchorY, glm::vec2 at, float z,
                     const std::string& picture, const std::string& text, int fontSize = 26);
    // A button whose press reaches `handler` on `target`'s components, as a bound retained
    // button's click does.
    UIButton& BoundButton(const std::string& name, GameObject& group, float anchorY, glm::vec2 at, float z,
                          const std::string& picture, const std::string& text, ObjectRef target,
                          const std::string& handler, int fontSize = 26);
    // The dimmed block over the whole screen that takes every press not taken above it.
    GameObject& Backdrop(const std::string& name, GameObject& group, float z, float alpha = 0.6f,
                         bool takesPresses = true);

    // Bold cream lettering with a dark outline, as on the HUD.
    static GuiStyle TextStyle(int fontSize, TextAnchor alignment);
    // The same lettering for titles and captions whose translations may be longer: shrinks to fit.
    static GuiStyle FitStyle(int fontSize, TextAnchor alignment, bool wrap = false);
    // Plain body text in dark ink for light enamel panels; wraps.
    static GuiStyle BodyStyle(int fontSize, TextAnchor alignment);
};

// The scene's UI camera ("UICamera": orthographic over the reference layout) with the screen
// element manager on it. Make it before any element: the manager must be enabled first.
UIManager& BuildUICamera(Scene& scene);

// Adds a relay on a button's object so its press also reaches `handler` on `target`.
UIPressRelay& BindPress(GameObject& button, ObjectRef target, const std::string& handler);

template <class T>
T& ScreenBuilder::Element(const std::string& name, GameObject& group, float anchorY, glm::vec2 at, float z,
                          const std::function<void(T&)>& configure, float scale) {
    GameObject& o = scene.CreateObject(name, &group);
    o.transform().localPosition = {at.x, anchorY - at.y, z};
    o.transform().localScale = {scale, scale, 1.0f};
    return o.AddComponentWith<T>([&](T& e) {
        e.UI_Data.emplace();
        configure(e);
    });
}

}  // namespace bt::game
