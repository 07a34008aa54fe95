// The battle's overlays over a stand-in battle: tap the upper half (or press space) for the help menu
// with its sound options and gained items (three talismans so far), the lower left for a skill dialog
// (ready and usable, ready but not usable, not ready, in turn), and hold the lower right for the
// skill panel. Give-up and the skill choice are logged.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "desktop/demos/Demos.h"
#include "desktop/demos/StandInArt.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/quest/help/BattleOverlays.h"
#include "game/scenes/quest/skillpanel/AllySkillPanel.h"
#include "game/scenes/quest/stage/StageBGLayer.h"

namespace demos {

namespace {

using namespace Fenwaro::Scenes::Quest;

constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";

// Draws the pictures that the overlays look up by frame name. It has to run before the first
// sprite that uses such a name, which in this scene is the pane in buildPanel().
void addStandInFrames() {
    const auto box = [](float r, float g, float b) {
        return [r, g, b](float u, float v) {
            // The larger of the two distances from the centre gives square outlines. Beyond 0.86
            // the colour drops to 55 percent as a border, and beyond 0.98 it is transparent. At d
            // = 0.9 the pane's red is 0.16 * 0.55 = 0.088.
            const float d = std::max(std::abs(u), std::abs(v));
            const float edge = d > 0.86f ? 0.55f : 1.0f;
            return Rgba{r * edge, g * edge, b * edge, d > 0.98f ? 0.0f : 1.0f};
        };
    };
    addGeneratedFrame("pane_common_009.png", 96, 96, box(0.16f, 0.18f, 0.34f));
    addGeneratedFrame("btn_008_normal.png", 96, 48, box(0.72f, 0.24f, 0.16f));
    addGeneratedFrame("btn_013_normal.png", 96, 48, box(0.2f, 0.45f, 0.75f));
    addGeneratedFrame("item_ohuda_01.png", 96, 104, [](float u, float v) {
        // A pale sheet with a narrow red stroke down the middle. The ink test counts only inside
        // the paper; the rest is transparent.
        const bool paper = std::abs(u) < 0.7f && std::abs(v) < 0.95f;
        const bool ink = std::abs(u) < 0.12f && std::abs(v) < 0.7f;
        return paper ? (ink ? Rgba{0.7f, 0.05f, 0.05f, 1} : Rgba{0.95f, 0.9f, 0.75f, 1}) : Rgba{0, 0, 0, 0};
    });
}

// Logs what the battle would do.
struct LoggingBattle final : BattleOverlayHost {
    // No turns run in this demo, so the answer is constantly yes.
    bool isWaitingForPlayer() const override { return true; }
    void pauseBattle() override { engine::log(engine::LogLevel::Info, "demo: battle paused"); }
    void resumeBattle() override { engine::log(engine::LogLevel::Info, "demo: battle resumed"); }
    void giveUpBattle() override { engine::log(engine::LogLevel::Info, "demo: give up"); }
};

// The tag matters for the panel, whose parts are told apart by tag; plain captions keep the
// default of -1.
engine::Label* addText(engine::Node* parent, const std::string& text, float size, engine::Vec2 at,
                       int tag = -1) {
    auto* label = engine::Label::createWithTTF(text, kFont, size);
    label->setPosition(at);
    parent->addChild(label, 0, tag);
    return label;
}

class BattleHelpDemoScene final : public engine::Scene {
public:
    static BattleHelpDemoScene* create() { return engine::createWithInit<BattleHelpDemoScene>(); }

    bool init() override {
        if (!engine::Scene::init()) return false;
        // The frames and the background picture come first, because the layers built below use
        // them.
        addStandInFrames();
        storeStandInDungeonBackground(1);
        mView = engine::Layer::create();
        addChild(mView.get());
        mView->addChild(engine::LayerColor::create({18, 20, 30, 255}), -1);
        // Without a background the scene still works, just on the plain colour.
        if (auto* background = StageBGLayer::createWithBGInfo(1, 7)) {
            background->setScale(0.72f);
            // The picture is 686 high and scaled by 0.72, so half its height is about 247. Centred
            // at about 1033, its top edge meets the top of the screen at 1280.
            background->setPosition(360, 1280 - 686 * 0.72f / 2);
            mView->addChild(background);
        }
        addText(mView.get(), "tap here: help menu", 30, {360, 700});
        addText(mView.get(), "tap: skill dialog", 26, {180, 300});
        addText(mView.get(), "hold: skill panel", 26, {540, 300});

        mHelp = HelpDialogLayer::create(nullptr);
        if (!mHelp) return false;
        mHelp->setDungeonStageName("迷いの森", "森の入口");
        mHelp->setupHelpMapInfo(2, 5);
        mHelp->setupHelpAcquiredInfo(1250, 340, {3, 17, 42});
        // Above the skill panel, which buildPanel() adds at 8.
        mView->addChild(mHelp.get(), 9);
        mOverlays = std::make_unique<BattleOverlays>(mView.get(), mHelp.get(), nullptr, &mBattle);
        // The two need each other: the overlays are built with the help layer, so the layer can be
        // given its listener only afterwards.
        mHelp->setListener(mOverlays.get());

        // AllySkillPanel is built around mPanel, so the node tree has to exist before it.
        buildPanel();
        mSkillPanel = std::make_unique<AllySkillPanel>(mPanel.get());

        auto* touch = engine::EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return began(t->getLocation()); };
        touch->onTouchEnded = [this](engine::Touch*, engine::Event*) { mSkillPanel->hideAllySkillInfo(); };
        // A cancelled touch must hide the panel as well, or it would stay open with no finger
        // down.
        touch->onTouchCancelled = touch->onTouchEnded;
        getEventDispatcherOrDirector()->addEventListenerWithSceneGraphPriority(touch, mView.get());
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
            if (key == engine::KeyCode::Space || key == engine::KeyCode::Back) mOverlays->showHelpDialog();
        };
        getEventDispatcherOrDirector()->addEventListenerWithSceneGraphPriority(keys, mView.get());
        return true;
    }

