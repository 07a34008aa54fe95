/*
 * Pins the path strings and the keys that the resource code builds on by comparing them with
 * literals. The path tests call functions whose result depends on the type or id alone, so they
 * need no setup. The key test changes environment variables of the whole process and therefore
 * unsets them around its checks.
 */
#include "game/data/resources/DLResourcesPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

namespace paths = Fenwaro::DLResourcesPath;

TEST(DLResourcesPathTest, RootsByType) {
    // Types 1 to 4 have folders of their own; 0, 5 and -1 lie just outside that range and fall
    // back to the plain root.
    const std::pair<int, const char*> cases[] = {{1, "res/scenes"}, {2, "res/dungeon"}, {3, "res/zelvak"},
                                                 {4, "res/dat"},    {0, "res"},         {5, "res"},
                                                 {-1, "res"}};
    for (const auto& [type, root] : cases)
        EXPECT_EQ(paths::getRootPathWithType(type), root) << type;
}

TEST(DLResourcesPathTest, CreatureAndDungeonPaths) {
    struct Case {
        int id;
        const char* picture;
        const char* atlasImage;
        const char* atlasPlist;
    };
    // 100 creatures per atlas: 100 is the last of atlas 1, 101 the first of atlas 2.
    const Case cases[] = {
        {1, "res/zelvak/mons_0001.png", "res/zelvak/icon_mons_1.png", "res/zelvak/icon_mons_1.plist"},
        {100, "res/zelvak/mons_0100.png", "res/zelvak/icon_mons_1.png", "res/zelvak/icon_mons_1.plist"},
        {101, "res/zelvak/mons_0101.png", "res/zelvak/icon_mons_2.png", "res/zelvak/icon_mons_2.plist"},
        {1234, "res/zelvak/mons_1234.png", "res/zelvak/icon_mons_13.png", "res/zelvak/icon_mons_13.plist"},
    };
    // The expected atlas numbers fit (id - 1) / 100 + 1 in whole numbers: id 100 gives 99 / 100 +
    // 1 = 1, id 101 gives 2 and id 1234 gives 13.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(paths::getZelvakTexturePath(c.id), c.picture);
        EXPECT_EQ(paths::getZelvakIconTextureAtlasImagePath(c.id), c.atlasImage);
        EXPECT_EQ(paths::getZelvakIconTextureAtlasPlistPath(c.id), c.atlasPlist);
    }
    EXPECT_EQ(paths::getZelvakIconTextureName(7), "icon_mons_0007.png");
    // The Base forms keep %d for the caller to fill in. They are C strings, so the text has to be
    // compared, not the pointers.
    EXPECT_STREQ(paths::getZelvakIconTextureAtlasImagePathBase(), "res/zelvak/icon_mons_%d.png");
    EXPECT_STREQ(paths::getZelvakIconTextureAtlasPlistPathBase(), "res/zelvak/icon_mons_%d.plist");
    EXPECT_EQ(paths::getDungeonTextureName(7), "res/dungeon/dungeon_bg_007.jpg");
    EXPECT_STREQ(paths::ResourceListPath, "res/reslist");
}

TEST(DLResourcesPathTest, KeysAreBuiltAtRunTimeAndCanBeReplaced) {
    ::unsetenv("FENWARO_IMAGE_KEY");
    const std::string built = paths::getImageFileBFKey();
    EXPECT_FALSE(built.empty());
    ::setenv("FENWARO_IMAGE_KEY", "test_image_key", 1);
    EXPECT_EQ(paths::getImageFileBFKey(), "test_image_key");
    ::unsetenv("FENWARO_IMAGE_KEY");
    // Getting the first value back shows that the variable is looked up on each call and its value
    // is not kept.
    EXPECT_EQ(paths::getImageFileBFKey(), built);
    // The list key is 16 letters, digits and underscores.
    ::unsetenv("FENWARO_RESLIST_KEY");
    const std::string list = paths::getResourceListBFKey();
    EXPECT_EQ(list.size(), 16u);
    EXPECT_EQ(list.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_"),
              std::string::npos);
}

}  // namespace
