// Immediate-mode GUI: pointer reading, button presses decided against the previous pass, the
// GUI matrix, and the draw list. Sections: registry and pictures; frames; controls; drawing.
#include "engine/gui/ImmediateGui.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"

namespace bt {
namespace {

// Scenes and the context serving their GUI pass. A lookup table, not game state: behaviours
// reach the context from their scene without a global "current GUI".
std::vector<std::pair<const Scene*, ImmediateGui*>>& Contexts() {
    // Built on the first call, so it is ready whichever context registers first. Entries are plain
    // pointers that the constructor adds and the destructor removes.
    static std::vector<std::pair<const Scene*, ImmediateGui*>> contexts;
    return contexts;
}

// Automatic keys stay clear of object serials, which callers use as explicit keys.
constexpr uint64_t kAutoKeyBase = uint64_t{1} << 63;

// The value of attribute `name` inside one tag, e.g. width="480" -> 480; 0 when absent.
float TagNumber(const std::string& tag, const std::string& name) {
    size_t at = 0;
    const std::string key = name + "=";
    while ((at = tag.find(key, at)) != std::string::npos) {
        // The name must start a word, or a search for width would stop at stroke-width.
        const bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1]));
        // Moves past this match before any continue, so the search always advances.
        at += key.size();
        if (!wordStart || at >= tag.size()) continue;
        const char quote = tag[at];
        if (quote != '"' && quote != '\'') continue;
        std::istringstream in(tag.substr(at + 1));
        float value = 0.0f;
        // Only the leading number is read, so a suffix is ignored: "480px" gives 480.
        if (in >> value) return value;
        return 0.0f;
    }
    return 0.0f;
}

glm::vec2 SvgSize(const std::filesystem::path& file) {
    std::ifstream in(file);
    // A file that cannot be opened reports a zero size, which Texture logs as an error.
    if (!in) return glm::vec2(0.0f);
    // The root tag sits within the first few hundred bytes of every picture we draw.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cuts the buffer to what was really read, as a small picture is shorter than the buffer.
    head.resize(static_cast<size_t>(in.gcount()));
    const size_t open = head.find("<svg");
    if (open == std::string::npos) return glm::vec2(0.0f);
    const size_t close = head.find('>', open);
    // If the tag does not close within the part read, the rest of that part is searched.
    const std::string tag = head.substr(open, close == std::string::npos ? std::string::npos : close - open);
    return {TagNumber(tag, "width"), TagNumber(tag, "height")};
}

glm::mat3 Translation(glm::vec2 t) {
    glm::mat3 m(1.0f);
    // glm matrices are stored by column, so the offset goes in the third column.
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// The third component is 1 so that translation takes effect. It is dropped afterwards without a
// divide, which suits affine matrices.
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

}  // namespace

// A state without a picture of its own falls back to the normal one.
const GuiTexture& GuiStyle::Background(GuiControlState state) const {
    if (state == GuiControlState::Active && active.background) return active.background;
    if (state == GuiControlState::Hover && hover.background) return hover.background;
    return normal.background;
}

// ---- Registry and pictures ----------------------------------------------------------------

ImmediateGui::ImmediateGui(Scene& scene, glm::ivec2 screenSize) : scene_(&scene), screen_(screenSize) {
    Contexts().emplace_back(&scene, this);
}

ImmediateGui::~ImmediateGui() {
    auto& contexts = Contexts();
    // Without this, Of could hand out a pointer to a destroyed context.
    std::erase_if(contexts, [this](const auto& entry) { return entry.second == this; });
}

ImmediateGui* ImmediateGui::Of(const Scene& scene) {
    // The newest context wins, so a test's own context shadows nothing it did not make.
    const auto& contexts = Contexts();
    for (auto it = contexts.rbegin(); it != contexts.rend(); ++it)
        if (it->first == &scene) return it->second;
    return nullptr;
}

void ImmediateGui::SetPictureFolder(std::filesystem::path folder) {
    pictureFolder_ = std::move(folder);
    // Sizes are cached by name alone, so those from the old folder must go.
    pictureSizes_.clear();
}

