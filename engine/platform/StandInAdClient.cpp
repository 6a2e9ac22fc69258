// The stand-in ad client: its state changes and events run as jobs on one worker thread, in
// order of due time, so events come out in the order they happen. Loads asked for while one is
// pending or ready are merged into it, so a load never reports twice.
#include "engine/platform/StandInAdClient.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

namespace bt {
namespace {

// Plays the part of an ad network by keeping one slot of state per ad format and turning requests
// and answers into events for the subscribers. A request marks its slot and, when simulated, posts
// a timed job; when scripted, the slot waits until Answer posts one. The worker takes the jobs off
// a heap, and Apply checks each answer against the slot, changes it and reports the events. The
// slots and jobs share one mutex, which is released before handlers run, so a handler may ask for
// the next load.
constexpr AdFormat kFormats[] = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo};

// The standard heap keeps its greatest element in front, so "greater" here means due earlier.
// Equal times fall back to posting order: of (due 5, order 1) and (due 5, order 2) the first runs
// first.
bool LaterJob(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }

std::chrono::steady_clock::time_point After(double seconds) {
    return std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(std::max(seconds, 0.0)));
}

}  // namespace

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::RewardedVideo:
            return "rewarded";
    }
    return "banner";
}

std::string_view AdAnswerName(AdAnswer answer) {
    // Indexed by the enum's value, so the names must stay in the order AdAnswer declares.
    static constexpr std::string_view names[] = {"loaded", "failed", "opened", "closed", "rewarded"};
    return names[static_cast<size_t>(answer)];
}

std::optional<AdAnswer> ParseAdAnswer(std::string_view text) {
    for (AdAnswer a : {AdAnswer::Loaded, AdAnswer::Failed, AdAnswer::Opened, AdAnswer::Closed, AdAnswer::Rewarded})
        if (AdAnswerName(a) == text) return a;
    return std::nullopt;
}

std::optional<AdFormat> ParseAdFormat(std::string_view text) {
    for (AdFormat f : kFormats)
        if (AdFormatName(f) == text) return f;
    return std::nullopt;
}

StandInAdClient::StandInAdClient(Mode mode, Timing timing)
    : mode_(mode), timing_(timing), worker_([this] { WorkerLoop(); }) {}

