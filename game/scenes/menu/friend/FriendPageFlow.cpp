/*
 * Gathers the helpers a page uses around a request, together with the label and row body its cells
 * are built from. A page calls networkLost first, passes the request's result to requestStarted,
 * and on failure calls requestFailed, which either releases the tap block or leaves for data sync.
 * Nothing here keeps state: the block is switched on the menu frame reached through the page.
 */
#include "game/scenes/menu/friend/FriendPageFlow.h"

#include "engine/actions/Actions.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/menu/ContentsArea.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "keltra/services/PlatformUtils.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Menu::FriendPageFlow {

bool networkLost() {
    if (Keltra::PlatformUtils::getNetworkState() != Keltra::PlatformUtils::Disconnect) return false;
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
    showNetworkDisconnectDialog([] {});
    return true;
}

void blockTaps(const ContentsArea* page, bool blocked) {
    MenuFrameInterface* frame = page->getMenuFrame();
    // With no menu frame the call does nothing, so callers needn't test for one.
    if (!frame) return;
    if (blocked)
        frame->tapBlockOn();
    else
        frame->tapBlockOff();
}

void requestStarted(const ContentsArea* page, bool started) {
    if (started)
        blockTaps(page, true);
    else
        showAPIFailDialog(true, nullptr, [] {});
}

void requestFailed(ContentsArea* page, engine::HttpResponse* response) {
    if (API::isMaintenance(response) || API::isVersionUp(response)) {
        // Returns with taps still blocked, since the page is being left; only the other failures
        // reach the unblock below.
        page->replaceDataSyncScene();
        return;
    }
    blockTaps(page, false);
    showAPIFailDialog(true, response, [] {});
}

void runLater(engine::Node* owner, float seconds, std::function<void()> then) {
    owner->runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(then))}));
}

void onTap(engine::ControlButton* button, std::function<void()> action) {
    button->addHandler(engine::ControlEvent::TouchUpInside,
                       [action = std::move(action)](engine::Ref*, engine::ControlEvent) { action(); });
}

void showMessage(const std::string& message) {
    showMessageDialog("", message, [] {});
}

engine::Node* createCellBody(engine::Node* cell, const std::string& frame, int backgroundTag) {
    auto* body = engine::Node::create();
    body->setContentSize({640, 112});
    body->setAnchorPoint({0.5f, 0.5f});
    // Centred at (360, 55), the body spans x 40 to 680 and y -1 to 111 of the cell; the background
    // at (320, 56) is centred within the body.
    body->setPosition(360, 55);
    cell->addChild(body, 0, kCellBodyTag);
    auto* background = engine::Scale9Sprite::createWithSpriteFrameName(frame);
    background->setPreferredSize({640, 112});
    background->setPosition(320, 56);
    body->addChild(background, 0, backgroundTag);
    return body;
}

engine::Label* createLabel(const std::string& text, float size, bool leftAligned) {
    engine::Label* label = engine::Label::createWithTTF(text, kFont, size);
    label->enableShadow({0, 0, 0, 255}, {1, -2});
    // With this anchor, x is the label's left edge, so texts of different lengths start at the
    // same place.
    if (leftAligned) label->setAnchorPoint({0, 0.5f});
    return label;
}

}  // namespace Fenwaro::Scenes::Menu::FriendPageFlow
