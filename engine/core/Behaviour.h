// Base of the game's behaviours: delayed calls and messages by name, timed sequences, lookups.
// A behaviour names its message handlers in a small table:
//   bool OnMessage(std::string_view m) override { return Dispatch(*this, m, {{"SetPress", &Bell::SetPress}}); }
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace bt {

class Behaviour : public Component {
public:
    // Delayed call of one of this behaviour's named handlers, `delay` game seconds from now.
    void Invoke(std::string name, double delay) { scene().Invoke(*this, std::move(name), delay); }
    void CancelInvoke(std::string_view name = {}) { scene().CancelInvoke(*this, name); }
    bool IsInvoking(std::string_view name = {}) const { return scene().IsInvoking(*this, name); }

    void StartCoroutine(Task task) { scene().StartTask(*this, std::move(task)); }
    void StopAllCoroutines() { scene().StopTasks(*this); }

    double Time() const { return scene().Time(); }
    Log& log() const { return scene().log(); }

    template <class T>
    T* FindObjectOfType() const {
        return scene().FindObjectOfType<T>();
    }

protected:
    template <class T>
    using Handler = std::pair<std::string_view, void (T::*)()>;

    template <class T>
    static bool Dispatch(T& self, std::string_view name, std::initializer_list<Handler<T>> table) {
        for (const auto& [key, method] : table)
            if (key == name) {
                (self.*method)();
                return true;
            }
        return false;
    }
};

}  // namespace bt
