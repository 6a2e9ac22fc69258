// Wheel motion, stop, payout and drawing. The motion has constant acceleration between a few
// breakpoints (top speed reached, a braking stage's floor speed reached, the stop), so each pass
// moves the wheel piece by piece with the closed form of each piece: a long frame, a short one
// or ten short ones end in the same place.
#include "game/progression/SpinWeelManager.h"

#include <cmath>
#include <string>

#include "engine/platform/App.h"
#include "game/persistence/ReadWriteDataManager.h"
#include "game/persistence/SharedPreferences.h"
#include "game/progression/ScoreManager.h"
#include "game/screen/UIButton.h"
#include "game/screen/UIDrawTexture.h"
#include "game/screen/UILabel.h"
#include "game/screen/UIPanel.h"
#include "game/table/GameManager.h"
#include "game/table/SoundManager.h"

namespace bt::game {
namespace {

// Braking stages by speed: below 5, below 10, below 100 degrees per second; at 100 or more the
// factor is left as it was (1 from spinning).
constexpr float kStageFloor[] = {100.0f, 10.0f, 5.0f, 0.0f};
constexpr float kStageFactor[] = {0.0f, 0.1f, 0.085f, 0.07f};  // stage 0 keeps `factor`

int StageOf(float speed) { return speed < 5.0f ? 3 : speed < 10.0f ? 2 : speed < 100.0f ? 1 : 0; }

// Under the pin the segments' edges lie half a segment either side of each multiple of 18.
int SegmentUnderPin(float angle) {
    const int n =
        static_cast<int>(std::floor((angle + SpinWeelManager::kSegmentWidth * 0.5f) / SpinWeelManager::kSegmentWidth));
    return ((n % SpinWeelManager::kSegments) + SpinWeelManager::kSegments) % SpinWeelManager::kSegments;
}

}  // namespace

SpinWeelManager* SpinWeelManager::instance = nullptr;

WheelStop SnapWheel(float angle) {
    // A long frame while braking used to leave a negative angle, whose remainder kept its sign
    // and whose segment lay outside the wheel: both are put right before snapping.
    float a = std::isfinite(angle) ? std::fmod(angle, 360.0f) : 0.0f;
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a = 0.0f;  // -tiny + 360 rounds to 360
    const float r = std::fmod(a, SpinWeelManager::kSegmentWidth);
    const float snapped = r >= SpinWeelManager::kSegmentWidth * 0.5f ? a - r + SpinWeelManager::kSegmentWidth : a - r;
    const int index =
        (static_cast<int>(snapped) / static_cast<int>(SpinWeelManager::kSegmentWidth)) % SpinWeelManager::kSegments;
    return {snapped, index};
}

void SpinWeelManager::Awake() { instance = this; }

void SpinWeelManager::Start() {
    gameManager = scene().FindObjectOfType<GameManager>();
    if (UIButton* b = StopButton.Get(); b && b->UI_Data) stopReady_ = b->UI_Data->Style.normal.background;
}

void SpinWeelManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool SpinWeelManager::OnMessage(std::string_view name) {
    return Dispatch(*this, name, {{"CloseWeel", &SpinWeelManager::CloseWeel}});
}

bool SpinWeelManager::OnUiEvent(std::string_view handler, GameObject& /*sender*/) {
    if (handler == "CloseWeel") {
        CloseWeel();
        return true;
    }
    if (handler == "InitWeelMode") {
        InitWeelMode();
        return true;
    }
    return false;
}

// ---- Operations ---------------------------------------------------------------------------

void SpinWeelManager::InitWeelMode() {
    if (GameManager* gm = gameManager ? gameManager.Get() : GameManager::instance) gm->gameMode = GameMode::ViewMenu;
    angleVelocity = 0;
    angleAcceleration = 0;
    angleCurrent = 0;
    actionState = ActionState::Start;
    lastSegment_ = 0;
    for (const ObjectRef& ref : ClosePanel)
        if (GameObject* o = ref.Get()) o->SetActive(false);
}

void SpinWeelManager::SetState(WeelButton::Init init) {
    if (init == WeelButton::Init::Start)
        StartWeel();
    else
        StopWeel();
}

void SpinWeelManager::StartWeel() {
    if (UIButton* b = StartButton.Get()) b->gameObject().SetActive(false);
    if (UIButton* b = StopButton.Get()) {
        // Braking left it in its pressed look; a new spin shows it ready to press.
        if (b->UI_Data && stopReady_) b->UI_Data->Style.normal.background = stopReady_;
        b->gameObject().SetActive(true);
    }
    actionState = ActionState::Spinning;
    angleVelocity = 0;
    angleAcceleration = kStartAcceleration;
    maxVelocity = kTopSpeed;
    factor = 1;
    prevTime = time = Time();
    lastSegment_ = SegmentUnderPin(angleCurrent);
}

void SpinWeelManager::StopWeel() {
    if (actionState != ActionState::Spinning) return;
    // The press may come before this pass's motion step: the wheel spins up to now first, so the
    // braking starts exactly at the press.
    Advance(Time());
    actionState = ActionState::Stoped;
    angleAcceleration = kBraking;
}

void SpinWeelManager::Advance(double now) {
    const double dt = now - prevTime;
    time = now;
    if (dt > 0) Integrate(dt);
    if (angleCurrent >= 360.0f || angleCurrent < 0.0f) {
        angleCurrent = std::fmod(angleCurrent, 360.0f);
        if (angleCurrent < 0.0f) angleCurrent += 360.0f;
    }
    prevTime = now;
}

void SpinWeelManager::Integrate(double seconds) {
    double v = angleVelocity, angle = angleCurrent, left = seconds;
    auto move = [&](double t, double a) {
        angle += v * t + 0.5 * a * t * t;
        v += a * t;
        left -= t;
    };
    if (actionState == ActionState::Stoped && angleAcceleration < 0.0f) {
        for (int stage = StageOf(angleVelocity); left > 0 && v > 0 && stage < 4; ++stage) {
            if (stage > 0) factor = kStageFactor[stage];
            const double a = static_cast<double>(angleAcceleration) * factor;
            if (a >= 0) {  // a zero factor brakes no more: coasting
                angle += v * left;
                left = 0;
                break;
            }
            const double toFloor = (v - kStageFloor[stage]) / -a;
            if (toFloor >= left) {
                move(left, a);
                break;
            }
            move(toFloor, a);
            v = kStageFloor[stage];
        }
        if (v < 0) v = 0;
    } else {
        const double a = static_cast<double>(angleAcceleration) * factor;
        if (a > 0 && v < maxVelocity) {
            const double toTop = (maxVelocity - v) / a;
            if (toTop >= left) {
                move(left, a);
            } else {
                move(toTop, a);
                v = maxVelocity;
            }
        } else if (a > 0) {
            v = maxVelocity;
        }
        if (left > 0) move(left, a > 0 ? 0.0 : a);
        if (v > maxVelocity) v = maxVelocity;
    }
    angleVelocity = static_cast<float>(v);
    angleCurrent = static_cast<float>(angle);
}

void SpinWeelManager::WeelRun(bool run) {
    if (run)
        Advance(Time());
    else
        prevTime = time;
    // Drawn only on the wheel's own screen: a wheel whose panel another screen hid keeps turning
    // without floating over that screen.
    if (UIPanel* panel = SpeenWeel.Get(); panel && !panel->gameObject().ActiveInHierarchy()) return;
    if (UIDrawTexture* face = texture_wheel.Get(); face && face->UI_Data)
        DrawTexture(face->UI_Data->Image, face->RectElement, angleCurrent);
    for (const Ref<UIDrawTexture>& ref : {texture_wheel_bg, texture_pin})
        if (UIDrawTexture* t = ref.Get(); t && t->UI_Data) DrawTexture(t->UI_Data->Image, t->RectElement, 0.0f);
    for (const Ref<UIButton>& ref : {StartButton, StopButton})
        if (UIButton* b = ref.Get(); b && b->UI_Data)
            DrawTexture(b->UI_Data->Style.normal.background, b->RectElement, 0.0f);
}

void SpinWeelManager::DrawTexture(const GuiTexture& texture, const GuiRect& rect, float angle) {
    ImmediateGui* gui = ImmediateGui::Of(scene());
    if (!gui || !texture) return;
    UIDrawTexture* face = texture_wheel.Get();
    const glm::vec2 pivot = face ? face->RectElement.Center() : rect.Center();
    const glm::mat3 saved = gui->Matrix();
    gui->RotateAroundPivot(angle, pivot);
    gui->DrawTexture(rect, texture);
    gui->SetMatrix(saved);
}

// ---- The GUI pass -------------------------------------------------------------------------

void SpinWeelManager::OnGUI() {
    if (layerTurned_) {
        layerTurned_ = false;
        return;
    }
    GuiStep();
}

void SpinWeelManager::LayerTurn() {
    GuiStep();
    layerTurned_ = true;
}

void SpinWeelManager::GuiStep() {
    switch (actionState) {
        case ActionState::Start:
            return;
        case ActionState::Spinning:
            factor = 1;
            WeelRun(true);
            Tick();
            return;
        case ActionState::Stoped:
            log().Error("*STOP*");
            if (UIButton* b = StopButton.Get(); b && b->UI_Data && StopPressed)
                b->UI_Data->Style.normal.background = StopPressed;
            WeelRun(true);
            Tick();
            if (angleVelocity <= 0.0f) {
                angleVelocity = 0;
                Settle();
            }
            return;
        case ActionState::Stop:
            WeelRun(false);
            return;
    }
}

void SpinWeelManager::Settle() {
    actionState = ActionState::Stop;
    const WheelStop stop = SnapWheel(angleCurrent);
    angleCurrent = stop.angle;
    log().Error("-> INDEX:\t" + std::to_string(stop.index));
    const int payout = Payout(stop.index);
    if (ScoreManager* score = ScoreManager::instance) score->SetPartyCoinsCount(payout);
    PlayCue("Sound_WheelWin");
    ViewText(payout);
    // The spin is spent in the stored settings, written at the frame's end: the payout goes to the
    // disk first, so that a kill between the two writes leaves the spin to play again, never a spent
    // spin unpaid.
    SaveTableNow(scene());
    Invoke("CloseWeel", kResultTime);
}

int SpinWeelManager::Payout(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= coinsCount.size()) {
        log().Error("SpinWeelManager: segment " + std::to_string(index) + " has no payout; it pays 0");
        return 0;
    }
    return coinsCount[static_cast<size_t>(index)];
}

