/*
 * Checks how textures are loaded, cached, replaced and destroyed. The TextureCache takes a path in
 * the temporary resource root or encoded bytes, decodes them and keeps the texture under the key
 * exactly as given. A failed load leaves the cache as it was, and a missing picture can be stood
 * in for by a placeholder that is kept apart from the real textures. The last tests work on
 * Texture directly: hooks that report a destroyed texture's id, and the size check on raw pixels.
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestSupport.h"

using engine::Texture;
using engine::TextureCache;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    rendertest::ResourceDir mDir;
};

}  // namespace

TEST_F(TextureCacheTest, LoadsAFileOnceUnderThePathAsGiven) {
    mDir.write("res/dungeon/bg.png", rendertest::pngOf(3, 2, rendertest::solid(3, 2, 200, 10, 20, 128)));
    TextureCache& cache = TextureCache::getInstance();
    Texture* texture = cache.addImage("res/dungeon/bg.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    // Red stays 200 although alpha is 128, so the colours are kept as they are in the file and not
    // multiplied by alpha, which would give about 100.
    EXPECT_EQ(texture->getPixels()[0], 200);
    EXPECT_EQ(texture->getPixels()[3], 128);
    EXPECT_EQ(texture->getKey(), "res/dungeon/bg.png");
    EXPECT_EQ(cache.addImage("res/dungeon/bg.png"), texture);
    EXPECT_EQ(cache.getTextureForKey("res/dungeon/bg.png"), texture);
    // Keys are compared as plain text, so a leading slash makes another key even for the same
    // file.
    EXPECT_EQ(cache.getTextureForKey("/res/dungeon/bg.png"), nullptr) << "a different key";

    cache.removeTextureForKey("res/dungeon/bg.png");
    EXPECT_EQ(cache.getTextureForKey("res/dungeon/bg.png"), nullptr);
}

TEST_F(TextureCacheTest, BadBytesReturnNullAndKeepTheCachedTexture) {
    TextureCache& cache = TextureCache::getInstance();
    const auto png = rendertest::pngOf(1, 1, rendertest::solid(1, 1, 1, 2, 3));
    Texture* first = cache.addImage("res/zelvak/mons_0001.png", png);
    ASSERT_NE(first, nullptr);

    fwtest::LogCapture log;
    // The first half of a valid PNG still begins like one but ends too early, so decoding has to
    // notice the missing rest.
    const std::vector<std::uint8_t> garbage(png.begin(), png.begin() + png.size() / 2);
    EXPECT_EQ(cache.addImage("res/zelvak/mons_0001.png", garbage), nullptr);
    // The bytes are decoded before the entry is touched, so a failed replacement keeps the old
    // texture.
    EXPECT_EQ(cache.getTextureForKey("res/zelvak/mons_0001.png"), first);
    EXPECT_EQ(cache.addImage("res/zelvak/mons_0002.png", garbage), nullptr);
    EXPECT_EQ(cache.getTextureForKey("res/zelvak/mons_0002.png"), nullptr);
    EXPECT_EQ(cache.addImage("res/zelvak/missing.png"), nullptr);
    // The failed load logs once, and the lookup after it adds nothing, so asking for an absent key
    // is silent.
    EXPECT_EQ(log.count("mons_0002"), 1);
    EXPECT_EQ(log.count("missing.png"), 1);

    // New bytes for a key replace the old picture.
    Texture* second =
        cache.addImage("res/zelvak/mons_0001.png", rendertest::pngOf(2, 2, rendertest::solid(2, 2, 0, 0, 0)));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(cache.getTextureForKey("res/zelvak/mons_0001.png"), second);
    // The width of 2 shows that the new bytes were decoded, where the first picture was 1 wide.
    EXPECT_EQ(second->getPixelsWide(), 2);
}

TEST_F(TextureCacheTest, PlaceholderUntilTheImageExists) {
    TextureCache& cache = TextureCache::getInstance();
    // No file exists yet, so the result is a 64 x 64 placeholder without pixels. Asking again
    // gives the same object, but a plain lookup by key does not find it.
    Texture* placeholder = cache.getOrPlaceholder("res/dungeon/dungeon_bg_001.jpg");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isPlaceholder());
    EXPECT_TRUE(placeholder->getPixels().empty());
    EXPECT_EQ(placeholder->getPixelsWide(), 64);
    EXPECT_EQ(cache.getOrPlaceholder("res/dungeon/dungeon_bg_001.jpg"), placeholder);
    EXPECT_EQ(cache.getTextureForKey("res/dungeon/dungeon_bg_001.jpg"), nullptr);
    EXPECT_EQ(placeholder->getPlaceholderColor(),
              Texture::createPlaceholder("res/dungeon/dungeon_bg_001.jpg", {1, 1})->getPlaceholderColor())
        << "the colour depends on the name only";
    EXPECT_NE(placeholder->getPlaceholderColor(),
              Texture::createPlaceholder("other", {1, 1})->getPlaceholderColor());

    mDir.write("res/dungeon/dungeon_bg_001.jpg", rendertest::pngOf(4, 4, rendertest::solid(4, 4, 5, 5, 5)));
    // The lookup tries the file again although a placeholder exists, so new art appears without
    // clearing the cache. The bytes are PNG data under a jpg name.
    Texture* real = cache.getOrPlaceholder("res/dungeon/dungeon_bg_001.jpg");
    EXPECT_FALSE(real->isPlaceholder()) << "format comes from the bytes, not the name";
}

TEST(TextureDestroyedHooks, RunOnceWithTheIdAndStopAfterRemoval) {
    struct Seen {
        std::vector<std::uint64_t> ids;
    } seen;
    // The lambda captures nothing and reaches seen through the context pointer. The same pair of
    // hook and context is passed again to remove it.
    auto hook = [](std::uint64_t id, void* context) { static_cast<Seen*>(context)->ids.push_back(id); };
    engine::addTextureDestroyedHook(hook, &seen);
    // Copied out because the texture no longer exists when the id is compared.
    std::uint64_t id = 0;
    {
        engine::RefPtr<Texture> texture =
            Texture::createWithPixels(1, 1, rendertest::solid(1, 1, 0, 0, 0), "k");
        id = texture->getId();
        // Drops the pool's reference inside the block, leaving the RefPtr as the last holder, so
        // the hook runs when the block ends.
        engine::AutoreleasePool::getInstance().drain();
        EXPECT_TRUE(seen.ids.empty()) << "still held";
    }
    EXPECT_EQ(seen.ids, std::vector<std::uint64_t>{id});
    // seen is a local variable, so the hook has to be removed before it goes out of scope.
    engine::removeTextureDestroyedHook(hook, &seen);
    // Destroyed by the following drain with no hook registered, so the list keeps its single id.
    Texture::createPlaceholder("p", {2, 2});
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(seen.ids.size(), 1u);
}

TEST(Texture, RefusesPixelsThatDoNotMatchTheSize) {
    // 2 x 2 pixels need 16 bytes, and 15 is one short.
    EXPECT_EQ(Texture::createWithPixels(2, 2, std::vector<std::uint8_t>(15), "k"), nullptr);
    // An empty buffer would match a width of 0 by arithmetic, so the zero size has to be refused
    // for itself.
    EXPECT_EQ(Texture::createWithPixels(0, 2, {}, "k"), nullptr);
    Texture* a = Texture::createWithPixels(1, 1, std::vector<std::uint8_t>(4), "k");
    Texture* b = Texture::createWithPixels(1, 1, std::vector<std::uint8_t>(4), "k");
    // Key, size and pixels are equal, yet the ids differ: an id stands for one texture object, not
    // for its key.
    EXPECT_NE(a->getId(), b->getId());
    engine::AutoreleasePool::getInstance().drain();
}
