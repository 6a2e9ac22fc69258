// The phases of one frame, listed once. The app's frames (windowed and headless), the tests' bare
// scenes and the benchmarks all run a frame through a FrameLoop, so a frame outside the app is
// the real frame: physics, timed sequences, tweens and the GUI pass in the app's order.
//
//   loop.physics = &world;                      // the parts a driver has; the rest are skipped
//   loop.After(FramePhase::Pointer, [&] { ... });  // a driver's own step after a phase
//   clock.BeginFixedFrame(n, 60);  loop.Run();
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace bt {

class ImmediateGui;
class Input;
class PhysicsWorld;
class Scene;
class TweenManager;

enum class FramePhase : uint8_t {
    Input,       // the frame's input edges; cameras follow the screen size
    Wake,        // Awake and OnEnable of what was made since the last frame
    Start,       // Start before a component's first frame
    Pointer,     // the driver's UI step: a press on a button is the UI's before the scene sees it
    Physics,     // fixed ticks over the frame's game time, with their collision-start events
    Update,      // every frame's behaviour
    Scheduled,   // delayed calls that are due, then timed sequences whose wait is over
    Tweens,      // tweens at the frame's game time
    Gui,         // the immediate-mode GUI pass, inside its context's frame
    EndOfFrame,  // destruction, looping until no new marks appear
};

inline constexpr std::array<FramePhase, 10> kFramePhases{
    FramePhase::Input,  FramePhase::Wake,      FramePhase::Start,  FramePhase::Pointer, FramePhase::Physics,
    FramePhase::Update, FramePhase::Scheduled, FramePhase::Tweens, FramePhase::Gui,     FramePhase::EndOfFrame,
};

std::string_view FramePhaseName(FramePhase phase);

class FrameLoop {
public:
    explicit FrameLoop(Scene& scene) : scene_(&scene) {}

    // The parts the frame drives; a phase whose part is missing does nothing (a scene without
    // physics, a test without a GUI context).
    PhysicsWorld* physics = nullptr;
    TweenManager* tweens = nullptr;
    Input* input = nullptr;                // its edges begin the frame; the GUI pass reads it
    ImmediateGui* gui = nullptr;           // the GUI pass's context; needs input
    std::optional<glm::ivec2> screenSize;  // cameras follow it, in pixels; unset: they keep theirs

    // A driver's own work, run right after a phase's (the app's UI step after Pointer, its
    // scene change and settings flush after EndOfFrame). One step per phase; a new one replaces it.
    void After(FramePhase phase, std::function<void()> step);

    // One frame at the clock's present time and delta; the caller has advanced the clock.
    void Run();

private:
    void RunPhase(FramePhase phase);

    Scene* scene_;
    std::array<std::function<void()>, kFramePhases.size()> after_;
};

}  // namespace bt
