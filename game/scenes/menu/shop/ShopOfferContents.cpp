/*
 * Builds one confirmation panel from a ShopOffer and runs its purchase. initOffer has to come
 * first, because it stores the offer and creates the layout that the animations, refreshView and
 * startAPI work on. A tap on the buy button goes through onTapAction to startAPI, which checks the
 * limit, then the network, and only then sends. The page itself is the listener for the reply.
 * "しない" and the limit dialog both lead back to the shop's top page.
 */
#include "game/scenes/menu/shop/ShopOfferContents.h"

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/SceneWidgets.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/shop/ShopTopContents.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Menu {

namespace {

constexpr float kStairsStep = 0.25f;
constexpr float kPanelY = 680;
constexpr const char* kButtonFrame = "btn_008_normal.png";

// The action moves into the button's own handler. The actions passed by initOffer capture a bare
// `this`, so the page must still exist whenever its buttons can be tapped.
engine::ControlButton* offerButton(const char* text, int tag, float x, std::function<void()> action) {
    engine::ControlButton* button = Widgets::createButton(kButtonFrame, text, 28, {200, 64});
    button->setTag(tag);
    button->setPosition(x, 95);
    button->addHandler(engine::ControlEvent::TouchUpInside,
                       [action = std::move(action)](engine::Ref*, engine::ControlEvent) { action(); });
    return button;
}

}  // namespace

void ShopOfferContents::initOffer(const ShopOffer& offer) {
    // Only the address is kept, so the offer must outlive the page; the offers passed in are
    // namespace-scope constants.
    mOffer = &offer;
    mLayout = engine::Layer::create();
    mLayout->setTag(kLayoutTag);
    mLayout->setContentSize({720, 1280});
    addChild(mLayout.get());

    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
    panel->setPreferredSize({630, 450});
    panel->setTag(kPanelTag);
    panel->setPosition(360, kPanelY);
    mLayout->addChild(panel);

    // Children of the panel use its own 630 x 450 points: x 315 is the middle, and the buttons at
    // 185 and 445 sit 130 to either side of it.
    auto* plate = engine::Sprite::createWithSpriteFrameName("pane_common_010.png");
    plate->setPosition(315, 400);
    panel->addChild(plate);
    engine::Label* heading = Widgets::createLabel(offer.heading, 30);
    heading->setPosition(315, 400);
    panel->addChild(heading);

    engine::Label* description = Widgets::createLabel(offer.description, 26, {560, 110});
    description->setColor({0, 0, 0});
    description->setPosition(315, 285);
    panel->addChild(description);

    // The label starts empty and carries a tag, so refreshView alone writes its text, both at the
    // end of this method and after a purchase.
    if (offer.stateLine) {
        engine::Label* state = Widgets::createLabel("", 24, {560, 40});
        state->setColor({0, 0, 0});
        state->setTag(kStateLineTag);
        state->setPosition(315, 190);
        panel->addChild(state);
    }

    panel->addChild(offerButton(offer.actionText, kActionButtonTag, 185, [this] { onTapAction(); }));
    panel->addChild(offerButton("しない", kNoButtonTag, 445, [this] { onTapNo(); }));
    refreshView();
}

void ShopOfferContents::refreshView() {
    if (!mOffer || !mOffer->stateLine || !mLayout) return;
    engine::Node* panel = mLayout->getChildByTag(kPanelTag);
    if (auto* state = panel ? dynamic_cast<engine::Label*>(panel->getChildByTag(kStateLineTag)) : nullptr)
        state->setString(mOffer->stateLine());
}

ContentsArea* ShopOfferContents::getBackContents() {
    return ShopTopContents::create();
}

void ShopOfferContents::runEnterAnimation(ContentsChangeDirection direction, float duration) {
    runStairsAnimation({mLayout.get()}, direction, duration, kStairsStep, true);
}

void ShopOfferContents::runExitAnimation(ContentsChangeDirection direction, float duration) {
    runStairsAnimation({mLayout.get()}, direction, duration, kStairsStep, false);
}

void ShopOfferContents::onTapAction() {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
    startAPI();
}

void ShopOfferContents::onTapNo() {
    backToTop();
}

void ShopOfferContents::backToTop() {
    if (ContentsAreaManagerInterface* manager = getManager())
        manager->requestChangeContents(ShopTopContents::create(), ContentsChangeDirection::Back, true);
}

void ShopOfferContents::startAPI() {
    if (!mOffer) return;
    // A reached limit ends here without a request. The dialog's callback runs later, so it holds a
    // counted reference that keeps the page alive for backToTop.
    if (!mOffer->withinLimit()) {
        engine::RefPtr<ShopOfferContents> self(this);
        showMessageDialog("", mOffer->limitMessage, [self] { self->backToTop(); });
        return;
    }
    if (!requireNetwork()) return;
    // The tag is always 0 because the page has a single kind of request, and both reply handlers
    // ignore it.
    requestStarted(mOffer->send(this, 0));
}

void ShopOfferContents::onAPIRequestSucceeded(int, engine::HttpResponse*) {
    // The state line is read again before the message is shown, so the panel behind the dialog has
    // the capacity that the user data holds at that moment.
    finishRequest([this] {
        refreshView();
        showMessageDialog("", mOffer->successMessage, nullptr);
    });
}

void ShopOfferContents::onAPIRequestFailed(int, engine::HttpResponse* response) {
    failRequest(response);
}

}  // namespace Fenwaro::Scenes::Menu
