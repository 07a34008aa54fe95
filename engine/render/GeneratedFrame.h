#pragma once

#include <functional>
#include <string>

namespace engine {

class SpriteFrame;

// Pictures drawn in code, for art that is not packaged here: a shading function gives the colour of
// every pixel and the result is registered as a sprite frame.
struct ShadeColor {
    float r, g, b, a;  // 0..1, straight alpha
};

// Coordinates handed to the shading function: from -1 to 1 across the picture, from the centre, y up.
using ShadeFunction = std::function<ShadeColor(float u, float v)>;

// Registers a `width` x `height` picture under the frame name `name`, unless a frame of that name is
// already there (real art wins). Returns the frame now registered under the name, or null when the
// size is not positive.
SpriteFrame* addGeneratedFrame(const std::string& name, int width, int height, const ShadeFunction& shade);

// Soft-edged coverage, 0..1, of a disc of radius `radius` at distance `distance` from its centre.
float discCoverage(float distance, float radius, float soft = 0.04f);

}  // namespace engine
