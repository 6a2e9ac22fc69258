// Which platform and device family the game runs on, and the per-platform settings picked by
// their platform ending: a caller names a family ("leaderboard_") and gets the field of that
// family for the running platform ("leaderboard_" + "android", "osx" or "iphone"). Fields are
// found through a name-to-field table. Only static members; the behaviour reads the platform
// and the settings when it wakes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/platform/AppServices.h"

namespace bt::game {

using PlatformValue = std::optional<std::string>;  // none: no value

// A type's fields by name: `fields` for instance fields, `staticFields` for static ones.
template <class T>
struct FieldTable {
    std::span<const std::pair<std::string_view, PlatformValue T::*>> fields;
};
struct StaticFieldTable {
    std::span<const std::pair<std::string_view, PlatformValue*>> fields;
};

class CSGlobal : public Cloneable<CSGlobal, Behaviour> {
public:
    // The platform the engine reports; a desktop build reports LinuxPlayer until woken.
    static RuntimePlatform platform;

    // Per-platform settings, in declaration order (values from the service settings).
    static PlatformValue tapjoy_appid_iphone, tapjoy_secret_iphone, tapjoy_action_iphone, tapjoy_currency_iphone;
    static PlatformValue tapjoy_appid_ipad, tapjoy_secret_ipad, tapjoy_action_ipad, tapjoy_currency_ipad;
    static PlatformValue tapjoy_appid_android, tapjoy_secret_android, tapjoy_action_android, tapjoy_currency_android;
    static PlatformValue leaderboard_iphone, leaderboard_iphone_paid;
    static PlatformValue leaderboard_ipad, leaderboard_ipad_paid;
    static PlatformValue leaderboard_android;
    static PlatformValue leaderboard_amazon, leaderboard_amazon_paid;
    static PlatformValue leaderboard_amazonhd, leaderboard_amazonhd_paid;
    static PlatformValue leaderboard_osx;

    static StaticFieldTable StaticFields();

    void Awake() override;  // the platform from the engine, the fields from the settings

    static bool IsIOS() { return platform == RuntimePlatform::IPhonePlayer; }
    static bool IsAndroid() { return platform == RuntimePlatform::Android; }
    static bool IsOSX() { return platform == RuntimePlatform::OSXPlayer; }
    static bool IsIphone() { return false; }
    static bool IsIphone5() { return false; }
    static bool IsIpad() { return false; }
    static bool IsAmazon() { return false; }
    static bool IsAmazonHD() { return false; }
    static bool IsAmazonOS() { return false; }
    static bool IsPaidVersion() { return false; }
    static bool IsFreeVersion() { return true; }
    static bool IsVersion2Tapjoy() { return IsAndroid() || IsIOS(); }

    // "android", "osx" or "iphone" (every other platform).
    static std::string_view PlatformEnding();

    // The static field of T named `name` + the platform ending, when it exists and holds a value.
    template <class T>
    static PlatformValue GetStaticValByPlatform(std::string_view name) {
        return Pick(T::StaticFields(), name);
    }
    // The same for a field of `o`'s type, read from `o`.
    template <class T>
    static PlatformValue GetValByPlatform(const T& o, std::string_view name) {
        const std::string full = FullName(name);
        for (const auto& [field, member] : T::Fields().fields)
            if (field == full) return o.*member;
        return std::nullopt;
    }

    static PlatformValue Pick(const StaticFieldTable& table, std::string_view name);

private:
    static std::string FullName(std::string_view name);
};

}  // namespace bt::game
