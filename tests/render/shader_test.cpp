/*
 * Hands short pieces of shader source to Shader and checks the four flags that say which stages
 * the text defines. One table holds both the definitions that must be found and the near-misses
 * that must not be. No drawing takes place, so a row may hold source that is incomplete.
 */
#include "engine/render/shader.h"

#include <gtest/gtest.h>

namespace {

using engine::Shader;
using engine::ShaderMode;

struct StageCase {
    const char* code;
    // The rows fill these flags by position and all are bool, so reordering them would still
    // compile but change what every row expects.
    bool vertex, fragment, sky, light;
};

// Which stages a shader's code defines decides what the backend compiles in.
TEST(Shader, finds_the_stages_its_code_defines) {
    // The void stages count only with an empty parameter list, though spaces, tabs and line breaks
    // may stand between the tokens. The light stage differs: it returns float, takes parameters,
    // and is found even in the row that has no body after the list.
    const StageCase cases[] = {
        {"", false, false, false, false},
        {"void vertex() { VERTEX.y += 1.0; }", true, false, false, false},
        {"void fragment(){ALBEDO = vec3(1.0);}", false, true, false, false},
        {"void\n\tsky ( \n ) { COLOR = vec3(0.0); }", false, false, true, false},
        {"uniform sampler2D tex;\nvoid vertex() {}\nvoid fragment() {}\n", true, true, false, false},
        {"float light(vec3 n, vec3 l, bool d) { return 1.0; }", false, false, false, true},
        {"float  light  (vec3 n, vec3 l, bool d)", false, false, false, true},
        // A name alone, a call or a longer name is no definition.
        {"// vertex() is not needed here\nvoid fragment() { vertex(); }", false, true, false, false},
        {"void vertexx() {} void fragment_part() {}", false, false, false, false},
        {"voidvertex() {}", false, false, false, false},
        {"void vertex(int a) {}", false, false, false, false},
        {"void vertex(", false, false, false, false},
        {"float lighting(vec3 n)", false, false, false, false},
        {"float light_level = 1.0;", false, false, false, false},
        // A first near-miss does not hide a later definition.
        {"void vertexx() {} void vertex() {}", true, false, false, false},
        {"void fragment(int a) {} void fragment() {}", false, true, false, false},
    };
    for (const StageCase& c : cases) {
        const Shader s(ShaderMode::Spatial, c.code);
        // EXPECT lets the remaining flags and rows run after a mismatch, and the streamed source
        // shows which row failed.
        EXPECT_EQ(s.has_vertex(), c.vertex) << c.code;
        EXPECT_EQ(s.has_fragment(), c.fragment) << c.code;
        EXPECT_EQ(s.has_sky(), c.sky) << c.code;
        EXPECT_EQ(s.has_light(), c.light) << c.code;
    }
}

}  // namespace
