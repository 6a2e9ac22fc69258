// Input: queued events become per-frame state; quick taps are never lost; touch phases; an
// observer hears every event.
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

namespace bt {
namespace {

// Queues pointer, touch and key events and checks the state each BeginFrame makes of them. Events
// wait until BeginFrame, which shows one press or release for the mouse, for each finger and for
// each key, and leaves later ones for the frames after. That is why the tests feed first, call
// BeginFrame, and only then read. Reset throws the queue away, and an observer hears events as
// they are queued, so what it heard can drive a second Input in step with the first.
struct MouseState {
    bool down, held, up;
};

// Compares the three answers for one frame in the order down, held, up. The label goes into each
// failure message because the line reported is in this helper, not in the test that called it.
void ExpectMouse(const Input& in, MouseState want, const char* when) {
    EXPECT_EQ(in.GetMouseButtonDown(), want.down) << when;
    EXPECT_EQ(in.GetMouseButton(), want.held) << when;
    EXPECT_EQ(in.GetMouseButtonUp(), want.up) << when;
}

TEST(Input, QuickClickShowsDownThenUpInTheNextFrame) {
    Input in;
    in.PointerDown({320, 836});
    in.PointerUp({320, 836});
    in.BeginFrame();
    // The button counts as held in the frame of its press even though the release is already
    // queued. Code that polls only the held state therefore still sees a click shorter than a
    // frame.
    ExpectMouse(in, {true, true, false}, "frame 1");
    EXPECT_EQ(in.MousePosition(), glm::vec2(320, 836));
    in.BeginFrame();
    ExpectMouse(in, {false, false, true}, "frame 2");
    in.BeginFrame();
    ExpectMouse(in, {false, false, false}, "frame 3");
    // Nothing may stay behind in the queue, or an old event would turn up in a later frame.
    EXPECT_EQ(in.QueuedEvents(), 0u);
}

TEST(Input, HeldButtonAndMovesKeepTheirOrder) {
    Input in;
    in.PointerDown({1, 1});
    in.BeginFrame();
    in.PointerMove({5, 6});
    in.BeginFrame();
    ExpectMouse(in, {false, true, false}, "held");
    EXPECT_EQ(in.MousePosition(), glm::vec2(5, 6));
    // Up, down, up within one frame: each edge gets its own frame, in order.
    in.PointerUp({7, 7});
    // With the release before it and the one after it, this press takes three frames to play out.
    // Merging them would leave only "up" and lose a whole click.
    in.PointerDown({8, 8});
    in.PointerUp({9, 9});
    in.BeginFrame();
    ExpectMouse(in, {false, false, true}, "up");
    // The position waits together with its edge: this frame reports where the first release
    // happened, not the newest queued point (9, 9). A click is thus looked up where it was made.
    EXPECT_EQ(in.MousePosition(), glm::vec2(7, 7));
    in.BeginFrame();
    ExpectMouse(in, {true, true, false}, "down again");
    EXPECT_EQ(in.MousePosition(), glm::vec2(8, 8));
    in.BeginFrame();
    ExpectMouse(in, {false, false, true}, "up again");
}

TEST(Input, TouchGoesThroughItsPhases) {
    Input in;
    // One row is one frame: what to feed, then the touch expected after BeginFrame. The rows share
    // a single Input, so each continues from the position the row before it left, and their order
    // matters. The lambdas capture nothing, which lets them convert to the plain function pointer.
    struct Step {
        void (*feed)(Input&);
        TouchPhase phase;
        glm::vec2 position, delta;
    };
    const Step steps[] = {
        {[](Input& i) {
             i.TouchBegin(3, {10, 20});
         },
         TouchPhase::Began,
         {10, 20},
         {0, 0}},
        {[](Input&) {}, TouchPhase::Stationary, {10, 20}, {0, 0}},
        {[](Input& i) {
             // Two moves in one frame fold into one Moved touch. The delta is measured from the
             // last frame's position, (15, 24) - (10, 20) = (5, 4), and not from the move in
             // between, which would give (3, 4).
             i.TouchMove(3, {12, 20});
             i.TouchMove(3, {15, 24});
         },
         TouchPhase::Moved,
         {15, 24},
         {5, 4}},
        {[](Input&) {}, TouchPhase::Stationary, {15, 24}, {0, 0}},
        {[](Input& i) {
             // The end carries its own position, so the last bit of travel is still reported: 16 -
             // 15 = 1 along x.
             i.TouchEnd(3, {16, 24});
         },
         TouchPhase::Ended,
         {16, 24},
         {1, 0}},
    };
    int frame = 0;
    for (const auto& step : steps) {
        step.feed(in);
        in.BeginFrame();
        ++frame;
        // Stops the test here if the count is wrong, because the next line takes the touch at
        // index 0.
        ASSERT_EQ(in.TouchCount(), 1) << "frame " << frame;
        const Touch& t = in.GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, step.phase) << "frame " << frame;
        EXPECT_EQ(t.position, step.position) << "frame " << frame;
        EXPECT_EQ(t.deltaPosition, step.delta) << "frame " << frame;
    }
    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 0) << "an ended touch is listed for one frame";
}

