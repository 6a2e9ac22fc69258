// The machine intro: the controls and the pusher plate go, the table camera tilts up and zooms in
// over 15 steps, two parts of the machine flash through a list of materials, the camera returns
// and the controls and plate come back. Each run keeps its own angle, zoom and step count, so a
// second run started during the first one runs beside it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace bt {
class Camera;
}

namespace bt::game {

class CoinMachineAnimScript : public Cloneable<CoinMachineAnimScript, Behaviour> {
public:
    static constexpr int kZoomSteps = 15;
    static constexpr float kPitchStep = 0.8f;   // degrees a step
    static constexpr float kFovStep = 0.9333f;  // degrees a step

    std::vector<ObjectRef> Obj;     // machine parts; the first two flash
    std::vector<std::string> Anim;  // materials shown in turn
    Ref<Camera> myCam;              // the table camera
    ObjectRef UI;                   // holds the on-screen controls
    ObjectRef movingPlate;          // the pusher plate
    // When set, the controls come back at the end only while this object shows: a screen opened
    // during the intro that put the play panels away (the shop) keeps the controls away with them.
    ObjectRef UIShownWith;
    // The camera's pose at rest, which the zoom starts from and returns to.
    float restPitch = 30.0f;  // degrees about x
    float restFov = 42.0f;    // degrees, vertical

    void Start() override;
    bool OnUiEvent(std::string_view handler, GameObject& sender) override;

    void startAnim(bool delay);

private:
    Task Run();
    void Pose(float angle, float fov) const;
    void Flash(const std::string& material) const;
    // The plate's look goes and comes back; its body stays, or the coins on its shelf would fall
    // into it and be thrown out when it came back.
    void ShowPlate(bool shown) const;
    bool ControlsWanted() const;

    std::string original;  // the first part's material, before the first frame
    bool withDelay = false;
};

}  // namespace bt::game
