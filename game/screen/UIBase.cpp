// Element rectangles, registration with depth collisions, and the start-time scaling and shift.
#include "game/screen/UIBase.h"

#include <typeinfo>

#include "engine/core/Camera.h"
#include "engine/platform/App.h"
#include "game/screen/UIButton.h"
#include "game/screen/UIDrawTexture.h"
#include "game/screen/UIManager.h"

namespace bt::game {

// Turns an element's world position into a GUI rectangle and fits its object once to the screen's
// size and shape. Enabling records the local position, font size and depth and enters the element
// in UIManager's static map; the start-time scaling and shift compute from those records, so
// enabling has to come first. In every pass Check projects the object through UIManager::UICamera
// and hands the result to CheckElement. Without a camera the last rectangle stands; without a
// manager the scaling and shift are skipped for good.
glm::ivec2 ScreenPixels(const Scene& scene) {
    if (const ImmediateGui* gui = ImmediateGui::Of(scene)) return gui->ScreenSize();
    if (scene.HasApp()) return {scene.app().ScreenWidth(), scene.app().ScreenHeight()};
    return {640, 1136};
}

// Wider than the layout (a tablet, a landscape window): scaled by the width, the layout's full
// height screens (the prize panel, its buttons at the bottom) would not fit the height any more.
static bool Wide(glm::ivec2 screen, glm::vec2 reference) {
    // Cross-multiplied so that nothing is divided: 768 x 1024 against 640 x 1136 compares 872448
    // with 655360 and is wide.
    return static_cast<float>(screen.x) * reference.y > static_cast<float>(screen.y) * reference.x;
}

float LayoutWidth(glm::ivec2 screen, glm::vec2 reference) {
    if (!Wide(screen, reference)) return static_cast<float>(screen.x);
    // A 768 x 1024 screen gets a column of 1024 * 640 / 1136, about 577 pixels.
    return static_cast<float>(screen.y) * reference.x / reference.y;
}

float LayoutAspect(glm::ivec2 screen, glm::vec2 reference) {
    if (!Wide(screen, reference)) return static_cast<float>(screen.x) / static_cast<float>(screen.y);
    return reference.x / reference.y;
}

GuiRect ScreenFraction(const GuiRect& f, glm::ivec2 screen) {
    const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
    return {f.x * w, f.y * h, f.width * w, f.height * h};
}

UIBase::UIBase(const UIBase& other)
    : Behaviour(other),
      RectElement(other.RectElement),
      UI_Data(other.UI_Data),
      rectIdentification(other.rectIdentification) {}

// The static registry holds raw pointers, so an entry left behind would dangle in the next pass.
UIBase::~UIBase() { Unregister(); }

void UIBase::Start() { EnsureStartLayout(); }

void UIBase::EnsureStartLayout() {
    InitSize();
    if (initPosition) return;
    initPosition = true;
    InitPosition();
}

void UIBase::Init() {
    if (!init) {
        init = true;
        startPosition = transform().localPosition;
        if (UI_Data) startFontSize = UI_Data->Style.fontSize;
        // Read once: moving the object along z later does not change the drawing order. World z -5
        // gives key 5, drawn after key 4.
        Depth = -transform().Position().z;
        RectElement = CalculateRect();
    }
    AddElement();
}

void UIBase::AddElement() {
    auto& registry = UIManager::GUIElements;
    // Searched by pointer, since the key may differ from Depth when UIManager::AddElement made the
    // entry. Without this test the element would collide with itself and enter twice.
    for (const auto& [key, element] : registry)
        if (element == this) return;  // already entered
    while (!registry.emplace(Depth, this).second) Depth += 0.01f;
}

void UIBase::Unregister() {
    auto& registry = UIManager::GUIElements;
    for (auto it = registry.begin(); it != registry.end(); ++it)
        if (it->second == this) {
            registry.erase(it);
            return;
        }
}

GuiRect UIBase::CalculateRect() {
    const Camera* camera = UIManager::UICamera.Get();
    if (!camera) return rect;
    pos = camera->WorldToScreenPoint(transform().Position());

    glm::vec2 base(0.0f);
    if (rectIdentification == RectIdentification::Manual) {
        if (UI_Data) base = UI_Data->ManualSize;
    } else {
        // Kept once non-zero, so a picture swapped in later is still drawn at the first one's
        // size.
        if (elementSize == glm::vec2(0.0f)) elementSize = GetElementSize();
        base = elementSize;
    }
    const glm::ivec2 screen = Screen();
    // Integer halves: the odd pixel of an odd screen size is dropped.
    const float halfW = static_cast<float>(screen.x / 2);
    const float halfH = static_cast<float>(screen.y / 2);
    // The camera's centre is the layout's corner; a wide screen's column is moved to its middle.
    float inset = 0.0f;
    if (const UIManager* manager = UIManager::instance)
        inset = (static_cast<float>(screen.x) - LayoutWidth(screen, manager->TargetResolution)) * 0.5f;
    const glm::vec3& scale = transform().localScale;
    // Screen points count y upwards and GUI rectangles downwards, hence the opposite signs. On 640
    // x 1136 the point (420, 468) lands at (100, 100). Only the object's own local scale counts
    // here, not its parents'.
    rect = GuiRect{pos.x - halfW + inset, halfH - pos.y, base.x * scale.x, base.y * scale.y};
    return rect;
}

void UIBase::Check() {
    RectElement = CalculateRect();
    CheckElement();
}

glm::vec2 UIBase::GetElementSize() const {
    // The exact kind decides; a subclass of a kind has no natural size.
    if (!UI_Data) return glm::vec2(0.0f);
    if (typeid(*this) == typeid(UIDrawTexture)) {
        if (UI_Data->Image) return UI_Data->Image.size;
    } else if (typeid(*this) == typeid(UIButton)) {
        if (const GuiTexture& background = UI_Data->Style.normal.background) return background.size;
    }
    return glm::vec2(0.0f);
}

void UIBase::InitSize() {
    if (initSize) return;
    initSize = true;
    const UIManager* manager = UIManager::instance;
    if (!manager) return;
    // A 320 x 568 screen gives 0.5, halving both the object's scale and its font size.
    const float scale = LayoutWidth(Screen(), manager->TargetResolution) / manager->TargetResolution.x;
    SetScale(scale);
    SetFontSize(scale);
}

void UIBase::InitPosition() {
    const UIManager* manager = UIManager::instance;
    if (!manager) return;
    // Exactly 1 on a wide screen, where LayoutAspect repeats the division that gave the manager's
    // ratio. A 640 x 1280 screen gives 0.5 / 0.5634, about 0.8875.
    const float delta = LayoutAspect(Screen(), manager->TargetResolution) / manager->ratio;
    if (delta == 1.0f) return;
    SetPosition(delta);
}

void UIBase::SetScale(float scale) {
    if (gameObject().tag == kInfoPopupsTag) return;
    transform().localScale.x *= scale;
    transform().localScale.y *= scale;
}

void UIBase::SetFontSize(float scale) {
    if (gameObject().tag == kInfoPopupsTag) return;
    // The cast drops the fraction: size 25 at scale 0.5 becomes 12.
    if (UI_Data) UI_Data->Style.fontSize = static_cast<int>(static_cast<float>(startFontSize) * scale);
}

void UIBase::SetPosition(float delta) {
    // Based on the position at the first enable, so an x or y move made since then is overwritten.
    // With delta 0.8875, x 200 becomes 177.5.
    const float sx = startPosition.x, sy = startPosition.y;
    transform().localPosition = {sx + (delta - 1.0f) * sx, sy + (delta - 1.0f) * sy, transform().Position().z};
}

}  // namespace bt::game
