/*
 * Builds the GLSL source for a soft-light blend with one fixed colour and puts the resulting
 * program on a sprite. The colour and the alpha are written into the source as constants, so each
 * tint is a program of its own and there are no extra uniforms to set.
 */
#include "game/scenes/quest/stage/BossStageShader.h"

#include <cstdio>

#include "engine/base/Color.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Quest::BossStageShader {

namespace {

constexpr const char* kVertex = R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 CC_MVPMatrix;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Both branches of softlight give the base unchanged at a blend value of 0.5, so they join without
// a step. A blend of 0 squares the base and darkens it; a blend of 1 takes its square root and
// lightens it. outAlpha replaces the picture's own alpha.
std::string fragmentFor(float r, float g, float b, float alpha) {
    char blend[160];
    std::snprintf(blend, sizeof blend, "const vec3 blend = vec3(%f, %f, %f);\nconst float outAlpha = %f;\n",
                  r, g, b, alpha);
    return std::string("varying vec4 v_color;\nvarying vec2 v_texCoord;\nuniform sampler2D CC_Texture0;\n") +
           blend + R"(float softlight(float base, float mixIn) {
    if (mixIn < 0.5) return 2.0 * base * mixIn + base * base - 2.0 * base * base * mixIn;
    return 2.0 * sqrt(base) * mixIn - sqrt(base) + 2.0 * base - 2.0 * base * mixIn;
}
void main() {
    vec4 base = v_color * texture2D(CC_Texture0, v_texCoord);
    gl_FragColor = vec4(softlight(base.r, blend.r), softlight(base.g, blend.g),
                        softlight(base.b, blend.b), outAlpha);
}
)";
}

}  // namespace

std::pair<std::string, std::string> createSoftlightShader(float r, float g, float b, float alpha) {
    return {kVertex, fragmentFor(r, g, b, alpha)};
}

bool setBossStageBGShader(engine::Sprite* sprite, Constants::Dungeon::EffectElement effectElement) {
    static constexpr engine::Color3B kTints[] = {
        {255, 0, 0}, {0, 204, 255}, {0, 255, 0}, {255, 255, 0}, {191, 0, 255}};
    if (!sprite || effectElement < 1 || effectElement > 5) return false;
    // Elements count from 1 and the table from 0: element 2 picks {0, 204, 255}, passed on as 0,
    // 0.8, 1.
    const engine::Color3B tint = kTints[effectElement - 1];
    const auto [vertex, fragment] =
        createSoftlightShader(tint.r / 255.0f, tint.g / 255.0f, tint.b / 255.0f, 0.4f);
    engine::ShaderProgram* program = engine::ShaderProgram::createWithSources(vertex, fragment);
    if (!program) return false;
    // Attribute locations take effect at linking, so they are bound before it; uniforms can be
    // looked up only after it. The sprite is touched last, once nothing more can fail.
    program->bindStandardAttributes();
    if (!program->link()) return false;
    program->updateUniforms();
    sprite->setShaderProgram(program);
    return true;
}

}  // namespace Fenwaro::Scenes::Quest::BossStageShader
