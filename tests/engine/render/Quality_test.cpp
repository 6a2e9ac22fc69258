// Choosing the drawing level: which renderer strings are software rasterisers, and the order in
// which the command line, the stored setting and the renderer decide.
#include "engine/render/Quality.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace bt {
namespace {

// Runs two tables through the choice of drawing level. The first pairs renderer strings with
// whether they name a software rasteriser. The second gives DecideQuality a command-line choice, a
// stored text and a renderer, and expects a level and the start of the reason. The first source
// with a definite choice wins, and the renderer string settles what is left to auto. A last test
// covers the parser for the choice names.
struct RendererCase {
    const char* renderer;
    bool software;
};

class SoftwareRendererNames : public ::testing::TestWithParam<RendererCase> {};

TEST_P(SoftwareRendererNames, AreToldFromHardware) {
    EXPECT_EQ(IsSoftwareRenderer(GetParam().renderer), GetParam().software) << GetParam().renderer;
}

// The telling name may stand in any case and anywhere in the string, as in zink's, where llvmpipe
// comes inside brackets. An empty string counts as hardware.
INSTANTIATE_TEST_SUITE_P(
    Renderers, SoftwareRendererNames,
    ::testing::Values(RendererCase{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, RendererCase{"softpipe", true},
                      RendererCase{"Software Rasterizer", true}, RendererCase{"Mesa swrast", true},
                      RendererCase{"SwiftShader Device (Subzero)", true},
                      RendererCase{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), "
                                   "SwiftShader driver)",
                                   true},
                      RendererCase{"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits))", true},
                      RendererCase{"LLVMPIPE (LLVM 11.0.0, 128 bits)", true}, RendererCase{"GDI Generic", true},
                      RendererCase{"D3D12 (Microsoft Basic Render Driver)", true},
                      RendererCase{"Apple Software Renderer", true},
                      RendererCase{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                      // A hardware driver built on LLVM names LLVM too, but no software rasteriser.
                      RendererCase{"AMD Radeon RX 6800 (navi21, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
                      RendererCase{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false}, RendererCase{"Apple M1", false},
                      RendererCase{"virgl (Mesa Intel(R) Xe Graphics)", false}, RendererCase{"", false}),
    [](const ::testing::TestParamInfo<RendererCase>& i) {
        // Test names may hold only letters, digits and underscores, so the string is converted
        // first. The empty one has nothing to convert and gets a word of its own.
        return *i.param.renderer ? test::CaseName(i.param.renderer) : std::string("empty");
    });

struct PrecedenceCase {
    const char* name;
    // Nothing given differs from Auto: nullopt lets the stored setting speak, while Auto skips it
    // and goes straight to the renderer.
    std::optional<QualityChoice> commandLine;
    // The raw text as stored, so it may be empty, in any case, or no choice at all.
    const char* stored;
    const char* renderer;
    QualityLevel level;
    const char* why;  // the start of the reason given
};

class QualityPrecedence : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(QualityPrecedence, CommandLineThenSettingThenRenderer) {
    const PrecedenceCase& c = GetParam();
    const QualityDecision d = DecideQuality(c.commandLine, c.stored, c.renderer);
    EXPECT_EQ(d.level, c.level);
    // Only the beginning has to match, since the reason may go on to details; the whole text is
    // printed on failure.
    EXPECT_EQ(d.why.rfind(c.why, 0), 0u) << d.why;
}

constexpr const char* kSoft = "llvmpipe (LLVM 15.0.6, 256 bits)";
constexpr const char* kHard = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";

// An unreadable setting counts as none: "ultra" is no choice, so the hardware renderer decides,
// giving High with a reason that starts with "auto" and not "setting".
INSTANTIATE_TEST_SUITE_P(
    Choices, QualityPrecedence,
    ::testing::Values(
        PrecedenceCase{"nothing_said_software", std::nullopt, "", kSoft, QualityLevel::Low, "auto: software renderer"},
        PrecedenceCase{"nothing_said_hardware", std::nullopt, "", kHard, QualityLevel::High, "auto: renderer"},
        PrecedenceCase{"setting_high_on_software", std::nullopt, "high", kSoft, QualityLevel::High, "setting"},
        PrecedenceCase{"setting_low_on_hardware", std::nullopt, "Low", kHard, QualityLevel::Low, "setting"},
        PrecedenceCase{"setting_auto", std::nullopt, "auto", kSoft, QualityLevel::Low, "auto"},
        PrecedenceCase{"setting_unreadable", std::nullopt, "ultra", kHard, QualityLevel::High, "auto"},
        PrecedenceCase{"command_line_over_setting", QualityChoice::High, "low", kSoft, QualityLevel::High,
                       "command line"},
        PrecedenceCase{"command_line_low_on_hardware", QualityChoice::Low, "", kHard, QualityLevel::Low,
                       "command line"},
        // Asking for auto on the command line overrides a stored choice too.
        PrecedenceCase{"command_line_auto_over_setting", QualityChoice::Auto, "high", kSoft, QualityLevel::Low,
                       "auto"}),
    [](const ::testing::TestParamInfo<PrecedenceCase>& i) { return std::string(i.param.name); });

TEST(QualityChoiceText, NamesAreReadInAnyCaseAndNothingElse) {
    EXPECT_EQ(ParseQualityChoice("auto"), QualityChoice::Auto);
    EXPECT_EQ(ParseQualityChoice("LOW"), QualityChoice::Low);
    EXPECT_EQ(ParseQualityChoice("High"), QualityChoice::High);
    // Blanks aren't trimmed, so "low " is refused, and numbers don't stand for levels.
    for (const char* bad : {"", "medium", "low ", "1"}) EXPECT_EQ(ParseQualityChoice(bad), std::nullopt) << bad;
    for (QualityChoice c : {QualityChoice::Auto, QualityChoice::Low, QualityChoice::High})
        EXPECT_EQ(ParseQualityChoice(QualityChoiceName(c)), c) << "a stored name reads back";
}

}  // namespace
}  // namespace bt
