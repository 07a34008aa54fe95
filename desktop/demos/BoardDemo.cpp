// The bead board alone: drag through beads of one colour, watch the runs go one after another with
// their combo numbers, the beads fall and new ones drop in. Pictures that are not packaged are drawn
// here, so the board reads well without the game's atlases.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "desktop/demos/Demos.h"
#include "desktop/demos/StandInArt.h"
#include "engine/actions/Actions.h"
#include "engine/render/GeneratedFrame.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/scenes/quest/puzzle/PuzzleLayer.h"
#include "game/scenes/quest/puzzle/PuzzleStandIns.h"

namespace demos {

namespace {

using Fenwaro::Scenes::Quest::Drop;
using Fenwaro::Scenes::Quest::Element;
using Fenwaro::Scenes::Quest::PuzzleLayer;
using Fenwaro::Scenes::Quest::PuzzleLayerListener;

constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
constexpr int kBoardTag = 100;

// The screen: a title and counters above the board, the board at the bottom. It plays the battle's
// part toward the board: starts each turn, settles and refills after the runs, reshuffles a board
// without a group.
class BoardDemoScene final : public engine::Scene, public PuzzleLayerListener {
public:
    bool init() override {
        if (!Scene::init()) return false;
        Fenwaro::Scenes::Quest::registerPuzzleStandIns();
        const engine::Size win = getContentSize();

        addChild(engine::LayerGradient::create({18, 20, 38, 255}, {54, 40, 70, 255}), -1);

        const engine::Size boardSize(660, 500);
        const engine::Vec2 origin((win.width - boardSize.width) / 2, 120);
        auto* backdrop = engine::DrawNode::create();
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                const engine::Vec2 a(origin.x + 110.0f * static_cast<float>(x),
                                     origin.y + 100.0f * static_cast<float>(y));
                const std::uint8_t shade = (x + y) % 2 == 0 ? 46 : 36;
                backdrop->drawSolidRect(a, a + engine::Vec2(110, 100),
                                        {shade, shade, static_cast<std::uint8_t>(shade + 14), 255});
            }
        }
        backdrop->drawRect(origin - engine::Vec2(4, 4),
                           origin + engine::Vec2(boardSize.width + 4, boardSize.height + 4), 4,
                           {150, 130, 90, 255});
        addChild(backdrop, 0);

        mBoard = PuzzleLayer::createWithSize(boardSize);
        if (!mBoard) return false;
        mBoard->setPosition(origin);
        mBoard->setListener(this);
        mBoard->setDropGlobalZOrder(1);
        addChild(mBoard, 1, kBoardTag);

        // Hides the beads while they fall in from above the board. Between the beads' global Z
        // (1 to 4) and the swipe timer's (5), so the timer still shows over it.
        const float top = origin.y + boardSize.height + 4;
        auto* cover = engine::LayerColor::create({26, 24, 44, 255}, win.width, win.height - top);
        cover->setPosition(0, top);
        cover->setGlobalZOrder(4.5f);
        addChild(cover, 2);

        auto* title = engine::Label::createWithTTF("数珠をなぞって消そう", kFont, 44);
        title->setPosition(win.width / 2, win.height - 140);
        title->enableOutline({0, 0, 0, 255}, 3);
        title->setGlobalZOrder(7);
        addChild(title, 3);

        mCombo = addCounter(win.height - 330, 64);
        mStats = addCounter(win.height - 430, 26);
        mHint = addCounter(top + 60, 28);
        refreshCounters();

        // Start once the first fill has landed.
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.7f), engine::CallFunc::create([this] { startTurn(); })}));
        return true;
    }

    // Battle's side of the board.
    void onPuzzleFinished() override { startTurn(); }
    void onPuzzleRefillFinished() override {
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.35f), engine::CallFunc::create([this] { startTurn(); })}));
    }
    void onPuzzleClogging() override {
        mHint->setString("つながる数珠がないので入れ替えます");
        mBoard->refillDrops();
    }
    void onPuzzleSwipeBegan() override {
        mLastCombo = 0;
        mHint->setString("3秒以内に指を離してください");
        refreshCounters();
    }
    void onPuzzleSwipeFinished(bool cancelled, int length) override {
        if (cancelled) mHint->setString(std::to_string(length) + "個では消えません（3個から）");
    }
    void onPuzzleSwipeTimeOut() override { mHint->setString("時間切れ"); }
    void onPuzzleEvalBegan() override { mHint->setString(""); }
    void onPuzzleEvalDropChain(Element, int count, const Drop*) override {
        ++mLastCombo;
        mErased += count;
        refreshCounters();
    }
    void onPuzzleEvalRecoveryDrop(const Drop*) override { ++mHearts; }
    void onPuzzleEvalFinished(int combo) override {
        ++mTurns;
        mBestCombo = std::max(mBestCombo, combo);
        refreshCounters();
        mBoard->setDropToCenterAfterFinishedSwipe();
        mBoard->fillDrops();
        mBoard->darken(true);
    }

private:
    engine::Label* addCounter(float y, float size) {
        auto* label = engine::Label::createWithTTF("", kFont, size);
        label->setPosition(getContentSize().width / 2, y);
        label->enableOutline({0, 0, 0, 255}, 2);
        label->setGlobalZOrder(7);
        addChild(label, 3);
        return label;
    }

    void startTurn() {
        if (!mBoard->startPuzzle()) return;
        if (mHint->getString().empty() || mTurns == 0) mHint->setString("同じ色の数珠をなぞってください");
    }

    void refreshCounters() {
        mCombo->setString(std::to_string(mLastCombo) + " コンボ");
        mStats->setString("ターン " + std::to_string(mTurns) + "   最大 " + std::to_string(mBestCombo) +
                          " コンボ   消した数珠 " + std::to_string(mErased) + "   ハート " +
                          std::to_string(mHearts));
    }

    PuzzleLayer* mBoard = nullptr;
    engine::Label* mCombo = nullptr;
    engine::Label* mStats = nullptr;
    engine::Label* mHint = nullptr;
    int mLastCombo = 0;
    int mBestCombo = 0;
    int mTurns = 0;
    int mErased = 0;
    int mHearts = 0;
};

}  // namespace

engine::Scene* makeBoardDemo() {
    return engine::createWithInit<BoardDemoScene>();
}

}  // namespace demos
