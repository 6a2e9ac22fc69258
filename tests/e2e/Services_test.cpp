// Start-up, ads and the store through the real binary: the loader reaches "MainGame" with the
// saved table restored, scripted ad and store answers drive every path, runs with ad answers stay
// byte-for-byte deterministic, and the screenshot aid numbers its shots.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Runner.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

// Plays timed scripts into the real binary without a window, then checks what the run left behind:
// the exit code, the final dump and the dumps the script asked for on the way. HasObject and
// IsShown look names up in a dump, DumpFile loads one written mid-run, and WithDir must fill in
// the folder before a script with the placeholder is run. Saved state lives in the test's TempDir,
// so two runs in one folder continue each other and two runs in separate folders start alike.
bool HasObject(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
        if (o["name"] == name) return true;
    return false;
}

// Compares whole entries, because "shown" is a list of plain names while "objects" is a list of
// records with a name field.
bool IsShown(const nlohmann::json& dump, const std::string& name) {
    for (const auto& s : dump["shown"])
        if (s == name) return true;
    return false;
}

// The last argument turns parse exceptions off: text that is not JSON gives a discarded value, for
// which is_object() is false.
nlohmann::json DumpFile(const TempDir& dir, const std::string& name) {
    return nlohmann::json::parse(ReadFile(dir / name), nullptr, false);
}

// Both runs use the same folder on purpose: the second one starts from the table that the first
// one saved.
TEST(StartUpE2E, TheLoaderReachesTheTableWithItRestored) {
    TempDir dir;
    auto first = RunHeadless(dir.path(), "at 1.5 tap 320 180\nat 1.8 tap 300 190\nat 3 quit\n", {"--seconds", "5"});
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    // Without at least one dropped coin, the comparison further down could not tell a restored
    // table from an untouched one.
    ASSERT_GT(first.dump["counts"]["dropped"].get<int>(), 0);

    const std::string loading = (dir / "loading.json").string();
    // 0.5 s falls inside the loader's wait of about a second, and 1.05 s ends the run just after
    // it. That leaves the restored coins next to no time to be won or lost before they are
    // compared.
    auto second = RunHeadless(dir.path(), "at 0.5 dump " + loading + "\n", {"--seconds", "1.05"});
    ASSERT_EQ(second.result.exitCode, 0) << second.result.err;
    auto during = DumpFile(dir, "loading.json");
    // The fields below can be read only if the dump parsed, so the test stops here otherwise.
    ASSERT_TRUE(during.is_object());
    EXPECT_TRUE(IsShown(during, "LoadingScreen")) << "the loading screen is up while it waits";
    EXPECT_TRUE(during["coins"].empty()) << "no table yet";

    const auto& after = second.dump;
    EXPECT_FALSE(IsShown(after, "LoadingScreen"));
    EXPECT_FALSE(HasObject(after, "Loader"));
    // These objects have to outlive the change from the loader to the table, while Loader itself
    // must be gone.
    for (const char* kept : {"AppMenu", "InAppHandler", "Global", "AdManager", "GameData"})
        EXPECT_TRUE(HasObject(after, kept)) << kept;
    // This has to stop the test on a mismatch, since the loop uses one index for both lists and
    // would run past the end of the shorter one.
    ASSERT_EQ(after["coins"].size(), first.dump["coins"].size()) << "the saved table came back";
    for (size_t i = 0; i < after["coins"].size(); ++i)
        EXPECT_EQ(after["coins"][i]["kind"], first.dump["coins"][i]["kind"]);
    EXPECT_EQ(after["score"], first.dump["score"]);
    // A count of 2 would mean that the menu was started again when the table came up.
    EXPECT_EQ(LogCount(after, "AppMenu started"), 1);
    EXPECT_EQ(after["settings"]["rateCounter"], 30000);
    EXPECT_EQ(after["settings"]["canRate"], "NO");
}

