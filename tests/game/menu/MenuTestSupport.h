#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/scenes/menu/ContentsArea.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/MenuFrameInterface.h"

namespace menutest {

// The first child of type T on the running scene, or null.
template <class T>
T* running() {
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        for (engine::Node* child : scene->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
    return nullptr;
}

// Stands in for the menu scene around pages under test: shows one page at a time on its own layer and
// changes pages at once (old page destructed and removed, new one finished), recording every call a
// page makes on its manager and frame.
class FakeMenuManager : public Fenwaro::Scenes::Menu::ContentsAreaManagerInterface,
                        public Fenwaro::Scenes::Menu::MenuFrameInterface {
public:
    using ContentsArea = Fenwaro::Scenes::Menu::ContentsArea;
    using Direction = Fenwaro::Scenes::Menu::ContentsChangeDirection;

    struct Change {
        int contentsId;
        Direction direction;
        bool playSE;
    };

    // Builds the host layer on `scene` (the running scene when null).
    explicit FakeMenuManager(engine::Scene* scene = nullptr) {
        mHost = engine::Layer::create();
        mFront = engine::Layer::create();
        if (!scene) scene = engine::Director::getInstance()->getRunningScene();
        if (scene) {
            scene->addChild(mHost.get());
            scene->addChild(mFront.get(), 10);
        }
    }
    ~FakeMenuManager() override {
        if (mCurrent) mCurrent->setManager(nullptr);
        mHost->removeFromParent();
        mFront->removeFromParent();
    }
    FakeMenuManager(const FakeMenuManager&) = delete;
    FakeMenuManager& operator=(const FakeMenuManager&) = delete;

    // Shows `page` as the first page: no animation and no finish call, as the menu does.
    void show(ContentsArea* page) {
        page->setPosition({engine::Director::getInstance()->getWinSize().width / 2, 0});
        page->setManager(this);
        mHost->addChild(page);
        mCurrent = page;
    }

    bool requestChangeContents(ContentsArea* next, Direction direction, bool playSE) override {
        changes.push_back({next ? next->getContentsId() : -1, direction, playSE});
        if (!next) return true;
        engine::RefPtr<ContentsArea> keep(next);
        next->setPosition({engine::Director::getInstance()->getWinSize().width / 2, 0});
        next->setManager(this);
        mHost->addChild(next);
        next->runEnterAnimation(direction, 0.4f);
        if (mCurrent) {
            mCurrent->runExitAnimation(direction, 0.4f);
            mCurrent->destructContents();
            mCurrent->removeFromParent();
        }
        mCurrent = next;
        next->onFinishEnterAnimation();
        return true;
    }
    bool onRequestedSceneTransition() override { return allowSceneTransition; }

    void tapBlockOn() override {
        ++tapBlocks;
        blocked = true;
    }
    void tapBlockOff() override { blocked = false; }
    void addChildToFront(engine::Node* node) override { mFront->addChild(node); }
    void setTabItemSelected(Fenwaro::Scenes::Menu::MenuTabItem::ItemType item, bool) override {
        selectedTabs.push_back(static_cast<int>(item));
    }
    void reloadUserData() override { reloads.push_back("all"); }
    void reloadUserDataForQuestResult() override { reloads.push_back("questResult"); }
    void reloadUserLevel(int level) override { reloads.push_back("level " + std::to_string(level)); }
    void reloadUserEXPGauge(float) override { reloads.push_back("exp"); }
    void reloadUserZelvakStone(int stones) override { reloads.push_back("stone " + std::to_string(stones)); }
    void reloadUserStamina(int stamina) override { reloads.push_back("stamina " + std::to_string(stamina)); }

    ContentsArea* current() const { return mCurrent; }
    template <class T>
    T* currentAs() const {
        return dynamic_cast<T*>(mCurrent);
    }
    engine::Node* front() const { return mFront.get(); }

    std::vector<Change> changes;
    std::vector<int> selectedTabs;
    std::vector<std::string> reloads;
    bool allowSceneTransition = true;
    bool blocked = false;
    int tapBlocks = 0;

private:
    engine::RefPtr<engine::Layer> mHost;
    engine::RefPtr<engine::Layer> mFront;
    ContentsArea* mCurrent = nullptr;
};

}  // namespace menutest