GuiTexture ImmediateGui::Texture(const std::string& name) {
    if (name.empty()) return {};
    auto it = pictureSizes_.find(name);
    // A failed lookup is cached as well, so a missing picture is logged once and not on every
    // pass.
    if (it == pictureSizes_.end()) {
        const std::filesystem::path file = pictureFolder_ / (name + ".svg");
        const glm::vec2 size = SvgSize(file);
        if (size.x <= 0.0f || size.y <= 0.0f)
            scene_->log().Error("GUI picture \"" + name + "\": no size in " + file.string());
        it = pictureSizes_.emplace(name, size).first;
    }
    return {name, it->second};
}

// ---- Frames -------------------------------------------------------------------------------

glm::vec2 ImmediateGui::ToGui(glm::vec2 screenPoint) const {
    // The screen has y up and the GUI y down: with a height of 1136, a screen y of 1000 becomes
    // 136.
    return {screenPoint.x, static_cast<float>(screen_.y) - screenPoint.y};
}

// Changes no state, which lets ClaimsPointer ask the same question as BeginFrame without
// disturbing the press in progress.
ImmediateGui::PointerFrame ImmediateGui::ReadPointer(const Input& input) const {
    PointerFrame p;
    // Mouse activity takes precedence over a tracked finger, including in the frame of its
    // release.
    const bool mouseBusy = input.GetMouseButtonDown() || input.GetMouseButton() || input.GetMouseButtonUp();
    if (trackedFinger_ >= 0 && !mouseBusy) {
        // Follow the finger that pressed; if it vanished the press ends without a click.
        p.mouse = false;
        p.finger = trackedFinger_;
        // Assumed cancelled until the finger turns up in the list, which covers a finger that
        // vanished without an end phase.
        p.canceled = true;
        for (const Touch& t : input.Touches()) {
            if (t.fingerId != trackedFinger_) continue;
            p.position = ToGui(t.position);
            p.canceled = t.phase == TouchPhase::Canceled;
            p.released = t.phase == TouchPhase::Ended;
            p.held = !p.released && !p.canceled;
            break;
        }
        return p;
    }
    // With no touches at all the mouse is still read for its position, which hover needs.
    if (mouseBusy || input.TouchCount() == 0) {
        p.position = ToGui(input.MousePosition());
        p.pressed = input.GetMouseButtonDown();
        p.held = input.GetMouseButton();
        p.released = input.GetMouseButtonUp();
        return p;
    }
    p.mouse = false;
    for (const Touch& t : input.Touches()) {
        // Only a finger that has just landed can start a press; one sliding onto a button cannot.
        if (t.phase != TouchPhase::Began) continue;
        p.position = ToGui(t.position);
        p.finger = t.fingerId;
        p.pressed = p.held = true;
        return p;
    }
    p.position = ToGui(input.GetTouch(0).position);  // fingers already down, none of them ours
    return p;
}

// Must come before the pass's controls: it settles which button owns the press, then clears what
// the last pass collected.
void ImmediateGui::BeginFrame(const Input& input) {
    pointer_ = ReadPointer(input);
    if (pointer_.pressed) {
        // This pass has drawn nothing yet, so the press is matched to the previous pass's
        // controls. A button must have been shown once before it can be pressed.
        const Hit* hit = TopmostAt(pointer_.position);
        pressActive_ = hit != nullptr;
        hotKey_ = hit ? hit->key : 0;
        // -1 means that no finger is followed, which is the case for mouse presses and for touches
        // that hit nothing.
        trackedFinger_ = hit && !pointer_.mouse ? pointer_.finger : -1;
    } else if (!pointer_.held && !pointer_.released) {
        pressActive_ = false;  // a release we never saw: the press ends without a click
        trackedFinger_ = -1;
    }
    // Copied here because EndFrame clears pressActive_ on release, while the frame of the release
    // must still count as consumed.
    consumed_ = pressActive_;
    items_.clear();
    hits_.clear();
    // Restarting the count gives a button the same automatic key on each pass, as long as the
    // order of calls stays the same.
    autoIndex_ = 0;
    matrix_ = inverse_ = glm::mat3(1.0f);
    color = glm::vec4(1.0f);
}

void ImmediateGui::EndFrame() {
    // The finished pass becomes the one that the next press, WouldHit and ShownLastPass look at.
    lastHits_ = std::move(hits_);
    hits_.clear();
    // A queued press that no button picked up during this pass is dropped.
    queuedPresses_.clear();
    // The press ends only now, after every control of the pass has had the chance to see the
    // release.
    if (pointer_.released || pointer_.canceled) {
        pressActive_ = false;
        trackedFinger_ = -1;
    }
    // A press is a single event: the next frame reads fresh input.
    pointer_.pressed = pointer_.released = pointer_.canceled = false;
}

