/*
 * Leads a new player through three layers in one scene: entering a name, picking a creature and
 * confirming. The steps are built together at the start and then only shown, hidden and
 * cross-faded. A busy flag is raised for each change and for the request, and handlers return
 * early while it is set. Which layer is visible also tells the back action what step it is on, so
 * the flags must be right when a fade ends. The final answer sends the request, whose callbacks
 * replace the scene.
 */
#include "game/scenes/opening/UserCreateScene.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/api/AccountEndpoints.h"
#include "game/api/ZelvakAPIRequester.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/opening/OpeningLayout.h"
#include "game/scenes/opening/OpeningStandIns.h"
#include "game/scenes/opening/OpeningWidgets.h"
#include "game/scenes/opening/TitleScene.h"
#include "keltra/services/StringUtils.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Opening {

namespace {
constexpr float kFade = 0.2f;
constexpr float kNameLayerHold = 0.25f;
constexpr int kRequestTag = 1;
constexpr int kMaxNameLength = 13;
constexpr const char* kIntroduce = "よろしくお願いします。";
constexpr const char* kButtonFrame = "btn_013_normal.png";
constexpr const char* kTransparent = "transparent1x1.png";
const engine::Size kButtonSize{270, 86};

struct Starter {
    const char* name;
    engine::Vec2 position;
    engine::Size tapArea;
};
// Indexed by element code, so the order must match the codes used by starterZelvakId and the icon
// lookup. Each entry holds the name, the centre of the picture and the size of the touch area
// around it.
constexpr Starter kStarters[] = {
    {"きゅー", {200, 830}, {300, 300}}, {"トータ", {520, 830}, {300, 250}}, {"ぽこ", {200, 520}, {300, 300}},
    {"ぴー", {520, 520}, {300, 250}},   {"じろー", {360, 240}, {300, 250}},
};

// The file name carries the creature id, not the element code: element 2 has id 7 and gives
// tutorial_mons_0007.png.
std::string picture(int element) {
    char name[32];
    std::snprintf(name, sizeof name, "tutorial_mons_%04d.png", UserCreateScene::starterZelvakId(element));
    return name;
}

std::string elementIcon(int element) {
    return ZelvakIcon::getElementBadgeName(element);
}

void onTap(engine::ControlButton* button, std::function<void()> action) {
    button->addHandler(engine::ControlEvent::TouchUpInside,
                       [action = std::move(action)](engine::Ref*, engine::ControlEvent) { action(); });
}

// The node is made visible and fully transparent first, so the fade starts from nothing even if
// the layer was opaque before. An empty callback selects the call without one.
void fadeIn(engine::Node* node, std::function<void()> done = {}) {
    node->setVisible(true);
    Keltra::setOpacityRecursive(node, 0);
    if (done)
        Keltra::runFadeInWithChildren(node, kFade, std::move(done));
    else
        Keltra::runFadeInWithChildren(node, kFade);
}
}  // namespace

int UserCreateScene::starterZelvakId(int element) {
    // Holds the ids for codes 1 to 4, hence the shift by one: code 4 reads index 3 and gives 13.
    // Code 0 and codes out of range never touch the table.
    static constexpr int kIds[] = {4, 7, 10, 13};
    return element >= 1 && element <= 4 ? kIds[element - 1] : 1;
}

void UserCreateScene::registerHandOver() {
    HandOver::setFactory(HandOverTarget::UserCreate, [] { return UserCreateScene::createScene(); });
}

UserCreateScene::~UserCreateScene() {
    // The scene passes itself as listener to the request, so it has to be forgotten here;
    // otherwise a late answer could be delivered to a destroyed object.
    API::ZelvakAPIEndpoint::forgetCallerEverywhere(this);
}

bool UserCreateScene::initSceneWithArgs() {
    auto& frames = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : {"texture/common.plist", "texture/invalid_anti_alias.plist",
                              "texture/menu_scene.plist", "texture/tutorial.plist"})
        frames.addSpriteFramesWithFile(atlas);
    // Has to follow the atlases, because names that are already loaded keep their art, and precede
    // buildScreen, which creates sprites by those names.
    registerOpeningStandIns();
    buildScreen();

    auto* box =
        engine::EditBox::create({460, 50}, engine::Scale9Sprite::createWithSpriteFrameName(kTransparent));
    // The position is inside the field sprite, which becomes the parent below, not on the screen.
    box->setPosition({245, 42});
    box->setMaxLength(kMaxNameLength);
    box->setFontColor(engine::Color3B{0, 0, 0});
    box->setReturnType(engine::EditBox::KeyboardReturnType::Done);
    box->setInputMode(engine::EditBox::InputMode::SingleLine);
    box->setDelegate(this);
    box->setTag(0);
    mNameBox = box;
    // The field is found by the name buildScreen gave it, so the two strings must stay the same.
    mNameLayer->getChildByName("field")->addChild(box);

    // Only the name step and its header start visible. onTapBack reads these flags to find the
    // current step.
    mZelvakLayer->setVisible(false);
    mConfirmLayer->setVisible(false);
    mZelvakHeader->setVisible(false);
    mNameLayer->setVisible(true);
    mNameHeader->setVisible(true);
    setKeyboardEnabled(true);
    return true;
}

