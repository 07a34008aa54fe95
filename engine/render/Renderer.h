#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Font.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {

// Alpha: over. Additive: adds the source weighted by its alpha. Brighten: adds source colour x
// destination colour, so white doubles what is below (the guide's spotlights).
enum class BlendMode { Alpha, Additive, Brighten };

// A textured or solid quad. `rect` is in the node's local space (y up); `transform` takes it to design
// space. `texRect` is in texture pixels (origin top-left); `rotated` means the region is stored turned 90°
// clockwise in the texture (texRect keeps the upright size, as SpriteFrame's rect does). Flips apply to
// the upright image. No texture draws a solid quad in `color`; a placeholder texture draws its box.
struct QuadCommand {
    AffineTransform transform;
    Rect rect;
    RefPtr<Texture> texture;
    Rect texRect;
    bool rotated = false;
    bool flipX = false;
    bool flipY = false;
    Color4B color;  // tint and opacity
    BlendMode blend = BlendMode::Alpha;
    std::string name;               // frame or file name, for tests and placeholders
    RefPtr<ShaderProgram> program;  // the sprite's own program; null draws the standard way
};

// Laid-out text. Line i's box has its top-left corner at (layout.lines[i].x, top - i * lineHeight) in local
// space, where top = layout.size.height, and is lineHeight high; see TextLayout.
struct TextCommand {
    AffineTransform transform;
    TextLayout layout;
    std::string fontFile;
    float fontSize = 0;
    Color4B color;
    float outlineSize = 0;
    // Outline and shadow alpha are multiplied by color.a, so fading the text fades them too.
    Color4B outlineColor{0, 0, 0, 255};
    bool shadow = false;
    Vec2 shadowOffset;
    Color4B shadowColor{0, 0, 0, 128};
};

// Coloured (optionally textured) triangles in local space: draw nodes, gradients, beams.
struct TrianglesCommand {
    AffineTransform transform;
    std::vector<Vec2> vertices;   // three per triangle
    std::vector<Color4B> colors;  // one per vertex
    std::vector<Vec2> texCoords;  // one per vertex in [0,1] when textured, else empty
    RefPtr<Texture> texture;
    BlendMode blend = BlendMode::Alpha;
};

using DrawCommand = std::variant<QuadCommand, TextCommand, TrianglesCommand>;

// One frame's commands in draw order (back to front).
struct DrawList {
    std::vector<DrawCommand> commands;
    void clear() { commands.clear(); }
};

// What part of design space is on screen: the fixed-height policy shows `visibleSize` starting at
// `visibleOrigin`; a window of `framePixels` shows it scaled.
struct FrameInfo {
    Size designSize{720, 1280};
    Size visibleSize{720, 1280};
    Vec2 visibleOrigin;
    Size framePixels{720, 1280};
    Color4B clearColor{0, 0, 0, 255};
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void present(const DrawList& list, const FrameInfo& frame) = 0;
    // The director hands over its list; a renderer that keeps the frame may take it without a copy.
    // The list is left valid but unspecified.
    virtual void present(DrawList&& list, const FrameInfo& frame) {
        present(static_cast<const DrawList&>(list), frame);
    }
};

}  // namespace engine
