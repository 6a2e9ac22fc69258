// Retained UI: the layout walk, pointer hits and clicks, press by name and the draw list.
// Every walk starts afresh from the scene, so handlers may show, hide or destroy anything.
#include "engine/gui/UiSystem.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/RectTransform.h"

namespace bt {
namespace {

// Rebuilds a back-to-front list of laid-out objects from the scene's canvases whenever a query
// needs one. Hit tests read that list from the end and drawing reads it from the start, so what is
// drawn on top is also hit first. ProcessPointer keeps hover and press state between calls;
// StateOf turns it into a button state, and CollectDrawList turns that into a tint. Process the
// pointer before collecting, or the tints show the previous state.
bool Usable(const Component& c) { return c.enabled && !c.IsDestroyed(); }

// A disabled or destroyed match is passed over and the search goes on, so a second component of
// the same type can still be found.
template <class T>
T* FirstUsable(const GameObject& object) {
    for (const auto& c : object.Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && Usable(*t)) return t;
    return nullptr;
}

}  // namespace

UiSystem::UiSystem(Scene& scene, glm::vec2 screenSize) : scene_(scene), screenSize_(screenSize) {}

// ---- Layout walk --------------------------------------------------------------------------

std::vector<UiSystem::Node> UiSystem::Walk() const {
    std::vector<Layer> layers;
    for (const Canvas* c : scene_.FindObjectsOfType<Canvas>())
        if (Usable(*c) && c->IsRoot()) layers.push_back({c, c->ScreenFrame(screenSize_)});

    // Nested canvases that sort by their own order join `layers` while their parents are walked.
    std::vector<std::vector<Node>> layerNodes;
    // The size is read again on each turn because Visit may append layers, including ones nested
    // inside layers that were themselves appended.
    for (size_t i = 0; i < layers.size(); ++i) {
        // A copy, not a reference: Visit can grow the vector and move its elements while this
        // layer is still being walked.
        const Layer layer = layers[i];
        std::vector<Node> nodes;
        Visit(layer.canvas->gameObject(), layer.frame, nodes, layers);
        layerNodes.push_back(std::move(nodes));
    }

    std::vector<size_t> order(layers.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices so that layers and layerNodes stay paired. Stability keeps discovery order on
    // ties. With roots of order 0 and 5 and a nested canvas of order 1, the result is 0, 2, 1: the
    // nested one lands between the roots.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return layers[a].canvas->sortingOrder < layers[b].canvas->sortingOrder;
    });
    std::vector<Node> out;
    for (size_t i : order) out.insert(out.end(), layerNodes[i].begin(), layerNodes[i].end());
    return out;
}

void UiSystem::Visit(GameObject& object, const UiFrame& frame, std::vector<Node>& out,
                     std::vector<Layer>& layers) const {
    // The parent goes in before its children, which puts the children above it and later siblings
    // above earlier ones.
    out.push_back({&object, frame});
    for (GameObject* child : object.Children()) {
        // Skipping here drops the whole subtree, so descendants need no check of their own
        // ancestors.
        if (child->MarkedForDestroy() || !child->ActiveSelf()) continue;
        const UiFrame childFrame = PlaceInParent(*child, frame);
        if (const auto* canvas = child->GetComponent<Canvas>()) {
            if (!canvas->enabled) continue;  // a disabled canvas hides everything on it
            if (canvas->overrideSorting) {
                // The frame still comes from the parent, so only the stacking changes, not the
                // placement. Its subtree is left to Walk, which keeps it from being listed twice.
                layers.push_back({canvas, childFrame});
                continue;
            }
        }
        Visit(*child, childFrame, out, layers);
    }
}

// Climbs from the object instead of walking the scene, so it also gives a rectangle for an object
// the walk would skip as inactive.
UiRect UiSystem::RectOf(const GameObject& object) const { return LayoutObject(object, screenSize_).rect; }

// ---- Pointer ------------------------------------------------------------------------------

Graphic* UiSystem::TopGraphic(const std::vector<Node>& nodes, glm::vec2 position) {
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        // Each node is tested by its own rectangle alone, so a child that sticks out of its parent
        // can still be hit there. A node without a raycast target lets the search fall through to
        // what lies below.
        if (!node->frame.rect.Contains(position)) continue;
        const auto& components = node->object->Components();
        for (auto c = components.rbegin(); c != components.rend(); ++c)  // later components draw on top
            if (auto* g = dynamic_cast<Graphic*>(c->get()); g && Usable(*g) && g->raycastTarget) return g;
    }
    return nullptr;
}

// The nearest usable button wins even when it is not interactable, so a press on it does not reach
// a button further up.
Button* UiSystem::ButtonFor(const Graphic& hit) {
    // A label or icon on a button passes its hit up to the button, however deep it sits.
    for (const GameObject* o = &hit.gameObject(); o; o = o->Parent())
        if (Button* b = FirstUsable<Button>(*o)) return b;
    return nullptr;
}

Graphic* UiSystem::HitTest(glm::vec2 position) const { return TopGraphic(Walk(), position); }

Button* UiSystem::ButtonAt(glm::vec2 position) const {
    const Graphic* hit = HitTest(position);
    return hit ? ButtonFor(*hit) : nullptr;
}

