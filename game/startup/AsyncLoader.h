// Loader behaviours of the first scene: load "MainGame" in the background at once, or after one
// second on screen (AsyncLevelLoad, which the first scene holds). Each waits for its load to
// finish; the loader scene goes with it.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace bt {
class SceneLoad;
}

namespace bt::game {

inline constexpr const char* kLoadedScene = "MainGame";

class AsyncLoader : public Cloneable<AsyncLoader, Behaviour> {
public:
    ObjectRef PlayHavenManagerRequester;  // set with the scene; not used by code
    ObjectRef PlayHavenManagerRequester_moregames;

    void Start() override;
    float Progress() const;  // of the load, 0 to 1

private:
    Task Load();
    std::shared_ptr<const SceneLoad> load_;
};

class AsyncLevelLoad : public Cloneable<AsyncLevelLoad, Behaviour> {
public:
    static constexpr double kPauseSeconds = 1.0;  // the first scene's time on screen before the load

    void Start() override;
    // The first half is the pause, the second the load.
    float Progress() const;

private:
    Task LoadLevel();
    double startTime_ = 0;
    std::shared_ptr<const SceneLoad> load_;
};

}  // namespace bt::game
