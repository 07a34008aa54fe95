/*
 * Checks that process-wide state is put back between tests, using one case that dirties many
 * singletons and another that demands fresh ones. They share two globals: the dirty case records
 * its sandbox path and queues work that would set a flag, and the clean case tests both. Neither
 * case cleans up after itself, so the restoring has to happen between them. Registration is done
 * by hand at static initialization because the order depends on an environment variable.
 */
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/LogCapture.h"

// Two cases registered in the order FW_WORLD_ORDER asks ("dirty-first" or "clean-first"); CTest runs the
// binary once in each order. The dirty case leaves every kind of process state changed; the clean case
// must see a fresh process either way.
namespace {

using engine::Files;
using engine::SettingsStore;

// Empty until the dirty case has run, which tells the clean case whether there is an older
// directory to look for.
std::string gPreviousSandbox;
// Set only by the queued lambda, so it stays false if the queue is emptied without being run.
bool gQueuedWorkRan = false;

void leaveEverythingDirty() {
    gPreviousSandbox = engine::testing::TestWorld::sandbox();
    SettingsStore::getInstance().setInt("dirty", 1);
    // The flush puts "dirty" on disk while "unsaved" stays in memory, so a leak through either one
    // shows up.
    ASSERT_TRUE(SettingsStore::getInstance().flush());
    SettingsStore::getInstance().setInt("unsaved", 2);
    Files::getInstance().setResourceRoots({"/nonexistent/"});
    engine::HostBridge::getInstance().registerHandler(
        "a/B", "c", "()I", [](const engine::HostArgs&) { return engine::HostResult(7); });
    engine::MainThreadQueue::getInstance().post([] { gQueuedWorkRan = true; });
    // A constant source makes a leftover easy to recognise: every draw would be 42.
    engine::setRandomDeviceSource([] { return 42u; });
    // Uses up the key "world-test"; the clean case logs under the same key to see whether it was
    // forgotten.
    engine::logOnce(engine::LogLevel::Info, "world-test", "first");
    engine::TextureCache::getInstance().addTexture(
        "dirty", engine::Texture::createWithPixels(1, 1, std::vector<std::uint8_t>(4, 255), "dirty"));
    engine::AudioEngine::getInstance()->playEffect("se.ogg", false, 1, 0, 1);
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
}

void expectFreshProcess() {
    const std::string sandbox = engine::testing::TestWorld::sandbox();
    ASSERT_FALSE(sandbox.empty());
    // When the clean case runs first the earlier path is empty, and this holds because the new one
    // is not.
    EXPECT_NE(sandbox, gPreviousSandbox);
    EXPECT_EQ(Files::getInstance().getWritablePath(), sandbox);
    // Looked at before this case uses the settings store, so the directory is seen as it was
    // handed over.
    EXPECT_TRUE(Files::getInstance().listDirectory(sandbox).empty());
    if (!gPreviousSandbox.empty()) {
        EXPECT_FALSE(std::filesystem::exists(gPreviousSandbox));
    }

    EXPECT_FALSE(SettingsStore::getInstance().hasKey("dirty"));
    EXPECT_FALSE(SettingsStore::getInstance().hasKey("unsaved"));
    EXPECT_EQ(SettingsStore::getInstance().getFilePath(), sandbox + "settings.json");
    EXPECT_NE(Files::getInstance().getResourceRoots(), std::vector<std::string>{"/nonexistent/"});
    EXPECT_FALSE(engine::HostBridge::getInstance().hasHandler("a/B", "c", "()I"));
    EXPECT_EQ(engine::MainThreadQueue::getInstance().pendingCount(), 0u);
    // Runs the queue even though it reports nothing pending, to show that no old work is still
    // held somewhere.
    engine::MainThreadQueue::getInstance().runPending();
    EXPECT_FALSE(gQueuedWorkRan);
    EXPECT_EQ(engine::TextureCache::getInstance().getTextureForKey("dirty"), nullptr);
    // The cast confirms that the silent engine is installed; its call list would still contain
    // se.ogg if the dirty case's engine had survived.
    auto* audio = dynamic_cast<engine::NullAudioEngine*>(engine::AudioEngine::getInstance());
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->calls().empty());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);

    // Capturing has to begin before the second logOnce, whose line appears only when the key is
    // new again.
    fwtest::LogCapture log;
    engine::logOnce(engine::LogLevel::Info, "world-test", "again");
    EXPECT_TRUE(log.contains("again"));
    // Two draws from the seam are equal only by chance when it is the random device again.
    const std::uint32_t a = engine::randomDeviceNext(), b = engine::randomDeviceNext(),
                        c = engine::randomDeviceNext();
    // Three uniform 32-bit draws are all 42 once in 2^96 tries, whereas the leftover source would
    // give that every time.
    EXPECT_FALSE(a == 42u && b == 42u && c == 42u);
}

// Wraps a plain function as a test, so one fixture type serves all the cases of the suite, as
// GoogleTest requires.
class WorldCase : public ::testing::Test {
public:
    explicit WorldCase(void (*body)()) : mBody(body) {}
    void TestBody() override { mBody(); }

private:
    void (*mBody)();
};

// GoogleTest calls the factory when the case is due and deletes the object it returns. The
// declared return type is the base class because that is how the fixture type is deduced.
void registerCase(const char* name, void (*body)()) {
    ::testing::RegisterTest("TestWorldOrder", name, nullptr, nullptr, __FILE__, __LINE__,
                            [body]() -> ::testing::Test* { return new WorldCase(body); });
}

// The value itself is not needed: its initializer runs before main, in time for the cases to be
// known when the tests start.
const bool gRegistered = [] {
    const char* order = std::getenv("FW_WORLD_ORDER");
    // Clean-first registers a third case, so the state is checked both before and after the
    // dirtying. An unset variable or another value gives dirty-first.
    if (order && std::string(order) == "clean-first") {
        registerCase("Clean", &expectFreshProcess);
        registerCase("Dirty", &leaveEverythingDirty);
        registerCase("CleanAfterDirty", &expectFreshProcess);
    } else {
        registerCase("Dirty", &leaveEverythingDirty);
        registerCase("Clean", &expectFreshProcess);
    }
    return true;
}();

}  // namespace
