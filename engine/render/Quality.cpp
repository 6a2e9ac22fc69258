// Choosing the drawing level. The names of CPU rasterisers are matched as parts of the renderer
// string, in any case: drivers put versions and wrappers around them ("zink (llvmpipe ...)",
// "ANGLE (... SwiftShader Device ...)").
#include "engine/render/Quality.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace bt {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

constexpr std::array<std::string_view, 10> kSoftwareNames = {
    "llvmpipe",
    "softpipe",
    "swrast",
    "software rasterizer",
    "swiftshader",
    "lavapipe",
    "gdi generic",
    "basic render driver",
    "apple software renderer",
    "mesa offscreen",
};

}  // namespace

std::optional<QualityChoice> ParseQualityChoice(std::string_view text) {
    const std::string t = Lower(text);
    if (t == "auto") return QualityChoice::Auto;
    if (t == "low") return QualityChoice::Low;
    if (t == "high") return QualityChoice::High;
    return std::nullopt;
}

const char* QualityChoiceName(QualityChoice choice) {
    switch (choice) {
        case QualityChoice::Low:
            return "low";
        case QualityChoice::High:
            return "high";
        case QualityChoice::Auto:
            break;
    }
    return "auto";
}

const char* QualityLevelName(QualityLevel level) { return level == QualityLevel::Low ? "low" : "high"; }

bool IsSoftwareRenderer(std::string_view glRenderer) {
    const std::string r = Lower(glRenderer);
    return std::any_of(kSoftwareNames.begin(), kSoftwareNames.end(),
                       [&](std::string_view name) { return r.find(name) != std::string::npos; });
}

QualityDecision DecideQuality(std::optional<QualityChoice> commandLine, std::string_view stored,
                              std::string_view glRenderer) {
    QualityDecision d;
    const std::optional<QualityChoice> fromSetting = ParseQualityChoice(stored);
    if (commandLine && *commandLine != QualityChoice::Auto) {
        d.choice = *commandLine;
        d.why = "command line";
    } else if (!commandLine && fromSetting && *fromSetting != QualityChoice::Auto) {
        d.choice = *fromSetting;
        d.why = "setting";
    }
    if (d.choice != QualityChoice::Auto) {
        d.level = d.choice == QualityChoice::Low ? QualityLevel::Low : QualityLevel::High;
        return d;
    }
    const bool software = IsSoftwareRenderer(glRenderer);
    d.level = software ? QualityLevel::Low : QualityLevel::High;
    d.why = std::string("auto: ") + (software ? "software renderer " : "renderer ") + std::string(glRenderer);
    return d;
}

QualitySettings SettingsFor(QualityLevel level) {
    QualitySettings s;
    if (level == QualityLevel::High) return s;
    // On llvmpipe with four threads (bench/render_bench.cpp, BM_DrawGameFrame, CPU per frame):
    // anisotropic filtering and multisampling each cost about half of the high level's frame, and
    // with both gone a quarter of the pixels saves half of what is left; one mipmap level instead
    // of two saves another twentieth. Bloom and the lacquer are much of the look: they stay, the
    // bloom blurred in one round at half the size (a third of its cost, two passes fewer), and a
    // tiled surface samples its picture once instead of three times.
    s.samples = 0;
    s.renderScale = 0.5f;
    s.shadowMapSize = 1024;
    s.shadowTaps = 1;
    s.heightMapSize = 256;
    s.pileTaps = 4;
    s.tileTaps = 1;
    s.anisotropy = 1.0f;
    s.trilinear = false;
    // A quarter of the scene's pixels samples the pictures from smaller mipmaps anyway: half their
    // size looks the same, and a first start rasterises a quarter of the texels.
    s.surfacePictures = 0.5f;
    s.bloomRounds = 1;
    s.particleShare = 0.5f;
    return s;
}

}  // namespace bt
