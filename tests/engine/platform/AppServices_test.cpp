// App services: link checks, language names, packaged texts and the headless recordings; the
// desktop opener hands the address to xdg-open as one argument.
#include "engine/platform/AppServices.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

// One table of addresses drives two tests: the first asks the bare check about each row, the
// second sends the same rows through a headless app and compares its recorded links and log lines
// with the expected flags. The scheme and language helpers get small tables of their own, and
// texts are loaded from a temporary folder. Two tests change the process environment, the locale
// variables and PATH, and put the earlier values back before they end. The last test starts a real
// child process and waits for the file it writes.
struct UrlCase {
    const char* url;
    bool openable;
};

const UrlCase kUrls[] = {
    {"https://www.facebook.com/", true},
    {"http://example.com/path?q=1&r=2#x", true},
    {"HTTPS://EXAMPLE.COM", true},
    {"market://details?id=com.example.game", true},
    {"market://search?q=pub:Example", true},
    {"itms-apps://itunes.apple.com/app/id1234567890", true},
    {"fb://profile/1234", true},
    {"FB://page/1234", true},
    {"https://example.com/;$(touch%20x)`id`", true},  // odd but harmless: no shell ever sees it
    {"mailto:support@example.com?subject=Hi", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"intent://scan/#Intent;scheme=zxing;end", false},
    {"ftp://example.com", false},
    {"tel:+15551234", false},
    {"-https://example.com", false},
    {"https://example.com/a b", false},
    {"https://example.com/\nrm", false},
    {"https:", false},
    {"https:example.com", false},
    {"https:///path", false},
    {"market:", false},
    {"market://", false},
    {"itms-apps:", false},
    {"fb://", false},
    {"fb:", false},
    {"://example.com", false},
    {"example.com", false},
    {"ca-app-pub-3940256099942544/6300978111", false},
    {"", false},
    {"https://ex\xC3\xA4mple.com", false},
};

TEST(AppServices, OnlyWebStoreAndFacebookLinksAreOpenable) {
    for (const auto& c : kUrls) EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;
}

TEST(AppServices, HeadlessRecordsAcceptedLinksAndLogsRefusalsByScheme) {
    Log log;
    HeadlessAppServices app({}, log);
    size_t accepted = 0;
    for (const auto& c : kUrls) {
        EXPECT_EQ(app.OpenUrl(c.url), c.openable) << c.url;
        if (c.openable) ++accepted;
    }
    // This must stop the test on a mismatch, since the next line indexes the first element.
    ASSERT_EQ(app.OpenedUrls().size(), accepted);
    EXPECT_EQ(app.OpenedUrls()[0], "https://www.facebook.com/");
    // One line per refusal and none for an accepted link: 31 rows less 9 accepted leave 22
    // entries.
    EXPECT_EQ(log.Entries().size(), std::size(kUrls) - accepted);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_NE(log.Entries()[0].text.find("\"mailto\""), std::string::npos) << log.Entries()[0].text;
    for (const auto& e : log.Entries()) {
        // An address may carry an id: no line holds more of it than the scheme.
        for (const char* part : {"support@", "/etc/passwd", "alert(1)", "6300978111", "example.com"})
            EXPECT_EQ(e.text.find(part), std::string::npos) << e.text;
    }
}

TEST(AppServices, SchemesForLogLines) {
    // The scheme comes back in lower case. Text before the colon that is no plausible scheme gives
    // an empty result, so it cannot slip into a log line as one: "a secret" holds a space, "1http"
    // starts with a digit, and "averyveryverylongscheme" runs to 23 letters.
    const std::pair<const char*, const char*> cases[] = {
        {"HTTPS://example.com", "https"},
        {"itms-apps://x", "itms-apps"},
        {"fb://profile/1", "fb"},
        {"ca-app-pub-1/2", ""},
        {"a secret:x", ""},
        {":x", ""},
        {"averyveryverylongscheme:x", ""},
        {"1http://x", ""},
        {"", ""},
    };
    for (const auto& [url, scheme] : cases) EXPECT_EQ(UrlScheme(url), scheme) << url;
}

TEST(AppServices, CanonicalLanguageNames) {
    // Full names match in any case, and locale codes are accepted too. An unknown name gives an
    // empty string here, where LanguageNameFromLocale answers "Unknown".
    const std::pair<const char*, const char*> cases[] = {
        {"Russian", "Russian"},
        {"russian", "Russian"},
        {"ENGLISH", "English"},
        {"ru_RU.UTF-8", "Russian"},
        {"de", "German"},
        {"chinesesimplified", "ChineseSimplified"},
        {"Klingon", ""},
        {"", ""},
        {"C", ""},
    };
    for (const auto& [name, canonical] : cases) EXPECT_EQ(CanonicalLanguageName(name), canonical) << name;
}

TEST(AppServices, LanguageNamesFromLocales) {
    // Encoding and modifier are ignored, as in "de_DE@euro", and both "_" and "-" separate the
    // region. The region changes the answer for Chinese: CN gives the simplified name, TW the
    // traditional one, and a bare "zh" plain "Chinese".
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "English"},
        {"ru_RU.UTF-8", "Russian"},
        {"ru", "Russian"},
        {"de_DE@euro", "German"},
        {"pt-BR", "Portuguese"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"UK_ua", "Ukrainian"},
        {"C", "Unknown"},
        {"C.UTF-8", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
        {"xx_YY", "Unknown"},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(LanguageNameFromLocale(locale), name) << locale;
}

