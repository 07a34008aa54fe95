#pragma once

#include <functional>
#include <string>

// Pictures drawn in code for the demos, where the packaged art of the phone build is not here.
namespace demos {

struct Rgba {
    float r, g, b, a;
};

// Registers a generated picture under a frame name, unless real art already has that name. `shade`
// gets normalised coordinates from the centre, u right and v up, each in [-1, 1].
void addGeneratedFrame(const std::string& name, int w, int h, const std::function<Rgba(float, float)>& shade);

// A painted dungeon hall stored as the downloaded background `id` (encrypted with the image key),
// unless a picture is already stored under that name.
void storeStandInDungeonBackground(int id);

}  // namespace demos
