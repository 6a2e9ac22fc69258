// The ad client this build ships with: no network, no ads of its own. It keeps a real client's
// state (loads asked for, ads ready, the ad open) and reports every event from its worker
// thread. Simulated, it answers by itself after short delays (the window); scripted, it does
// nothing on its own and every network answer comes from Answer (headless runs and tests), each
// delivered before Answer returns so a run does not depend on thread timing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/AdClient.h"

namespace bt {

// What a script (or a test) can make the network do.
enum class AdAnswer { Loaded, Failed, Opened, Closed, Rewarded };
std::string_view AdAnswerName(AdAnswer answer);  // "loaded", "failed", ...
std::optional<AdAnswer> ParseAdAnswer(std::string_view text);
std::optional<AdFormat> ParseAdFormat(std::string_view text);  // "banner", "interstitial", "rewarded"

// How long the simulated network takes.
struct StandInAdTiming {
    double loadSeconds = 1.5;   // a load asked for completes after this
    double openSeconds = 0.25;  // a shown ad opens after this
    double videoSeconds = 5.0;  // a rewarded video plays this long before it pays
};

class StandInAdClient final : public AdClient {
public:
    enum class Mode { Scripted, Simulated };
    using Timing = StandInAdTiming;
    static constexpr const char* kFailureMessage = "stand-in: no fill";
    static constexpr const char* kRewardMessage = "reward 1";

    explicit StandInAdClient(Mode mode, Timing timing = {});
    ~StandInAdClient() override;
    StandInAdClient(const StandInAdClient&) = delete;
    StandInAdClient& operator=(const StandInAdClient&) = delete;

    Mode GetMode() const { return mode_; }

    AdSubscription Subscribe(Handler handler) override;
    void Unsubscribe(AdSubscription subscription) override;
    void Initialize(const AdClientProperties& properties) override;
    void ShowBanner(const std::string& unitId, AdSize size, AdPosition position, int marginY,
                    const std::string& instanceName) override;
    void DestroyBanner(const std::string& instanceName) override;
    void LoadInterstitial(const std::string& unitId) override;
    bool IsInterstitialReady() override;
    void ShowInterstitial() override;
    void LoadRewardedVideo(const std::string& unitId) override;
    bool IsRewardedVideoReady() override;
    void ShowRewardedVideo() override;

    bool DrawsOwnAds() const override { return false; }
    void PlayerClosedAd(AdFormat format) override;
    double RewardSecondsLeft() const override;

    // The network's answer, as a script gives it. Empty when it was reported; otherwise why it
    // does not fit the client's state (no load asked for, nothing open, ...) and nothing happened.
    // Waits until the handlers have been called.
    std::string Answer(AdFormat format, AdAnswer answer);

    // Waits until every event due so far has been reported (tests).
    void Drain();

    // {"initialized": b, "banner": {...}, "interstitial": {...}, "rewarded": {...}}: loads asked
    // for, whether one is pending, ready or open. Never names a unit id.
    nlohmann::json Describe() const;

private:
    struct Slot {
        int loadsRequested = 0;
        int shows = 0;
        bool loadPending = false;
        bool ready = false;        // loaded, not shown yet (banners: loaded and on screen)
        bool showPending = false;  // shown, not open yet
        bool open = false;
        bool rewarded = false;  // the open video has paid
    };
    using SteadyTime = std::chrono::steady_clock::time_point;
    struct Job {
        SteadyTime due;
        uint64_t order;
        std::function<void()> run;
    };

    Slot& SlotOf(AdFormat format) { return slots_[static_cast<size_t>(format)]; }
    const Slot& SlotOf(AdFormat format) const { return slots_[static_cast<size_t>(format)]; }
    void RequestLoad(AdFormat format);
    void RequestShow(AdFormat format);
    // Runs `run` on the worker after `delay` seconds; scripted calls wait for it.
    void Post(double delay, std::function<void()> run, bool wait);
    // On the worker: applies an answer to the state (under the lock) and reports its events.
    std::string Apply(AdFormat format, AdAnswer answer);
    void RewardIfDue();
    void Report(AdFormat format, std::string_view event, const std::string& message);
    void WorkerLoop();

    const Mode mode_;
    const Timing timing_;

    mutable std::mutex mutex_;  // state and jobs
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<Job> jobs_;  // a heap by (due, order)
    uint64_t nextOrder_ = 0;
    bool stopping_ = false;
    bool initialized_ = false;
    Slot slots_[3];
    std::optional<SteadyTime> rewardDue_;

    std::mutex handlersMutex_;  // held while handlers run
    std::map<AdSubscription, Handler> handlers_;
    AdSubscription nextSubscription_ = 1;

    std::thread worker_;  // last: starts once everything above exists
};

}  // namespace bt