TEST(AppServices, SystemLanguageTakesTheFirstSetVariable) {
    // Listed in order of precedence, strongest first; the settings below differ in language so
    // that the answer shows which variable was used.
    const char* vars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // Values are copied into strings because setenv may invalidate what getenv returned, and the
    // optional keeps "unset" apart from "set to empty".
    std::vector<std::optional<std::string>> saved;
    for (const char* v : vars)
        saved.push_back(std::getenv(v) ? std::optional<std::string>(std::getenv(v)) : std::nullopt);
    setenv("LANGUAGE", "", 1);  // set but empty counts as unset
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(SystemLanguageFromEnvironment(), "Russian");
    // LANGUAGE may hold a list separated by colons. Its first entry, fr_FR, wins over both en_US
    // and the Russian LC_ALL that is still set.
    setenv("LANGUAGE", "fr_FR:en_US", 1);
    EXPECT_EQ(SystemLanguageFromEnvironment(), "French");
    for (const char* v : vars) unsetenv(v);
    EXPECT_EQ(SystemLanguageFromEnvironment(), "Unknown");
    // The loop above has unset all four, so just those that had a value need putting back.
    for (size_t i = 0; i < std::size(vars); ++i)
        if (saved[i]) setenv(vars[i], saved[i]->c_str(), 1);
}

TEST(AppServices, TextResourcesComeFromTheAssetsFolder) {
    test::TempDir dir;
    test::WriteFile(dir / "LocalBase.xml", "<root/>");
    test::WriteFile(dir / "Notes.txt", "plain");
    Log log;
    HeadlessAppServices app({.dataFolder = dir / "data", .assetsFolder = dir.path()}, log);
    // Resources are asked for without an extension: this name finds the .xml file and the next one
    // the .txt file.
    EXPECT_EQ(app.LoadTextResource("LocalBase"), "<root/>");
    EXPECT_EQ(app.LoadTextResource("Notes"), "plain");
    EXPECT_TRUE(log.Entries().empty());
    // Besides a missing file, these try to leave the assets folder, by a parent step and by an
    // absolute path, which std::filesystem would let replace the folder when joined to it.
    for (const char* bad : {"Missing", "../LocalBase", "/etc/passwd", ""}) {
        // Clearing first lets each name be checked for exactly one entry, and leaves the last
        // name's entry for the check after the loop.
        log.Clear();
        EXPECT_EQ(app.LoadTextResource(bad), std::nullopt) << bad;
        ASSERT_EQ(log.Entries().size(), 1u) << bad;
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    }
    EXPECT_NE(log.Entries()[0].text.find("\"\""), std::string::npos) << "the log names the resource";
}

TEST(AppServices, HeadlessStoresWhatItIsTold) {
    Log log;
    HeadlessAppServices app({}, log);
    EXPECT_EQ(app.Platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(RuntimePlatformName(app.Platform()), "LinuxPlayer");
    // The starting values are read before each setter runs, so both the default and the change are
    // covered.
    EXPECT_EQ(app.SleepTimeout(), kSleepSystemSetting);
    app.SetSleepTimeout(kSleepNever);
    EXPECT_EQ(app.SleepTimeout(), kSleepNever);
    EXPECT_EQ(app.ScreenSize(), glm::ivec2(640, 1136));
    app.SetScreenSize({1080, 1920});
    EXPECT_EQ(app.ScreenSize(), glm::ivec2(1080, 1920));
    EXPECT_FALSE(app.QuitRequested());
    // In the headless app a quit just raises a flag; the process carries on.
    app.Quit();
    EXPECT_TRUE(app.QuitRequested());
}

// A stand-in xdg-open on PATH records its arguments: the address must arrive as one argument,
// untouched, and nothing in it may run.
TEST(AppServices, DesktopOpenerPassesTheAddressAsOneArgument) {
    test::TempDir dir;
    auto record = dir / "args";
    // printf repeats its format for each argument, so one argument gives "1|address|", while an
    // address split in two would give "2|first|second|". The script writes to a .tmp name and then
    // renames it, so the wait loop below cannot find a half-written record.
    test::WriteFile(dir / "xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + record.string() + ".tmp'\nmv '" +
                                          record.string() + ".tmp' '" + record.string() + "'\n");
    chmod((dir / "xdg-open").c_str(), 0755);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path().string() + ":" + oldPath).c_str(), 1);
    Log log;
    // Through a shell this would break at ";" and "&" and run the part in "$(...)".
    const std::string url = "https://example.com/?a=1;touch${IFS}pwned&b=$(id)";
    // The result is held until PATH is restored; asserting here could leave the test early with
    // PATH still changed.
    bool opened = OpenUrlInBrowser(url, log);
    EXPECT_FALSE(OpenUrlInBrowser("file:///etc/passwd", log));
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened) << (log.Entries().empty() ? "" : log.Entries()[0].text);
    // The opener may return before the child has written, so this polls for up to 500 times 10 ms,
    // about five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // waiting for the child, not timing it
    EXPECT_EQ(test::ReadFile(record), "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    ASSERT_EQ(log.Entries().size(), 1u) << "the refused address is logged";
    EXPECT_EQ(log.Entries()[0].text.find("/etc/passwd"), std::string::npos) << "by its scheme only";
}

}  // namespace
}  // namespace bt
