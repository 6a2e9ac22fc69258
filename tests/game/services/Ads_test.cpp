// The ad façade and the ad manager on the real table: events from the client's thread are handled
// in order on the main thread, a rewarded video pays 5 coins once on its reward event, a failed
// load is logged and the next request loads again, missing peers are logged once and ads stay
// off, and the placeholder card follows what is open.
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "game/persistence/SharedPreferences.h"
#include "game/services/AdEventQueue.h"
#include "game/services/AdManager.h"
#include "game/services/AdMobManager.h"
#include "game/services/GameData.h"
#include "game/services/GameSettings.h"
#include "tests/game/services/ServicesFixture.h"

namespace bt::test {
namespace {

using game::AdManager;
using game::AdMobManager;

// An ad client the test drives: it reports what the test tells it, from a thread of its own.
class FakeAdClient : public AdClient {
public:
    // The lock covers the handler table because Emit reads it from another thread. Ids count up
    // from 1 and the table is ordered by id, so handlers are called in the order they subscribed.
    AdSubscription Subscribe(Handler h) override {
        std::lock_guard lock(mutex_);
        handlers_[next_] = std::move(h);
        return next_++;
    }
    void Unsubscribe(AdSubscription s) override {
        std::lock_guard lock(mutex_);
        handlers_.erase(s);
    }
    void Initialize(const AdClientProperties&) override {}
    void ShowBanner(const std::string&, AdSize, AdPosition, int, const std::string&) override {}
    void DestroyBanner(const std::string&) override {}
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial() override {}
    void LoadRewardedVideo(const std::string&) override {}
    bool IsRewardedVideoReady() override { return videoReady; }
    void ShowRewardedVideo() override { ++videoShows; }

    // Reports the events, in order, from a new thread, and waits for it to finish.
    void Emit(AdFormat format, const std::vector<std::string>& events) {
        // A handler that touched game state directly would do so off the main thread here, which
        // is what the tests look for. The lock is held during the callbacks and std::mutex is not
        // recursive, so a handler must not subscribe or unsubscribe from inside one.
        std::thread worker([&] {
            std::lock_guard lock(mutex_);
            for (const std::string& e : events)
                for (auto& [id, h] : handlers_) h(format, e, "");
        });
        // After the join the handlers have heard all the events, but no frame has run yet, so a
        // test can check the state between the two.
        worker.join();
    }