void UiSystem::ProcessPointer(const PointerState& pointer) {
    // An idle pointer that has not moved hovers over what it did before: the layout walk is
    // only needed for presses and moves.
    const bool buttons = pointer.down || pointer.held || pointer.up;
    if (buttons || !hitAt_ || *hitAt_ != pointer.position) {
        const Graphic* hit = HitTest(pointer.position);
        overUi_ = hit != nullptr;
        hovered_ = hit ? ButtonFor(*hit) : nullptr;
        hitAt_ = pointer.position;
    }
    Button* over = hovered_.Get();
    consumed_ = false;

    if (pointer.down) {
        // Any graphic that takes raycasts claims the press, even a plain panel, while pressed_ is
        // set only for an interactable button. A press that starts off the UI stays unclaimed when
        // dragged onto it.
        pressOnUi_ = overUi_;
        pressed_ = over && over->IsInteractable() ? over : nullptr;
    } else if (!pointer.held && !pointer.up) {
        // A release we never saw (focus lost): the press ends without a click.
        pressed_ = nullptr;
        pressOnUi_ = false;
    }
    held_ = pointer.held;
    // Must run before the release below clears pressOnUi_, so that the frame of the release still
    // counts as consumed.
    if (pressOnUi_ && (pointer.down || pointer.held || pointer.up)) consumed_ = true;

    if (pointer.up) {
        Button* pressed = pressed_.Get();
        // The press is cleared before Click, so a handler already sees it as finished. Down and up
        // in one call still click, because the down branch has just set pressed_.
        pressed_ = nullptr;
        pressOnUi_ = false;
        // Releasing over another button, or over none, clicks nothing; sliding off and back before
        // the release still clicks.
        if (pressed && pressed == over) pressed->Click();  // Click checks it is still interactable
    }
}

ButtonState UiSystem::StateOf(const Button& button) const {
    if (!button.IsInteractable()) return ButtonState::Disabled;
    const bool hovered = hovered_.Get() == &button;
    // While one button is pressed, no other highlights. The pressed one turns Normal when the
    // pointer slides off it and Pressed again when it returns.
    if (const Button* pressed = pressed_.Get())
        return pressed == &button && hovered && held_ ? ButtonState::Pressed : ButtonState::Normal;
    return hovered ? ButtonState::Highlighted : ButtonState::Normal;
}

// Goes by name with no hit test, so a button covered by another graphic can still be pressed. It
// must appear in the walk, and with duplicate names the first shown, interactable match decides
// the result.
bool UiSystem::Press(std::string_view name) {
    std::unordered_set<const GameObject*> shown;
    for (const Node& n : Walk()) shown.insert(n.object);
    for (Button* b : scene_.FindObjectsOfType<Button>())
        if (b->gameObject().name == name && b->IsInteractable() && shown.count(&b->gameObject())) return b->Click();
    return false;
}

// ---- Draw list ----------------------------------------------------------------------------

std::vector<UiDrawItem> UiSystem::CollectDrawList() const {
    const std::vector<Node> nodes = Walk();
    // Tints are gathered in a pass of their own because a button's target graphic may sit on an
    // object that comes earlier in the list than the button.
    std::unordered_map<const Graphic*, glm::vec4> tints;
    for (const Node& n : nodes)
        for (const auto& c : n.object->Components())
            if (const auto* b = dynamic_cast<const Button*>(c.get()); b && Usable(*b))
                if (const Graphic* g = b->TargetGraphic()) tints[g] = b->colors.For(StateOf(*b));

    std::vector<UiDrawItem> items;
    for (const Node& n : nodes) {
        for (const auto& c : n.object->Components()) {
            const auto* g = dynamic_cast<const Graphic*>(c.get());
            if (!g || !Usable(*g)) continue;
            UiDrawItem item;
            item.object = n.object->Ref();
            item.rect = n.frame.rect;
            item.pivot = n.frame.pivot;
            item.pixelScale = n.frame.scale.y;
            item.color = g->color;
            // Multiplies per channel: a graphic with alpha 0.5 under a tint with alpha 0.5 is
            // drawn at 0.25.
            if (auto t = tints.find(g); t != tints.end()) item.color *= t->second;
            if (const auto* image = dynamic_cast<const Image*>(g)) {
                item.kind = UiDrawKind::Image;
                item.picture = image->picture;
                item.preserveAspect = image->preserveAspect;
                item.fill = image->Fill();
            } else if (const auto* text = dynamic_cast<const Text*>(g)) {
                item.kind = UiDrawKind::Text;
                item.text = text->text;
                // Converts canvas units to pixels by the vertical scale: size 14 at scale 2
                // becomes 28. The outline width is scaled on the item's copy, leaving the
                // component unchanged.
                item.fontSize = static_cast<float>(text->fontSize) * item.pixelScale;
                item.minFontSize = static_cast<float>(text->minFontSize) * item.pixelScale;
                item.bold = text->bold;
                item.alignment = text->alignment;
                item.wrap = text->wrap;
                item.bestFit = text->bestFit;
                item.outline = text->outline;
                item.outline.width *= item.pixelScale;
            } else {
                continue;  // a graphic kind the renderer does not know
            }
            items.push_back(std::move(item));
        }
    }
    return items;
}

}  // namespace bt
