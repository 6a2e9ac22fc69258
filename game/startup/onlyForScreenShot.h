// A developer aid for screenshots: a tiny "capture" button at the left edge (and F12) writes the
// screen at four times its resolution to "Assets/Screenshot<n>.png" in the data folder, n the
// next number not taken, never over an existing file. Off unless the app runs with developer
// tools on.
#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/core/Behaviour.h"
#include "engine/gui/ImmediateGui.h"

namespace bt::game {

class onlyForScreenShot : public Cloneable<onlyForScreenShot, Behaviour> {
public:
    static constexpr GuiRect kButton{1, 690, 10, 10};  // GUI pixels
    static constexpr int kSuperSize = 4;

    int32_t counter = 0;  // the number the next screenshot tries first

    void Start() override { counter = 0; }
    void Update() override;  // F12
    void OnGUI() override;   // the button
    void Capture();

    // "<data>/Assets/Screenshot<n>.png".
    static std::filesystem::path ShotPath(const std::filesystem::path& dataFolder, int32_t n);

private:
    bool On() const;
};

}  // namespace bt::game
