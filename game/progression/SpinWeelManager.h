// The spin wheel: 20 segments that speed up, brake in stages, snap to a segment and pay it into
// the purse. The manager integrates the motion exactly between GUI passes (the stages change at
// fixed speeds, so the stop does not depend on the frame rate) and draws the turning wheel
// through the GUI transform about the face's centre, over the wheel screen's elements and under
// whatever opens over that screen (SpinWeelLayer gives it its turn there).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/gui/ImmediateGui.h"
#include "game/progression/WeelButton.h"
#include "game/screen/UIBase.h"

namespace bt::game {

class GameManager;
class UIButton;
class UIDrawTexture;
class UILabel;
class UIPanel;

enum class ActionState : int32_t {
    Start = 0,  // idle, not drawn here
    Spinning = 1,
    Stoped = 2,  // braking
    Stop = 3,    // at rest on the result, waiting to close
};

// Where a wheel at rest at `angle` degrees stops: the angle put into [0, 360) with a remainder
// that is never negative, snapped to the nearest multiple of the segment width (half a segment
// rounds up), and the segment under the pin then (a snap to 360 is segment 0).
struct WheelStop {
    float angle = 0.0f;  // snapped, in [0, 360]
    int index = 0;       // 0..19
};
WheelStop SnapWheel(float angle);

class SpinWeelManager : public Cloneable<SpinWeelManager, Behaviour> {
public:
    static constexpr float kStartAcceleration = 250.0f;  // degrees per second squared
    static constexpr float kTopSpeed = 360.0f;           // degrees per second
    static constexpr float kBraking = -180.0f;           // degrees per second squared, before the stage factor
    static constexpr int kSegments = 20;
    static constexpr float kSegmentWidth = 360.0f / kSegments;
    static constexpr double kResultTime = 3.0;  // seconds the result stays before the wheel closes

    static SpinWeelManager* instance;

    Ref<UIButton> StartButton;        // hidden while spinning
    Ref<UIButton> StopButton;         // shown while spinning
    GuiTexture StopPressed;           // the stop button's look once braking has begun
    std::vector<int32_t> coinsCount;  // coins paid by each segment, index 0..19
    float angleVelocity = 0;          // degrees per second
    float angleAcceleration = 0;      // degrees per second squared
    float angleCurrent = 0;           // degrees
    float maxVelocity = 0;            // degrees per second
    double prevTime = 0;              // game time of the previous motion step
    ActionState actionState = ActionState::Start;
    float factor = 1;                     // braking stage: multiplies the acceleration
    double time = 0;                      // game time of the last motion step
    Ref<UIDrawTexture> texture_wheel;     // the face; the centre of its rectangle is the pivot
    Ref<UIDrawTexture> texture_wheel_bg;  // drawn over the face, not turned
    Ref<UIDrawTexture> texture_pin;       // not turned
    Ref<UILabel> ViewerText;              // the result message
    Ref<UIPanel> SpeenWeel;               // the wheel's panel
    std::vector<ObjectRef> ClosePanel;    // hidden while the wheel is open

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnGUI() override;
    // The pass's step taken in the element walk, at the wheel screen's depth, so that an ad or a
    // pop-up opened over the wheel is drawn over it; OnGUI then leaves that pass alone.
    void LayerTurn();
    bool OnMessage(std::string_view name) override;
    bool OnUiEvent(std::string_view handler, GameObject& sender) override;

    void InitWeelMode();
    void SetState(WeelButton::Init init);
    void StartWeel();
    void StopWeel();
    void WeelRun(bool run);
    void DrawTexture(const GuiTexture& texture, const GuiRect& rect, float angle);
    void ViewText(int coins);
    void CloseWeel();

    // The coins segment `index` pays; 0 with an error line for a segment without a value.
    int Payout(int index) const;

private:
    void GuiStep();  // the pass's work, by state
    // Moves the wheel to game time `now` with the motion rules of its state.
    void Advance(double now);
    void Integrate(double seconds);
    void Settle();
    void Tick();
    void PlayCue(std::string_view cue) const;

    Ref<GameManager> gameManager;
    GuiTexture stopReady_;      // the stop button's own look, given back at each start
    int lastSegment_ = 0;       // the segment under the pin at the last tick check
    bool layerTurned_ = false;  // this pass's step was taken by the layer
};

// An element of the wheel's screen, in front of its other elements: its turn in the walk is the
// wheel manager's step. Shown and hidden with the screen.
class SpinWeelLayer : public Cloneable<SpinWeelLayer, UIBase> {
public:
    void CheckElement() override {
        if (SpinWeelManager* wheel = SpinWeelManager::instance) wheel->LayerTurn();
    }
};

}  // namespace bt::game
