// The small menu and screen behaviours: group switches, mode setters, timed closes, the
// rate-for-coins button, the free-coin alert after an ad and the rating prompt's holder.
#include "engine/platform/App.h"
#include "game/menus/CloseThroughTime.h"
#include "game/menus/DisableEnableMenu.h"
#include "game/menus/EnableDisableGo.h"
#include "game/menus/MenuLinks.h"
#include "game/menus/MenuPanelButton.h"
#include "game/menus/RateUS.h"
#include "game/menus/SetGameMode.h"
#include "game/menus/ShowFreeCoin.h"
#include "game/menus/ViewAdInClose.h"
#include "game/persistence/ReadWriteDataManager.h"
#include "game/progression/ScoreManager.h"
#include "game/services/GameSettings.h"
#include "game/table/GameManager.h"

namespace bt::game {

void DisableEnableMenu::SetPress() {
    app().settings().SetInt("rateCounter", app().settings().GetInt("rateCounterAtNormal", 0));
    SetAllActive(OpenMenu, true);
    SetAllActive(ClosedMenu, false);
}

void SetGameMode::OnEnable() {
    if (GameManager::instance) GameManager::instance->gameMode = static_cast<GameMode>(setMode);
}

void SetGameMode::OnDisable() {
    if (GameManager::instance) GameManager::instance->gameMode = GameMode::Playing;
}

void EnableDisableGo::OnEnable() { SetAllActive(EnableObjects, true); }
void EnableDisableGo::OnDisable() { SetAllActive(EnableObjects, false); }

void CloseThroughTime::OnEnable() {
    if (GameObject* rate = rateUsButton.Get()) {
        const StoredSettings& settings = app().settings();
        rate->SetActive(settings.GetString("RateUsDone") != "true" &&
                        settings.GetString("CanshowCustomPopup") == "YES");
    }
    // A close still pending from an earlier showing (closed by hand since) is not this one's.
    CancelInvoke("Close");
    Invoke("Close", time);
}

void PayForRating(App& app, Scene& scene) {
    app.settings().SetString("RateUsDone", "true");
    OpenLinkSetting(app, settings::kPackageURL);
    if (ScoreManager::instance) ScoreManager::instance->SetPartyCoinsCount(200);
    SaveTableNow(scene);  // the mark is in the stored settings already: the coins go with it
}

void ShowFreeCoin::SetPress() { PayForRating(app(), scene()); }

bool ViewAdInClose::g_firstRun = false;

void ViewAdInClose::OnDisable() {
    log().Error("***AD MANAGER INSTANCE***");
    if (g_firstRun) {
        if (GameObject* alert = freeCoinAlert.Get()) alert->SetActive(true);
    } else {
        g_firstRun = true;
    }
}

RateUS* RateUS::instance_ = nullptr;

RateUS* RateUS::Instance(const Scene& scene) {
    if (!instance_) instance_ = scene.FindObjectOfType<RateUS>(/*includeInactive=*/true);
    return instance_;
}

void RateUS::Start() {
    if (GameObject* rate = Rate.Get()) rate->SetActive(false);
}

void RateUS::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void RateUS::RateUSEnable() {
    if (GameObject* rate = Rate.Get()) rate->SetActive(true);
}

}  // namespace bt::game
