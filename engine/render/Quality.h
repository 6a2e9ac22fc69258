// How much the window's drawing may cost: two levels, and how one is chosen. A software
// rasteriser (llvmpipe on a virtual machine or a remote desktop) gets the cheap level on its own;
// the player can pick either with a stored setting, and a command line overrides both for a run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bt {

enum class QualityChoice { Auto, Low, High };  // what the player asks for
enum class QualityLevel { Low, High };         // what is drawn

// "auto", "low", "high"; any case.
std::optional<QualityChoice> ParseQualityChoice(std::string_view text);
const char* QualityChoiceName(QualityChoice choice);
const char* QualityLevelName(QualityLevel level);

// The key of the player's stored choice, as its name ("window.json" in the data folder).
inline constexpr const char* kQualitySettingKey = "GraphicsQuality";

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU (llvmpipe, softpipe,
// swrast, SwiftShader, Microsoft's GDI Generic and Basic Render drivers...).
bool IsSoftwareRenderer(std::string_view glRenderer);

struct QualityDecision {
    QualityChoice choice = QualityChoice::Auto;
    QualityLevel level = QualityLevel::High;
    std::string why;  // for the log and the overlay: "command line", "setting", "auto: llvmpipe ..."
};

// The command line first, then the stored setting (a text; empty or unreadable counts as auto),
// then what the renderer is: software draws low, anything else high.
QualityDecision DecideQuality(std::optional<QualityChoice> commandLine, std::string_view stored,
                              std::string_view glRenderer);

// What a level draws. The cheap one keeps the look (same lights, materials and pictures) and
// drops what costs most on a CPU rasteriser.
struct QualitySettings {
    int samples = 4;             // multisampling of the 3D pass
    bool bloom = true;           // the glow around bright highlights
    int bloomRounds = 2;         // of blurring; one round is as wide, drawn at half the glow's size
    float renderScale = 1.0f;    // share of the window's pixels the 3D pass draws, upscaled after
    int shadowMapSize = 2048;    // texels a side
    int shadowTaps = 4;          // comparisons a shaded pixel makes for its soft shadow edge
    int heightMapSize = 1024;    // the pile shading's map; 0 turns it off
    int pileTaps = 8;            // height samples a pixel takes for its pile shading
    int tileTaps = 3;            // samples of a tiled surface (felt, wood): 3 blend the faces, 1 picks one
    float anisotropy = 8.0f;     // texture filtering of lit surfaces at a slant; 1 is plain
    bool trilinear = true;       // pictures blend two mipmap levels; else the nearer one only
    float surfacePictures = 1;   // size of lit surfaces' pictures (faces, wood, cloth), as a share
    float particleShare = 1.0f;  // of the sparkles emitted
    bool clearcoat = true;       // the second, lacquer reflection of felt and wood
};
QualitySettings SettingsFor(QualityLevel level);

}  // namespace bt
