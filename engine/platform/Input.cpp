// Input event queue and per-frame state.
#include "engine/platform/Input.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <limits>

namespace bt {
namespace {

// Events are ordered per channel: the mouse button, each key, each finger.
constexpr int64_t kMouseChannel = std::numeric_limits<int64_t>::min();
constexpr int64_t kKeyChannel = kMouseChannel + 1;  // the first key's; the others follow

bool IsEnded(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

void Input::Queue(const InputEvent& e) {
    queue_.push_back(e);
    if (observer_) observer_(e);
}

void Input::PointerDown(glm::vec2 screen) { Queue({Kind::MouseDown, 0, screen}); }
void Input::PointerUp(glm::vec2 screen) { Queue({Kind::MouseUp, 0, screen}); }
void Input::PointerMove(glm::vec2 screen) { Queue({Kind::MouseMove, 0, screen}); }
void Input::TouchBegin(int fingerId, glm::vec2 screen) { Queue({Kind::TouchBegin, fingerId, screen}); }
void Input::TouchMove(int fingerId, glm::vec2 screen) { Queue({Kind::TouchMove, fingerId, screen}); }
void Input::TouchEnd(int fingerId, glm::vec2 screen, bool canceled) {
    Queue({canceled ? Kind::TouchCancel : Kind::TouchEnd, fingerId, screen});
}
void Input::KeyDown(Key key) { Queue({Kind::Key, 0, {}, key}); }

const Touch& Input::GetTouch(int index) const {
    assert(index >= 0 && index < TouchCount() && "touch index out of range");
    return touches_[static_cast<size_t>(index)];
}

std::optional<glm::vec2> Input::PressStart() const {
    if (mouseDown_) return mousePosition_;
    if (!touches_.empty() && touches_.front().phase == TouchPhase::Began) return touches_.front().position;
    return std::nullopt;
}

Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::Reset() {
    queue_.clear();
    touches_.clear();
    mouseDown_ = mouseHeld_ = mouseUp_ = false;
    std::fill(std::begin(keysDown_), std::end(keysDown_), false);
    pointerConsumed_ = false;
}

void Input::BeginFrame() {
    mouseDown_ = mouseUp_ = pointerConsumed_ = false;
    std::fill(std::begin(keysDown_), std::end(keysDown_), false);
    std::erase_if(touches_, [](const Touch& t) { return IsEnded(t.phase); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }

    std::deque<Event> later;
    std::vector<int64_t> blocked;  // channels that already took their edge this frame
    for (const Event& e : queue_) {
        int64_t channel = e.kind == Kind::Key ? kKeyChannel + static_cast<int64_t>(e.key)
                          : (e.kind == Kind::MouseDown || e.kind == Kind::MouseUp || e.kind == Kind::MouseMove)
                              ? kMouseChannel
                              : e.finger;
        bool isBlocked = std::find(blocked.begin(), blocked.end(), channel) != blocked.end();
        if (isBlocked || !Apply(e)) {
            // Everything behind a waiting event on its channel waits too, to keep the order.
            if (!isBlocked) blocked.push_back(channel);
            later.push_back(e);
        }
    }
    queue_ = std::move(later);
}

bool Input::Apply(const Event& e) {
    switch (e.kind) {
        case Kind::MouseDown:
            if (mouseDown_ || mouseUp_) return false;
            mousePosition_ = e.position;
            if (!mouseHeld_) mouseDown_ = mouseHeld_ = true;  // a second down without an up is no new press
            return true;
        case Kind::MouseUp:
            if (mouseDown_ || mouseUp_) return false;
            mousePosition_ = e.position;
            if (mouseHeld_) {
                mouseUp_ = true;
                mouseHeld_ = false;
            }
            return true;
        case Kind::MouseMove:
            mousePosition_ = e.position;
            return true;
        case Kind::TouchBegin: {
            Touch* t = FindTouch(e.finger);
            if (!t) {
                touches_.push_back({e.finger, e.position, glm::vec2(0.0f), TouchPhase::Began});
                return true;
            }
            if (IsEnded(t->phase)) return false;  // the same finger again: begins next frame
            // A begin for a finger already down means its end went missing; treat it as a move.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        }
        case Kind::TouchMove: {
            Touch* t = FindTouch(e.finger);
            if (!t) return true;  // a finger we never saw begin
            if (IsEnded(t->phase)) return false;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        }
        case Kind::TouchEnd:
        case Kind::TouchCancel: {
            Touch* t = FindTouch(e.finger);
            if (!t || IsEnded(t->phase)) return true;
            if (t->phase == TouchPhase::Began) return false;  // a tap: began now, ends next frame
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        }
        case Kind::Key: {
            bool& down = keysDown_[static_cast<size_t>(e.key)];
            if (down) return false;  // two presses in one frame count as two
            down = true;
            return true;
        }
    }
    return true;
}

}  // namespace bt
