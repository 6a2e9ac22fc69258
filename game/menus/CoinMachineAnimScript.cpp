// All waits are game time; the angle and zoom are 32-bit sums, step by step.
#include "game/menus/CoinMachineAnimScript.h"

#include "engine/core/Camera.h"
#include "engine/render/Renderer.h"
#include "game/table/SoundManager.h"

namespace bt::game {

// Keeps the first part's material so that Run can put it back after the flashing. Run gives it to
// both flashing parts, so the second must start with the same one.
void CoinMachineAnimScript::Start() {
    withDelay = false;
    GameObject* first = Obj.empty() ? nullptr : Obj[0].Get();
    if (auto* r = first ? first->GetComponent<MeshRenderer>() : nullptr) original = r->material;
}

bool CoinMachineAnimScript::OnUiEvent(std::string_view handler, GameObject& /*sender*/) {
    if (handler == "startAnim") {
        startAnim(false);
        return true;
    }
    if (handler == "startAnimDelayed") {
        startAnim(true);
        return true;
    }
    return false;
}

// Run takes no argument and reads the choice from withDelay, so it must be set before the
// coroutine starts.
void CoinMachineAnimScript::startAnim(bool delay) {
    withDelay = delay;
    StartCoroutine(Run());
}

// The waits add up to 2.96 s plus 0.32 s for each material in Anim, and 1.5 s more with the delay.
Task CoinMachineAnimScript::Run() {
    if (withDelay) co_await WaitSeconds{1.5};
    if (GameObject* ui = UI.Get()) ui->SetActive(false);
    ShowPlate(false);
    if (SoundManager* sound = SoundManager::instance) sound->PlayCue("Sound_MachineIntro");
    co_await WaitSeconds{0.06};

    float angle = 0.0f, fov = 0.0f;
    for (int step = 0; step < kZoomSteps; ++step) {
        // After 15 steps angle is 12 and fov about 14, so from the default rest pose the pitch
        // goes from 30 to 18 degrees and the view from 42 to 28.
        angle += kPitchStep;
        fov += kFovStep;
        Pose(angle, fov);
        co_await WaitSeconds{0.08};
        log().Info("x");
    }

    for (const std::string& material : Anim) {
        co_await WaitSeconds{0.32};
        Flash(material);
    }
    co_await WaitSeconds{0.5};
    Flash(original);

    // Takes back the same steps, so the last pose is the rest pose but for float rounding.
    for (int step = 0; step < kZoomSteps; ++step) {
        angle -= kPitchStep;
        fov -= kFovStep;
        Pose(angle, fov);
        co_await WaitSeconds{0.08};
    }
    if (GameObject* ui = UI.Get(); ui && ControlsWanted()) ui->SetActive(true);
    ShowPlate(true);
}

bool CoinMachineAnimScript::ControlsWanted() const {
    const GameObject* peer = UIShownWith.Get();
    return !peer || peer->ActiveInHierarchy();
}

// Sets the pose from the rest values, not from the camera's present one, so runs side by side
// overwrite each other's pose and do not add up.
void CoinMachineAnimScript::Pose(float angle, float fov) const {
    Camera* cam = myCam.Get();
    if (!cam) return;
    cam->gameObject().transform().SetLocalEulerAngles({restPitch - angle, 0.0f, 0.0f});
    cam->fieldOfView = restFov - fov;
}

void CoinMachineAnimScript::Flash(const std::string& material) const {
    for (size_t i = 0; i < 2 && i < Obj.size(); ++i)
        if (GameObject* part = Obj[i].Get())
            if (auto* r = part->GetComponent<MeshRenderer>()) r->material = material;
}

void CoinMachineAnimScript::ShowPlate(bool shown) const {
    GameObject* plate = movingPlate.Get();
    if (!plate) return;
    for (MeshRenderer* r : plate->GetComponentsInChildren<MeshRenderer>()) r->visible = shown;
}

}  // namespace bt::game
