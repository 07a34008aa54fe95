#include "game/scenes/common/Gauge.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes {

engine::ControlSlider* createGauge(const std::string& name, float width, float maximum) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getOrPlaceholder(name + ".png");
    engine::Sprite* progress = engine::Sprite::createWithSpriteFrame(frame);
    engine::Sprite* background = engine::Sprite::create();
    engine::Sprite* thumb = engine::Sprite::createWithSpriteFrameName("transparent1x1.png");
    if (!progress || !background || !thumb) return nullptr;
    // Thin bars shimmer when sampled smoothly at their cut edge.
    if (engine::Texture* texture = frame->getTexture()) texture->setAntiAliasEnabled(false);

    const engine::Size size = progress->getContentSize();
    background->setTextureRect(engine::Rect({0, 0}, size));
    background->setOpacity(0);
    background->setVisible(false);
    // The thumb picture is transparent by design; hiding it also keeps a missing picture's placeholder
    // off the bar.
    thumb->setVisible(false);

    engine::ControlSlider* gauge = engine::ControlSlider::create(background, progress, thumb);
    if (!gauge) return nullptr;
    gauge->setEnabled(false);
    gauge->setAnchorPoint({0, 0});
    gauge->setMaximumValue(maximum);
    gauge->setValue(0);
    // Every caller gives the bar's width in points; the picture's own width sets the scale.
    if (size.width > 0 && width > 0) {
        gauge->setScaleX(width / size.width);
    } else {
        engine::log(engine::LogLevel::Warning,
                    "gauge " + name + ": cannot stretch to width " + std::to_string(width));
    }
    return gauge;
}

}  // namespace Fenwaro::Scenes
