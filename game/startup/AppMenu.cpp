// The notice names the behaviour, so a log shows that start-up got this far.
#include "game/startup/AppMenu.h"

namespace bt::game {

AppMenu* AppMenu::instance = nullptr;
std::string AppMenu::UserName = "Anonymous";

void AppMenu::Awake() {
    instance = this;
    gameObject().dontDestroyOnLoad = true;
}

void AppMenu::Start() { log().Info("AppMenu started"); }

void AppMenu::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace bt::game
