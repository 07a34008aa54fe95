// What the local server lists for given master data, and that the game can open it once downloaded.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <set>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "game/data/resources/DLResourcesPath.h"
#include "keltra/services/FileUtils.h"
#include "tests/game/data/resources/ResourceTestSupport.h"

namespace {

using restest::ResourceSite;
namespace paths = Fenwaro::DLResourcesPath;

// Ids 1 and 2 share icon atlas 1, while 150 falls in atlas 2, since (150 - 1) / 100 + 1 = 2. The
// row that is only a string has to be passed over when pictures are listed, yet remain in the
// served data.
const char* kCreatures = R"({"list":[
  {"id":1,"name":"一","element1":0,"size":120},
  {"id":2,"name":"二","element1":1,"size":200},
  "not a row",
  {"id":150,"name":"百五十","element1":4,"size":300}]})";
const char* kDungeons = R"({"list":[{"id":1,"background_image_id":7},{"id":2,"background_image_id":3}]})";
const char* kPlayerLevels = R"({"list":[{"id":1,"level":1,"cost":10,"stamina":10,"exp":0}]})";

class ResourceFilesTest : public restest::ResourceTest {
public:
    // SetUp calls this before it creates the server, so the files are in place when the server
    // builds its list.
    void writeMaster() override {
        const auto dir = std::filesystem::path(mRoot.path()) / "data" / "master";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "zelvak_list.json") << kCreatures;
        std::ofstream(dir / "dungeon_list.json") << kDungeons;
        std::ofstream(dir / "player_level_list.json") << kPlayerLevels;
    }
};

TEST_F(ResourceFilesTest, TheListFollowsTheMasterDataAndMissingMasterFilesAreLeftOut) {
    std::set<std::string> listed;
    for (const ResourceSite::File& f : site().files())
        listed.insert(localPathOf(f));
    // Three creature rows give three pictures and two atlases, each atlas an image with its plist.
    // Background 1 is listed although no dungeon row names it; 3 and 7 come from the rows. Only
    // the three master files written above appear under res/dat.
    const std::set<std::string> expected = {
        "res/dat/zelvak_list.dat",        "res/dat/dungeon_list.dat",       "res/dat/player_level_list.dat",
        "res/zelvak/mons_0001.png",       "res/zelvak/mons_0002.png",       "res/zelvak/mons_0150.png",
        "res/zelvak/icon_mons_1.png",     "res/zelvak/icon_mons_1.plist",   "res/zelvak/icon_mons_2.png",
        "res/zelvak/icon_mons_2.plist",   "res/dungeon/dungeon_bg_001.jpg", "res/dungeon/dungeon_bg_003.jpg",
        "res/dungeon/dungeon_bg_007.jpg",
    };
    EXPECT_EQ(listed, expected);
}

// Takes the files through the same loaders and keys the game uses, so the server's encryption and
// the client's decryption are checked against each other.
TEST_F(ResourceFilesTest, DownloadedFilesOpenWithTheGamesKeys) {
    updateEverything();
    Keltra::FileUtils* files = Keltra::FileUtils::getInstance();

    rapidjson::Document creatures;
    ASSERT_TRUE(files->readJsonDocFromWDWithBlowfish(paths::getZelvakDataFilePath(),
                                                     paths::getDataFileBFKey(), creatures));
    ASSERT_FALSE(creatures.HasParseError());
    rapidjson::Document original;
    original.Parse(kCreatures);
    // Parsed values are compared, so spacing does not matter, but the row that is not an object
    // must still be there.
    EXPECT_TRUE(creatures == original) << "the master data decrypts to the text it was made from";

    // Full pictures at their display size class.
    const std::pair<int, int> sides[] = {{1, 140}, {2, 230}, {150, 350}};
    for (const auto& [id, side] : sides) {
        SCOPED_TRACE(id);
        const std::string path = paths::getZelvakTexturePath(id);
        ASSERT_TRUE(files->loadEncryptedTextureFromWD(path, paths::getImageFileBFKey()));
        // Loading puts the texture in the cache under its path, which is how the width can be read
        // back here.
        EXPECT_EQ(engine::TextureCache::getInstance().getTextureForKey(path)->getPixelsWide(), side);
    }
    // Icon atlases with one frame per creature.
    for (int id : {1, 150}) {
        ASSERT_TRUE(files->loadEncryptedTextureAtlasFromWD(paths::getZelvakIconTextureAtlasImagePath(id),
                                                           paths::getZelvakIconTextureAtlasPlistPath(id),
                                                           paths::getImageFileBFKey()));
    }
    // Two atlas loads have to provide all three frames, since creature 2 comes with creature 1.
    for (int id : {1, 2, 150})
        EXPECT_NE(
            engine::SpriteFrameCache::getInstance().getSpriteFrameByName(paths::getZelvakIconTextureName(id)),
            nullptr)
            << id;
    // The wrong key opens nothing; the right one opens every background.
    EXPECT_FALSE(files->loadEncryptedTextureFromWD(paths::getDungeonTextureName(3), "not the image key"));
    for (int id : {1, 3, 7}) {
        EXPECT_TRUE(
            files->loadEncryptedTextureFromWD(paths::getDungeonTextureName(id), paths::getImageFileBFKey()))
            << id;
    }
}

}  // namespace