void UserCreateScene::buildScreen() {
    auto* root = engine::Node::create();
    root->setContentSize({720, 1280});
    root->setAnchorPoint({0.5f, 0.5f});
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    root->setPosition(visible.width / 2, visible.height / 2);
    addChild(root);
    mRootNode = root;

    Layout::addPaneBackground(root);
    mNameHeader = Widgets::createLabel("君の名前を決めよう", 34);
    mZelvakHeader = Widgets::createLabel("最初の仲間をえらんでね", 34);
    // Both headers sit at the same point, since one fades out while the other fades in.
    for (engine::Label* header : {mNameHeader.get(), mZelvakHeader.get()}) {
        header->setPosition(390, 1140);
        root->addChild(header);
    }
    auto* back = Widgets::createButton("btn_001_normal.png", "戻る", 24, {84, 80});
    back->getTitleLabel()->setAnchorPoint({0.4f, 0.43f});
    back->setPosition(60, 1122.5f);
    onTap(back, [this] { onTapBack(); });
    root->addChild(back);
    mBack = back;

    const auto panel = [](const engine::Size& size) {
        auto* p = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
        p->setContentSize(size);
        return p;
    };

    // Name step.
    mNameLayer = engine::Node::create();
    root->addChild(mNameLayer.get());
    auto* namePanel = panel({630, 700});
    namePanel->setPosition(360, 600);
    mNameLayer->addChild(namePanel);
    for (auto [text, y] :
         {std::pair{"ゲームで使用する", 750.0f}, std::pair{"名前を入力してください", 700.0f}}) {
        auto* label = Widgets::createLabel(text, 30);
        label->setPosition(360, y);
        mNameLayer->addChild(label);
    }
    // The name box is added to this sprite later, in initSceneWithArgs.
    auto* field = engine::Sprite::createWithSpriteFrameName("pane_id_002.png");
    field->setPosition(360, 570);
    mNameLayer->addChild(field, 0, "field");
    mDecision = Widgets::createButton(kButtonFrame, "OK", 32, kButtonSize);
    mDecision->setPosition(360, 400);
    onTap(mDecision.get(), [this] { onTapDecision(); });
    mNameLayer->addChild(mDecision.get());

    // Creature step.
    mZelvakLayer = engine::Node::create();
    root->addChild(mZelvakLayer.get());
    for (int element = 0; element < 5; ++element) {
        const Starter& s = kStarters[element];
        auto* pic = engine::Sprite::createWithSpriteFrameName(picture(element));
        pic->setPosition(s.position);
        mZelvakLayer->addChild(pic);
        auto* icon = engine::Sprite::createWithSpriteFrameName(elementIcon(element));
        auto* name = Widgets::createLabel(s.name, 28);
        name->setTextColor(engine::Color4B{0, 0, 0, 255});
        icon->setPosition(s.position.x - 60, s.position.y - 120);
        name->setPosition(s.position.x + 20, s.position.y - 120);
        mZelvakLayer->addChild(icon);
        mZelvakLayer->addChild(name);
        // An invisible button added after the picture, icon and name, so it lies over them and
        // takes the touch for the whole starter. For the first one it covers 300 x 300 points
        // around (200, 830).
        auto* tapArea = engine::ControlButton::create();
        tapArea->setPreferredSize(s.tapArea);
        tapArea->setPosition(s.position);
        // The element is captured by value, so each button keeps its own code after the loop has
        // moved on.
        onTap(tapArea, [this, element] { changeToConfirmLayer(element); });
        mZelvakLayer->addChild(tapArea);
        mStarters.at(element) = tapArea;
    }

    // Confirmation step.
    mConfirmLayer = engine::Node::create();
    root->addChild(mConfirmLayer.get());
    auto* confirmPanel = panel({630, 700});
    confirmPanel->setPosition(360, 600);
    mConfirmLayer->addChild(confirmPanel);
    mConfirmPanel = confirmPanel;
    // The icon, name and picture start as placeholders; changeToConfirmLayer fills them before the
    // layer is shown.
    mConfirmIcon = engine::Sprite::createWithSpriteFrameName(kTransparent);
    mConfirmName = Widgets::createLabel("", 30);
    // Anchored at the left, so the x set later is where the text begins, whatever its length.
    mConfirmName->setAnchorPoint({0.0f, 0.5f});
    mConfirmName->setTextColor(engine::Color4B{0, 0, 0, 255});
    for (engine::Node* n :
         {static_cast<engine::Node*>(mConfirmIcon.get()), static_cast<engine::Node*>(mConfirmName.get())}) {
        // Only the height is fixed here, because x depends on the width of the chosen name.
        n->setPositionY(432.36f);
        mConfirmLayer->addChild(n);
    }
    auto* ask = Widgets::createLabel("にしますか？", 30);
    ask->setPosition(505.56f, 432.36f);
    mConfirmLayer->addChild(ask);
    mConfirmPicture = engine::Sprite::createWithSpriteFrameName(kTransparent);
    mConfirmPicture->setPosition(360, 740);
    mConfirmLayer->addChild(mConfirmPicture.get());
    mNo = Widgets::createButton(kButtonFrame, "いいえ", 32, kButtonSize);
    mNo->setPosition(543, 303.47f);
    onTap(mNo.get(), [this] { onTapNo(); });
    mYes = Widgets::createButton(kButtonFrame, "はい", 32, kButtonSize);
    mYes->setPosition(185, 303.76f);
    onTap(mYes.get(), [this] { onTapYes(); });
    mConfirmLayer->addChild(mNo.get());
    mConfirmLayer->addChild(mYes.get());
}

