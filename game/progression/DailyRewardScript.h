// Spins of the wheel: one free spin on the first start of each calendar day (the device's local
// date), more bought for 20 coins, a badge with the count, the spin button and the offer to buy.
// The stored settings are the whole state; the object holds nothing between frames.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"

namespace bt::game {

// What the daily check does with the stored date, for a start at `now`.
enum class DailyLogin {
    FirstStart,  // nothing stored yet: a first day
    NextDay,     // the calendar day after the stored one: one more consecutive day
    Break,       // two or more calendar days later: a first day again
    SameDay,     // the same day, or the clock went back: nothing changes
    Unreadable,  // the stored text is no date: today becomes a first day, granted nothing
};
DailyLogin ClassifyDailyLogin(std::string_view stored, const LocalDateTime& now);

class DailyRewardScript : public Cloneable<DailyRewardScript, Behaviour> {
public:
    static constexpr int kSpinPrice = 20;  // coins

    ObjectRef PrizeManager;  // the object that carries the prize manager
    ObjectRef GetASpin;      // the offer to buy a spin
    ObjectRef coinShop;      // the coin shop, when the purse cannot pay
    ObjectRef Notif;         // the spin-count badge; its first child shows the count
    ObjectRef wheel;         // the wheel's entry button, shown while spins are held
    ObjectRef buySpin;       // in the entry's place while no spin is held: opens the offer

    void Start() override { CheckDailyLoginStatus(); }
    void Update() override { showSpins(); }

    void CheckDailyLoginStatus();
    void showSpins();
    void GiveASpin();
    void StartSpin();
    void GetASpingBtns(int id);

    int AllowedSpins() const;

private:
    void Show(const ObjectRef& ref, bool shown) const;
};

}  // namespace bt::game
