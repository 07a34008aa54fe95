/*
 * Builds the fixed node tree of the search page on a 720 by 1280 area and returns its root. The
 * nodes the page needs later carry tags, and the page finds the search plate, input area and
 * button through them. The edit box itself is not made here; an empty node reserves its place. The
 * search button passes its tap to the callback given by the caller.
 */
#include "game/scenes/menu/friend/FriendSearchContentsUI.h"

#include <string>

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/scenes/menu/friend/FriendPageFlow.h"
#include "keltra/ui/Dialog.h"

namespace Fenwaro::Scenes::Menu::FriendSearchContentsUI {

namespace {

engine::Label* heading(const std::string& text, float size) {
    engine::Label* label = engine::Label::createWithTTF(text, FriendPageFlow::kFont, size);
    label->enableShadow({0, 0, 0, 255}, {1, -4});
    return label;
}

// The preferred size stretches the middle of the nine-slice frame and keeps its corners, so one
// small image serves plates of different sizes.
engine::Scale9Sprite* plate(const char* frame, engine::Size size) {
    auto* sprite = engine::Scale9Sprite::createWithSpriteFrameName(frame);
    sprite->setPreferredSize(size);
    return sprite;
}

}  // namespace

engine::Node* createLayoutNode(int ownUserId, std::function<void()> onTapSearch) {
    auto* root = engine::Node::create();
    root->setContentSize({720, 1280});
    auto* layer = engine::Layer::create();
    layer->setContentSize({720, 1280});
    // The content hangs from this layer and not from the root, because the page's enter and exit
    // animations move the node found by kLayerTag.
    root->addChild(layer, 0, kLayerTag);

    engine::Scale9Sprite* panel = plate("pane_common_009.png", {630, 520});
    panel->setPosition(360, 600);
    layer->addChild(panel, 0, kPanelTag);

    engine::Label* ownHeading = heading("あなたのID", 30);
    ownHeading->setPosition(360, 800);
    layer->addChild(ownHeading, 1, kOwnIdHeadingTag);
    engine::Scale9Sprite* ownPlate = plate("pane_id_001.png", {400, 70});
    ownPlate->setPosition(360, 730);
    layer->addChild(ownPlate, 1, kOwnIdPlateTag);
    engine::Label* ownId = engine::Label::createWithTTF(std::to_string(ownUserId), FriendPageFlow::kFont, 36);
    // Positions inside a plate count from the plate's own corner: (200, 35) is the centre of 400
    // by 70.
    ownId->setPosition(200, 35);
    ownPlate->addChild(ownId, 0, kOwnIdTag);

    engine::Label* hint = heading("友だちのIDを検索して友だち登録できます", 24);
    hint->setPosition(360, 620);
    layer->addChild(hint, 1, kHintTag);

    engine::Scale9Sprite* searchPlate = plate("pane_id_002.png", {600, 80});
    searchPlate->setPosition(360, 520);
    layer->addChild(searchPlate, 1, kSearchPlateTag);
    auto* input = engine::Node::create();
    input->setContentSize({440, 50});
    // With the anchor in the middle, the position is the centre of the area: 440 by 50 at (230,
    // 40) covers x 10 to 450 and y 15 to 65 of the plate.
    input->setAnchorPoint({0.5f, 0.5f});
    input->setPosition(230, 40);
    searchPlate->addChild(input, 0, kInputAreaTag);
    engine::ControlButton* search =
        Keltra::Dialog::createButton("btn_008_normal.png", FriendPageFlow::kFont, "検索", 26);
    search->setPreferredSize({154, 48});
    search->setPosition(525, 40);
    // The callback is moved into the handler and so lives as long as the handler does. It is
    // called without a test, so it must not be empty: an empty std::function throws when called.
    search->addHandler(
        engine::ControlEvent::TouchUpInside,
        [onTapSearch = std::move(onTapSearch)](engine::Ref*, engine::ControlEvent) { onTapSearch(); });
    searchPlate->addChild(search, 1, kSearchButtonTag);
    return root;
}

}  // namespace Fenwaro::Scenes::Menu::FriendSearchContentsUI
