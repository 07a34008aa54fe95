/*
 * Feeds sprite frame descriptions in two plist formats to the SpriteFrameCache and checks the
 * frames, textures and placeholders that come out. Descriptions arrive either from a file in the
 * temporary resource root, where the cache finds the texture itself, or as text with a texture
 * supplied by the caller. A description is accepted as a whole or not at all. Names without a real
 * frame get a sized placeholder until their art can be loaded. The cache is a shared instance, so
 * the order of calls within a test matters.
 */
#include "engine/render/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderTestSupport.h"

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::TextureCache;
using engine::Vec2;

namespace {

// Holds one upright and one turned frame on a 64 x 64 sheet. The tests below cut and replace exact
// pieces of this text, so a change to its numbers or to the metadata block has to be made there
// too.
const char* kFormat2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>btn_006_normal.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{30,20}}</string>
            <key>offset</key><string>{1,-2}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{0,0},{30,20}}</string>
            <key>sourceSize</key><string>{34,26}</string>
        </dict>
        <key>pane_common_009.png</key>
        <dict>
            <key>frame</key><string>{{40,0},{24,10}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><true/>
            <key>sourceSize</key><string>{24,10}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>size</key><string>{64,64}</string>
        <key>textureFileName</key><string>atlas_sheet.png</string>
    </dict>
</dict>
</plist>)";

// This format uses other key names, gives the frame a second name through aliases, and names no
// texture file, so the caller supplies the texture.
const char* kFormat3 = R"(<plist version="1.0"><dict>
    <key>frames</key><dict>
        <key>icon_mons_0001.png</key><dict>
            <key>aliases</key><array><string>icon_alias.png</string></array>
            <key>spriteOffset</key><string>{0,3}</string>
            <key>spriteSize</key><string>{16,12}</string>
            <key>spriteSourceSize</key><string>{16,18}</string>
            <key>textureRect</key><string>{{0,0},{16,12}}</string>
            <key>textureRotated</key><true/>
        </dict>
    </dict>
    <key>metadata</key><dict><key>format</key><integer>3</integer></dict>
</dict></plist>)";

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    // The returned pointer belongs to the autorelease pool; the tests keep it in a RefPtr for as
    // long as they need it.
    engine::Texture* texture(int w, int h, const std::string& key = "sheet") {
        return engine::Texture::createWithPixels(w, h, rendertest::solid(w, h, 1, 2, 3), key);
    }
    rendertest::ResourceDir mDir;
};

}  // namespace

