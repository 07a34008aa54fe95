// The tutorial's guide over a stand-in battle screen: tap or press space or return for the next lesson
// step, back for the one before. The steps show the darkened screen with spotlights, the message box,
// the bouncing arrow (flipped near the top) and the finger tracing a swipe, then the fade-out of it all.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "desktop/demos/DemoControls.h"
#include "desktop/demos/Demos.h"
#include "desktop/demos/StandInArt.h"
#include "engine/core/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/scenes/tutorial/SupportLayer.h"

namespace demos {

namespace {

using engine::Vec2;
using Fenwaro::Scenes::Tutorial::SupportLayer;

constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
constexpr float kFade = 0.3f;
constexpr float kBead = 120;  // board cell, points

Vec2 cell(int column, int row) {
    return {kBead * (static_cast<float>(column) + 0.5f), kBead * (static_cast<float>(row) + 0.5f)};
}

float clamp01(float f) {
    return std::clamp(f, 0.0f, 1.0f);
}

// The guide's pictures, drawn here: the dialogs' pane, an arrow pointing down at its base and a finger
// whose tip is its top-left corner.
void addGuidePictures() {
    registerDialogStandIns();  // the message pane
    addGeneratedFrame("tutorial_01.png", 72, 108, [](float u, float v) {
        const bool head = v < -0.05f && std::abs(u) <= (v + 1) / 0.95f;
        const bool shaft = v >= -0.05f && v <= 0.95f && std::abs(u) <= 0.38f;
        return head || shaft ? Rgba{1, 0.78f, 0.15f, 1} : Rgba{0, 0, 0, 0};
    });
    addGeneratedFrame("tutorial_02.png", 96, 120, [](float u, float v) {
        // A finger from the top-left corner down to a round palm.
        const Vec2 a(-0.85f, 0.85f), b(0.35f, -0.35f), p(u, v);
        const Vec2 ab = b - a;
        const float t = clamp01(((p - a).x * ab.x + (p - a).y * ab.y) / (ab.x * ab.x + ab.y * ab.y));
        const float finger = (p - (a + ab * t)).length();
        const float palm = (p - Vec2(0.45f, -0.5f)).length();
        const bool on = finger < 0.2f || palm < 0.5f;
        return on ? Rgba{0.98f, 0.86f, 0.74f, 1} : Rgba{0, 0, 0, 0};
    });
}

class GuideDemoScene final : public engine::Scene {
public:
    static GuideDemoScene* create() { return engine::createWithInit<GuideDemoScene>(); }

    bool init() override {
        if (!engine::Scene::init()) return false;
        addGuidePictures();
        buildScreen();
        mGuide = SupportLayer::create();
        if (!mGuide) return false;
        mGuide->setContentSize(getContentSize());
        mGuide->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(mGuide.get(), 100);

        addStepControls(this, [this](int delta) { show(mStep + delta); });
        show(0);
        return true;
    }

    int step() const { return mStep; }
    SupportLayer* guide() const { return mGuide.get(); }

private:
    // A board of coloured beads below and an enemy above, so the spotlights have something to show.
    void buildScreen() {
        addChild(engine::LayerColor::create({30, 34, 52, 255}), -2);
        auto* board = engine::DrawNode::create();
        const engine::Color4B colours[] = {{236, 70, 52, 255},
                                           {52, 128, 242, 255},
                                           {64, 190, 76, 255},
                                           {248, 216, 64, 255},
                                           {170, 70, 200, 255}};
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 6; ++column)
                board->drawDot(cell(column, row), 52,
                               colours[row == 1 && column < 3 ? 0 : (column * 7 + row * 3 + 1) % 5]);
        addChild(board, -1);
        auto* enemy = engine::DrawNode::create();
        enemy->drawDot({360, 880}, 110, {120, 60, 160, 255});
        enemy->drawDot({320, 910}, 18, {255, 255, 255, 255});
        enemy->drawDot({400, 910}, 18, {255, 255, 255, 255});
        addChild(enemy, -1);
        auto* menuButton = engine::DrawNode::create();
        menuButton->drawDot({620, 1180}, 56, {90, 170, 230, 255});
        for (float y : {1162.0f, 1180.0f, 1198.0f})
            menuButton->drawSolidRect({592, y - 4}, {648, y + 4}, {255, 255, 255, 255});
        addChild(menuButton, -1);
        mCaption = engine::Label::createWithTTF("", kFont, 24);
        mCaption->setPosition(360, 1250);
        addChild(mCaption, 10);
    }

    void show(int step) {
        constexpr int kSteps = 4;
        mStep = (step % kSteps + kSteps) % kSteps;
        SupportLayer& g = *mGuide;
        g.resetAll(mStep == 3 ? kFade : 0);
        switch (mStep) {
            case 0:
                // Row 1, columns 0 to 2 are one colour: light them and trace them.
                g.enableShadow(kFade);
                g.setSpotlight(engine::Rect(0, kBead, 3 * kBead, kBead));
                g.setMessageBox({360, 1000}, "光っている数珠を指でなぞって、同じ色を3つつなげてみよう！");
                g.showMessageBox(kFade);
                g.startFinger({cell(0, 1), cell(1, 1), cell(2, 1)}, kFade);
                break;
            case 1:
                g.enableShadow(0);
                g.setSpotlight(Vec2(360, 880), 130);
                g.setMessageBox({360, 400}, "敵をタップすると、狙う相手を選べます。");
                g.showMessageBox(kFade);
                g.startArrow({360, 1010}, kFade);
                break;
            case 2:
                // Near the top the arrow turns over and points up.
                g.enableShadow(0);
                g.setSpotlight(Vec2(620, 1180), 70);
                g.setMessageBox({360, 760}, "右上のボタンでメニューを開けます。");
                g.showMessageBox(0);
                g.startArrow({620, 1100}, 0);
                break;
            default:
                break;
        }
        const char* captions[] = {"1/4 spotlight, message, finger", "2/4 circle spotlight, arrow",
                                  "3/4 arrow flipped near the top", "4/4 everything fades out"};
        mCaption->setString(captions[mStep]);
    }

    engine::RefPtr<SupportLayer> mGuide;
    engine::Label* mCaption = nullptr;
    int mStep = 0;
};

}  // namespace

engine::Scene* makeGuideDemo() {
    return GuideDemoScene::create();
}

}  // namespace demos
