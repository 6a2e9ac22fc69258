// Loader behaviours of the first scene: load "MainGame" at once, or after one second on screen.
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class AsyncLoader : public Cloneable<AsyncLoader, Behaviour> {
public:
    void Start() override;

private:
    Task Load();
};

class AsyncLevelLoad : public Cloneable<AsyncLevelLoad, Behaviour> {
public:
    void Start() override;

private:
    Task LoadLevel();
};

}  // namespace bt::game
