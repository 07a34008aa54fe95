#pragma once

namespace engine {
class Sprite;
}

// Creature pictures from the downloaded files: the full picture of one creature, and the icon atlases
// that every icon draws from.
namespace Fenwaro::Scenes {

// The creature's full picture, from the texture cache or else decrypted from the writable directory;
// null when the file cannot be loaded.
engine::Sprite* createZelvakSprite(int zelvakId);

// Loads the icon atlases of every master creature (100 creatures each) and registers their frames;
// called once after the resources are ready. The result is that of the last atlas.
bool loadAllZelvakIconAtlas();

}  // namespace Fenwaro::Scenes