    BattleOverlays* getOverlays() const { return mOverlays.get(); }
    HelpDialogLayer* getHelp() const { return mHelp.get(); }

private:
    static engine::EventDispatcher* getEventDispatcherOrDirector() {
        return engine::Director::getInstance()->getEventDispatcher();
    }

    // Returns whether the touch is to be followed to its end, which matters for the held panel. An
    // open dialog is checked first, so a touch never opens a second overlay over it.
    bool began(engine::Vec2 p) {
        if (mOverlays->isDialogOpen()) return false;
        if (p.y > 640) return mOverlays->showHelpDialog();
        if (p.x < 360) {
            // The counter is raised after use, so the first tap gives kind 0: ready and usable.
            // Kind 1 is ready but not usable, kind 2 neither, and the fourth tap starts again with
            // 3 % 3 = 0.
            const int kind = mSkillTaps++ % 3;
            mOverlays->showSkillDialog(
                kind < 2, kind == 0, "紅蓮の炎", "敵全体に火属性の大ダメージ",
                [] { engine::log(engine::LogLevel::Info, "demo: skill yes"); },
                [] { engine::log(engine::LogLevel::Info, "demo: skill no"); });
            // The dialog stays open by itself, so the rest of this touch is of no interest.
            return false;
        }
        const AllySkillPanelInfo ally{"火の鳥", 12, {0}, {1, 2}, 1, "紅蓮の炎", 4, 1, "炎の加護"};
        return mSkillPanel->showAllySkillInfo(&ally, true);
    }

    // The battle layout's panel node: a pane with the text area at 1-1.
    void buildPanel() {
        // Tags need to be unique only among siblings, so the same small numbers return at each
        // level. The panel starts hidden and is shown while the lower right is held.
        mPanel = engine::Node::create();
        mPanel->setPosition(60, 380);
        mPanel->setVisible(false);
        mView->addChild(mPanel.get(), 8);
        auto* frame = engine::Sprite::createWithSpriteFrameName("pane_common_009.png");
        // With the anchor in the lower left corner the pane grows up and to the right from the
        // panel's origin when scaled.
        frame->setAnchorPoint({0, 0});
        // The 96 by 96 frame becomes 600 by about 307.
        frame->setScale(6.25f, 3.2f);
        mPanel->addChild(frame, 0, 1);
        auto* text = engine::Node::create();
        // Undoes the parent's stretching, so that text keeps its shape and positions count in
        // screen units: x = 300 is the middle of the 600 wide pane.
        text->setScale(1 / 6.25f, 1 / 3.2f);
        frame->addChild(text, 0, 1);
        addText(text, "", 30, {300, 270}, 1);
        // Three empty sprites at x = 60, 110 and 160, with no picture of their own yet.
        for (int tag : {4, 5, 6}) {
            auto* icon = engine::Sprite::create();
            icon->setPosition(60 + 50 * static_cast<float>(tag - 4), 220);
            text->addChild(icon, 0, tag);
        }
        // The heading carries its details as children: tags 2 to 5 here, 2 and 3 under the
        // leader's heading. Their positions are therefore relative to the heading, not to the
        // pane.
        auto* skill = addText(text, "妖術", 24, {80, 160}, 2);
        addText(skill, "", 28, {200, 10}, 2);
        addText(skill, "ターン", 22, {420, 10}, 3);
        addText(skill, "", 22, {480, 10}, 4);
        addText(skill, "", 22, {220, -30}, 5);
        auto* leader = addText(text, "ボス妖術", 24, {80, 70}, 3);
        addText(leader, "", 28, {200, 10}, 2);
        addText(leader, "", 22, {220, -30}, 3);
    }

    // Members are destroyed in reverse order. The overlays and the skill panel are built with
    // plain pointers to the nodes and to mBattle, so they are declared after them and go first.
    engine::RefPtr<engine::Layer> mView;
    engine::RefPtr<HelpDialogLayer> mHelp;
    engine::RefPtr<engine::Node> mPanel;
    LoggingBattle mBattle;
    std::unique_ptr<BattleOverlays> mOverlays;
    std::unique_ptr<AllySkillPanel> mSkillPanel;
    int mSkillTaps = 0;
};

}  // namespace

engine::Scene* makeBattleHelpDemo() {
    return BattleHelpDemoScene::create();
}

}  // namespace demos
