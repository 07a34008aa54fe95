/*
 * Builds the relative paths of downloaded files and the keys that open them, mostly by putting a
 * number into a printf pattern. The atlas functions first turn a creature id into an atlas number
 * and then fill a shared pattern, so the image and plist paths for one creature carry the same
 * number.
 */
#include "game/data/resources/DLResourcesPath.h"

#include <cstdio>
#include <cstdlib>

namespace Fenwaro::DLResourcesPath {

namespace {
// The pattern must take exactly one int. snprintf cuts the text at 95 characters plus the
// terminator, so a longer pattern needs a larger buffer.
std::string format(const char* pattern, int value) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// A key is never kept whole in the program: it is formatted from a short piece and a number when
// asked for, unless the environment supplies one.
std::string key(const char* env, const char* piece, int number) {
    // An environment variable that is set but empty counts as unset.
    if (const char* v = std::getenv(env); v != nullptr && *v != '\0') return v;
    return format(piece, number);
}
}  // namespace

std::string getRootPathWithType(int type) {
    switch (type) {
        case Scenes:
            return "res/scenes";
        case Dungeon:
            return "res/dungeon";
        case Zelvak:
            return "res/zelvak";
        case Data:
            return "res/dat";
        default:
            return "res";
    }
}

std::string getZelvakTexturePath(int id) {
    // %04d pads to four digits and does not cut: 7 gives mons_0007.png, 12345 gives
    // mons_12345.png.
    return format("res/zelvak/mons_%04d.png", id);
}

std::string getZelvakIconTextureName(int id) {
    return format("icon_mons_%04d.png", id);
}

int getZelvakIconTextureAtlasNumber(int id) {
    // Subtracting 1 keeps round ids in the right atlas: 100 gives 99 / 100 + 1 = 1, while 101
    // gives 2.
    return (id - 1) / 100 + 1;
}

std::string getZelvakIconTextureAtlasImagePath(int id) {
    return format(getZelvakIconTextureAtlasImagePathBase(), getZelvakIconTextureAtlasNumber(id));
}

std::string getZelvakIconTextureAtlasPlistPath(int id) {
    return format(getZelvakIconTextureAtlasPlistPathBase(), getZelvakIconTextureAtlasNumber(id));
}

const char* getZelvakIconTextureAtlasImagePathBase() {
    return "res/zelvak/icon_mons_%d.png";
}

const char* getZelvakIconTextureAtlasPlistPathBase() {
    return "res/zelvak/icon_mons_%d.plist";
}

std::string getDungeonTextureName(int backgroundImageId) {
    return format("res/dungeon/dungeon_bg_%03d.jpg", backgroundImageId);
}

std::string getZelvakDataFilePath() {
    return "res/dat/zelvak_list.dat";
}
std::string getSkillDataFilePath() {
    return "res/dat/skill_list.dat";
}
std::string getBossSkillDataFilePath() {
    return "res/dat/boss_skill_list.dat";
}
std::string getDungeonDataFilePath() {
    return "res/dat/dungeon_list.dat";
}
std::string getUserLevelDataFilePath() {
    return "res/dat/player_level_list.dat";
}
std::string getZelvakLevelDataFilePath() {
    return "res/dat/zelvak_level_list.dat";
}

std::string getResourceListBFKey() {
    return key("FENWARO_RESLIST_KEY", "fwRsList_%07d", 2014102);
}

std::string getImageFileBFKey() {
    return key("FENWARO_IMAGE_KEY", "fwImgKey_%05d", 73914);
}

std::string getDataFileBFKey() {
    return key("FENWARO_DATA_KEY", "fwDatKey_%05d", 58203);
}

}  // namespace Fenwaro::DLResourcesPath
