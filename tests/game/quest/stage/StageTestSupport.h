#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "game/data/resources/DLResourcesPath.h"
#include "keltra/services/FileUtils.h"

namespace Fenwaro::Scenes::Quest::testing {

// A downloaded dungeon background as the resource updater leaves it: a picture encrypted with the
// image-file key under the dungeon texture name.
inline bool storeDungeonBackground(int id, int w = 8, int h = 6) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 0);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<std::uint8_t>(40 * id);
        rgba[i + 1] = 90;
        rgba[i + 2] = 120;
        rgba[i + 3] = 255;
    }
    const std::vector<std::uint8_t> png = engine::Image::encodePng(w, h, rgba.data());
    return Keltra::FileUtils::getInstance()->saveDataToFileWithBlowfish(
        DLResourcesPath::getDungeonTextureName(id), DLResourcesPath::getImageFileBFKey(), png.data(),
        png.size());
}

}  // namespace Fenwaro::Scenes::Quest::testing