// One click of the pin for each segment edge that passed it since the last pass.
void SpinWeelManager::Tick() {
    const int segment = SegmentUnderPin(angleCurrent);
    if (segment == lastSegment_) return;
    lastSegment_ = segment;
    PlayCue("Sound_WheelTick");
}

void SpinWeelManager::PlayCue(std::string_view cue) const {
    if (SoundManager* sound = SoundManager::instance) sound->PlayCue(cue);
}

void SpinWeelManager::ViewText(int coins) {
    UILabel* label = ViewerText.Get();
    if (!label) return;
    label->gameObject().SetActive(true);
    if (label->UI_Data) label->UI_Data->Text = "You just won " + std::to_string(coins) + " coins!";
    log().Info("Spin Reward");
    if (!scene().HasApp()) return;
    StoredSettings& settings = app().settings();
    if (settings.GetString(SharedPreferences::SpinFromButton) == "true") {
        settings.AddInt(SharedPreferences::allowedSpins, -1, 0);
        settings.SetString(SharedPreferences::SpinFromButton, "false");
    }
}

void SpinWeelManager::CloseWeel() {
    if (UILabel* label = ViewerText.Get()) label->gameObject().SetActive(false);
    if (UIButton* b = StartButton.Get()) b->gameObject().SetActive(true);
    if (UIButton* b = StopButton.Get()) b->gameObject().SetActive(false);
    if (UIPanel* panel = SpeenWeel.Get()) {
        panel->gameObject().SetActive(false);
        for (const ObjectRef& ref : ClosePanel)
            if (GameObject* o = ref.Get()) o->SetActive(true);
    }
    if (GameManager* gm = gameManager ? gameManager.Get() : GameManager::instance) gm->gameMode = GameMode::Playing;
    actionState = ActionState::Start;
    log().Info("-> Calling Ads Spin Ends<-");
}

}  // namespace bt::game