void UserCreateScene::editBoxTextWillChange(engine::EditBox*, const std::string& incoming,
                                            std::string& textToUse) {
    textToUse = Keltra::trimEmoji(incoming);
}

// A second pass over the text the box now holds. It is written back only if something was removed,
// so ordinary typing does not reset the box.
void UserCreateScene::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    const std::string cleaned = Keltra::trimEmoji(text);
    if (cleaned != text) box->setText(cleaned);
}

// Closing the keyboard does not submit anything; the name is read when the OK button is tapped.
void UserCreateScene::editBoxReturn(engine::EditBox*) {}

// Checks the name and cross-fades to the creature step. An empty or blank name only brings up a
// message, and the busy flag stays clear so the player can try again.
void UserCreateScene::onTapDecision() {
    if (mBusy) return;
    playSE(ResourcesPath::SE::Select);
    const std::string& name = mNameBox->getText();
    if (name.empty() || Keltra::isSpaceOnly(name)) {
        showMessageDialog("", "名前を入力してください", [] {});
        return;
    }
    mBusy = true;
    Keltra::runFadeOutWithChildren(mNameHeader.get(), kFade);
    fadeIn(mZelvakHeader.get());
    fadeIn(mZelvakLayer.get());
    // The box stays disabled through the creature and confirmation steps, so the name that was
    // checked is the one sent. backToNameEditLayer enables it again.
    mNameBox->setEnabled(false);
    Keltra::runFadeOutWithChildren(mNameLayer.get(), kFade);
    // Input is held for 0.2 + 0.25 = 0.45 seconds, longer than the fade itself. Hiding the layer
    // at the end matters because onTapBack tests it first and would otherwise still see the name
    // step.
    Keltra::delayExecution(kFade + kNameLayerHold, [this] {
        mNameLayer->setVisible(false);
        mBusy = false;
    });
}

