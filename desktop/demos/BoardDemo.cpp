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

namespace demos {

namespace {

using Fenwaro::Scenes::Quest::Drop;
using Fenwaro::Scenes::Quest::Element;
using Fenwaro::Scenes::Quest::PuzzleLayer;
using Fenwaro::Scenes::Quest::PuzzleLayerListener;

constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
constexpr int kBoardTag = 100;

using Rgba = engine::ShadeColor;
using engine::addGeneratedFrame;

float disc(float d, float r, float soft = 0.04f) {
    return engine::discCoverage(d, r, soft);
}

void addBoardPictures() {
    struct Bead {
        const char* name;
        Rgba colour;
    };
    const Bead beads[] = {
        {"fire", {0.93f, 0.27f, 0.20f, 1}},   {"water", {0.20f, 0.50f, 0.95f, 1}},
        {"ground", {0.25f, 0.75f, 0.30f, 1}}, {"shine", {0.97f, 0.85f, 0.25f, 1}},
        {"dark", {0.62f, 0.30f, 0.85f, 1}},
    };
    for (const Bead& bead : beads) {
        const Rgba c = bead.colour;
        addGeneratedFrame(std::string("item_bead_") + bead.name + "_02.png", 96, 96, [c](float u, float v) {
            const float d = std::sqrt(u * u + v * v);
            const float shade = 1.0f - 0.45f * d * d;
            return Rgba{c.r * shade, c.g * shade, c.b * shade, disc(d, 0.96f)};
        });
        addGeneratedFrame(std::string("item_bead_") + bead.name + "_01.png", 96, 96, [](float u, float v) {
            // A gloss spot up and to the left.
            const float du = u + 0.32f, dv = v - 0.38f;
            const float spot = disc(std::sqrt(du * du * 1.6f + dv * dv * 3.0f), 0.42f, 0.3f);
            return Rgba{1, 1, 1, 0.55f * spot};
        });
    }
    addGeneratedFrame("item_lifeheart.png", 34, 32, [](float u, float v) {
        // Two lobes over a point.
        const float l = disc(std::hypot(u + 0.45f, v - 0.35f), 0.5f, 0.1f);
        const float r = disc(std::hypot(u - 0.45f, v - 0.35f), 0.5f, 0.1f);
        const float t =
            std::clamp((v + 0.95f - std::fabs(u) * 1.05f) / 0.1f, 0.0f, 1.0f) * (v < 0.4f ? 1.0f : 0.0f);
        const float a = std::max({l, r, t});
        return Rgba{1.0f, 0.35f, 0.55f, a};
    });
    addGeneratedFrame("item_bead_stone.png", 96, 96, [](float u, float v) {
        const float d = std::sqrt(u * u + v * v);
        const float grain = 0.06f * std::sin(u * 23.0f) * std::cos(v * 19.0f);
        const float g = 0.55f - 0.2f * d + grain;
        return Rgba{g, g, g * 1.02f, disc(d, 0.96f)};
    });
    // The beam is white so its tint shows; 1 / 0.0075 points long so a length scale of 1 spans 133 points.
    addGeneratedFrame("eff_quest_trackbeam.png", 26, 133, [](float u, float) {
        const float a = std::max(0.0f, 1 - u * u);
        return Rgba{1, 1, 1, a * a};
    });
    addGeneratedFrame("pgadd_item_bead_white_circle.png", 110, 110, [](float u, float v) {
        const float d = std::sqrt(u * u + v * v);
        return Rgba{1, 1, 1, disc(d, 0.98f, 0.08f) * (1 - disc(d, 0.72f, 0.15f))};
    });
    addGeneratedFrame("gauge_timelimit.png", 100, 34, [](float u, float v) {
        const float edge = std::max(std::fabs(u), std::fabs(v));
        const bool border = edge > 0.86f;
        // A clock face on the left, where the bar does not reach.
        const float clock = disc(std::hypot((u + 0.7f) * 3.0f, v), 0.62f, 0.12f);
        if (clock > 0) return Rgba{1, 1, 1, clock};
        return border ? Rgba{0.9f, 0.9f, 0.95f, 1} : Rgba{0.12f, 0.12f, 0.2f, 0.92f};
    });
    addGeneratedFrame("gauge_puzzle_time.png", 70, 14, [](float, float v) {
        const float g = 0.85f + 0.15f * v;
        return Rgba{g, g, g, 1};
    });
    addGeneratedFrame("transparent1x1.png", 1, 1, [](float, float) { return Rgba{0, 0, 0, 0}; });
}

// The screen: a title and counters above the board, the board at the bottom. It plays the battle's
// part toward the board: starts each turn, settles and refills after the runs, reshuffles a board
// without a group.
class BoardDemoScene final : public engine::Scene, public PuzzleLayerListener {
public:
    bool init() override {
        if (!Scene::init()) return false;
        addBoardPictures();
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
