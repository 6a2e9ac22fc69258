// Platform names, link checks, language names and the in-memory (headless) app services.
#include "engine/platform/AppServices.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace bt {
namespace {

// Decides which links and resource names the game accepts, turns locales and names into the game's
// language names, and keeps the app services' state in memory. LoadTextResource filters the name
// before it touches the disk, and OpenUrl filters the address before it records it; both write
// refusals to the current log. The language functions share one table, matched against lower-cased
// text, so case does not matter. Screenshot requests go to two lists, one kept as history and one
// the window empties.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// ISO 639 codes to the language names the game compares against.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"zh", "Chinese"},    {"cs", "Czech"},
    {"da", "Danish"},        {"nl", "Dutch"},         {"en", "English"},    {"et", "Estonian"},
    {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},     {"hu", "Hungarian"},
    {"is", "Icelandic"},     {"id", "Indonesian"},    {"in", "Indonesian"}, {"it", "Italian"},
    {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},    {"lt", "Lithuanian"},
    {"no", "Norwegian"},     {"nb", "Norwegian"},     {"nn", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},    {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

// Accepts relative names without a ".." part. Parts are compared whole, so "texts/a..b" passes and
// "texts/../a" does not. An absolute name has to go because joining it to the assets folder with /
// would discard that folder.
bool SafeResourceName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    std::filesystem::path p{std::string(name)};
    if (p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::string_view RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::OSXEditor:
            return "OSXEditor";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::WindowsEditor:
            return "WindowsEditor";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::LinuxEditor:
            return "LinuxEditor";
        case RuntimePlatform::WebGLPlayer:
            return "WebGLPlayer";
    }
    return "LinuxPlayer";
}

bool IsOpenableUrl(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme = Lower(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        // A host must follow the "//": "http:///x" and "http:foo" go nowhere useful.
        return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
    }
    if (scheme == "market" || scheme == "itms-apps" || scheme == "fb")
        return rest.find_first_not_of('/') != std::string_view::npos;  // "fb://" names nothing
    return false;
}

std::string UrlScheme(std::string_view url) {
    size_t colon = url.find(':');
    // A scheme longer than 16 characters is treated as none, which also bounds how much of a
    // refused address reaches the log.
    if (colon == std::string_view::npos || colon == 0 || colon > 16) return {};
    std::string scheme = Lower(url.substr(0, colon));
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    return scheme;
}

std::string RefusedLinkLine(std::string_view url) {
    std::string scheme = UrlScheme(url);
    std::string what = scheme.empty() ? "an address without a scheme" : "a \"" + scheme + "\" link";
    return "Refused to open " + what + ": only well-formed http, https, market, itms-apps and fb links open";
}

std::string LanguageNameFromLocale(std::string_view locale) {
    // "ru_RU.UTF-8@euro" -> "ru_RU"; the territory only matters for Chinese.
    std::string tag = Lower(locale.substr(0, locale.find_first_of(".@")));
    for (char& c : tag)
        if (c == '-') c = '_';
    // "pt-BR" has become "pt_br" by now and gives "pt"; without an underscore find returns npos
    // and the whole tag is the code.
    std::string code = tag.substr(0, tag.find('_'));
    // Chinese is settled here and never reaches the loop below, so the table's "zh" entry only
    // serves the name search in CanonicalLanguageName.
    if (code == "zh") {
        if (tag == "zh_tw" || tag == "zh_hk" || tag == "zh_mo" || tag == "zh_hant") return "ChineseTraditional";
        if (tag == "zh_cn" || tag == "zh_sg" || tag == "zh_hans") return "ChineseSimplified";
        return "Chinese";
    }
    for (const auto& [iso, name] : kLanguages)
        if (iso == code) return std::string(name);
    return "Unknown";
}

std::string CanonicalLanguageName(std::string_view name) {
    std::string lower = Lower(name);
    for (std::string_view known : {"ChineseSimplified", "ChineseTraditional"})
        if (Lower(known) == lower) return std::string(known);
    for (const auto& [iso, known] : kLanguages)
        if (Lower(known) == lower) return std::string(known);
    // No name matched, so the text may be a locale; "Unknown" becomes an empty string so the
    // caller can tell a refusal from a language.
    std::string fromLocale = LanguageNameFromLocale(name);
    return fromLocale == "Unknown" ? std::string() : fromLocale;
}

std::string SystemLanguageFromEnvironment() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string_view v(value);
        // The first variable with text decides, even if the result is "Unknown": LANGUAGE="de:en"
        // gives German and LANG is not looked at.
        return LanguageNameFromLocale(v.substr(0, v.find(':')));  // LANGUAGE is a ':' list
    }
    return "Unknown";
}

// The log is held by pointer so AttachLog can switch to another one; whichever is set must outlive
// the calls that log.
HeadlessAppServices::HeadlessAppServices(Config config, Log& log) : config_(std::move(config)), log_(&log) {}

std::optional<std::string> HeadlessAppServices::LoadTextResource(std::string_view name) {
    if (!SafeResourceName(name)) {
        log_->Error("Text resource name \"" + std::string(name) + "\" is not a packaged resource name");
        return std::nullopt;
    }
    // An empty folder would make the joined path relative to the working directory, so it is
    // refused first.
    if (config_.assetsFolder.empty()) {
        log_->Error("Text resource \"" + std::string(name) + "\" not found: no assets folder");
        return std::nullopt;
    }
    std::error_code ec;
    // The first regular file found decides: if "LocalBase.xml" exists but cannot be read,
    // "LocalBase.txt" is not tried. The empty extension lets a caller pass a full file name.
    for (const char* extension : {".xml", ".txt", ""}) {
        std::filesystem::path path = config_.assetsFolder / (std::string(name) + extension);
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::string error;
        if (auto text = ReadFile(path, &error)) return text;
        log_->Error("Text resource \"" + std::string(name) + "\": " + error);
        return std::nullopt;
    }
    log_->Error("Text resource \"" + std::string(name) + "\" not found in \"" + config_.assetsFolder.string() + "\"");
    return std::nullopt;
}

bool HeadlessAppServices::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        log_->Error(RefusedLinkLine(url));
        return false;
    }
    openedUrls_.emplace_back(url);
    return true;
}

bool HeadlessAppServices::CaptureScreenshot(const std::filesystem::path& path, int superSize) {
    // A scale outside 1 to 8 is pulled to the nearest end: 0 becomes 1, 20 becomes 8.
    ScreenshotRequest request{path, std::clamp(superSize, 1, 8)};
    // Recorded before the drawsFrames check, so ScreenshotsAsked also lists requests that return
    // false; only pendingShots_ is limited to ones a window can take.
    shotsAsked_.push_back(request);
    if (!config_.drawsFrames) {
        log_->Warning("Screenshot " + path.filename().string() + " not taken: nothing is drawn in this run");
        return false;
    }
    pendingShots_.push_back(std::move(request));
    return true;
}

StandInAdClient& HeadlessAppServices::AdStandIn() {
    // adMode is read at this first call; ads_ is never reset, so the returned reference stays
    // valid as long as this object.
    if (!ads_) ads_ = std::make_unique<StandInAdClient>(config_.adMode);
    return *ads_;
}

}  // namespace bt
