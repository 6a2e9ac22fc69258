// Shared set-up for the retained-UI tests: a bare scene with a UI system, canvases, boxes
// placed by their bottom-left corner, and buttons that note their clicks by name.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/gui/UiSystem.h"
#include "support/TestSupport.h"

namespace bt::test {

class UiFixture : public ::testing::Test {
protected:
    BareScene s;
    UiSystem ui{s.scene};
    std::vector<std::string> clicks;

    GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0, GameObject* parent = nullptr) {
        GameObject& o = s.scene.CreateObject(name, parent);
        o.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    // A box at (x, y) of size (w, h) in canvas units from its parent's bottom-left corner.
    GameObject& MakeBox(const std::string& name, GameObject& parent, UiRect r, bool image = true) {
        GameObject& o = s.scene.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors({0.0f, 0.0f});
        rt.pivot = {0.0f, 0.0f};
        rt.anchoredPosition = r.min;
        rt.sizeDelta = r.Size();
        if (image) o.AddComponent<Image>().picture = name;
        return o;
    }
    Button& MakeButton(const std::string& name, GameObject& parent, UiRect r) {
        Button& b = MakeBox(name, parent, r).AddComponent<Button>();
        b.AddListener([this](GameObject& sender) { clicks.push_back(sender.name); });
        return b;
    }

    void Pointer(bool down, bool held, bool up, glm::vec2 p) { ui.ProcessPointer({down, held, up, p}); }
    void Tap(glm::vec2 p) { Pointer(true, false, true, p); }
};

}  // namespace bt::test
