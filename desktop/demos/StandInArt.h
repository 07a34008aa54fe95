#pragma once

#include "engine/render/GeneratedFrame.h"

// Pictures drawn in code for the demos, where the packaged art of the phone build is not here.
namespace demos {

using Rgba = engine::ShadeColor;
using engine::addGeneratedFrame;

// A painted dungeon hall stored as the downloaded background `id` (encrypted with the image key),
// unless a picture is already stored under that name.
void storeStandInDungeonBackground(int id);

}  // namespace demos
