// The stand-in ad client: events come from its worker thread in the order they happen, answers
// follow the state a real client keeps, and a scripted client does nothing on its own.
#include "engine/platform/StandInAdClient.h"

#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace bt {
namespace {

// Plays both the game, which loads and shows ads, and the ad network, whose replies Answer gives
// in Scripted mode. Answer returns an empty string when the reply fits the client's state and a
// reason when it is refused. In Simulated mode the client replies by itself, and Drain waits for
// the events that are due. They arrive on the client's worker thread, so Recorder stores each one
// under a mutex, and Names turns them into short strings to compare.
struct Seen {
    AdFormat format;
    std::string event;
    std::string message;
    std::thread::id thread;
};

// Records every event with the thread it came on; read only after the client has delivered.
struct Recorder {
    // Guards the events, which the worker appends to while the test may be reading.
    std::mutex mutex;
    std::vector<Seen> events;

    // The thread id is taken inside the handler, so it names the thread that delivered the event
    // and not the one that subscribed.
    AdClient::Handler Handler() {
        return [this](AdFormat f, const std::string& e, const std::string& m) {
            std::lock_guard lock(mutex);
            events.push_back({f, e, m, std::this_thread::get_id()});
        };
    }
    // Builds a copy under the lock, so callers can compare or loop over it without holding up the
    // worker. An entry reads like "interstitial onAdLoaded": the format's name, a space, the
    // event.
    std::vector<std::string> Names() {
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (const Seen& s : events) out.push_back(std::string(AdFormatName(s.format)) + " " + s.event);
        return out;
    }
};

TEST(StandInAdClient, ScriptedEventsComeFromItsWorkerInOrder) {
    StandInAdClient ads(StandInAdClient::Mode::Scripted);
    Recorder seen;
    ads.Subscribe(seen.Handler());
    ads.LoadInterstitial("unit");
    // Accepted only because a load was asked for just before. The recorder is read without a Drain
    // in this mode, so an accepted answer has to be delivered by the time the call returns.
    EXPECT_EQ(ads.Answer(AdFormat::Interstitial, AdAnswer::Loaded), "");
    EXPECT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial();
    EXPECT_FALSE(ads.IsInterstitialReady()) << "a shown ad is no longer ready";
    EXPECT_EQ(ads.Answer(AdFormat::Interstitial, AdAnswer::Opened), "");
    // The player's close reports onAdClosed by itself; no Answer is needed.
    ads.PlayerClosedAd(AdFormat::Interstitial);
    ads.LoadRewardedVideo("video");
    EXPECT_EQ(ads.Answer(AdFormat::RewardedVideo, AdAnswer::Failed), "");

    EXPECT_EQ(seen.Names(), (std::vector<std::string>{"interstitial onAdLoaded", "interstitial onAdOpened",
                                                      "interstitial onAdClosed", "rewarded onAdFailedToLoad"}));
    // The list is read here without the lock, which relies on the last Answer having delivered its
    // event already.
    for (const Seen& s : seen.events) EXPECT_NE(s.thread, std::this_thread::get_id()) << s.event;
    EXPECT_EQ(seen.events.back().message, StandInAdClient::kFailureMessage);
}

struct AnswerCase {
    const char* name;
    // Brings a new client into the state the case needs, and may itself cause events.
    std::function<void(StandInAdClient&)> before;  // what the game asked for
    AdFormat format;
    AdAnswer answer;
    const char* refusal;  // empty when the answer is reported
};

class StandInAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(StandInAnswers, FitTheStateOrChangeNothing) {
    StandInAdClient ads(StandInAdClient::Mode::Scripted);
    Recorder seen;
    ads.Subscribe(seen.Handler());
    GetParam().before(ads);
    // Counted after the setup, because an open video has already reported two events. Only what
    // the answer adds may matter.
    const size_t before = seen.Names().size();
    const std::string why = ads.Answer(GetParam().format, GetParam().answer);
    EXPECT_EQ(why, GetParam().refusal);
    // Checks both directions: an accepted answer must report something, and a refused one must
    // not.
    EXPECT_EQ(seen.Names().size() > before, why.empty()) << "a refused answer reports nothing";
}

void Nothing(StandInAdClient&) {}
// Each step allows the next: a load can be answered as loaded, a loaded video shown, and a shown
// one opened. Leaving one out would get a later answer refused.
void VideoOpen(StandInAdClient& a) {
    a.LoadRewardedVideo("v");
    a.Answer(AdFormat::RewardedVideo, AdAnswer::Loaded);
    a.ShowRewardedVideo();
    a.Answer(AdFormat::RewardedVideo, AdAnswer::Opened);
}

// The last argument makes each case's name part of its test name, so names must be unique and made
// of letters and digits. A banner has no load call: showing it counts as the request. The last
// case is refused for its format, before it matters whether an ad is open.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandInAnswers,
    ::testing::Values(
        AnswerCase{"LoadedWithoutALoad", Nothing, AdFormat::Interstitial, AdAnswer::Loaded, "no load was asked for"},
        AnswerCase{"FailedWithoutALoad", Nothing, AdFormat::RewardedVideo, AdAnswer::Failed, "no load was asked for"},
        AnswerCase{"OpenedWithoutAShow",
                   [](StandInAdClient& a) {
                       a.LoadInterstitial("i");
                       // The ad is ready but ShowInterstitial was not called, so being ready is
                       // not enough to open it.
                       a.Answer(AdFormat::Interstitial, AdAnswer::Loaded);
                   },
                   AdFormat::Interstitial, AdAnswer::Opened, "no ad was shown"},
        AnswerCase{"ClosedWithNothingOpen", Nothing, AdFormat::Interstitial, AdAnswer::Closed, "no ad is open"},
        AnswerCase{"RewardedWhileOpen", VideoOpen, AdFormat::RewardedVideo, AdAnswer::Rewarded, ""},
        AnswerCase{"RewardedTwice",
                   [](StandInAdClient& a) {
                       // The video is still open at the second reward, so the refusal comes from
                       // the payment already made, not from a closed ad.
                       VideoOpen(a);
                       a.Answer(AdFormat::RewardedVideo, AdAnswer::Rewarded);
                   },
                   AdFormat::RewardedVideo, AdAnswer::Rewarded, "the open video has paid already"},
        AnswerCase{"RewardedAfterTheClose",
                   [](StandInAdClient& a) {
                       VideoOpen(a);
                       a.PlayerClosedAd(AdFormat::RewardedVideo);
                   },
                   AdFormat::RewardedVideo, AdAnswer::Rewarded, "no video is open"},
        AnswerCase{"BannerLoadsOnceShown",
                   [](StandInAdClient& a) { a.ShowBanner("b", AdSize::SmartBanner, AdPosition::BottomCenter, 0, "x"); },
                   AdFormat::Banner, AdAnswer::Loaded, ""},
        AnswerCase{"InterstitialsDoNotPay", Nothing, AdFormat::Interstitial, AdAnswer::Rewarded,
                   "only rewarded videos pay"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(StandInAdClient, ALoadAskedForTwiceReportsOnce) {
    StandInAdClient ads(StandInAdClient::Mode::Scripted);
    Recorder seen;
    ads.Subscribe(seen.Handler());
    ads.LoadInterstitial("i");
    // The first load is still waiting for its answer, so this one joins it. One Loaded uses up the
    // request, and the second has nothing left to answer.
    ads.LoadInterstitial("i");
    EXPECT_EQ(ads.Answer(AdFormat::Interstitial, AdAnswer::Loaded), "");
    EXPECT_EQ(ads.Answer(AdFormat::Interstitial, AdAnswer::Loaded), "no load was asked for");
    ads.LoadInterstitial("i");  // one is ready: nothing new to load
    EXPECT_EQ(ads.Answer(AdFormat::Interstitial, AdAnswer::Loaded), "no load was asked for");
    EXPECT_EQ(seen.Names().size(), 1u);
    const auto state = ads.Describe()["interstitial"];
    // Counts the calls, not the loads they led to: two before the answer and one while an ad was
    // ready make 3.
    EXPECT_EQ(state["requested"], 3);
    EXPECT_EQ(state["ready"], true);
}

TEST(StandInAdClient, ScriptedDoesNothingOnItsOwn) {
    // With delays of zero, a client that acted on its own would have done so by the Drain below,
    // which gives the silence its meaning.
    StandInAdClient ads(StandInAdClient::Mode::Scripted, {0.0, 0.0, 0.0});
    Recorder seen;
    ads.Subscribe(seen.Handler());
    ads.LoadInterstitial("i");
    ads.ShowBanner("b", AdSize::SmartBanner, AdPosition::BottomCenter, 0, "defaultBanner");
    ads.Drain();
    EXPECT_TRUE(seen.Names().empty());
    EXPECT_FALSE(ads.IsInterstitialReady());
}

TEST(StandInAdClient, SimulatedAnswersByItselfAndAVideoPaysAtItsEnd) {
    StandInAdClient ads(StandInAdClient::Mode::Simulated, {0.0, 0.0, 0.0});
    Recorder seen;
    ads.Subscribe(seen.Handler());
    ads.LoadRewardedVideo("v");
    ads.Drain();
    // Ends the test if the load was not answered, since the show and the events after it depend on
    // a ready video.
    ASSERT_TRUE(ads.IsRewardedVideoReady());
    ads.ShowRewardedVideo();
    // Runs the video through to its payment but not to its close, which comes only when the player
    // closes it.
    ads.Drain();
    EXPECT_EQ(seen.Names(),
              (std::vector<std::string>{"rewarded onAdLoaded", "rewarded onAdOpened", "rewarded onAdStarted",
                                        "rewarded onAdCompleted", "rewarded onAdRewarded"}));
    ads.PlayerClosedAd(AdFormat::RewardedVideo);
    ads.Drain();
    EXPECT_EQ(seen.Names().back(), "rewarded onAdClosed");
}

TEST(StandInAdClient, AVideoClosedBeforeItsEndDoesNotPay) {
    // The last delay is the length of the video in seconds. An hour keeps its end out of reach
    // during the test.
    StandInAdClient ads(StandInAdClient::Mode::Simulated, {0.0, 0.0, 3600.0});
    Recorder seen;
    ads.Subscribe(seen.Handler());
    ads.LoadRewardedVideo("v");
    ads.Drain();
    ads.ShowRewardedVideo();
    // Drain must not wait for the end of the video, or the test would last an hour. The limit of
    // 3000 leaves ten minutes of room for a slow machine.
    ads.Drain();
    EXPECT_GT(ads.RewardSecondsLeft(), 3000.0);
    ads.PlayerClosedAd(AdFormat::RewardedVideo);
    ads.Drain();
    // A negative value means that no count-down is running, so zero or more would say that a
    // payment is still to come.
    EXPECT_LT(ads.RewardSecondsLeft(), 0.0) << "no count-down once closed";
    for (const std::string& name : seen.Names()) EXPECT_NE(name, "rewarded onAdRewarded");
}

TEST(StandInAdClient, UnsubscribedHandlersHearNothing) {
    StandInAdClient ads(StandInAdClient::Mode::Scripted);
    Recorder kept, dropped;
    ads.Subscribe(kept.Handler());
    const AdSubscription gone = ads.Subscribe(dropped.Handler());
    // The value Subscribe returned picks out this one handler; the other keeps hearing events.
    ads.Unsubscribe(gone);
    ads.LoadInterstitial("i");
    ads.Answer(AdFormat::Interstitial, AdAnswer::Loaded);
    EXPECT_EQ(kept.Names().size(), 1u);
    EXPECT_TRUE(dropped.Names().empty());
}

// Answers given from several threads at once are each delivered whole, in one order for every
// handler (the thread sanitizer build runs this too).
TEST(StandInAdClient, AnswersFromManyThreadsReachEveryHandlerInOneOrder) {
    StandInAdClient ads(StandInAdClient::Mode::Scripted);
    Recorder a, b;
    ads.Subscribe(a.Handler());
    ads.Subscribe(b.Handler());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                ads.LoadInterstitial("i");
                // The threads share one pending request, so the number of reports is not fixed at
                // 4 * 50 = 200. When two threads load before either answers, their loads count as
                // one: the first answer is reported and the second refused. Thus the checks ask
                // only that both handlers heard the same and that something was heard.
                ads.Answer(AdFormat::Interstitial, AdAnswer::Failed);
                (void)ads.IsInterstitialReady();
            }
        });
    // All threads must be finished before the lists are compared, or one recorder could be read
    // before the other had caught up.
    for (auto& t : threads) t.join();
    EXPECT_EQ(a.Names(), b.Names());
    EXPECT_GT(a.Names().size(), 0u);
    for (const std::string& name : a.Names()) EXPECT_EQ(name, "interstitial onAdFailedToLoad");
}

TEST(StandInAdClient, NamesOfKindsAndAnswersReadBack) {
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo})
        EXPECT_EQ(ParseAdFormat(AdFormatName(f)), f);
    for (AdAnswer a : {AdAnswer::Loaded, AdAnswer::Failed, AdAnswer::Opened, AdAnswer::Closed, AdAnswer::Rewarded})
        EXPECT_EQ(ParseAdAnswer(AdAnswerName(a)), a);
    // The name of this format is "rewarded", as the recorded events show. A text that matches no
    // name gives no value instead of a nearest guess.
    EXPECT_EQ(ParseAdFormat("video"), std::nullopt);
    EXPECT_EQ(ParseAdAnswer("clicked"), std::nullopt);
}

}  // namespace
}  // namespace bt
