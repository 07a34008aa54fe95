/*
 * Turns creature ids and atlas numbers into paths of encrypted downloaded images and gets them
 * loaded, reusing a full picture that is already in the texture cache.
 */
#include "game/scenes/common/ZelvakPictures.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "keltra/services/FileUtils.h"

namespace Fenwaro::Scenes {

namespace {

// `format` must hold exactly one int conversion; snprintf cuts a path longer than 127 characters.
std::string atlasPath(const char* format, int number) {
    char path[128];
    std::snprintf(path, sizeof path, format, number);
    return path;
}

}  // namespace

engine::Sprite* createZelvakSprite(int zelvakId) {
    const std::string path = DLResourcesPath::getZelvakTexturePath(zelvakId);
    auto& textures = engine::TextureCache::getInstance();
    engine::Texture* texture = textures.getTextureForKey(path);
    if (!texture) {
        if (!Keltra::FileUtils::getInstance()->loadEncryptedTextureFromWD(
                path, DLResourcesPath::getImageFileBFKey()))
            return nullptr;
        // The loader's result is used only as success or failure, so the texture itself is fetched
        // from the cache again, with the path as its key.
        texture = textures.getTextureForKey(path);
    }
    return texture ? engine::Sprite::createWithTexture(texture) : nullptr;
}

bool loadAllZelvakIconAtlas() {
    const int count = static_cast<int>(Data::Local::ZelvakDataManager::getInstance()->getZelvakCount());
    // Rounds up to whole atlases: 100 creatures give 1, 101 give 2, and a count of 0 still gives 1
    // because -1 / 100 is 0.
    const int atlases = (count - 1) / 100 + 1;
    const std::string key = DLResourcesPath::getImageFileBFKey();
    const auto& files = *Keltra::FileUtils::getInstance();
    bool loaded = false;
    for (int number = 1; number <= atlases; ++number) {
        loaded = files.loadEncryptedTextureAtlasFromWD(
            atlasPath(DLResourcesPath::getZelvakIconTextureAtlasImagePathBase(), number),
            atlasPath(DLResourcesPath::getZelvakIconTextureAtlasPlistPathBase(), number), key);
    }
    return loaded;
}

}  // namespace Fenwaro::Scenes
