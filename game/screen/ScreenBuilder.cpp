// The shared screen-building helpers: the look of every screen's labels and buttons lives here.
#include "game/screen/ScreenBuilder.h"

#include "engine/core/Camera.h"
#include "engine/gui/Image.h"
#include "game/localisation/TextTable.h"
#include "game/screen/UIBackdrop.h"
#include "game/screen/UIButton.h"
#include "game/screen/UICamera.h"
#include "game/screen/UIDrawTexture.h"
#include "game/screen/UILabel.h"
#include "game/screen/UIManager.h"
#include "game/screen/UIPressRelay.h"
#include "game/screen/UIRetainedPicture.h"
#include "game/screen/UIRetainedText.h"

namespace bt::game {

// The app is checked first because the text table is reached through it. A scene with no app gets
// the key back as its text, so screens can still be built there. The result is a string of its
// own, so text already handed to an element doesn't follow later changes in the table.
std::string ScreenBuilder::Tr(std::string_view key) const {
    return scene.HasApp() ? Texts(scene.app()).Get(key) : std::string(key);
}

// Places the group so that its world height is minus anchorY, whatever its parent's height. With
// anchor 1136 under a parent at y -568, the local y is -1136 + 568 = -568, which adds up to -1136
// again. Element then adds anchorY - at.y, leaving a child at world y -at.y, so elements must be
// given the same anchorY as their group. The parent must already be at its final height, since it
// is read only once, here.
GameObject& ScreenBuilder::Group(const std::string& name, float anchorY, GameObject* parent) {
    GameObject& o = scene.CreateObject(name, parent);
    // Groups hang at x 0, so only the parent's height is taken out.
    const float parentY = parent ? parent->transform().Position().y : 0.0f;
    o.transform().localPosition = {0.0f, -anchorY - parentY, 0.0f};
    return o;
}

UIDrawTexture& ScreenBuilder::Plate(const std::string& name, GameObject& group, float anchorY, glm::vec2 at, float z,
                                    const std::string& picture, float scale) {
    return Element<UIDrawTexture>(
        name, group, anchorY, at, z, [&](UIDrawTexture& e) { e.UI_Data->Image = Picture(picture); }, scale);
}

UIDrawTexture& ScreenBuilder::Stretched(const std::string& name, GameObject& group, float anchorY, glm::vec2 at,
                                        glm::vec2 size, float z, const std::string& picture) {
    // Manual makes the element take ManualSize as its rectangle; Plate leaves this unset and so
    // keeps the picture's own size.
    return Element<UIDrawTexture>(name, group, anchorY, at, z, [&](UIDrawTexture& e) {
        e.rectIdentification = RectIdentification::Manual;
        e.UI_Data->ManualSize = size;
        e.UI_Data->Image = Picture(picture);
    });
}

UILabel& ScreenBuilder::Caption(const std::string& name, GameObject& group, float anchorY, glm::vec2 at, glm::vec2 size,
                                float z, const std::string& text, const GuiStyle& style) {
    return Element<UILabel>(name, group, anchorY, at, z, [&](UILabel& l) {
        l.rectIdentification = RectIdentification::Manual;
        l.UI_Data->ManualSize = size;
        l.UI_Data->Text = text;
        l.UI_Data->Style = style;
    });
}

UILabel& ScreenBuilder::TitleRibbon(const std::string& prefix, GameObject& group, float anchorY, glm::vec2 at, float z,
                                    float textZ, const std::string& title) {
    // The title's box starts 24 pixels inside the plaque's left edge (52 + 24 = 76) and ends 24
    // before its right one (76 + 288 = 364), which keeps the lettering off the rivets. A ribbon at
    // (100, 319) puts the title at (176, 325). Pass a textZ smaller than z, or the ribbon covers
    // its own title.
    Plate(prefix + "Ribbon", group, anchorY, at, z, "title_ribbon");
    // The plaque spans x 52-388 and y 6-80 of the picture, with a rivet at either end.
    return Caption(prefix + "Title", group, anchorY, {at.x + 76, at.y + 6}, {288, 74}, textZ, title,
                   FitStyle(32, TextAnchor::MiddleCenter));
}

Text& ScreenBuilder::Label(const std::string& name, GameObject& group, float anchorY, glm::vec2 at, glm::vec2 size,
                           const std::string& text, int fontSize, TextAnchor alignment, float z) {
    UIRetainedText& e = Element<UIRetainedText>(name, group, anchorY, at, z, [&](UIRetainedText& l) {
        l.rectIdentification = RectIdentification::Manual;
        l.UI_Data->ManualSize = size;
        l.UI_Data->Text = text;
        l.UI_Data->Style = TextStyle(fontSize, alignment);
    });
    // The Text shares the object with the element that draws it. Both start with the same string,
    // and callers keep the returned Text to write new values into.
    return e.gameObject().AddComponentWith<Text>([&](Text& t) {
        t.text = text;
        t.raycastTarget = false;
    });
}

Text& ScreenBuilder::Shrinking(Text& label) {
    // The lookup is dereferenced unchecked, so pass only a Text whose object also carries a
    // UILabel, as those made by Label do. A 36-point purse may go down to 18.
    label.gameObject().GetComponent<UILabel>()->UI_Data->Style.bestFitScale = 0.5f;
    return label;
}

Image& ScreenBuilder::HeldPicture(const std::string& name, GameObject& group, float anchorY, glm::vec2 at, float z,
                                  const std::string& picture, float scale) {
    // The size is read once, so the rectangle is set from the first picture. It stays in the
    // picture's own pixels, because scale is applied through the object's transform.
    const GuiTexture texture = Picture(picture);
    UIRetainedPicture& e = Element<UIRetainedPicture>(
        name, group, anchorY, at, z,
        [&](UIRetainedPicture& p) {
            p.rectIdentification = RectIdentification::Manual;
            p.UI_Data->ManualSize = texture.size;
            p.UI_Data->Image = texture;
        },
        scale);
    return e.gameObject().AddComponentWith<Image>([&](Image& i) {
        i.picture = picture;
        i.raycastTarget = false;
    });
}

UIButton& ScreenBuilder::Button(const std::string& name, GameObject& group, float anchorY, glm::vec2 at, float z,
                                const std::string& picture, const std::string& text, int fontSize) {
    return Element<UIButton>(name, group, anchorY, at, z, [&](UIButton& b) {
        b.UI_Data->Text = text;
        b.UI_Data->Style = TextStyle(fontSize, TextAnchor::MiddleCenter);
        b.UI_Data->Style.bestFitScale = 0.6f;  // longer translations shrink rather than spill out
        b.UI_Data->Style.normal.background = Picture(picture);
        b.UI_Data->Style.active.background = Picture(picture + "_pressed");
    });
}

UIButton& ScreenBuilder::BoundButton(const std::string& name, GameObject& group, float anchorY, glm::vec2 at, float z,
                                     const std::string& picture, const std::string& text, ObjectRef target,
                                     const std::string& handler, int fontSize) {
    UIButton& button = Button(name, group, anchorY, at, z, picture, text, fontSize);
    // The relay goes on the button's own object, next to the UIButton whose press it passes on.
    BindPress(button.gameObject(), target, handler);
    return button;
}

GameObject& ScreenBuilder::Backdrop(const std::string& name, GameObject& group, float z, float alpha,
                                    bool takesPresses) {
    // Anchor 0 with point (0, 0) gives a local position of zero in x and y, so the backdrop sits
    // at its group's origin whichever anchor the group uses.
    UIBackdrop& backdrop = Element<UIBackdrop>(name, group, 0.0f, {0, 0}, z, [&](UIBackdrop& e) {
        // Element fills UI_Data just before calling this, so the reset has to happen here for the
        // backdrop to end up without any.
        e.UI_Data.reset();
        e.Color.a = alpha;
        e.TakesPresses = takesPresses;
    });
    return backdrop.gameObject();
}

GuiStyle ScreenBuilder::TextStyle(int fontSize, TextAnchor alignment) {
    GuiStyle style;
    style.fontSize = fontSize;
    style.font = GuiFont::Bold;
    style.textColor = kCreamText;
    style.alignment = alignment;
    style.outline.enabled = true;
    style.outline.color = {0.12f, 0.05f, 0.0f, 0.85f};
    style.outline.width = 2.0f;
    return style;
}

GuiStyle ScreenBuilder::FitStyle(int fontSize, TextAnchor alignment, bool wrap) {
    // Starts from TextStyle, so a change to the shared lettering reaches titles and captions too.
    // A 32-point title can shrink to about 19.
    GuiStyle style = TextStyle(fontSize, alignment);
    style.wordWrap = wrap;
    style.bestFitScale = 0.6f;
    return style;
}

GuiStyle ScreenBuilder::BodyStyle(int fontSize, TextAnchor alignment) {
    // Built from a fresh GuiStyle rather than TextStyle, so the dark outline made for cream
    // lettering isn't switched on behind the ink.
    GuiStyle style;
    style.fontSize = fontSize;
    style.font = GuiFont::Regular;
    style.textColor = kInkText;
    style.alignment = alignment;
    style.wordWrap = true;
    style.bestFitScale = 0.6f;
    return style;
}

UIManager& BuildUICamera(Scene& scene) {
    // Each call creates another camera object, so call this once per scene.
    GameObject& cameraObject = scene.CreateObject("UICamera");
    cameraObject.transform().localPosition = {0.0f, 0.0f, -10.0f};
    cameraObject.AddComponentWith<Camera>([](Camera& c) {
        c.orthographic = true;
        // Half of 1136 is 568, so the view is 1136 world units high and one unit matches one
        // reference pixel vertically. From z -10, an element at z 30 lies 40 units away, well
        // within the clip planes.
        c.orthographicSize = kReferenceLayout.y * 0.5f;
        c.nearClipPlane = 0.3f;
        c.farClipPlane = 1000.0f;
    });
    UIManager& manager =
        cameraObject.AddComponentWith<UIManager>([](UIManager& m) { m.TargetResolution = kReferenceLayout; });
    cameraObject.AddComponent<UICamera>();
    return manager;
}

// The handler is kept as a name and nothing here checks it against the target, so a misspelt name
// still builds.
UIPressRelay& BindPress(GameObject& button, ObjectRef target, const std::string& handler) {
    return button.AddComponentWith<UIPressRelay>([&](UIPressRelay& r) {
        r.Target = target;
        r.Handler = handler;
    });
}

}  // namespace bt::game
