// Shader programs: a good pair links; a broken stage or a failed link says which, with the
// driver's own message.
#include "engine/render/gl/GlUtil.h"

#include <string>

#include <gtest/gtest.h>

#include "gui/support/GuiFixture.h"

namespace bt::test {
namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
out vec3 tint;
void main() { tint = position; gl_Position = vec4(position, 1.0); })";
constexpr const char* kFragment = R"(#version 330 core
in vec3 tint;
out vec4 color;
void main() { color = vec4(tint, 1.0); })";
// Compiles, but has no main(): only the link can fail.
constexpr const char* kNoMain = R"(#version 330 core
out vec4 color;
void paint() { color = vec4(1.0); })";

class GlUtilTest : public GuiTest {};

TEST_F(GlUtilTest, BuildProgramNamesTheStageThatFailed) {
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* prefix;  // of the error; empty: it builds
    };
    const Case cases[] = {
        {"good", kVertex, kFragment, ""},
        {"broken vertex", "#version 330 core\nvoid main() { nonsense; }", kFragment, "vertex shader: "},
        {"broken fragment", kVertex, "#version 330 core\nvoid main() { nonsense; }", "fragment shader: "},
        {"no main", kVertex, kNoMain, "link: "},
    };
    for (const Case& c : cases) {
        std::string error;
        const GLuint program = gl::BuildProgram(c.vertex, c.fragment, &error);
        if (*c.prefix == '\0') {
            EXPECT_NE(program, 0u) << c.name << ": " << error;
            EXPECT_TRUE(error.empty()) << c.name;
            glDeleteProgram(program);
            continue;
        }
        EXPECT_EQ(program, 0u) << c.name;
        EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << c.name << ": " << error;
        EXPECT_GT(error.size(), std::string(c.prefix).size()) << c.name << ": the driver's message follows";
    }
}

}  // namespace
}  // namespace bt::test
