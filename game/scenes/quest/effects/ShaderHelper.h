#pragma once

#include <string>

namespace Fenwaro::Scenes::Quest {

// The two sources of a shader program.
struct ShaderSources {
    std::string vertex;
    std::string fragment;
};

// Writes the battle's shader sources: the soft-light tint of the boss stage's background.
class ShaderHelper {
public:
    // Vertex colour times texture, blended with (r, g, b) by soft light, drawn at `alpha`.
    static ShaderSources createSoftlightShader(float r, float g, float b, float alpha);
};

}  // namespace Fenwaro::Scenes::Quest
