/*
 * Fills the soft-light fragment template with a blend colour and an alpha and returns it beside a
 * fixed vertex shader, as text still to be compiled.
 */
#include "game/scenes/quest/effects/ShaderHelper.h"

#include <cstdio>

namespace Fenwaro::Scenes::Quest {

namespace {

constexpr const char* kVertex = R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Soft light per channel: below 0.5, 2ab + a^2 - 2a^2 b; otherwise 2 sqrt(a) b - sqrt(a) + 2a - 2ab.
constexpr const char* kFragment = R"(varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
float softlight(float base, float blend) {
    if (blend < 0.5) {
        return 2.0 * base * blend + base * base - 2.0 * base * base * blend;
    }
    return 2.0 * sqrt(base) * blend - sqrt(base) + 2.0 * base - 2.0 * base * blend;
}
void main() {
    vec4 base = v_color * texture2D(u_texture, v_texCoord);
    vec3 blend = vec3(%f, %f, %f);
    gl_FragColor = vec4(softlight(base.r, blend.r), softlight(base.g, blend.g), softlight(base.b, blend.b), %f);
}
)";

}  // namespace

// The four %f in kFragment are filled in order, so template and arguments must change together.
// The given alpha replaces the texture's own. A blend of 0.5 leaves a channel as it is, and a base
// of 0.5 with a blend of 0.25 gives 0.375.
ShaderSources ShaderHelper::createSoftlightShader(float r, float g, float b, float alpha) {
    // snprintf cuts the text at 1023 characters, so a longer template needs a larger buffer.
    char fragment[1024];
    std::snprintf(fragment, sizeof fragment, kFragment, static_cast<double>(r), static_cast<double>(g),
                  static_cast<double>(b), static_cast<double>(alpha));
    return {kVertex, fragment};
}

}  // namespace Fenwaro::Scenes::Quest