// The {dir} mark must be replaced through WithDir before the script is played. Two of the lines
// come at a moment when nothing waits for them, so that the refusals are covered too.
const char* kAdScript =
    "at 1.5 ad interstitial loaded\n"  // the façade asked for one at its start: it shows at once
    "at 1.6 ad interstitial opened\n"
    "at 1.7 dump {dir}/open.json\n"
    "at 2 press AdCloseButton\n"       // the player closes the card
    "at 2.5 ad interstitial loaded\n"  // nothing was asked for: refused
    "at 3 ad rewarded rewarded\n"      // no video is open: refused
    "at 3.5 store success coins_450\n"
    "at 3.6 store failed coins_120\n";

// Replaces one mark per round, 5 being the length of "{dir}", until find reports none. Each search
// starts again at the beginning, so the folder's path must not contain the mark itself.
std::string WithDir(std::string script, const TempDir& dir) {
    for (size_t at; (at = script.find("{dir}")) != std::string::npos;) script.replace(at, 5, dir.path().string());
    return script;
}

TEST(AdsE2E, ScriptedAnswersDriveTheInterstitialAndTheStore) {
    TempDir dir;
    // Four seconds leave room for the script's last line at 3.6.
    auto run = RunHeadless(dir.path(), WithDir(kAdScript, dir), {"--seconds", "4"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    auto open = DumpFile(dir, "open.json");
    EXPECT_TRUE(IsShown(open, "AdCard")) << "the stand-in shows its labelled card";
    EXPECT_FALSE(IsShown(run.dump, "AdCard")) << "CLOSE closed it";
    const auto& d = run.dump;
    // The spaces at the end belong to the expected text. Exactly one of each also shows that the
    // refused answers never reached the handler: the "loaded" at 2.5 would have raised the first
    // count to 2.
    for (const char* line : {"handler onAdmobEvent---onAdLoaded   ", "handler onAdmobEvent---onAdOpened   ",
                             "handler onAdmobEvent---onAdClosed   ", "purchaseSuccessed: coins_450",
                             "purchaseFailed: Test store: the purchase of coins_120 failed"})
        EXPECT_EQ(LogCount(d, line), 1) << line;
    EXPECT_EQ(LogCount(d, "ad interstitial loaded: no load was asked for"), 1);
    EXPECT_EQ(LogCount(d, "ad rewarded rewarded: no video is open"), 1);
    EXPECT_EQ(d["ads"]["interstitial"]["shows"], 1);
    // A failed purchase counts as an answer just as a successful one does: one of each makes 2.
    EXPECT_EQ(d["store"]["answers"], 2);
}

TEST(AdsE2E, RunsWithAdAnswersAreByteForByteTheSame) {
    // Separate folders keep the second run from starting with what the first one saved.
    TempDir a, b;
    // The same device clock too: the daily reward writes the date it sees.
    const std::vector<std::string> args{"--seconds", "5", "--autoplay", "3",
                                        "--seed",    "5", "--clock",    "2026-12-24T10:00:00"};
    auto ra = RunHeadless(a.path(), WithDir(kAdScript, a), args);
    auto rb = RunHeadless(b.path(), WithDir(kAdScript, b), args);
    ASSERT_EQ(ra.result.exitCode, 0) << ra.result.err;
    ASSERT_EQ(rb.result.exitCode, 0) << rb.result.err;
    // Compares the raw text, so key order and number formatting count as well. The two scripts
    // name different folders, which means that no folder path may find its way into the dump.
    EXPECT_EQ(ReadFile(a / "dump.json"), ReadFile(b / "dump.json"));
}

// The free-coins button of the play panels, a rewarded video and its reward, with and without the
// reward event: the two runs differ by the 5 coins and nothing else.
TEST(AdsE2E, TheFreeCoinsButtonsVideoPaysFiveOnItsRewardOnly) {
    // The paid run appends its line for 4 s after the one for 5 s, so the test relies on commands
    // being played by their time and not by their place in the script.
    const std::string common =
        "at 1.5 press PlayButton\n"
        "at 2 press FreeCoinsBtn\n"  // nothing ready: it asks for a load
        "at 2.5 ad rewarded loaded\n"
        "at 3 press FreeCoinsBtn\n"  // ready: it shows
        "at 3.2 ad rewarded opened\n"
        "at 3.4 dump {dir}/open.json\n"
        "at 4.5 press AdCloseButton\n"
        "at 5 ad rewarded rewarded\n";  // the video is closed by now: refused
    TempDir paid, unpaid, late;
    auto withReward =
        RunHeadless(paid.path(), WithDir(common + "at 4 ad rewarded rewarded\n", paid), {"--seconds", "6"});
    auto without = RunHeadless(unpaid.path(), WithDir(common, unpaid), {"--seconds", "6"});
    ASSERT_EQ(withReward.result.exitCode, 0) << withReward.result.err;
    ASSERT_EQ(without.result.exitCode, 0) << without.result.err;
    EXPECT_TRUE(IsShown(DumpFile(paid, "open.json"), "AdCard"));
    EXPECT_FALSE(IsShown(withReward.dump, "AdCard"));
    // Taking the difference cancels whatever else the same six seconds did to the purse. It is 5
    // and not 10 because the second reward, at 5 s, comes after the card was closed.
    EXPECT_EQ(withReward.dump["purse"].get<int>() - without.dump["purse"].get<int>(), 5);
    EXPECT_EQ(withReward.dump["coins"], without.dump["coins"]) << "the reward touches nothing else";
    EXPECT_EQ(LogCount(withReward.dump, "handler onRewardedVideoEvent---onAdRewarded  rewarded: reward 1"), 1);
    EXPECT_EQ(LogCount(withReward.dump, "ad rewarded rewarded: no video is open"), 1);
    EXPECT_EQ(withReward.dump["ads"]["rewarded"]["shows"], 1);
}

TEST(AdsE2E, BadAdAndStoreLinesExitTwoNamingTheLine) {
    TempDir dir;
    // Each line breaks a different rule: an unknown kind, answers that the interstitial and the
    // banner do not take, an unknown store result, and a result without its product.
    for (const char* line : {"at 1 ad video loaded\n", "at 1 ad interstitial rewarded\n", "at 1 ad banner clicked\n",
                             "at 1 store refund coins_120\n", "at 1 store success\n"}) {
        auto run = RunHeadless(dir.path(), line);
        EXPECT_EQ(run.result.exitCode, 2) << line;
        EXPECT_NE(run.result.err.find("line 1"), std::string::npos) << run.result.err;
    }
}

TEST(ScreenshotAidE2E, DeveloperRunsAskForNumberedShots) {
    TempDir dir;
    // The button and the F12 key share one counter: two presses take numbers 0 and 1, and the key
    // takes 2.
    auto run = RunHeadless(dir.path(), "at 1.5 press capture\nat 1.6 press capture\nat 1.7 key f12\n",
                           {"--seconds", "2", "--developer"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    for (const char* shot : {"Screenshot0.png", "Screenshot1.png", "Screenshot2.png"})
        EXPECT_EQ(LogCount(run.dump, std::string("Screenshot ") + shot + " not taken: nothing is drawn in this run"), 1)
            << shot;

    TempDir plain;
    // A press on a button that does not exist is only logged; the run goes on and still exits with
    // 0.
    auto off = RunHeadless(plain.path(), "at 1.5 press capture\nat 1.7 key f12\n", {"--seconds", "2"});
    ASSERT_EQ(off.result.exitCode, 0);
    EXPECT_EQ(LogCount(off.dump, "press: no interactable button named \"capture\""), 1) << "no button without the flag";
    EXPECT_EQ(LogCount(off.dump, "Screenshot Screenshot0.png not taken: nothing is drawn in this run"), 0);
}

TEST(ScreenshotAidE2E, HelpNamesTheFlagAndTheScriptCommands) {
    auto help = RunGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* text : {"--developer", "ad KIND ANSWER", "store RESULT", "key escape|f12"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace bt::test
