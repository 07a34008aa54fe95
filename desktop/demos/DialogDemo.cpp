#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "desktop/demos/Demos.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/Platform.h"

namespace demos {

namespace {

const char* const kPane = "pane_common_009.png";
const char* const kButton = "btn_006_normal.png";
const char* const kFont = "fonts/mplus-1c-heavy.ttf";

// The packaged dialog art is not part of this build; stand-ins drawn here show the nine-slices at work
// instead of placeholder boxes. Real frames, when present, win.
void registerStandInFrame(const char* name, int w, int h, float radius, engine::Color4B fill,
                          engine::Color4B edge, float edgeWidth) {
    auto& frames = engine::SpriteFrameCache::getInstance();
    if (frames.getSpriteFrameByName(name)) return;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance outside a rectangle inset by the radius: a rounded box.
            const float cx = std::clamp(x + 0.5f, radius, w - radius);
            const float cy = std::clamp(y + 0.5f, radius, h - radius);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float coverage = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            const engine::Color4B c = d > radius - edgeWidth ? edge : fill;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
            p[3] = static_cast<std::uint8_t>(std::lround(c.a * coverage));
        }
    }
    engine::Texture* texture =
        engine::Texture::createWithPixels(w, h, std::move(px), std::string("demo:") + name);
    if (!texture) return;
    const engine::Size size(static_cast<float>(w), static_cast<float>(h));
    frames.addSpriteFrame(
        engine::SpriteFrame::create(texture, engine::Rect({0, 0}, size), false, {}, size, name), name);
}

}  // namespace

void registerDialogStandIns() {
    registerStandInFrame(kPane, 111, 111, 24, {36, 44, 84, 240}, {214, 186, 120, 255}, 6);
    registerStandInFrame(kButton, 200, 72, 20, {60, 130, 210, 255}, {20, 60, 120, 255}, 4);
}

// The first scene's look (white, the logo in the middle) with the game's message dialog above the
// middle and its yes/no dialog below it, and the host's busy indicator over everything for the first
// two seconds. OK brings the request-failure dialog, yes the busy indicator again, no the network-lost
// dialog.
engine::Scene* makeDialogDemo() {
    registerDialogStandIns();

    engine::Scene* scene = engine::Scene::create();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    scene->addChild(engine::LayerColor::create({255, 255, 255, 255}));
    engine::Sprite* logo = engine::Sprite::create("texture/item_keltra_logo.png");
    logo->setPosition(win.width / 2, win.height / 2);
    scene->addChild(logo);

    using namespace Fenwaro::Scenes;
    auto busyFor = [scene](float seconds) {
        Fenwaro::Platform::showIndicator();
        scene->runAction(
            engine::Sequence::create({engine::DelayTime::create(seconds),
                                      engine::CallFunc::create(Fenwaro::Platform::hideIndicator)}));
    };
    showMessageDialog(scene, {win.width / 2, win.height * 0.7f}, "お知らせ",
                      "通信環境が良いところで再度お試しください。", [] {
                          engine::log(engine::LogLevel::Info, "demo: OK");
                          showAPIFailDialog(true, nullptr, [] {
                              engine::log(engine::LogLevel::Info, "demo: failure dialog closed");
                          });
                      });
    showYesNoDialog(
        scene, {win.width / 2, win.height * 0.3f}, "確認", "タイトル画面に戻りますか？", "はい", "いいえ",
        [busyFor] {
            engine::log(engine::LogLevel::Info, "demo: yes");
            busyFor(2);
        },
        [] {
            engine::log(engine::LogLevel::Info, "demo: no");
            showNetworkDisconnectDialog(
                [] { engine::log(engine::LogLevel::Info, "demo: network dialog closed"); });
        },
        true, true);
    busyFor(2);
    return scene;
}

}  // namespace demos
