// Per-frame input state fed by the window or the headless script: touches, the primary mouse
// button, the escape (back) key. Positions are screen pixels with the origin at the BOTTOM-left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace bt {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, F12 };  // the phone's back key maps to Escape; F12 takes developer screenshots
inline constexpr size_t kKeyCount = 2;

// Window and script coordinates (origin top-left, y down) to screen coordinates.
inline glm::vec2 WindowToScreen(glm::vec2 window, int screenHeight) {
    return {window.x, static_cast<float>(screenHeight) - window.y};
}

// One event as it is queued: what a recorder keeps and a replay queues again.
struct InputEvent {
    enum class Kind : uint8_t { MouseDown, MouseUp, MouseMove, TouchBegin, TouchMove, TouchEnd, TouchCancel, Key };
    Kind kind = Kind::MouseMove;
    int finger = 0;
    glm::vec2 position{0.0f};  // screen coordinates
    Key key = Key::Escape;
};

class Input {
public:
    // ---- Feeding: queue events as they arrive; positions already in screen coordinates ----
    void Queue(const InputEvent& e);     // every feeding call ends here
    void PointerDown(glm::vec2 screen);  // the primary mouse button
    void PointerUp(glm::vec2 screen);
    void PointerMove(glm::vec2 screen);
    void TouchBegin(int fingerId, glm::vec2 screen);
    void TouchMove(int fingerId, glm::vec2 screen);
    void TouchEnd(int fingerId, glm::vec2 screen, bool canceled = false);
    void KeyDown(Key key);

    // Turns the queued events into this frame's state. Each button, finger and key takes at most
    // one edge per frame: an up queued behind a down in the same frame waits for the next frame,
    // so a quick tap shows as down in one frame and up in the next and is never lost.
    void BeginFrame();

    // ---- This frame's state ----------------------------------------------------------------
    bool GetMouseButtonDown() const { return mouseDown_; }  // went down this frame
    bool GetMouseButton() const { return mouseHeld_; }      // down now (including this frame's press)
    bool GetMouseButtonUp() const { return mouseUp_; }      // went up this frame
    glm::vec2 MousePosition() const { return mousePosition_; }

    // Touches in the order they began; ended and canceled ones are listed for one frame.
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const;
    // Where the primary pointer went down this frame: the mouse button, else the first touch.
    std::optional<glm::vec2> PressStart() const;

    bool GetKeyDown(Key key) const { return keysDown_[static_cast<size_t>(key)]; }
    bool EscapeDown() const { return GetKeyDown(Key::Escape); }

    // Set by the GUI pass when a press landed on a UI element, so the scene under it does not
    // also take it as a tap. Cleared by BeginFrame.
    bool PointerConsumedByUI() const { return pointerConsumed_; }
    void SetPointerConsumedByUI(bool consumed = true) { pointerConsumed_ = consumed; }

    size_t QueuedEvents() const { return queue_.size(); }
    void Reset();  // drops state and queue, e.g. when the app goes to the background

    // Told of every event as it is queued, in order (a session recorder); empty: nobody.
    void SetObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }

private:
    using Kind = InputEvent::Kind;
    using Event = InputEvent;
    bool Apply(const Event& e);  // false when the event must wait for the next frame
    Touch* FindTouch(int fingerId);

    std::deque<Event> queue_;
    std::function<void(const InputEvent&)> observer_;
    bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
    glm::vec2 mousePosition_{0.0f};
    std::vector<Touch> touches_;
    bool keysDown_[kKeyCount] = {};
    bool pointerConsumed_ = false;
};

}  // namespace bt
