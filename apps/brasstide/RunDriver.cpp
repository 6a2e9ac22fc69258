// The script, autoplay and bell presses of a run.
#include "apps/brasstide/RunDriver.h"

#include <csignal>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "apps/brasstide/Options.h"
#include "apps/brasstide/Recorder.h"
#include "apps/brasstide/Series.h"
#include "apps/brasstide/StateDump.h"
#include "engine/platform/App.h"
#include "engine/platform/AtomicFile.h"
#include "game/startup/Game.h"

namespace bt::runner {

std::optional<ParsedScript> LoadRunScript(const RunOptions& o, std::string* error) {
    if (o.script.empty()) return ParsedScript{};
    std::string readError;
    auto text = ReadFile(o.script, &readError);
    if (!text) {
        *error = o.script + ": " + readError;
        return std::nullopt;
    }
    ParsedScript script = ParseScript(*text);
    if (script.error) {
        *error = o.script + ": " + script.error->message;
        return std::nullopt;
    }
    return script;
}

void Tap(App& app, glm::vec2 topLeft) {
    glm::vec2 p{topLeft.x, static_cast<float>(app.ScreenHeight()) - topLeft.y};
    app.input().PointerDown(p);
    app.input().PointerUp(p);
}

RunDriver::RunDriver(App& app, ParsedScript script, double autoplayRate, bool bell, uint64_t seed)
    : app_(app), script_(std::move(script)), autoplay_(autoplayRate), bell_(bell), random_(seed ^ 0x5eedf00dULL) {}

void RunDriver::Execute(const CommandBody& command, const std::string& text) {
    if (recorder_) recorder_->Command(text, command);
    std::visit(
        [&](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, TapCommand>) {
                Tap(app_, {c.x, c.y});
            } else if constexpr (std::is_same_v<C, PressCommand>) {
                app_.QueuePress(c.name);
            } else if constexpr (std::is_same_v<C, KeyCommand>) {
                app_.input().KeyDown(c.code);
            } else if constexpr (std::is_same_v<C, BackgroundCommand>) {
                app_.Pause();
                app_.clock.AdvanceRealTime(c.seconds);
                app_.Resume();
            } else if constexpr (std::is_same_v<C, ClockCommand>) {
                app_.clock.SetDevice(c.when);
            } else if constexpr (std::is_same_v<C, DumpCommand>) {
                dumps_.push_back(c.file);
            } else if constexpr (std::is_same_v<C, QuitCommand>) {
                app_.RequestQuit();
            } else if constexpr (std::is_same_v<C, AdCommand>) {
                AnswerAd(c);
            } else if constexpr (std::is_same_v<C, StoreCommand>) {
                if (auto* services = dynamic_cast<HeadlessAppServices*>(&app_.Services()))
                    services->StoreStandIn().Answer(c.result, c.product);
            } else if constexpr (std::is_same_v<C, KillCommand>) {
                // Once the settings write under way has landed, so that every run dies at the same
                // point: between two frames, with nothing of the next one saved.
                app_.settings().Flush();
                std::raise(SIGKILL);
            }
        },
        command);
}

void RunDriver::BeforeFrame(double t) {
    // The window may have changed the screen's size since the last frame.
    if (recorder_) recorder_->ScreenSize(app_.ScreenWidth(), app_.ScreenHeight());
    while (next_ < script_.commands.size() && script_.commands[next_].at <= t + 1e-9) {
        const ScriptCommand& cmd = script_.commands[next_++];
        Execute(cmd.body, cmd.text);
    }
    if (app_.QuitRequested()) return;
    if (autoplay_ > 0) {
        // Taps fall at k / rate game seconds, so a rate gives the same taps at any frame rate.
        while (static_cast<double>(autoplayTaps_ + 1) / autoplay_ <= t + 1e-9) {
            ++autoplayTaps_;
            if (auto p = game::AutoplayTapPoint(app_, random_)) Tap(app_, *p);
        }
    }
    // Pressed as `press NAME` would, in the frame after the charge got there.
    if (bell_)
        if (auto name = game::ChargedBell(app_)) Execute(PressCommand{*name}, "press " + *name);
    if (answerAds_) AnswerAdsDue(t);
}

// A load completes, a shown ad opens and an open video pays after the simulated network's own
// delays, counted from the frame that first sees each under way.
void RunDriver::AnswerAdsDue(double t) {
    auto* services = dynamic_cast<HeadlessAppServices*>(&app_.Services());
    if (!services) return;
    const StandInAdTiming timing;
    const nlohmann::json state = services->AdStandIn().Describe();
    for (AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo}) {
        const std::string name(AdFormatName(format));
        const nlohmann::json& slot = state[name];
        AdWait& wait = adWaits_[static_cast<size_t>(format)];
        auto answer = [&](AdAnswer a) {
            Execute(AdCommand{format, a}, "ad " + name + " " + std::string(AdAnswerName(a)));
        };
        // Whether something under way since `since` is due now; `since` starts and ends with it.
        auto due = [&](double& since, bool underWay, double seconds) {
            if (!underWay || since < 0) {
                since = underWay ? t : -1;
                return false;
            }
            if (t - since < seconds - 1e-9) return false;
            since = -1;
            return true;
        };
        if (due(wait.loadSince, slot.value("pending", false), timing.loadSeconds)) answer(AdAnswer::Loaded);
        const int shows = slot.value("shows", 0);
        const bool open = slot.value("open", false);
        if (shows > wait.shows && !open) wait.showSince = t;
        wait.shows = shows;
        if (wait.showSince >= 0 && t - wait.showSince >= timing.openSeconds - 1e-9) {
            wait.showSince = -1;
            answer(AdAnswer::Opened);
        }
        if (format != AdFormat::RewardedVideo) continue;
        if (!open) wait.paid = false;
        if (due(wait.openSince, open && !wait.paid, timing.videoSeconds)) {
            wait.paid = true;
            answer(AdAnswer::Rewarded);
        }
    }
}

// The answer crosses the stand-in client's worker thread and is reported before this returns;
// the game takes it on the main thread in the coming frame. An answer that does not fit what the
// client was asked for changes nothing and says why.
void RunDriver::AnswerAd(const AdCommand& c) {
    auto* services = dynamic_cast<HeadlessAppServices*>(&app_.Services());
    if (!services) return;
    const std::string why = services->AdStandIn().Answer(c.format, c.answer);
    if (!why.empty())
        app_.log.Warning("ad " + std::string(AdFormatName(c.format)) + " " + std::string(AdAnswerName(c.answer)) +
                         ": " + why);
}

void RunDriver::AfterFrame(bool fixed) {
    if (recorder_) recorder_->FrameDone(fixed, app_.clock.DeltaTime());
    for (const auto& file : dumps_) {
        std::string error;
        if (WriteStateDump(app_, file, &error)) continue;
        // A replay writes no dumps: it gets the line from the recording.
        const std::string line = "dump " + file + ": " + error;
        app_.log.Error(line);
        if (recorder_) recorder_->Add(LogStep{LogLevel::Error, line});
    }
    dumps_.clear();
    if (series_) series_->AfterFrame();
}

}  // namespace bt::runner