StandInAdClient::~StandInAdClient() {
    {
        // Set under the lock, so the worker cannot miss it between checking the flag and going to
        // sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Waits for a job that is already running; jobs still queued are dropped unreported.
    worker_.join();
}

AdSubscription StandInAdClient::Subscribe(Handler handler) {
    std::lock_guard lock(handlersMutex_);
    const AdSubscription id = nextSubscription_++;
    handlers_.emplace(id, std::move(handler));
    return id;
}

void StandInAdClient::Unsubscribe(AdSubscription subscription) {
    // Report holds this mutex while it calls handlers, so once this returns the handler is neither
    // running nor called again. For the same reason a handler must not subscribe or unsubscribe:
    // its thread would lock the mutex twice.
    std::lock_guard lock(handlersMutex_);
    handlers_.erase(subscription);
}

void StandInAdClient::Initialize(const AdClientProperties&) {
    std::lock_guard lock(mutex_);
    // Only Describe reads this flag; loads and shows do not wait for it.
    initialized_ = true;
}

// ---- Requests from the game (main thread) -------------------------------------------------

void StandInAdClient::ShowBanner(const std::string&, AdSize, AdPosition, int, const std::string&) {
    RequestLoad(AdFormat::Banner);
}

void StandInAdClient::DestroyBanner(const std::string&) {
    std::lock_guard lock(mutex_);
    Slot& banner = SlotOf(AdFormat::Banner);
    // A simulated load still queued then finds nothing pending and reports nothing, unless the
    // banner was asked for again meanwhile.
    banner.loadPending = banner.ready = banner.open = false;
}

void StandInAdClient::LoadInterstitial(const std::string&) { RequestLoad(AdFormat::Interstitial); }
void StandInAdClient::LoadRewardedVideo(const std::string&) { RequestLoad(AdFormat::RewardedVideo); }

bool StandInAdClient::IsInterstitialReady() {
    std::lock_guard lock(mutex_);
    return SlotOf(AdFormat::Interstitial).ready;
}

bool StandInAdClient::IsRewardedVideoReady() {
    std::lock_guard lock(mutex_);
    return SlotOf(AdFormat::RewardedVideo).ready;
}

void StandInAdClient::ShowInterstitial() { RequestShow(AdFormat::Interstitial); }
void StandInAdClient::ShowRewardedVideo() { RequestShow(AdFormat::RewardedVideo); }

void StandInAdClient::RequestLoad(AdFormat format) {
    {
        std::lock_guard lock(mutex_);
        Slot& slot = SlotOf(format);
        // Counts merged requests too, so it can exceed the number of loads that report.
        ++slot.loadsRequested;
        if (slot.loadPending || slot.ready) return;
        slot.loadPending = true;
    }
    // Posted after the block above has released the mutex, because Post locks it again.
    if (mode_ == Mode::Simulated)
        Post(
            timing_.loadSeconds, [this, format] { Apply(format, AdAnswer::Loaded); }, false);
}

void StandInAdClient::RequestShow(AdFormat format) {
    {
        std::lock_guard lock(mutex_);
        Slot& slot = SlotOf(format);
        if (!slot.ready || slot.open || slot.showPending) return;  // a real client ignores it too
        // One load pays for one show. The slot is free from here on, so the next ad can be loaded
        // while this one is still open.
        slot.ready = false;
        slot.showPending = true;
        ++slot.shows;
    }
    if (mode_ == Mode::Simulated)
        Post(
            timing_.openSeconds, [this, format] { Apply(format, AdAnswer::Opened); }, false);
}

// Scripted, this returns after the handlers have heard of the closing; simulated, it returns at
// once and the event follows from the worker.
void StandInAdClient::PlayerClosedAd(AdFormat format) {
    Post(
        0.0, [this, format] { Apply(format, AdAnswer::Closed); }, mode_ == Mode::Scripted);
}

double StandInAdClient::RewardSecondsLeft() const {
    std::lock_guard lock(mutex_);
    // Scripted mode never sets the timer, so there the result is always -1.
    if (!rewardDue_ || !SlotOf(AdFormat::RewardedVideo).open) return -1.0;
    const double left = std::chrono::duration<double>(*rewardDue_ - std::chrono::steady_clock::now()).count();
    // The time may have passed before the worker gets to pay; that reads as 0, not as the -1 of no
    // timer.
    return std::max(left, 0.0);
}

std::string StandInAdClient::Answer(AdFormat format, AdAnswer answer) {
    // Shared with the job, so the string still exists for it if Post stops waiting early because
    // the client is stopping.
    auto verdict = std::make_shared<std::string>();
    Post(
        0.0, [this, format, answer, verdict] { *verdict = Apply(format, answer); }, true);
    return *verdict;
}

void StandInAdClient::Drain() {
    // A job may post another that is due at once (a video that pays as it opens): wait for those too.
    for (;;) {
        // An empty job due now sorts behind those already due, so waiting for it waits for them as
        // well. Jobs due in the future do not hold it up.
        Post(
            0.0, [] {}, true);
        std::lock_guard lock(mutex_);
        const SteadyTime now = std::chrono::steady_clock::now();
        if (std::none_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.due <= now; })) return;
    }
}

nlohmann::json StandInAdClient::Describe() const {
    std::lock_guard lock(mutex_);
    nlohmann::json out = {{"initialized", initialized_}};
    for (AdFormat f : kFormats) {
        const Slot& s = SlotOf(f);
        out[std::string(AdFormatName(f))] = {{"requested", s.loadsRequested},
                                             {"pending", s.loadPending},
                                             {"ready", s.ready},
                                             {"shows", s.shows},
                                             {"open", s.open}};
    }
    return out;
}

// ---- The worker ---------------------------------------------------------------------------

void StandInAdClient::Post(double delay, std::function<void()> run, bool wait) {
    auto finished = std::make_shared<bool>(false);
    {
        std::lock_guard lock(mutex_);
        // The due time and the order number are taken under one lock, so jobs posted with the same
        // delay keep their posting order.
        const SteadyTime due = After(delay);
        auto job = [this, run = std::move(run), finished] {
            run();
            // Locked only after run() has returned, since the job itself may lock this mutex
            // through Apply.
            std::lock_guard done(mutex_);
            *finished = true;
            done_.notify_all();
        };
        jobs_.push_back({due, nextOrder_++, std::move(job)});
        std::push_heap(jobs_.begin(), jobs_.end(), LaterJob<Job, Job>);
    }
    wake_.notify_all();
    if (!wait) return;
    std::unique_lock lock(mutex_);
    // Several callers may wait on this one condition, so each checks its own flag. A job that
    // finished before the wait began is seen without sleeping.
    done_.wait(lock, [&] { return *finished || stopping_; });
}

