// Shared set-up for the screen framework tests: a bare scene with a GUI context, an
// orthographic UI camera carrying the manager (one world unit is one reference pixel
// vertically), elements placed by their reference GUI corner, and the app's frames.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/platform/Input.h"
#include "game/screen/UIBase.h"
#include "game/screen/UIManager.h"
#include "support/TestSupport.h"

namespace bt::test {

class ScreenFixture : public ::testing::Test {
protected:
    ScreenFixture() {
        s.loop.gui = &gui;
        s.loop.input = &input;
        s.loop.screenSize = screen;
    }

    BareScene s;
    ImmediateGui gui{s.scene};
    Input input;
    glm::ivec2 screen{640, 1136};

    void SetScreen(int w, int h) {
        screen = {w, h};
        gui.SetScreenSize(screen);
        s.loop.screenSize = screen;
        Camera::SetScreenSizeAll(s.scene, w, h);
    }

    game::UIManager& MakeManager(glm::vec2 target = {640.0f, 1136.0f}) {
        GameObject& o = s.scene.CreateObject("UICamera");
        o.transform().localPosition = {0.0f, 0.0f, -10.0f};
        o.AddComponentWith<Camera>([&](Camera& c) {
            c.orthographic = true;
            c.orthographicSize = target.y * 0.5f;
        });
        Camera::SetScreenSizeAll(s.scene, screen.x, screen.y);
        return o.AddComponentWith<game::UIManager>([&](game::UIManager& m) { m.TargetResolution = target; });
    }

    // An element whose object sits at local (x, y, z); with the fixture's camera and an
    // unparented object, reference GUI point (gx, gy) is local (gx, -gy).
    template <class T>
    T& Make(const std::string& name, glm::vec3 local, const std::function<void(T&)>& configure = {},
            GameObject* parent = nullptr) {
        GameObject& o = s.scene.CreateObject(name, parent);
        o.transform().localPosition = local;
        return o.AddComponentWith<T>([&](T& e) {
            e.UI_Data.emplace();
            if (configure) configure(e);
        });
    }

    // One frame of the app's phases, with the GUI context around the GUI pass.
    void Frame() { s.Frame(); }
    void Frames(int n) { s.Frames(n); }
    // A quick tap at a GUI point (top-left), down this frame and up the next, then both frames.
    void Tap(glm::vec2 gui) {
        const glm::vec2 p{gui.x, static_cast<float>(screen.y) - gui.y};
        input.PointerDown(p);
        input.PointerUp(p);
        Frames(2);
    }

    static std::vector<float> Keys() {
        std::vector<float> keys;
        for (const auto& [key, element] : game::UIManager::GUIElements) keys.push_back(key);
        return keys;
    }
};

}  // namespace bt::test