    bool videoReady = true;
    int videoShows = 0;

private:
    std::mutex mutex_;
    std::map<AdSubscription, Handler> handlers_;
    AdSubscription next_ = 1;
};

class FakeAdServices : public HeadlessAppServices {
public:
    FakeAdServices(const std::filesystem::path& dataFolder, Log& log)
        : HeadlessAppServices({.dataFolder = dataFolder}, log) {}
    AdClient& Ads() override { return fake; }
    FakeAdClient fake;
};

// The app's log exists only once the app does, so the services log to their own.
struct FakeGame {
    // Members are destroyed in reverse order, so the game, which owns the services, goes before
    // the log and the folder they were given. Keep the game last.
    TempDir data;  // the services' own data folder (not the working directory)
    Log servicesLog;
    // Not owned: the pointer is taken before the services move into the game, and it serves to
    // drive the fake client from outside.
    FakeAdServices* services = nullptr;
    std::unique_ptr<ServicesGame> game;
    FakeGame() {
        auto s = std::make_unique<FakeAdServices>(data.path(), servicesLog);
        services = s.get();
        game = std::make_unique<ServicesGame>(std::move(s));
    }
};

// Producer and consumer run at the same time, so TakeAll may return no event or many. The loop
// ends once 2000 have arrived, which relies on none being lost; comparing each name with its index
// then proves the order.
TEST(AdQueue, EventsPushedOnAnotherThreadComeOutInOrder) {
    game::AdEventQueue queue;
    constexpr int kEvents = 2000;
    std::thread producer([&] {
        for (int i = 0; i < kEvents; ++i) queue.Push({AdFormat::Interstitial, std::to_string(i), ""});
    });
    std::vector<std::string> seen;
    while (seen.size() < kEvents)
        for (const game::AdEvent& e : queue.TakeAll()) seen.push_back(e.name);
    producer.join();
    for (int i = 0; i < kEvents; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], std::to_string(i));
}

// What is heard on the client's thread is only queued, and the next frame works it off on the main
// thread. Purse and log are therefore checked twice: unchanged after Emit, and after one frame the
// purse has gone from 30 to 35.
TEST(AdThreads, ClientEventsWaitForTheMainThreadAndKeepTheirOrder) {
    FakeGame g;
    auto& game = *g.game;
    game.SetPurse(30);
    AdManager::Instance(game.app().scene())->RewardedVideo();
    g.services->fake.Emit(AdFormat::RewardedVideo, {"onAdOpened", "onAdStarted", "onAdRewarded", "onAdClosed"});
    // Another format from another thread: it must still come out after the four video events, in
    // the order of arrival.
    g.services->fake.Emit(AdFormat::Interstitial, {"onAdFailedToLoad"});
    EXPECT_EQ(game.Purse(), 30) << "nothing is touched on the client's thread";
    EXPECT_EQ(game.Logged("handler onRewardedVideoEvent---onAdOpened  rewarded: "), 0u);

    // The log already holds lines from before; counting from here leaves those of the next frame.
    const size_t before = game.app().log.Entries().size();
    game.Frame();
    EXPECT_EQ(game.Purse(), 35);
    std::vector<std::string> lines;
    for (size_t i = before; i < game.app().log.Entries().size(); ++i)
        if (game.app().log.Entries()[i].text.rfind("handler ", 0) == 0)
            lines.push_back(game.app().log.Entries()[i].text);
    EXPECT_EQ(lines, (std::vector<std::string>{"handler onRewardedVideoEvent---onAdOpened  rewarded: ",
                                               "handler onRewardedVideoEvent---onAdStarted  rewarded: ",
                                               "handler onRewardedVideoEvent---onAdRewarded  rewarded: ",
                                               "handler onRewardedVideoEvent---onAdClosed  rewarded: ",
                                               "handler onAdmobEvent---onAdFailedToLoad   "}));
}

// A shown video carries one payment, which its first reward event uses up. The purse stays at 30
// with no video shown and after six other events, reaches 35 after two rewards in a row and 40
// after the next video. Neither a close nor a failed load before the reward takes the payment
// away.
TEST(AdRewards, AVideoPaysFiveOnceOnItsRewardEventOnly) {
    FakeGame g;
    auto& game = *g.game;
    auto& fake = g.services->fake;
    game.SetPurse(30);
    fake.Emit(AdFormat::RewardedVideo, {"onAdRewarded"});
    game.Frame();
    EXPECT_EQ(game.Purse(), 30) << "no video was shown: nothing to pay";

    AdManager* ads = AdManager::Instance(game.app().scene());
    ads->RewardedVideo();
    EXPECT_EQ(fake.videoShows, 1);
    fake.Emit(AdFormat::RewardedVideo,
              {"onAdLoaded", "onAdOpened", "onAdStarted", "onAdCompleted", "onAdClosed", "onAdFailedToLoad"});
    game.Frame();
    EXPECT_EQ(game.Purse(), 30) << "no event but the reward pays";
    fake.Emit(AdFormat::RewardedVideo, {"onAdRewarded", "onAdRewarded"});
    game.Frame();
    EXPECT_EQ(game.Purse(), 35) << "once for the video shown";

    ads->RewardedVideo();
    fake.Emit(AdFormat::RewardedVideo, {"onAdRewarded"});
    game.Frame();
    EXPECT_EQ(game.Purse(), 40) << "the next video pays again";

    // With no video ready the call does not show one, so there is nothing to pay for: the purse
    // stays at 40 and the count of shows at 2.
    fake.videoReady = false;
    ads->RewardedVideo();  // nothing ready: it loads instead of showing
    fake.Emit(AdFormat::RewardedVideo, {"onAdRewarded"});
    game.Frame();
    EXPECT_EQ(game.Purse(), 40);
    EXPECT_EQ(fake.videoShows, 2);
}

// The first call loads and the second shows, and an answer must fit what was asked for. Answer
// returns an empty text when it is accepted and a reason when it is not, hence the comparisons
// with "". The reward takes the purse from 12 to 17.
TEST(AdRewards, TheStandInVideoPaysThroughTheWholeGame) {
    ServicesGame game;
    game.SetPurse(12);
    AdManager* ads = AdManager::Instance(game.app().scene());
    ads->RewardedVideo();
    ASSERT_EQ(game.Ads().Answer(AdFormat::RewardedVideo, AdAnswer::Loaded), "");
    game.Frame();
    ads->RewardedVideo();  // ready now: it shows
    ASSERT_EQ(game.Ads().Answer(AdFormat::RewardedVideo, AdAnswer::Opened), "");
    game.Frame();
    EXPECT_TRUE(game.Shown("AdCard"));
    EXPECT_TRUE(game.Shown("AdVideo"));
    EXPECT_FALSE(game.Shown("AdPicture"));
    ASSERT_EQ(game.Ads().Answer(AdFormat::RewardedVideo, AdAnswer::Rewarded), "");
    game.Frame();
    EXPECT_EQ(game.Purse(), 17);
    auto* status = game.app().scene().Find("AdStatus")->GetComponent<Text>();
    EXPECT_EQ(status->text, "Reward earned!");
    game.app().QueuePress("AdCloseButton");
    game.Frames(2);
    EXPECT_FALSE(game.Shown("AdCard")) << "CLOSE closes the video through the client";
    EXPECT_EQ(game.Purse(), 17);
}

// An interstitial that loads while a video plays opens over it (it shows as soon as it loads).
// CLOSE closes the interstitial and leaves the video's card, not a video open with no card that
// nothing can close and that keeps every later video from showing.
TEST(AdCard, AnAdOpenedOverAVideoClosesFirstAndTheVideoStaysClosable) {
    ServicesGame game;
    AdManager* ads = AdManager::Instance(game.app().scene());
    ads->RewardedVideo();
    ASSERT_EQ(game.Ads().Answer(AdFormat::RewardedVideo, AdAnswer::Loaded), "");
    game.Frame();
    ads->RewardedVideo();
    ASSERT_EQ(game.Ads().Answer(AdFormat::RewardedVideo, AdAnswer::Opened), "");
    ASSERT_EQ(game.Ads().Answer(AdFormat::RewardedVideo, AdAnswer::Rewarded), "");
    // The answer is accepted because the request from the game's start is still pending. The next
    // frame shows the interstitial while the video is open, which sets up the overlap under test.
    ASSERT_EQ(game.Ads().Answer(AdFormat::Interstitial, AdAnswer::Loaded), "");  // asked for at the start
    game.Frame();
    ASSERT_EQ(game.Ads().Answer(AdFormat::Interstitial, AdAnswer::Opened), "");
    game.Frame();
    EXPECT_TRUE(game.Shown("AdPicture")) << "the interstitial is on top";
    EXPECT_FALSE(game.Shown("AdVideo"));

    game.app().QueuePress("AdCloseButton");
    // The first CLOSE belongs to the ad on top. The card then goes back to the video, and its
    // status must still tell of the reward earned before the interruption.
    game.Frames(2);
    EXPECT_FALSE(game.Ads().Describe()["interstitial"]["open"].get<bool>());
    ASSERT_TRUE(game.Shown("AdCard")) << "the video is still open";
    EXPECT_TRUE(game.Shown("AdVideo"));
    EXPECT_EQ(game.app().scene().Find("AdStatus")->GetComponent<Text>()->text, "Reward earned!");

    // The card and the client's own state are both checked, because a card can vanish while the
    // video behind it stays open.
    game.app().QueuePress("AdCloseButton");
    game.Frames(2);
    EXPECT_FALSE(game.Shown("AdCard"));
    EXPECT_FALSE(game.Ads().Describe()["rewarded"]["open"].get<bool>()) << "CLOSE reached the video";
}

// The failure clears the pending request, so a Loaded answer is turned down until
// ShowAdMobInterstitial asks anew. Counts are compared with those taken before, since the game's
// start may have logged the same lines.
TEST(AdInterstitials, AFailedLoadIsLoggedAndTheNextRequestLoadsAgain) {
    ServicesGame game;
    StandInAdClient& client = game.Ads();
    // The façade and the panel switcher asked for one at their start: one load, merged.
    EXPECT_EQ(client.Describe()["interstitial"]["pending"], true);
    const size_t calls = game.Logged("->Call In AdMob<-");
    const size_t pressed = game.Logged("Interstitial Ad Button Pressed -------------");
    ASSERT_EQ(client.Answer(AdFormat::Interstitial, AdAnswer::Failed), "");
    game.Frame();
    EXPECT_EQ(game.Logged("handler onAdmobEvent---onAdFailedToLoad   stand-in: no fill"), 1u);
    EXPECT_EQ(client.Answer(AdFormat::Interstitial, AdAnswer::Loaded), "no load was asked for");

    AdManager::Instance(game.app().scene())->ShowAdMobInterstitial();
    EXPECT_EQ(game.Logged("->Call In AdMob<-"), calls + 1);
    EXPECT_EQ(game.Logged("Interstitial Ad Button Pressed -------------"), pressed + 1);
    ASSERT_EQ(client.Answer(AdFormat::Interstitial, AdAnswer::Loaded), "") << "the next request loads again";
    game.Frame();
    EXPECT_EQ(client.Describe()["interstitial"]["shows"], 1) << "a load that arrives shows";
    ASSERT_EQ(client.Answer(AdFormat::Interstitial, AdAnswer::Opened), "");
    game.Frame();
    EXPECT_TRUE(game.Shown("AdCard"));
    EXPECT_TRUE(game.Shown("AdPicture"));
    EXPECT_FALSE(game.Shown("AdVideo"));
    ASSERT_EQ(client.Answer(AdFormat::Interstitial, AdAnswer::Closed), "");
    game.Frame();
    EXPECT_FALSE(game.Shown("AdCard"));
}

struct PrefCase {
    int pref;
    size_t calls;
};

class ShowAdsWithPref : public ::testing::TestWithParam<PrefCase> {};

// Preferences 0, 1 and 4 ask for one interstitial, 2 and 3 for none. The difference is measured
// because the game's start may already have logged the same line.
TEST_P(ShowAdsWithPref, TwoAndThreeShowNothing) {
    ServicesGame game;
    const size_t before = game.Logged("->Call In AdMob<-");
    AdManager::Instance(game.app().scene())->showAdsWithPref(GetParam().pref);
    EXPECT_EQ(game.Logged("->Call In AdMob<-"), before + GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowAdsWithPref,
                         ::testing::Values(PrefCase{0, 1}, PrefCase{1, 1}, PrefCase{2, 0}, PrefCase{3, 0},
                                           PrefCase{4, 1}),
                         [](const ::testing::TestParamInfo<PrefCase>& info) {
                             return "Pref" + std::to_string(info.param.pref);
                         });

// The request alone shows nothing; the banner appears in the frame that handles its loaded event.
// DestroyBanner takes it away at once, with no frame in between.
TEST(AdBanner, ShowsWhenLoadedAndGoesWhenDestroyed) {
    ServicesGame game;
    AdManager::Instance(game.app().scene())->ShowAdmobBanner();
    EXPECT_EQ(game.Logged("------- Showing Banner Ad -------------"), 1u);
    game.Frame();
    EXPECT_FALSE(game.Shown("AdBanner")) << "not before it loads";
    ASSERT_EQ(game.Ads().Answer(AdFormat::Banner, AdAnswer::Loaded), "");
    game.Frame();
    EXPECT_EQ(game.Logged("handler onAdmobBannerEvent---onAdLoaded   "), 1u);
    EXPECT_TRUE(game.Shown("AdBanner"));
    AdMobManager::Instance(game.app().scene())->DestroyBanner();
    EXPECT_FALSE(game.Shown("AdBanner"));
}

// The second half loads the main scene again. The earlier façade survives and the new copy removes
// its own object, but the copy's start still has its effects: the rating settings are reset once
// more and another interstitial is requested.
TEST(AdManagerStart, RatingCountersResetSleepNeverAndOneKeptFacade) {
    ServicesGame game;
    App& app = game.app();
    EXPECT_EQ(app.settings().GetInt(game::SharedPreferences::rateCounter), 30000);
    EXPECT_EQ(app.settings().GetInt(game::SharedPreferences::alertcounterafterno), 30000);
    EXPECT_EQ(app.settings().GetString(game::SharedPreferences::canRate), "NO");
    EXPECT_EQ(app.Services().SleepTimeout(), kSleepNever);

    // Values unlike the reset ones, so that the second reset can be seen.
    app.settings().SetInt(game::SharedPreferences::rateCounter, 12);
    app.settings().SetString(game::SharedPreferences::canRate, "YES");
    AdManager* kept = AdManager::instance;
    ASSERT_TRUE(kept);
    const int requested = game.Ads().Describe()["interstitial"]["requested"];
    app.LoadSceneAtEndOfFrame("MainGame");
    game.Frames(3);
    EXPECT_EQ(app.scene().FindAll("AdManager").size(), 1u) << "the second copy removed its own object";
    EXPECT_EQ(AdManager::instance, kept);
    EXPECT_EQ(app.scene().FindObjectsOfType<AdMobManager>().size(), 1u);
    EXPECT_GT(game.Ads().Describe()["interstitial"]["requested"], requested) << "the reloaded scene asked for one";
    EXPECT_EQ(app.settings().GetInt(game::SharedPreferences::rateCounter), 30000) << "reset at every start";
    EXPECT_EQ(app.settings().GetString(game::SharedPreferences::canRate), "NO");
}

// The address from the settings is opened but must not reach the log, whether it is accepted or
// refused. A file address is refused: the list of opened ones stays at one entry, and the log
// names the scheme alone.
TEST(AdManagerStart, MoreGamesOpensTheSettingAndKeepsItOutOfTheLog) {
    ServicesGame game;
    auto& services = dynamic_cast<HeadlessAppServices&>(game.app().Services());
    AdManager::Instance(game.app().scene())->MoreGames();
    const std::string link = game::Setting(game.app(), game::settings::kMoreGameURL);
    ASSERT_FALSE(link.empty());
    ASSERT_EQ(services.OpenedUrls().size(), 1u);
    EXPECT_EQ(services.OpenedUrls()[0], link);

    game::GameData::Instance(game.app().scene())->MoreGameURL = "file:///etc/passwd-or-a-typo";
    AdManager::Instance(game.app().scene())->MoreGames();
    EXPECT_EQ(services.OpenedUrls().size(), 1u);
    bool named = false;
    for (const LogEntry& e : game.app().log.Entries()) {
        EXPECT_EQ(e.text.find("passwd-or-a-typo"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find(link), std::string::npos) << e.text;
        named = named || e.text.find("\"file\"") != std::string::npos;
    }
    EXPECT_TRUE(named) << "the refusal names the scheme";
}

TEST(AdManagerStart, LeaderboardOnlyLogs) {
    ServicesGame game;
    AdManager* ads = AdManager::Instance(game.app().scene());
    ads->ShowLEaderboard();
    EXPECT_EQ(game.Logged("-ShowLEaderboard-"), 1u);
    EXPECT_FALSE(ads->showOrviaAds());
    EXPECT_FALSE(ads->showChartboostAds());
    EXPECT_FALSE(ads->showApplovinAds());
}

// A menu looking the façade up in its own Start, before the façade's Start has run.
class EarlyCaller : public Cloneable<EarlyCaller, Behaviour> {
public:
    // The lookup finds the façade before its own Start has run. That Start must then recognise the
    // kept façade as itself and not as an earlier copy.
    void Start() override {
        if (AdManager* ads = AdManager::Instance(scene())) ads->ShowAdMobInterstitial();
    }
};

// The ad objects as "MainGame" has them, the settings record first.
void AdObjects(Scene& s) {
    s.CreateObject("GameData").AddComponent<game::GameData>();
    GameObject& ads = s.CreateObject("AdManager");
    ads.AddComponent<AdManager>();
    ads.AddComponent<AdMobManager>();
}

class BareAdScene : public ::testing::Test {
protected:
    // The builder is copied into the registered scene, since a reload calls it again after MakeApp
    // has returned. The tests hold the app in a local variable, so it is gone before the fixture's
    // folder.
    std::unique_ptr<App> MakeApp(const std::function<void(Scene&)>& build) {
        auto app = std::make_unique<App>(TestAppOptions(dir.path()));
        app->RegisterScene("Ads", [build](App&, Scene& s) { build(s); });
        app->LoadSceneNow("Ads");
        return app;
    }
    TempDir dir;
};

// Menu is created first so that its Start comes before the façade's. The single logged call is the
// menu's own: the request the façade makes at its start does not write that line. A second frame
// gives a façade that removed itself time to be gone.
TEST_F(BareAdScene, AFacadeLookedUpBeforeItsStartIsKept) {
    auto app = MakeApp([](Scene& s) {
        s.CreateObject("Menu").AddComponent<EarlyCaller>();
        AdObjects(s);
    });
    app->FixedFrame(1, 60);
    app->FixedFrame(2, 60);
    EXPECT_TRUE(app->scene().Find("AdManager")) << "the only façade must not remove itself";
    EXPECT_EQ(app->log.Count("->Call In AdMob<-"), 1u);
    app->Shutdown();
}

// The first façade is kept across the load, and the copy finds it and removes its own object. The
// request count still goes from 1 to 2.
TEST_F(BareAdScene, ACopyArrivingWithAReloadRemovesItselfAndStillAsksForAnInterstitial) {
    auto app = MakeApp(AdObjects);
    app->FixedFrame(1, 60);
    auto& client = dynamic_cast<HeadlessAppServices&>(app->Services()).AdStandIn();
    EXPECT_EQ(client.Describe()["interstitial"]["requested"], 1);
    AdManager* kept = AdManager::instance;
    app->LoadSceneAtEndOfFrame("Ads");
    app->FixedFrame(2, 60);
    app->FixedFrame(3, 60);
    EXPECT_EQ(client.Describe()["interstitial"]["requested"], 2) << "the copy's start asked for one too";
    EXPECT_EQ(app->scene().FindAll("AdManager").size(), 1u);
    EXPECT_EQ(AdManager::instance, kept);
    EXPECT_TRUE(kept->gameObject().dontDestroyOnLoad);
    app->Shutdown();
}

// The menus call by method name, so these names are part of the façade's interface. SendMessage
// returns true when the message was taken and false for a name without a handler. The counts then
// show that the five calls each had their effect once.
TEST_F(BareAdScene, TheMenusReachTheFacadeByMessage) {
    auto app = MakeApp(AdObjects);
    app->FixedFrame(1, 60);
    GameObject* ads = app->scene().Find("AdManager");
    for (const char* call :
         {"ShowAdMobInterstitial", "ShowAdmobBanner", "RewardedVideo", "MoreGames", "ShowLEaderboard"})
        EXPECT_TRUE(ads->SendMessage(call)) << call;
    EXPECT_FALSE(ads->SendMessage("ShowOfferWall"));
    EXPECT_EQ(app->log.Count("->Call In AdMob<-"), 1u);
    EXPECT_EQ(app->log.Count("------- Showing Banner Ad -------------"), 1u);
    EXPECT_EQ(app->log.Count("Video Ad Button Pressed -------------"), 1u);
    EXPECT_EQ(app->log.Count("-ShowLEaderboard-"), 1u);
    EXPECT_EQ(dynamic_cast<HeadlessAppServices&>(app->Services()).OpenedUrls().size(), 1u);
    app->Shutdown();
}

// With ads off the client is not even initialized, and both calls end without a request. The video
// call does not write its usual press line, and the notice about the setting appears once in spite
// of repeated calls.
TEST(AdSwitch, AdsOffInTheSettingsLeavesTheClientAlone) {
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    // The settings file has to be in the data folder before the App is made. The value is the
    // string "false", not a JSON boolean.
    WriteFile(dir / "data" / "config.json", nlohmann::json{{"adsEnabled", "false"}}.dump());
    App app(TestAppOptions(dir / "data"));
    game::RegisterScenes(app);
    app.LoadSceneNow(game::kFirstScene);
    // Enough frames to get from the first scene to the main one, whose ad objects the test needs;
    // the next line stops the test if that has not happened.
    for (uint64_t f = 1; f <= 70; ++f) app.FixedFrame(f, 60);
    ASSERT_EQ(app.SceneName(), game::kMainScene);
    AdManager::Instance(app.scene())->ShowAdMobInterstitial();
    AdManager::Instance(app.scene())->RewardedVideo();
    auto& client = dynamic_cast<HeadlessAppServices&>(app.Services()).AdStandIn();
    EXPECT_EQ(client.Describe()["initialized"], false);
    EXPECT_EQ(client.Describe()["interstitial"]["requested"], 0);
    EXPECT_EQ(client.Describe()["rewarded"]["requested"], 0);
    EXPECT_EQ(app.log.Count("Ads are off in the settings."), 1u);
    EXPECT_EQ(app.log.Count("Video Ad Button Pressed -------------"), 0u);
    app.Shutdown();
}

// A missing peer is reported once, however many calls run into it: three ad calls for
// AdMobManager, two MoreGames calls for GameData.
TEST_F(BareAdScene, WithoutAnAdMobManagerTheFacadeSaysSoOnce) {
    auto app = MakeApp([](Scene& s) { s.CreateObject("AdManager").AddComponent<AdManager>(); });
    app->FixedFrame(1, 60);
    AdManager* ads = AdManager::Instance(app->scene());
    ads->ShowAdmobBanner();
    ads->ShowAdMobInterstitial();
    ads->RewardedVideo();
    ads->MoreGames();
    ads->MoreGames();
    EXPECT_EQ(app->log.Count("AdMobManager is not found!"), 1u);
    EXPECT_EQ(app->log.Count("GameData is not found!"), 1u);
    app->Shutdown();
}

// The manager exists but has no settings, so its ad pointer stays null and both calls end without
// a request. One log line covers the start and the calls.
TEST_F(BareAdScene, WithoutGameDataAdsAreOff) {
    auto app = MakeApp([](Scene& s) {
        GameObject& ads = s.CreateObject("AdManager");
        ads.AddComponent<AdManager>();
        ads.AddComponent<AdMobManager>();
    });
    app->FixedFrame(1, 60);
    AdMobManager* admob = AdMobManager::Instance(app->scene());
    ASSERT_TRUE(admob);
    EXPECT_EQ(admob->ad, nullptr);
    AdManager::Instance(app->scene())->ShowAdmobBanner();
    AdManager::Instance(app->scene())->RewardedVideo();
    EXPECT_EQ(app->log.Count("GameData is not found!"), 1u);
    EXPECT_EQ(app->log.Count("------- Showing Banner Ad -------------"), 0u);
    auto& client = dynamic_cast<HeadlessAppServices&>(app->Services()).AdStandIn();
    EXPECT_EQ(client.Describe()["initialized"], false);
    EXPECT_EQ(client.Describe()["rewarded"]["requested"], 0);
    app->Shutdown();
}

// 90 frames at 60 per second are 1.5 seconds. The line is written at shutdown, so the log is read
// after it.
TEST_F(BareAdScene, TheQuitLineGivesTheGameTime) {
    auto app = MakeApp([](Scene& s) { s.CreateObject("GameData").AddComponent<game::GameData>(); });
    for (uint64_t f = 1; f <= 90; ++f) app->FixedFrame(f, 60);
    app->Shutdown();
    EXPECT_EQ(app->log.Count("Application ending after 1.5 seconds"), 1u);
}

}  // namespace
}  // namespace bt::test