// Stores the choice for the later request and fills the confirmation layer before fading it in.
// The creature header is not touched, so it stays up during this step.
void UserCreateScene::changeToConfirmLayer(int element) {
    if (mBusy) return;
    playSE(ResourcesPath::SE::Select);
    mBusy = true;
    mElement = element;
    mConfirmIcon->setSpriteFrame(elementIcon(element));
    mConfirmName->setString(element >= 0 && element < 5 ? kStarters[element].name : "");
    // The widths are read after the new frame and text are set, because the row is laid out from
    // them.
    const float w = mConfirmPanel->getContentSize().width;
    const float iw = mConfirmIcon->getContentSize().width;
    const float nw = mConfirmName->getContentSize().width;
    // Centres icon, gap of 5 and name in the panel width, then shifts them right by 103. With a
    // panel of 630, an icon of 40 and a name of 85, x0 is 250 + 103 = 353, the icon's centre 373
    // and the name's start 398.
    const float x0 = (w - (iw + nw + 5)) / 2 + 103;
    mConfirmIcon->setPositionX(x0 + iw / 2);
    mConfirmName->setPositionX(x0 + iw + 5);
    mConfirmPicture->setSpriteFrame(picture(element));
    mConfirmPicture->setScale(2.0f);
    fadeIn(mConfirmLayer.get());
    Keltra::runFadeOutWithChildren(mZelvakLayer.get(), kFade, [this] {
        mZelvakLayer->setVisible(false);
        mBusy = false;
    });
}

// Returns to the creature step; the back button and back key arrive here too. The stored element
// is kept, but the next pick overwrites it.
void UserCreateScene::onTapNo() {
    if (mBusy) return;
    playSE(ResourcesPath::SE::Select);
    mBusy = true;
    fadeIn(mZelvakLayer.get());
    Keltra::runFadeOutWithChildren(mConfirmLayer.get(), kFade, [this] {
        mConfirmLayer->setVisible(false);
        mBusy = false;
    });
}

void UserCreateScene::onTapYes() {
    if (mBusy) return;
    playSE(ResourcesPath::SE::Select);
    runUserCreateAPI();
}

// The busy flag is raised only if the request was accepted, and then stays up until a callback
// leads to another scene, so a second tap cannot send it twice. If it was not accepted, a message
// appears and the player can tap again. The creature is sent by id: element 3 goes out as 10.
void UserCreateScene::runUserCreateAPI() {
    if (API::UserCreate::getInstance()->request(this, kRequestTag, mNameBox->getText(), kIntroduce,
                                                starterZelvakId(mElement))) {
        mBusy = true;
        return;
    }
    showMessageDialog("", "通信に失敗しました。", [] {});
}

void UserCreateScene::onAPIRequestSucceeded(int, engine::HttpResponse*) {
    (void)Keltra::TransitionSupport::replaceScene<HandOver, engine::TransitionCrossFade>(
        kFade, HandOverTarget::TutorialDataSync);
}

// The dialog's callback opens a fresh copy of this scene, so the player starts again from the name
// and the earlier entries are gone. It captures nothing and does not depend on this object.
void UserCreateScene::showFailure(engine::HttpResponse* response) {
    showAPIFailDialog(true, response, [] {
        (void)Keltra::TransitionSupport::replaceScene<UserCreateScene, engine::TransitionCrossFade>(kFade);
    });
}

void UserCreateScene::onAPIRequestFailed(int, engine::HttpResponse* response) {
    showFailure(response);
}

// Handled like any other failure; no separate login path is taken from this screen.
void UserCreateScene::onAPIRequestAuthFailed(int, engine::HttpResponse* response) {
    showFailure(response);
}

// Goes back one step, or to the title from the name step. Two layers are visible during a
// cross-fade, but whichever branch is taken then returns early because of the busy flag. The same
// holds while a request is pending.
void UserCreateScene::onTapBack() {
    if (mNameLayer->isVisible()) {
        if (mBusy) return;
        (void)Keltra::TransitionSupport::replaceScene<TitleScene, engine::TransitionCrossFade>(kFade);
    } else if (mZelvakLayer->isVisible()) {
        backToNameEditLayer();
    } else if (mConfirmLayer->isVisible()) {
        onTapNo();
    }
}

void UserCreateScene::onKeyReleased(engine::KeyCode, engine::Event*) {
    // An open dialog owns the back press; acting here too would leave the screen under it.
    if (Layout::hasOpenDialog(this)) return;
    onTapBack();
}

// The reverse of onTapDecision. The creature layer is hidden and the box enabled only when the
// fade-in has finished, and the busy flag is cleared last.
void UserCreateScene::backToNameEditLayer() {
    if (mBusy) return;
    mBusy = true;
    playSE(ResourcesPath::SE::Select);
    Keltra::runFadeOutWithChildren(mZelvakLayer.get(), kFade);
    Keltra::runFadeOutWithChildren(mZelvakHeader.get(), kFade);
    fadeIn(mNameHeader.get());
    fadeIn(mNameLayer.get(), [this] {
        mZelvakLayer->setVisible(false);
        mNameBox->setEnabled(true);
        mBusy = false;
    });
}

}  // namespace Fenwaro::Scenes::Opening
