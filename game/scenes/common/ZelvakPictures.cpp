#include "game/scenes/common/ZelvakPictures.h"

#include <string>

#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "keltra/services/FileUtils.h"

namespace Fenwaro::Scenes {

engine::Sprite* createZelvakSprite(int zelvakId) {
    const std::string path = DLResourcesPath::getZelvakTexturePath(zelvakId);
    auto& textures = engine::TextureCache::getInstance();
    engine::Texture* texture = textures.getTextureForKey(path);
    if (!texture) {
        if (!Keltra::FileUtils::getInstance()->loadEncryptedTextureFromWD(
                path, DLResourcesPath::getImageFileBFKey()))
            return nullptr;
        texture = textures.getTextureForKey(path);
    }
    return texture ? engine::Sprite::createWithTexture(texture) : nullptr;
}

bool loadAllZelvakIconAtlas() {
    const int count = static_cast<int>(Data::Local::ZelvakDataManager::getInstance()->getZelvakCount());
    const int atlases = (count - 1) / 100 + 1;
    const std::string key = DLResourcesPath::getImageFileBFKey();
    const auto& files = *Keltra::FileUtils::getInstance();
    bool loaded = false;
    for (int number = 1; number <= atlases; ++number) {
        // Named by the first creature each atlas holds.
        const int firstId = (number - 1) * 100 + 1;
        loaded = files.loadEncryptedTextureAtlasFromWD(
            DLResourcesPath::getZelvakIconTextureAtlasImagePath(firstId),
            DLResourcesPath::getZelvakIconTextureAtlasPlistPath(firstId), key);
    }
    return loaded;
}

}  // namespace Fenwaro::Scenes