const ImmediateGui::Hit* ImmediateGui::TopmostAt(glm::vec2 guiPoint) const {
    // Searched backwards because later controls lie on top. The point goes through the inverse
    // matrix stored with the control, so the test is made on its unrotated rectangle.
    for (auto it = lastHits_.rbegin(); it != lastHits_.rend(); ++it)
        if (it->rect.Contains(Apply(it->inverse, guiPoint))) return &*it;
    return nullptr;
}

bool ImmediateGui::WouldHit(glm::vec2 screenPoint) const { return TopmostAt(ToGui(screenPoint)) != nullptr; }

// Reads the input itself and not pointer_. A new press is judged by what lies under it; after that
// the claim lasts as long as the press, even when the pointer leaves the button.
bool ImmediateGui::ClaimsPointer(const Input& input) const {
    const PointerFrame p = ReadPointer(input);
    if (p.pressed) return TopmostAt(p.position) != nullptr;
    return pressActive_ && (p.held || p.released || p.canceled);
}

bool ImmediateGui::QueuePress(std::string_view name) {
    // Refuses names the last pass did not show, so the caller learns at once that the press cannot
    // land.
    if (!ShownLastPass(name)) return false;
    queuedPresses_.emplace_back(name);
    return true;
}

bool ImmediateGui::ShownLastPass(std::string_view name) const {
    return std::any_of(lastHits_.begin(), lastHits_.end(), [&](const Hit& h) { return h.name == name; });
}

void ImmediateGui::SetMatrix(const glm::mat3& m) {
    matrix_ = m;
    // Kept beside the matrix because each Button call needs it for hit tests; m must therefore be
    // invertible.
    inverse_ = glm::inverse(m);
}

void ImmediateGui::RotateAroundPivot(float degrees, glm::vec2 pivot) {
    // With y down, the usual rotation matrix turns clockwise on screen.
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    glm::mat3 rotation(1.0f);
    rotation[0] = {c, s, 0.0f};
    rotation[1] = {-s, c, 0.0f};
    // Read from right to left: the current matrix, the pivot moved to the origin, the turn, and
    // the move back. By 90 degrees about (10, 10), the point (20, 10) goes to (10, 20), which is
    // below the pivot.
    SetMatrix(Translation(pivot) * rotation * Translation(-pivot) * matrix_);
}

// ---- Controls -----------------------------------------------------------------------------

bool ImmediateGui::Button(const GuiRect& rect, const GuiContent& content, const GuiStyle& style, GuiId id) {
    const uint64_t key = id.key != 0 ? id.key : kAutoKeyBase + autoIndex_;
    // Advances for buttons with explicit keys too, so giving one a key does not shift the others.
    // A button that comes and goes does shift the automatic keys after it.
    ++autoIndex_;
    // Recorded with the matrix in force now, since later controls may change it.
    hits_.push_back({key, std::string(id.name), rect, inverse_});

    const bool inside = rect.Contains(Apply(inverse_, pointer_.position));
    // True only for the button that took the press, so dragging onto another button does not
    // activate that one.
    const bool mine = pressActive_ && hotKey_ == key;
    GuiControlState state = GuiControlState::Normal;
    // Dragging off the button while holding shows it as normal again, and dragging back shows it
    // active. Hover is for the mouse only, and only while no press is under way.
    if (mine && pointer_.held && inside)
        state = GuiControlState::Active;
    else if (pointer_.mouse && inside && !pressActive_)
        state = GuiControlState::Hover;
    DrawStyled(rect, content, style, state);

    if (!id.name.empty()) {
        auto queued = std::find(queuedPresses_.begin(), queuedPresses_.end(), id.name);
        if (queued != queuedPresses_.end()) {
            // One queued press answers one button call, wherever the pointer is.
            queuedPresses_.erase(queued);
            return true;
        }
    }
    // A click needs the press and the release on the same button; letting go outside cancels it.
    return mine && pointer_.released && inside;
}

bool ImmediateGui::Button(const GuiRect& rect, const std::string& text, const GuiStyle& style, GuiId id) {
    return Button(rect, GuiContent{text, {}, {}}, style, id);
}

void ImmediateGui::Label(const GuiRect& rect, const GuiContent& content, const GuiStyle& style) {
    // No hit is recorded for a label, so a press on it reaches a button drawn earlier beneath it.
    DrawStyled(rect, content, style, GuiControlState::Normal);
}

