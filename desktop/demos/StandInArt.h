#pragma once

#include "engine/render/GeneratedFrame.h"

// Pictures drawn in code for the demos, where the packaged art of the phone build is not here.
namespace demos {

using Rgba = engine::ShadeColor;
using engine::addGeneratedFrame;

}  // namespace demos
