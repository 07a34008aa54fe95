/*
 * Holds a program's two source texts and its attribute bindings, and tracks how far setup has got.
 * The calls run in order: the sources go in first, then position must be bound to location 0, and
 * only then does link() succeed. updateUniforms() counts nothing until that link. Refused steps
 * are logged and return false.
 */
#include "engine/render/ShaderProgram.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Why a source cannot make a shader, or empty when it might.
std::string sourceProblem(const std::string& source) {
    // The checks are plain text searches, so an empty result only means that nothing obvious is
    // missing.
    if (source.empty()) return "is empty";
    if (source.find('\0') != std::string::npos) return "holds a zero byte";
    if (source.find("main") == std::string::npos) return "has no main function";
    return {};
}

}  // namespace

ShaderProgram* ShaderProgram::createWithSources(const std::string& vertexSource,
                                                const std::string& fragmentSource) {
    return createWithInit<ShaderProgram>(
        [&](ShaderProgram& p) { return p.initWithSources(vertexSource, fragmentSource); });
}

bool ShaderProgram::initWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    // Both sources are checked before either is stored, so a refused call leaves the earlier
    // sources and flags as they were.
    for (const auto& [kind, source] : {std::pair{"vertex", &vertexSource}, {"fragment", &fragmentSource}}) {
        if (std::string problem = sourceProblem(*source); !problem.empty()) {
            log(LogLevel::Error, std::string("shader program: the ") + kind + " source " + problem);
            return false;
        }
    }
    mVertex = vertexSource;
    mFragment = fragmentSource;
    mCreated = true;
    // New sources need a new link(); attribute bindings already made are kept.
    mLinked = false;
    return true;
}

void ShaderProgram::bindAttribLocation(const std::string& name, int location) {
    // Drops any pair that shares the location or the name, so both stay unique. Binding "a_color"
    // to 0 removes "a_position" from 0, and link() then refuses.
    std::erase_if(mAttributes, [&](const auto& a) { return a.first == location || a.second == name; });
    mAttributes.emplace_back(location, name);
}

void ShaderProgram::bindStandardAttributes() {
    bindAttribLocation(kAttributeNamePosition, kVertexAttribPosition);
    bindAttribLocation(kAttributeNameColor, kVertexAttribColor);
    bindAttribLocation(kAttributeNameTexCoord, kVertexAttribTexCoord);
}

bool ShaderProgram::link() {
    if (!mCreated) {
        log(LogLevel::Error, "shader program: link before the sources were given");
        return false;
    }
    // An unbound name gives -1, so this one comparison catches both a missing position and one
    // bound elsewhere.
    if (getAttribLocation(kAttributeNamePosition) != kVertexAttribPosition) {
        log(LogLevel::Error, "shader program: link without the position attribute at location 0");
        return false;
    }
    mLinked = true;
    return true;
}

void ShaderProgram::updateUniforms() {
    if (mLinked) ++mUniformUpdates;
}

int ShaderProgram::getAttribLocation(const std::string& name) const {
    auto it =
        std::find_if(mAttributes.begin(), mAttributes.end(), [&](const auto& a) { return a.second == name; });
    return it == mAttributes.end() ? -1 : it->first;
}

}  // namespace engine