TEST(Input, TapWithinOneFrameBeginsThenEnds) {
    Input in;
    in.TouchBegin(0, {100, 200});
    in.TouchEnd(0, {100, 200});
    in.TouchBegin(1, {300, 400});
    // Both fingers begin in the first frame and finish in the second, since neither waits for the
    // other. The canceled flag changes only the final phase.
    in.TouchEnd(1, {300, 400}, /*canceled=*/true);
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Canceled);
    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(Input, SameFingerTappingTwiceInOneFrameGivesTwoTaps) {
    Input in;
    for (int i = 0; i < 2; ++i) {
        // The same finger id is used for both taps, so the second begin has to wait until the
        // first tap has ended and left the list.
        in.TouchBegin(0, {1.0f + i, 1});
        in.TouchEnd(0, {1.0f + i, 1});
    }
    std::vector<TouchPhase> phases;
    // Two taps need four frames, one for each phase. The fifth shows that nothing is listed
    // afterwards.
    for (int f = 0; f < 5; ++f) {
        in.BeginFrame();
        for (const Touch& t : in.Touches()) phases.push_back(t.phase);
    }
    EXPECT_EQ(phases,
              (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended}));
}

TEST(Input, ChannelsDoNotWaitForEachOther) {
    Input in;
    in.PointerDown({0, 0});
    in.PointerUp({0, 0});
    in.KeyDown(Key::Escape);
    // No release comes between the two presses, yet each counts as a press of its own and gets its
    // own frame.
    in.KeyDown(Key::Escape);
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonDown());
    EXPECT_TRUE(in.EscapeDown()) << "the key is not held up by the mouse";
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Escape)) << "a second press in the same frame is not lost";
    EXPECT_TRUE(in.GetMouseButtonUp());
    in.BeginFrame();
    EXPECT_FALSE(in.EscapeDown());
}

TEST(Input, EachKeyHasItsOwnChannel) {
    Input in;
    in.KeyDown(Key::Escape);
    in.KeyDown(Key::Escape);
    in.KeyDown(Key::F12);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKeyDown(Key::F12)) << "F12 does not wait behind the second escape";
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_FALSE(in.GetKeyDown(Key::F12));
    in.Reset();
    in.KeyDown(Key::F12);
    // The key is queued but no frame has shown it yet. Reset must drop waiting events too, or the
    // press would appear in the next BeginFrame.
    in.Reset();
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::F12)) << "going to the background drops queued keys";
}

