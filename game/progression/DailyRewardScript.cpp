// The daily check compares calendar days of the stored date and the device's local date now;
// dates are stored in the culture-free form of the exit time, and read in every form it reads.
#include "game/progression/DailyRewardScript.h"

#include <string>

#include "engine/gui/Text.h"
#include "engine/platform/App.h"
#include "game/persistence/ExitTime.h"
#include "game/persistence/ReadWriteDataManager.h"
#include "game/persistence/SharedPreferences.h"
#include "game/progression/PrizeManager.h"
#include "game/progression/ScoreManager.h"

namespace bt::game {
namespace {

int64_t DayNumber(const LocalDateTime& t) {
    LocalDateTime midnight{t.year, t.month, t.day, 0, 0, 0};
    return midnight.ToSeconds() / 86400;
}

}  // namespace

DailyLogin ClassifyDailyLogin(std::string_view stored, const LocalDateTime& now) {
    if (stored.empty()) return DailyLogin::FirstStart;
    const std::optional<LocalDateTime> then = ParseExitTime(stored);
    if (!then) return DailyLogin::Unreadable;
    const int64_t days = DayNumber(now) - DayNumber(*then);
    if (days == 1) return DailyLogin::NextDay;
    // Two calendar days later is always at least two whole days after any earlier time of day.
    if (days >= 2) return DailyLogin::Break;
    return DailyLogin::SameDay;
}

void DailyRewardScript::CheckDailyLoginStatus() {
    if (!scene().HasApp()) return;
    StoredSettings& s = app().settings();
    const std::string now = FormatExitTime(scene().clock().DeviceNow());
    log().Info("C->\t" + now);
    auto firstDay = [&](std::string_view received) {
        s.SetString(SharedPreferences::dailyLoginSavedDate, now);
        s.SetInt(SharedPreferences::dailyLoginDayNumber, 1);
        s.SetString(SharedPreferences::recievedDailyReward, received);
    };
    const std::string saved = s.GetString(SharedPreferences::dailyLoginSavedDate);
    switch (ClassifyDailyLogin(saved, scene().clock().DeviceNow())) {
        case DailyLogin::FirstStart:
        case DailyLogin::Break:
            firstDay("false");
            break;
        case DailyLogin::NextDay:
            s.SetString(SharedPreferences::dailyLoginSavedDate, now);
            s.AddInt(SharedPreferences::dailyLoginDayNumber, 1, 1);
            s.SetString(SharedPreferences::recievedDailyReward, "false");
            break;
        case DailyLogin::SameDay:
            break;
        case DailyLogin::Unreadable:
            // Left as it was, the text would block every later day; today counts as granted.
            log().Warning("dailyLoginSavedDate \"" + saved + "\" is not a date; the daily spin starts again tomorrow");
            firstDay("true");
            break;
    }
    log().Info("Current date: " + now);
    log().Info("Saved date: " + s.GetString(SharedPreferences::dailyLoginSavedDate));
    if (s.GetString(SharedPreferences::recievedDailyReward) == "false") {
        s.SetString(SharedPreferences::recievedDailyReward, "true");
        GiveASpin();
    }
}

int DailyRewardScript::AllowedSpins() const {
    return scene().HasApp() ? app().settings().GetInt(SharedPreferences::allowedSpins, 0) : 0;
}

void DailyRewardScript::GiveASpin() {
    if (scene().HasApp()) app().settings().AddInt(SharedPreferences::allowedSpins, 1, 0);
}

void DailyRewardScript::Show(const ObjectRef& ref, bool shown) const {
    if (GameObject* o = ref.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}

void DailyRewardScript::showSpins() {
    const int n = AllowedSpins();
    if (n < 0) return;
    Show(Notif, n > 0);
    Show(wheel, n > 0);
    Show(buySpin, n == 0);
    if (n == 0) return;
    if (GameObject* badge = Notif.Get())
        if (GameObject* child = badge->Child(0))
            if (auto* label = child->GetComponent<Text>()) label->text = std::to_string(n);
}

void DailyRewardScript::StartSpin() {
    if (AllowedSpins() <= 0) {
        Show(GetASpin, true);
        return;
    }
    GameObject* carrier = PrizeManager.Get();
    if (auto* prizes = carrier ? carrier->GetComponent<class PrizeManager>() : nullptr)
        prizes->showBonus();
    else
        log().Error("PrizeManager is not assigned!");
    app().settings().SetString(SharedPreferences::SpinFromButton, "true");
}

void DailyRewardScript::GetASpingBtns(int id) {
    if (id == 2) {
        Show(GetASpin, false);
        return;
    }
    if (id != 1) {
        log().Error("*ERROR* - Check");
        return;
    }
    ScoreManager* score = ScoreManager::instance;
    if (!score) {
        log().Error("ScoreManager is not found!");
        return;
    }
    if (score->GetCoinsCount() < kSpinPrice) {
        Show(GetASpin, false);
        if (coinShop)
            Show(coinShop, true);
        else
            log().Error("coinShop is not assigned!");
        return;
    }
    score->SetPartyCoinsCount(-kSpinPrice);
    app().settings().AddInt(SharedPreferences::allowedSpins, 1, 0);
    // The spin reaches the disk before its price, not at the frame's end: a kill between the two
    // writes then leaves a spin unpaid for, never 20 coins paid for nothing.
    app().settings().Save();
    SaveTableNow(scene());
    Show(GetASpin, false);
}

}  // namespace bt::game
