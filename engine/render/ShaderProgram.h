#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// A shader program made from vertex and fragment source text, set on sprites for special looks (the boss
// stage's tint). No renderer of this build compiles shaders: the headless renderer records which program
// each quad is drawn with, so tests can check it; the SDL renderer ignores the program and draws the quad
// as usual. What can be checked without a GPU is checked here: empty sources, sources without an entry
// point and sources holding a zero byte fail, as does linking before creation or with no position
// attribute bound.
class ShaderProgram : public Ref {
public:
    // The standard attribute names and locations the engine feeds.
    static constexpr const char* kAttributeNamePosition = "a_position";
    static constexpr const char* kAttributeNameColor = "a_color";
    static constexpr const char* kAttributeNameTexCoord = "a_texCoord";
    static constexpr int kVertexAttribPosition = 0;
    static constexpr int kVertexAttribColor = 1;
    static constexpr int kVertexAttribTexCoord = 2;

    // Null (and logged) when the sources are refused.
    static ShaderProgram* createWithSources(const std::string& vertexSource,
                                            const std::string& fragmentSource);
    [[nodiscard]] bool initWithSources(const std::string& vertexSource, const std::string& fragmentSource);

    // Binding a location again replaces the earlier name.
    void bindAttribLocation(const std::string& name, int location);
    // Binds position, colour and texture coordinate to their standard locations.
    void bindStandardAttributes();
    [[nodiscard]] bool link();
    // Refreshes the standard uniforms (the projection the vertex source multiplies by).
    void updateUniforms();

    const std::string& getVertexSource() const { return mVertex; }
    const std::string& getFragmentSource() const { return mFragment; }
    // (location, name) in binding order.
    const std::vector<std::pair<int, std::string>>& getAttributes() const { return mAttributes; }
    int getAttribLocation(const std::string& name) const;  // -1 when unbound
    bool isLinked() const { return mLinked; }
    int getUniformUpdates() const { return mUniformUpdates; }

    ShaderProgram() = default;

private:
    std::string mVertex;
    std::string mFragment;
    std::vector<std::pair<int, std::string>> mAttributes;
    bool mCreated = false;
    bool mLinked = false;
    int mUniformUpdates = 0;
};

}  // namespace engine
