// What the game asks of the machine it runs on: quit, folders, packaged texts, opening links,
// language, screen, screenshots, the ad network and the store. HeadlessAppServices keeps
// everything in memory (tests, --headless); DesktopAppServices adds a real browser through
// xdg-open and screenshots the window writes. Both have the stand-in ad client and store.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/StandInAdClient.h"
#include "engine/platform/StoreBridge.h"

namespace bt {

class Log;

// The platforms a phone engine can report; a desktop build of this game reports LinuxPlayer.
enum class RuntimePlatform {
    OSXEditor,
    OSXPlayer,
    WindowsPlayer,
    WindowsEditor,
    IPhonePlayer,
    Android,
    LinuxPlayer,
    LinuxEditor,
    WebGLPlayer,
};
std::string_view RuntimePlatformName(RuntimePlatform platform);  // "LinuxPlayer"

// Screen sleep time-out values besides a number of seconds.
constexpr int kSleepNever = -1;
constexpr int kSleepSystemSetting = -2;

// Only these schemes may leave the game: web pages (http, https), store pages (market,
// itms-apps) and the Facebook app (fb). The whole address must be printable ASCII without
// spaces, and something must follow the scheme (a host after "http://").
bool IsOpenableUrl(std::string_view url);
// The scheme of an address in lower case ("https"), for log lines, which never hold a whole
// address (it may carry an id); empty when the address has nothing that looks like a scheme.
std::string UrlScheme(std::string_view url);
// The error line for a refused address: it names the scheme only.
std::string RefusedLinkLine(std::string_view url);

// "English", "Russian", ... from a locale or language name such as "ru_RU.UTF-8" or "pt_BR";
// "Unknown" for "C", "POSIX", empty or an unlisted language.
std::string LanguageNameFromLocale(std::string_view locale);
// A language name as the services report it ("russian" -> "Russian", "ru_RU" -> "Russian"); empty
// when it names no language we know.
std::string CanonicalLanguageName(std::string_view name);

class AppServices {
public:
    virtual ~AppServices() = default;

    // The app hands over its log once it exists; refused links and missing resources go there.
    virtual void AttachLog(Log& /*log*/) {}

    // The app ends after the current frame once asked.
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;

    virtual RuntimePlatform Platform() const = 0;
    virtual const std::filesystem::path& DataFolder() const = 0;             // persistent, writable
    virtual const std::filesystem::path& StreamingAssetsFolder() const = 0;  // shipped, read-only

    // A text packaged with the game, by name without extension ("LocalBase"); nothing (with an
    // error line) when it is missing.
    virtual std::optional<std::string> LoadTextResource(std::string_view name) = 0;

    // Opens a web address or store link outside the game; false (with a log line) when the
    // address is refused or cannot be handed over.
    virtual bool OpenUrl(std::string_view url) = 0;

    virtual std::string SystemLanguage() const = 0;  // "English", "Russian", ..., "Unknown"
    virtual glm::ivec2 ScreenSize() const = 0;       // pixels
    virtual int SleepTimeout() const = 0;            // seconds, kSleepNever or kSleepSystemSetting
    virtual void SetSleepTimeout(int value) = 0;

    // Asks for a PNG of the next frame drawn, `superSize` times the screen's pixels each way,
    // written to `path` (folders made as needed) unless a file is there already. False, with a
    // log line, when nothing is drawn (headless).
    virtual bool CaptureScreenshot(const std::filesystem::path& path, int superSize) = 0;

    virtual AdClient& Ads() = 0;
    virtual StoreBridge& Store() = 0;
};

struct ScreenshotRequest {
    std::filesystem::path path;
    int superSize = 1;
};

class HeadlessAppServices : public AppServices {
public:
    struct Config {
        std::filesystem::path dataFolder;
        std::filesystem::path assetsFolder;
        RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
        std::string language = "English";
        glm::ivec2 screenSize{640, 1136};
        StandInAdClient::Mode adMode = StandInAdClient::Mode::Scripted;
        bool drawsFrames = false;  // a window takes the screenshot requests
    };
    HeadlessAppServices(Config config, Log& log);

    void AttachLog(Log& log) override { log_ = &log; }
    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const override { return quitRequested_; }
    RuntimePlatform Platform() const override { return config_.platform; }
    const std::filesystem::path& DataFolder() const override { return config_.dataFolder; }
    const std::filesystem::path& StreamingAssetsFolder() const override { return config_.assetsFolder; }
    std::optional<std::string> LoadTextResource(std::string_view name) override;
    bool OpenUrl(std::string_view url) override;  // checks and records; opens nothing
    std::string SystemLanguage() const override { return config_.language; }
    glm::ivec2 ScreenSize() const override { return config_.screenSize; }
    int SleepTimeout() const override { return sleepTimeout_; }
    void SetSleepTimeout(int value) override { sleepTimeout_ = value; }
    bool CaptureScreenshot(const std::filesystem::path& path, int superSize) override;
    AdClient& Ads() override { return AdStandIn(); }
    StoreBridge& Store() override { return store_; }

    StandInAdClient& AdStandIn();  // made on first use: runs without ads start no thread
    StandInStore& StoreStandIn() { return store_; }
    // Screenshots asked for and not yet taken by the window, oldest first.
    std::vector<ScreenshotRequest> TakeScreenshotRequests() { return std::exchange(pendingShots_, {}); }
    const std::vector<ScreenshotRequest>& ScreenshotsAsked() const { return shotsAsked_; }  // every one, in order

    void SetScreenSize(glm::ivec2 size) { config_.screenSize = size; }
    void SetPlatform(RuntimePlatform platform) { config_.platform = platform; }
    void SetLanguage(std::string language) { config_.language = std::move(language); }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }  // accepted ones, in order

protected:
    Log& log() const { return *log_; }

private:
    Config config_;
    Log* log_;
    bool quitRequested_ = false;
    int sleepTimeout_ = kSleepSystemSetting;
    std::vector<std::string> openedUrls_;
    std::vector<ScreenshotRequest> pendingShots_;
    std::vector<ScreenshotRequest> shotsAsked_;
    std::unique_ptr<StandInAdClient> ads_;
    StandInStore store_;
};

// The system language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, the first one set.
std::string SystemLanguageFromEnvironment();

// Hands a checked address to xdg-open (posix_spawnp, the address as its own argument, no shell).
// Defined in DesktopUrl.cpp.
bool OpenUrlInBrowser(std::string_view url, Log& log);

class DesktopAppServices : public HeadlessAppServices {
public:
    using HeadlessAppServices::HeadlessAppServices;
    bool OpenUrl(std::string_view url) override;
};

}  // namespace bt