TEST(Input, UiConsumedFlagLastsOneFrame) {
    Input in;
    in.BeginFrame();
    // Set after BeginFrame, because BeginFrame clears the flag; set before it, the mark would be
    // gone before anyone could read it.
    in.SetPointerConsumedByUI();
    EXPECT_TRUE(in.PointerConsumedByUI());
    in.BeginFrame();
    EXPECT_FALSE(in.PointerConsumedByUI());
}

TEST(Input, WindowCoordinatesFlipToBottomLeft) {
    // The script's "tap 320 300" on a 640x1136 screen.
    EXPECT_EQ(WindowToScreen({320, 300}, 1136), glm::vec2(320, 836));
    // Only y changes, to the height minus y: 1136 - 300 = 836 above and 1136 - 0 = 1136 here. The
    // top edge maps to the full height, not to 1135.
    EXPECT_EQ(WindowToScreen({0, 0}, 1136), glm::vec2(0, 1136));
}

// What an observer hears, queued again into another input, gives the same frames: how a
// recording of a session replays its pointer, fingers and keys.
TEST(Input, ObservedEventsQueuedAgainGiveTheSameFrames) {
    Input original, replayed;
    std::vector<InputEvent> heard;
    // The observer is called while an event is being queued, not when a frame consumes it. The
    // loop below depends on this: it passes on what was heard before either input begins its
    // frame.
    original.SetObserver([&](const InputEvent& e) { heard.push_back(e); });
    auto feedFrame = [&](int frame) {
        if (frame == 0) {
            original.PointerDown({10, 20});
            original.PointerUp({10, 20});
            original.TouchBegin(0, {5, 5});
        }
        if (frame == 1) {
            original.TouchMove(0, {7, 9});
            original.KeyDown(Key::Escape);
            original.KeyDown(Key::Escape);
        }
        if (frame == 2) {
            original.PointerMove({30, 40});
            original.TouchEnd(0, {8, 9}, /*canceled=*/true);
        }
    };
    // The last two rounds feed nothing. They let events that had to wait, such as the second
    // escape, play out in both inputs.
    for (int frame = 0; frame < 5; ++frame) {
        const size_t before = heard.size();
        feedFrame(frame);
        // Starts at the old size so that only this frame's events are passed on; from 0, earlier
        // ones would be queued again.
        for (size_t i = before; i < heard.size(); ++i) replayed.Queue(heard[i]);
        original.BeginFrame();
        replayed.BeginFrame();
        const std::string when = "frame " + std::to_string(frame);
        EXPECT_EQ(replayed.GetMouseButtonDown(), original.GetMouseButtonDown()) << when;
        EXPECT_EQ(replayed.GetMouseButtonUp(), original.GetMouseButtonUp()) << when;
        EXPECT_EQ(replayed.MousePosition(), original.MousePosition()) << when;
        EXPECT_EQ(replayed.EscapeDown(), original.EscapeDown()) << when;
        // A wrong count ends the test, as the loop below uses the original's count to index both
        // touch lists.
        ASSERT_EQ(replayed.TouchCount(), original.TouchCount()) << when;
        for (int t = 0; t < original.TouchCount(); ++t) {
            EXPECT_EQ(replayed.GetTouch(t).phase, original.GetTouch(t).phase) << when;
            EXPECT_EQ(replayed.GetTouch(t).position, original.GetTouch(t).position) << when;
        }
    }
    // Three events come from frame 0, three from frame 1 and two from frame 2. Index 3 is
    // therefore the first event of frame 1, and index 7 the canceled touch, which keeps its
    // position.
    ASSERT_EQ(heard.size(), 8u);
    EXPECT_EQ(heard[0].kind, InputEvent::Kind::MouseDown);
    EXPECT_EQ(heard[3].kind, InputEvent::Kind::TouchMove);
    EXPECT_EQ(heard[7].kind, InputEvent::Kind::TouchCancel);
    EXPECT_EQ(heard[7].position, glm::vec2(8, 9));
}

}  // namespace
}  // namespace bt
