#pragma once

#include <string>

namespace Fenwaro::DLResourcesPath {

// Where downloaded files live (relative to the writable directory) and the Blowfish keys that open
// them. The keys must equal the distributor's; each can be replaced by an environment variable
// (FENWARO_RESLIST_KEY, FENWARO_IMAGE_KEY, FENWARO_DATA_KEY) for tests and the local server. Keys
// are returned by value and never logged.

enum ResType { Other = 0, Scenes = 1, Dungeon = 2, Zelvak = 3, Data = 4 };

// "res/scenes", "res/dungeon", "res/zelvak", "res/dat", or "res" for any other type.
std::string getRootPathWithType(int type);

// The saved, still encrypted resource list.
inline constexpr const char* ResourceListPath = "res/reslist";

std::string getZelvakTexturePath(int id);
std::string getZelvakIconTextureName(int id);
// Atlas number (id - 1) / 100 + 1: 100 creatures per atlas.
int getZelvakIconTextureAtlasNumber(int id);
std::string getZelvakIconTextureAtlasImagePath(int id);
std::string getZelvakIconTextureAtlasPlistPath(int id);
// The format texts themselves ("res/zelvak/icon_mons_%d.png" / ".plist"), for loops over atlases.
const char* getZelvakIconTextureAtlasImagePathBase();
const char* getZelvakIconTextureAtlasPlistPathBase();
std::string getDungeonTextureName(int backgroundImageId);

std::string getZelvakDataFilePath();
std::string getSkillDataFilePath();
std::string getBossSkillDataFilePath();
std::string getDungeonDataFilePath();
std::string getUserLevelDataFilePath();
std::string getZelvakLevelDataFilePath();

std::string getResourceListBFKey();
std::string getImageFileBFKey();
std::string getDataFileBFKey();

}  // namespace Fenwaro::DLResourcesPath
