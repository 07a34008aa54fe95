/*
 * Runs a resource update in two stages and shows its state as text, a progress bar and a few
 * decrypted pictures. Entering the scene starts the list check, and its completion callback starts
 * the file stage, with the scene as listener for both. mRunning records whether the manager may
 * still call back, which the destructor relies on. Failed files are counted along the way and
 * decide the closing message. Both endings of the file stage, nothing to fetch and downloads
 * finished, lead to the pictures.
 */
#include <algorithm>
#include <string>

#include "desktop/demos/Demos.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/api/URL.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/data/resources/ZelvakResourceManager.h"
#include "keltra/services/FileUtils.h"

namespace demos {

namespace {

using Fenwaro::Data::Resources::ZelvakResourceManager;
namespace paths = Fenwaro::DLResourcesPath;

const char* const kFont = "fonts/mplus-1c-heavy.ttf";
constexpr float kBarWidth = 560;

// Both phases of the resource update against the configured resource server (FENWARO_RESOURCE_URL),
// as data sync runs them: the list check, then the files, with the progress as text and a bar. Once
// done it opens a few of the downloaded creature icons and a picture with the game's keys.
class ResourcesDemoScene final : public engine::Scene,
                                 public Fenwaro::Data::Resources::ZelvakResourceListUpdateListener,
                                 public Fenwaro::Data::Resources::ZelvakResourceFileUpdateListener {
public:
    // The reset depends on mRunning, so a manager with no update under way for this scene is left
    // alone.
    ~ResourcesDemoScene() override {
        // The updater must not call a scene that is gone.
        if (mRunning) ZelvakResourceManager::getInstance()->reset();
    }

    bool init() override {
        if (!Scene::init()) return false;
        const engine::Size win = getContentSize();
        addChild(engine::LayerGradient::create({20, 26, 44, 255}, {40, 52, 84, 255}), -1);
        auto* title = addText("リソース更新テスト", win.height - 140, 44);
        title->enableOutline({0, 0, 0, 255}, 3);
        addText(Fenwaro::API::URL::ResourceServerDomain(), win.height - 210, 22);
        mStatus = addText("", win.height - 330, 30);
        mCounts = addText("", win.height - 470, 26);
        mBar = engine::DrawNode::create();
        mBar->setPosition((win.width - kBarWidth) / 2, win.height - 410);
        addChild(mBar);
        // Needs mBar and mCounts, so it follows their creation; a total of 0 draws the empty bar.
        showProgress(0, 0);
        return true;
    }

    void onEnter() override {
        Scene::onEnter();
        // Entering again must not start a second update beside the first.
        if (mStarted) return;
        mStarted = true;
        if (ZelvakResourceManager::getInstance()->updateResourceList(this)) {
            mRunning = true;
            say("リソースリストを確認しています…");
        } else {
            say("リソースリストの確認を始められません");
        }
    }

    void onResourceListUpdateCompleted() override {
        mRunning = false;
        say("リストを確認しました。ファイルを確かめています…");
        if (ZelvakResourceManager::getInstance()->updateResourceFiles(this)) {
            // mStartedCount is above 0 here only if onStartResourceDownload came before
            // updateResourceFiles returned. When there is nothing to fetch it stays 0, and the
            // destructor has no update to reset.
            mRunning = mStartedCount > 0;
            return;
        }
        say("ファイルを更新できませんでした (" + std::to_string(mFailed) + " 件失敗)");
    }
    void onResourceListUpdateFailed() override {
        mRunning = false;
        say("onResourceListUpdateFailed\nリソースリストの更新に失敗しました。");
    }

    void onStartResourceDownload(int count) override {
        mStartedCount = count;
        say(std::to_string(count) + " 件をダウンロードしています…");
        showProgress(0, count);
    }
    void onResourceDownloaded(int done, int total, bool succeeded) override {
        // Counted before showProgress, which prints mFailed next to the progress.
        if (!succeeded) ++mFailed;
        showProgress(done, total);
    }
    void onFinishResourceDownload() override {
        mRunning = false;
        say(mFailed == 0
                ? "onFinishResourceDownload\nリソースの更新が完了しました！"
                : "onFinishResourceDownload\n" + std::to_string(mFailed) + " 件の更新に失敗しました。");
        // Tried even after failures, because showDownloaded checks each load and leaves out what
        // it cannot open.
        showDownloaded();
    }
    void onAllResourceUpdated() override {
        mRunning = false;
        say("onAllResourceUpdated\nリソースの更新が完了しました！");
        showDownloaded();
    }
    // Shows nothing; a file update that is refused is reported from the return value in
    // onResourceListUpdateCompleted.
    void onResourceUpdateFailed() override {}

private:
    // The scene owns the label as its child, so the returned pointer may be kept in a member for
    // as long as the label is not removed.
    engine::Label* addText(const std::string& text, float y, float size) {
        auto* label = engine::Label::createWithTTF(text, kFont, size);
        label->setPosition(getContentSize().width / 2, y);
        label->setAlignment(engine::TextHAlign::Center);
        addChild(label, 1);
        return label;
    }

    // Status goes to the log as well, so a run can be followed without looking at the window.
    void say(const std::string& text) {
        mStatus->setString(text);
        engine::log(engine::LogLevel::Info, "resources demo: " + text);
    }

    void showProgress(int done, int total) {
        // A DrawNode keeps what was drawn before, so without the clear every update would pile two
        // more rectangles on the old ones.
        mBar->clear();
        mBar->drawSolidRect({0, 0}, {kBarWidth, 24}, {10, 12, 20, 255});
        // The filled width is the finished share of 560: 3 of 12 files give 140. The test for a
        // total of 0 avoids a division by zero, and the casts keep the fraction that integer
        // division would lose.
        const float filled = total > 0 ? kBarWidth * static_cast<float>(done) / static_cast<float>(total) : 0;
        mBar->drawSolidRect({0, 0}, {filled, 24}, {90, 200, 120, 255});
        mCounts->setString(std::to_string(done) + " / " + std::to_string(total) + "   失敗 " +
                           std::to_string(mFailed));
    }

    // The first creatures' icons from atlas 1 and creature 1's full picture, opened as the game opens them.
    void showDownloaded() {
        Keltra::FileUtils* files = Keltra::FileUtils::getInstance();
        const std::string key = paths::getImageFileBFKey();
        const engine::Size win = getContentSize();
        // The atlas must be loaded first, since the loop finds its frames by name in the shared
        // cache. If it cannot be opened, the icons are left out and the picture below is still
        // tried.
        if (files->loadEncryptedTextureAtlasFromWD(paths::getZelvakIconTextureAtlasImagePath(1),
                                                   paths::getZelvakIconTextureAtlasPlistPath(1), key)) {
            for (int id = 1; id <= 10; ++id) {
                auto* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
                    paths::getZelvakIconTextureName(id));
                // A missing icon leaves a gap and does not shift the others, because the position
                // follows from the id.
                if (!frame) continue;
                auto* icon = engine::Sprite::createWithSpriteFrame(frame);
                // Two rows of five, 110 apart and centred on the window. For id 7, 6 % 5 - 2 is
                // -1, one place left of the centre, and 6 / 5 is 1, the second row; id 1 sits two
                // places left in the first.
                icon->setPosition(win.width / 2 + 110.0f * static_cast<float>((id - 1) % 5 - 2),
                                  win.height / 2 - 110.0f * static_cast<float>((id - 1) / 5));
                addChild(icon, 1);
            }
        }
        const std::string picture = paths::getZelvakTexturePath(1);
        // Has to succeed before the sprite is created, since Sprite::create gets just the path and
        // no key to decrypt the file with.
        if (files->loadEncryptedTextureFromWD(picture, key)) {
            auto* sprite = engine::Sprite::create(picture);
            sprite->setPosition(win.width / 2, 300);
            addChild(sprite, 1);
        }
    }

    engine::Label* mStatus = nullptr;
    engine::Label* mCounts = nullptr;
    engine::DrawNode* mBar = nullptr;
    bool mStarted = false;
    bool mRunning = false;
    // Set by onStartResourceDownload and read after updateResourceFiles returns, to tell whether
    // downloads were started.
    int mStartedCount = 0;
    int mFailed = 0;
};

}  // namespace

engine::Scene* makeResourcesDemo() {
    return engine::createWithInit<ResourcesDemoScene>();
}

}  // namespace demos
