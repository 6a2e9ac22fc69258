// The frame's phases in order, each with the part it drives.
#include "engine/platform/FrameLoop.h"

#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"

namespace bt {

// Runs one frame as a fixed sequence of phases, each handed to the scene or to an optional part
// such as physics or tweens. After each phase comes the driver's own step, if one was set. The
// parts are plain pointers checked for null at each use, so a driver can leave out what it does
// not have. Nothing here advances the clock: physics and tweens read the scene's clock as they
// find it.
std::string_view FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "Input";
        case FramePhase::Wake:
            return "Wake";
        case FramePhase::Start:
            return "Start";
        case FramePhase::Pointer:
            return "Pointer";
        case FramePhase::Physics:
            return "Physics";
        case FramePhase::Update:
            return "Update";
        case FramePhase::Scheduled:
            return "Scheduled";
        case FramePhase::Tweens:
            return "Tweens";
        case FramePhase::Gui:
            return "Gui";
        case FramePhase::EndOfFrame:
            return "EndOfFrame";
    }
    return "?";
}

void FrameLoop::After(FramePhase phase, std::function<void()> step) {
    // The phase's number is the slot, which holds because the enumerators count up from 0 and
    // after_ has one slot per entry of kFramePhases. Passing an empty function removes the step.
    after_[static_cast<size_t>(phase)] = std::move(step);
}

void FrameLoop::Run() {
    for (FramePhase phase : kFramePhases) {
        RunPhase(phase);
        // The step runs even when the phase itself did nothing, which is how Pointer gets its work
        // done.
        if (const auto& step = after_[static_cast<size_t>(phase)]) step();
    }
}

void FrameLoop::RunPhase(FramePhase phase) {
    Scene& s = *scene_;
    switch (phase) {
        case FramePhase::Input:
            if (input) input->BeginFrame();
            // Cameras are told only when the size differs from the scene's, not on every frame.
            if (screenSize && s.ScreenSize() != *screenSize) Camera::SetScreenSizeAll(s, screenSize->x, screenSize->y);
            return;
        case FramePhase::Wake:
            s.AwakePending();
            return;
        case FramePhase::Start:
            s.StartPending();
            return;
        case FramePhase::Pointer:
            return;  // the driver's: its UI system and queued presses
        case FramePhase::Physics:
            if (physics) physics->Step(s.clock().DeltaTime());
            return;
        case FramePhase::Update:
            s.Update();
            return;
        case FramePhase::Scheduled:
            s.RunScheduled();
            return;
        case FramePhase::Tweens:
            // Tweens take the absolute game time, while physics above takes the frame's delta.
            if (tweens) tweens->Update(s.clock().Time());
            return;
        case FramePhase::Gui:
            // The scene's GUI pass runs even without a context; the same test guards BeginFrame
            // and EndFrame so that they stay paired.
            if (gui && input) gui->BeginFrame(*input);
            s.GuiPass();
            if (gui && input) gui->EndFrame();
            return;
        case FramePhase::EndOfFrame:
            s.EndOfFrame();
            return;
    }
}

}  // namespace bt