void ImmediateGui::Label(const GuiRect& rect, const std::string& text, const GuiStyle& style) {
    Label(rect, GuiContent{text, {}, {}}, style);
}

void ImmediateGui::Label(const GuiRect& rect, const GuiTexture& picture, const GuiStyle& style) {
    Label(rect, GuiContent{{}, picture, {}}, style);
}

void ImmediateGui::Box(const GuiRect& rect, const GuiContent& content, const GuiStyle& style) {
    DrawStyled(rect, content, style, GuiControlState::Normal);
}

void ImmediateGui::DrawTexture(const GuiRect& rect, const GuiTexture& picture, GuiScaleMode mode, const UiFill& fill) {
    if (!picture) return;
    DrawPicture(rect, picture, mode == GuiScaleMode::ScaleToFit, glm::vec2(0.5f), fill);
}

// ---- Drawing ------------------------------------------------------------------------------

UiDrawItem ImmediateGui::Item(UiDrawKind kind, const GuiRect& rect) const {
    const float h = static_cast<float>(screen_.y);
    UiDrawItem item;
    item.kind = kind;
    // The draw list has y up, so the rectangle's bottom edge becomes min. With a height of 1136, y
    // = 100 and height 50 give 986 to 1036.
    item.rect.min = {rect.x, h - (rect.y + rect.height)};
    item.rect.max = {rect.x + rect.width, h - rect.y};
    // The matrix in the draw list's frame: flip to GUI coordinates, apply, flip back.
    glm::mat3 flip(1.0f);
    flip[1][1] = -1.0f;
    flip[2][1] = h;
    // The flip maps y to h - y and is its own inverse, so the same matrix serves on both sides.
    item.guiMatrix = flip * matrix_ * flip;
    item.color = color;
    return item;
}

void ImmediateGui::DrawBlock(const GuiRect& rect, const glm::vec4& blockColor) {
    // With the draw list switched off nothing is stored, yet buttons keep working because Button
    // records its hit before drawing.
    if (blockColor.a <= 0.0f || !keepDrawList_) return;
    UiDrawItem item = Item(UiDrawKind::Image, rect);
    // Multiplied into the GUI colour that Item has already copied, so both tints apply.
    item.color *= blockColor;
    items_.push_back(std::move(item));
}

void ImmediateGui::DrawPicture(const GuiRect& rect, const GuiTexture& picture, bool fit, glm::vec2 pivot,
                               const UiFill& fill) {
    if (!keepDrawList_) return;
    UiDrawItem item = Item(UiDrawKind::Image, rect);
    item.picture = picture.name;
    item.preserveAspect = fit;
    item.pivot = pivot;
    item.fill = fill;
    items_.push_back(std::move(item));
}

void ImmediateGui::DrawText(const GuiRect& rect, const std::string& text, const GuiStyle& style) {
    if (text.empty() || !keepDrawList_) return;
    UiDrawItem item = Item(UiDrawKind::Text, rect);
    item.color *= style.textColor;
    item.text = text;
    item.fontSize = style.FontPixels();
    // Equal sizes leave no room to shrink unless best fit is set below.
    item.minFontSize = item.fontSize;
    if (style.bestFitScale > 0.0f && style.bestFitScale < 1.0f) {
        item.bestFit = true;
        // A font of 40 pixels with a scale of 0.5 may shrink to 20. Scales of 0 or less, or of 1
        // or more, leave best fit off.
        item.minFontSize = item.fontSize * style.bestFitScale;
    }
    item.bold = style.font == GuiFont::Bold;
    item.alignment = style.alignment;
    item.wrap = style.wordWrap;
    item.outline = style.outline;
    items_.push_back(std::move(item));
}

void ImmediateGui::DrawStyled(const GuiRect& rect, const GuiContent& content, const GuiStyle& style,
                              GuiControlState state) {
    // Items are appended from back to front: colour block, background, content picture, then text.
    DrawBlock(rect, style.backgroundColor);
    if (const GuiTexture& background = style.Background(state))
        DrawPicture(rect, background, false, glm::vec2(0.5f), UiFill{});
    // A content picture keeps its shape, placed by the style's alignment.
    if (content.image) DrawPicture(rect, content.image, true, TextAnchorPoint(style.alignment), UiFill{});
    DrawText(rect, content.text, style);
}

}  // namespace bt
