// The number is checked against the folder at every capture, so screenshots of earlier runs
// are never written over.
#include "game/startup/onlyForScreenShot.h"

#include <string>

#include "engine/platform/App.h"

namespace bt::game {

// Two triggers share one path: Update polls F12, OnGUI draws the button, and both end in Capture,
// which builds each candidate name with ShotPath.
std::filesystem::path onlyForScreenShot::ShotPath(const std::filesystem::path& dataFolder, int32_t n) {
    return dataFolder / "Assets" / ("Screenshot" + std::to_string(n) + ".png");
}

// HasApp is asked first, so app() is not reached in a scene that has none.
bool onlyForScreenShot::On() const { return scene().HasApp() && app().options().developerTools; }

void onlyForScreenShot::Update() {
    if (On() && app().input().GetKeyDown(Key::F12)) Capture();
}

void onlyForScreenShot::OnGUI() {
    if (!On()) return;
    ImmediateGui* gui = ImmediateGui::Of(scene());
    if (!gui) return;
    GuiStyle style;
    style.backgroundColor = {0.1f, 0.1f, 0.1f, 0.6f};
    style.fontSize = 8;
    if (gui->Button(kButton, "capture", style, GuiId{gameObject().Serial(), "capture"})) Capture();
}

void onlyForScreenShot::Capture() {
    const std::filesystem::path& folder = app().Services().DataFolder();
    // With an error_code, a check that fails reads as "not there" instead of throwing, which also
    // ends the loop.
    std::error_code ec;
    while (std::filesystem::exists(ShotPath(folder, counter), ec)) ++counter;
    app().Services().CaptureScreenshot(ShotPath(folder, counter), kSuperSize);
    // With 0 and 1 taken, this shot is 2 and the next tries 3.
    ++counter;
}

}  // namespace bt::game