void StandInAdClient::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_) return;
        if (jobs_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // A copy, because jobs_ may change while the wait below has the mutex released.
        const SteadyTime due = jobs_.front().due;
        if (std::chrono::steady_clock::now() < due) {
            // A new job also wakes this, and the loop then looks at the front again, so a job due
            // sooner is not kept waiting behind a later one.
            wake_.wait_until(lock, due);
            continue;
        }
        std::pop_heap(jobs_.begin(), jobs_.end(), LaterJob<Job, Job>);
        Job job = std::move(jobs_.back());
        jobs_.pop_back();
        lock.unlock();
        job.run();
        lock.lock();
    }
}

// Runs only in jobs on the worker, so answers are applied one at a time. An answer that does not
// fit returns its reason before anything has changed.
std::string StandInAdClient::Apply(AdFormat format, AdAnswer answer) {
    std::vector<std::pair<std::string_view, std::string>> events;
    {
        std::lock_guard lock(mutex_);
        Slot& s = SlotOf(format);
        const bool video = format == AdFormat::RewardedVideo;
        switch (answer) {
            case AdAnswer::Loaded:
                if (!s.loadPending) return "no load was asked for";
                s.loadPending = false;
                s.ready = true;
                events.emplace_back(AdEvents::Loaded, "");
                break;
            case AdAnswer::Failed:
                if (!s.loadPending) return "no load was asked for";
                s.loadPending = false;
                events.emplace_back(AdEvents::FailedToLoad, kFailureMessage);
                break;
            case AdAnswer::Opened:
                // A banner opens when the player clicks it; the others when a shown ad comes up.
                if (format == AdFormat::Banner ? !s.ready || s.open : !s.showPending) return "no ad was shown";
                s.showPending = false;
                s.open = true;
                // Each opening may pay once, so the mark of the previous video is cleared.
                s.rewarded = false;
                events.emplace_back(AdEvents::Opened, "");
                if (video) {
                    events.emplace_back(AdEvents::Started, "");
                    if (mode_ == Mode::Simulated) rewardDue_ = After(timing_.videoSeconds);
                }
                break;
            case AdAnswer::Closed:
                if (!s.open) return "no ad is open";
                s.open = false;
                if (video) rewardDue_.reset();
                events.emplace_back(AdEvents::Closed, "");
                break;
            case AdAnswer::Rewarded:
                if (!video) return "only rewarded videos pay";
                if (!s.open) return "no video is open";
                if (s.rewarded) return "the open video has paid already";
                s.rewarded = true;
                rewardDue_.reset();
                if (mode_ == Mode::Simulated) events.emplace_back(AdEvents::Completed, "");
                events.emplace_back(AdEvents::Rewarded, kRewardMessage);
                break;
        }
    }
    // Posted after the reward time was set, so the job is never due before it and RewardIfDue does
    // not turn away its own timer.
    if (answer == AdAnswer::Opened && format == AdFormat::RewardedVideo && mode_ == Mode::Simulated)
        Post(
            timing_.videoSeconds, [this] { RewardIfDue(); }, false);
    for (const auto& [event, message] : events) Report(format, event, message);
    return {};
}

// The video's timer: a video closed meanwhile, or closed and opened again, is not paid by it.
void StandInAdClient::RewardIfDue() {
    {
        // A video opened at 10 s, closed at 12 and opened again at 13 is due at 18 with the
        // default 5 s. The first timer fires at 15, finds 15 < 18 and leaves the payment to the
        // second.
        std::lock_guard lock(mutex_);
        if (!rewardDue_ || std::chrono::steady_clock::now() < *rewardDue_) return;
    }
    // Called with the mutex released, as Apply locks it. The video cannot close in between, since
    // closings are applied on this same thread.
    Apply(AdFormat::RewardedVideo, AdAnswer::Rewarded);
}

void StandInAdClient::Report(AdFormat format, std::string_view event, const std::string& message) {
    std::lock_guard lock(handlersMutex_);
    const std::string name(event);
    // The map is ordered by id, so handlers are called in the order they subscribed.
    for (auto& [id, handler] : handlers_) handler(format, name, message);
}

}  // namespace bt
