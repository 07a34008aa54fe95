/*
 * Builds the element lesson's panel from fixed coordinates and keeps one touch listener whose
 * swallow flag can be switched. OK forwards the tap to the battle scene that was passed in and
 * does nothing else here, so closing is up to that scene. The layout and the touch blocking are
 * set up by separate calls, and neither runs from create.
 */
#include "game/scenes/tutorial/TutorialElementDescriptionDialog.h"

#include "engine/core/Director.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/tutorial/Quest3Scene.h"

namespace Fenwaro::Scenes::Tutorial {

namespace {
constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
}  // namespace

TutorialElementDescriptionDialog* TutorialElementDescriptionDialog::create() {
    return engine::createWithInit<TutorialElementDescriptionDialog>();
}

// Call it once per dialog: a second call would add another inner layer under the same tag.
void TutorialElementDescriptionDialog::createLayoutNode(Quest3Scene* parent) {
    setContentSize({720, 1280});
    setPosition(0, 0);
    auto* inner = engine::Layer::create();
    inner->setPosition(0, 0);
    // Inner and Panel share the value 1 without clashing, because tags are looked up among the
    // children of one parent and the two sit at different levels.
    addChild(inner, 0, Inner);

    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
    panel->setPreferredSize({630, 700});
    panel->setPosition(360, 570);
    inner->addChild(panel, 0, Panel);

    auto* text =
        engine::Label::createWithTTF("属性には相性があるんだ。\n相性に気をつけて攻撃してみてね！", kFont, 32);
    text->setDimensions(550, 100);
    text->setPosition(360, 820);
    inner->addChild(text, 0, Text);

    auto* picture = engine::Sprite::createWithSpriteFrameName("tutorial_03.png");
    picture->setPosition(360, 550);
    inner->addChild(picture, 0, Picture);

    auto* button =
        engine::ControlButton::create(engine::Label::createWithTTF("OK", kFont, 32),
                                      engine::Scale9Sprite::createWithSpriteFrameName("btn_006_normal.png"));
    button->setPreferredSize({206, 66});
    button->setZoomOnTouchDown(true);
    button->setPosition(360, 290);
    // The scene owns this panel, so a plain pointer back to it never outlives it.
    button->addHandler(engine::ControlEvent::TouchUpInside,
                       [parent](engine::Ref* sender, engine::ControlEvent event) {
                           if (parent) parent->onTapTutorialElementDescDialog(sender, event);
                       });
    inner->addChild(button, 0, OK);
}

bool TutorialElementDescriptionDialog::onTouchBegan(engine::Touch*, engine::Event*) {
    // Claiming the touch is what lets a swallowing listener keep it from the listeners behind.
    return true;
}

void TutorialElementDescriptionDialog::setSuppressTap(bool swallow) {
    // Before the first call there is no listener, so even a first false goes on and registers one.
    if (mTouchListener && mIsSwallowTouches == swallow) return;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The old listener must leave the dispatcher before the pointer is overwritten, or both would
    // stay registered.
    if (mTouchListener) dispatcher->removeEventListener(mTouchListener.get());
    mTouchListener = engine::EventListenerTouchOneByOne::create();
    mTouchListener->setSwallowTouches(swallow);
    mTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(mTouchListener.get(), this);
    mIsSwallowTouches = swallow;
}

}  // namespace Fenwaro::Scenes::Tutorial