TEST_F(SpriteFrameCacheTest, Format2FramesFromAFileFindTheirTextureBesideIt) {
    mDir.write("texture/common.plist", std::string(kFormat2));
    // The description names only atlas_sheet.png. The cache looks in the directory of the plist,
    // so the key becomes texture/atlas_sheet.png.
    mDir.write("texture/atlas_sheet.png", rendertest::pngOf(64, 64, rendertest::solid(64, 64, 9, 9, 9)));
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("texture/common.plist"));
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded("texture/common.plist"));

    SpriteFrame* plain = cache.getSpriteFrameByName("btn_006_normal.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRect(), Rect(2, 4, 30, 20));
    EXPECT_FALSE(plain->isRotated());
    EXPECT_EQ(plain->getOffset(), Vec2(1, -2));
    EXPECT_EQ(plain->getOriginalSize(), Size(34, 26));
    // The same pointer means the sheet was loaded through the TextureCache and is shared with
    // other users of that path.
    EXPECT_EQ(plain->getTexture(), TextureCache::getInstance().getTextureForKey("texture/atlas_sheet.png"));

    SpriteFrame* turned = cache.getSpriteFrameByName("pane_common_009.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getRect(), Rect(40, 0, 24, 10)) << "the rect keeps the upright size";
    EXPECT_EQ(cache.getSpriteFrameByName("nope.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, Format3FromTextAgainstALoadedTexture) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    // The turned 16 x 12 frame covers 12 x 16 sheet pixels, so this texture fits it exactly; if
    // the cache ignored the rotation, the width of 16 would not fit.
    engine::RefPtr<engine::Texture> sheet = texture(12, 16, "res/zelvak/icon_mons_1.png");
    // The last argument is the name the frames are registered under. No such file exists in the
    // directory, and the same name removes the frames again below.
    ASSERT_TRUE(cache.addSpriteFramesWithData(kFormat3, sheet, "res/zelvak/icon_mons_1.plist"));
    SpriteFrame* frame = cache.getSpriteFrameByName("icon_mons_0001.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), sheet.get());
    EXPECT_TRUE(frame->isRotated());
    EXPECT_EQ(frame->getRect(), Rect(0, 0, 16, 12));
    EXPECT_EQ(frame->getOffset(), Vec2(0, 3));
    EXPECT_EQ(frame->getOriginalSize(), Size(16, 18));
    // An alias leads to the same frame object, and removing the description takes the alias away
    // with it.
    EXPECT_EQ(cache.getSpriteFrameByName("icon_alias.png"), frame);

    cache.removeSpriteFramesFromFile("res/zelvak/icon_mons_1.plist");
    EXPECT_EQ(cache.getSpriteFrameByName("icon_mons_0001.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("icon_alias.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, CorruptAtlasRegistersNothing) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    engine::RefPtr<engine::Texture> sheet = texture(64, 64);
    const std::string good(kFormat2);
    // Makes a copy of the valid text with one piece exchanged, so that each case has a single
    // defect. The piece must occur in the text: otherwise find returns npos and replace throws.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* what;
        std::string text;
    };
    // The cases break the structure, the number syntax or the ranges. In "outside the texture" the
    // frame would run from x = 50 to 80 on a sheet 64 wide.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"not a plist", "frames: {}"},
        {"no frames dict", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"malformed rect", replaced("{{2,4},{30,20}}", "{{2,4},{30}}")},
        {"text in rect", replaced("{{2,4},{30,20}}", "{{2,4},{thirty,20}}")},
        {"negative size", replaced("{{2,4},{30,20}}", "{{2,4},{-30,20}}")},
        {"outside the texture", replaced("{{2,4},{30,20}}", "{{50,4},{30,20}}")},
        // Rotated: 24 x 10 upright covers 10 x 24 texture pixels from x = 40 and fits; from x = 60 it does
        // not.
        {"rotated region outside", replaced("{{40,0},{24,10}}", "{{60,0},{24,10}}")},
        {"bad sourceSize", replaced("{34,26}", "{34}")},
    };
    for (const Case& c : cases) {
        fwtest::LogCapture log;
        EXPECT_FALSE(cache.addSpriteFramesWithData(c.text, sheet, "bad.plist")) << c.what;
        // In the rotated case only the other frame is bad, yet this one must be absent too: one
        // bad frame rejects the whole description.
        EXPECT_EQ(cache.getSpriteFrameByName("btn_006_normal.png"), nullptr) << c.what;
        EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("bad.plist")) << c.what;
        EXPECT_FALSE(log.lines.empty()) << c.what;
    }
    // The same cache and sheet accept the unmodified text, so the refusals above came from the
    // edits and left nothing behind that blocks a later load.
    EXPECT_TRUE(cache.addSpriteFramesWithData(good, sheet, "good.plist")) << "the fixture itself is valid";
    // Valid text without a texture is refused as well.
    EXPECT_FALSE(cache.addSpriteFramesWithData(good, nullptr, "none.plist"));
}

TEST_F(SpriteFrameCacheTest, MissingArtGivesSizedPlaceholdersLoggedOnce) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    // The description is there but its picture is not: the frame sizes are still learnt.
    mDir.write("texture/menu_scene.plist", std::string(kFormat2));
    // The first line is a comment, the second an entry, and the third cannot be parsed. The bad
    // line is logged with its number, while the load still succeeds with the good entry.
    mDir.write("sizes.txt", std::string("# name width height\nbadge_002.png 40 30\nbroken line\n"));
    {
        fwtest::LogCapture log;
        // Returns false because the picture is absent, yet the source sizes read from the
        // description are kept for placeholders.
        EXPECT_FALSE(cache.addSpriteFramesWithFile("texture/menu_scene.plist"));
        EXPECT_TRUE(cache.loadPlaceholderSizes("sizes.txt"));
        EXPECT_EQ(log.count("sizes.txt:3"), 1);
    }
    struct Case {
        const char* name;
        Size size;
    };
    // One case for each source of a size: 34 x 26 from sourceSize in the plist, 40 x 30 from the
    // text file, and the default of 64 x 64 for an unknown name.
    for (const Case& c : {Case{"btn_006_normal.png", {34, 26}}, Case{"badge_002.png", {40, 30}},
                          Case{"never_heard_of.png", {64, 64}}}) {
        fwtest::LogCapture log;
        SpriteFrame* frame = cache.getOrPlaceholder(c.name);
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_TRUE(frame->isPlaceholder()) << c.name;
        EXPECT_EQ(frame->getOriginalSize(), c.size) << c.name;
        EXPECT_EQ(frame->getTexture()->getKey(), c.name);
        // This second request for the name must not log again, which the count of 1 below
        // confirms.
        EXPECT_EQ(cache.getOrPlaceholder(c.name), frame) << "the same placeholder each time";
        EXPECT_EQ(log.count(c.name), 1) << c.name;
        EXPECT_EQ(cache.getSpriteFrameByName(c.name), nullptr) << "placeholders are not real frames";
    }
    {
        fwtest::LogCapture log;
        // Clearing the frames does not clear the record of names already reported, so asking again
        // stays silent.
        cache.removeSpriteFrames();
        cache.getOrPlaceholder("never_heard_of.png");
        EXPECT_EQ(log.count("never_heard_of.png"), 0) << "logged once for the process";
    }
    // Art arriving later replaces the placeholder.
    mDir.write("texture/atlas_sheet.png", rendertest::pngOf(64, 64, rendertest::solid(64, 64, 9, 9, 9)));
    // The earlier failed attempt must not mark the file as loaded, or this retry would have no
    // effect. Afterwards the real frame takes precedence over the placeholder.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("texture/menu_scene.plist"));
    EXPECT_FALSE(cache.getOrPlaceholder("btn_006_normal.png")->isPlaceholder());
}

TEST_F(SpriteFrameCacheTest, TextureNameDefaultsToTheDescriptionsName) {
    std::string noMeta(kFormat2);
    const std::size_t from = noMeta.find("<key>metadata</key>");
    // Erases from the metadata key through the first closing dict tag after it, which is 7
    // characters long. This works because the metadata dict has no dict inside it.
    noMeta.erase(from, noMeta.find("</dict>", from) + 7 - from);
    // With no metadata left, the texture path is the plist path with its extension changed to png.
    mDir.write("texture/tutorial.plist", noMeta);
    mDir.write("texture/tutorial.png", rendertest::pngOf(64, 64, rendertest::solid(64, 64, 9, 9, 9)));
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("texture/tutorial.plist"));
    EXPECT_EQ(
        SpriteFrameCache::getInstance().getSpriteFrameByName("btn_006_normal.png")->getTexture()->getKey(),
        "texture/tutorial.png");
}
