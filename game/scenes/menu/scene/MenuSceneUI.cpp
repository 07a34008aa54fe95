/*
 * Builds the menu's fixed node tree on a 720 by 1280 design and finds nodes in it again. One
 * builder per part (curtains, navigation bar, status bar, tab bar) returns a subtree, and
 * createLayoutNode stacks them by z order. Nodes that are needed later carry a tag, and the
 * getters at the end walk from the root down a path of those tags. The builders and the getter
 * paths therefore describe the same tree twice: a node moved to another parent or given another
 * tag needs its path changed too. Nothing is cached, so a getter shows the tree as it is at the
 * call.
 */
#include "game/scenes/menu/scene/MenuSceneUI.h"

#include <initializer_list>

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Menu::MenuSceneUI {

namespace {

constexpr engine::Size kDesign{720, 1280};
// As tall as the drawn edge strip, so cloth and edge end at the same height.
constexpr engine::Size kCurtainSize{720, 1088};
constexpr engine::Color4B kCurtainColor{63, 71, 129, 255};
constexpr engine::Color4B kBlack{0, 0, 0, 255};
constexpr float kNavigationHeight = 100;
constexpr float kStatusHeight = 148;
constexpr float kTabWidth = 962;
constexpr float kTabHeight = 182;
// Button centres in the bar's own coordinates. The bar is 962 wide and centred on x = 360, so it
// starts at -121 on the screen: 188 lands on 67 and 774 on 653. Steps of 117 or 118 leave a gap of
// 3 or 4 px between buttons 114 wide.
constexpr float kTabButtonX[] = {188, 305, 422, 539, 656, 774};
constexpr float kTabButtonY = 56;
constexpr engine::Size kTabButtonSize{114, 110};
// The status bar's three rows.
constexpr float kRowName = 122;
// Row heights are the centres of the rows, counted up from the bar's bottom edge and 44 apart.
constexpr float kRowExperience = 78;
constexpr float kRowStamina = 34;

// Follows one child tag per level. A null root or a missing step ends in null instead of a crash,
// and an empty path gives the root itself. Tags need to be unique only among siblings.
engine::Node* at(engine::Node* root, std::initializer_list<int> path) {
    engine::Node* node = root;
    for (int tag : path) {
        if (!node) return nullptr;
        node = node->getChildByTag(tag);
    }
    return node;
}

// Null both when the path leads nowhere and when the node there is of another type, so callers
// can't tell the two apart.
template <class T>
T* as(engine::Node* root, std::initializer_list<int> path) {
    return dynamic_cast<T*>(at(root, path));
}

// Text is centred vertically in its box, so a label placed by its middle sits on the row's line.
engine::Label* label(const std::string& text, float size, const engine::Size& box = {},
                     engine::TextHAlign align = engine::TextHAlign::Center) {
    return engine::Label::createWithTTF(text, kFont, size, box, align, engine::TextVAlign::Center);
}

engine::Node* group(const engine::Size& size) {
    auto* node = engine::Node::create();
    node->setContentSize(size);
    return node;
}

// A transparent button over `size` that only takes touches.
engine::ControlButton* touchCatcher(const engine::Size& size) {
    // With no title or background to take a size from, the button gets its touch area from the
    // preferred size. The zoom is off so that the area doesn't change while pressed.
    auto* button = engine::ControlButton::create();
    button->setPreferredSize(size);
    button->setZoomOnTouchDown(false);
    return button;
}

// The background is a nine-part sprite, so stretching it to `size` keeps the rim's corners in
// shape.
engine::ControlButton* button(const std::string& frame, const std::string& text, const engine::Size& size,
                              float fontSize) {
    auto* title = label(text, fontSize);
    title->setTextColor(kBlack);
    auto* b = engine::ControlButton::create(title, engine::Scale9Sprite::createWithSpriteFrameName(frame));
    b->setPreferredSize(size);
    return b;
}

// `anchor` is the point of the node, in fractions of its size, that lands on `position`: {0.5, 1}
// hangs a bar from its top middle, {0, 0.5} starts a text at x and centres it on the row.
void place(engine::Node* node, engine::Vec2 anchor, engine::Vec2 position) {
    node->setAnchorPoint(anchor);
    node->setPosition(position);
}

engine::Node* buildCurtains() {
    auto* base = group(kDesign);
    // The right edge is anchored on the middle of the screen, so the picture covers x from 0 to
    // 360 if it is 360 wide. A height of 640 gives a vertical scale of 1280 / 640 = 2.
    auto* leftHalf = engine::Sprite::create("texture/bg/pane_main_008_half.png");
    place(leftHalf, {1, 0.5f}, {360, 640});
    // Stretched to the screen's height, whatever the picture's own.
    leftHalf->setScaleY(kDesign.height / leftHalf->getContentSize().height);
    base->addChild(leftHalf, 0);
    auto* rightHalf = engine::Sprite::create("texture/bg/pane_main_008_half.png");
    place(rightHalf, {1, 0.5f}, {360, 640});
    // Same anchor and position, but the negative scale flips the picture around its right edge, so
    // it covers the other half and the two meet without a gap at 360.
    rightHalf->setScale(-1, kDesign.height / rightHalf->getContentSize().height);
    base->addChild(rightHalf, 0);

    // Each drape is a plain cloth with its edge sprite on the inner side; open, both hang off-screen.
    auto* rightLayer = engine::LayerColor::create(kCurtainColor, kCurtainSize.width, kCurtainSize.height);
    // While the anchor is ignored, a layer's position sets its lower left corner; the top corner
    // anchor in the next line counts only with this off.
    rightLayer->setIgnoreAnchorPointForPosition(false);
    place(rightLayer, {0, 1}, {kRightCurtainX, kCurtainTop});
    base->addChild(rightLayer, 1, RightCurtainLayer);
    // Mirror of the right cloth: anchored by its right edge, it reaches 720 px to the left of
    // kLeftCurtainX, as the other reaches to the right of kRightCurtainX.
    auto* leftLayer = engine::LayerColor::create(kCurtainColor, kCurtainSize.width, kCurtainSize.height);
    leftLayer->setIgnoreAnchorPointForPosition(false);
    place(leftLayer, {1, 1}, {kLeftCurtainX, kCurtainTop});
    base->addChild(leftLayer, 1, LeftCurtainLayer);
    // Centred on the cloth's inner border, so it hides the straight cut. Cloth and edge are
    // siblings, not parent and child: whoever moves a curtain has to move both by the same
    // distance.
    auto* rightEdge = engine::Sprite::createWithSpriteFrameName("pane_main_009.png");
    place(rightEdge, {0.5f, 1}, {kRightCurtainX, kCurtainTop});
    base->addChild(rightEdge, 2, RightCurtain);
    auto* leftEdge = engine::Sprite::createWithSpriteFrameName("pane_main_009.png");
    place(leftEdge, {0.5f, 1}, {kLeftCurtainX, kCurtainTop});
    // The flip is around the strip's own middle, so it stays in place.
    leftEdge->setScaleX(-1);
    base->addChild(leftEdge, 2, LeftCurtain);

    auto* top = engine::Sprite::createWithSpriteFrameName("pane_main_008_top.png");
    top->setPosition(360, 1150);
    // In front of cloth and edges, so the curtains slide behind the valance.
    base->addChild(top, 3);
    return base;
}

engine::Node* buildNavigation() {
    auto* bar = engine::Sprite::createWithSpriteFrameName("pane_main_004.png");
    // The children below are placed in the bar's coordinates and count on this size, whatever the
    // picture's own.
    bar->setContentSize({kDesign.width, kNavigationHeight});
    place(bar, {0.5f, 1}, {360, kNavigationTop});
    // Taps on the bar stop here instead of reaching the page below.
    auto* catcher = touchCatcher(bar->getContentSize());
    catcher->setPosition(360, kNavigationHeight / 2);
    // Lowest z in the bar, so the buttons added at 1 lie over it and still get their taps.
    bar->addChild(catcher, 0);

    auto* back = button("btn_001_normal.png", "戻る", {84, 80}, 25);
    back->setPosition(52, kNavigationHeight / 2);
    bar->addChild(back, 1, BackButton);

    auto* plate = engine::Sprite::createWithSpriteFrameName("pane_main_007.png");
    plate->setPosition(375, kNavigationHeight / 2);
    bar->addChild(plate, 1, TitleSprite);
    auto* title = label("", 30, {430, 40}, engine::TextHAlign::Left);
    title->setTextColor(kBlack);
    // The label is a child of the plate: it is placed from the plate's lower left corner and is
    // hidden or moved along with it.
    place(title, {0, 0.5f}, {24, plate->getContentSize().height / 2});
    plate->addChild(title, 0, TitleLabel);

    auto* help = button("btn_002_normal.png", "ヘルプ", {110, 70}, 25);
    help->setPosition(656, kNavigationHeight / 2);
    bar->addChild(help, 1, HelpButton);

    // A second, wider title. At 575 px centred on 360 it spans 72.5 to 647.5 and so overlaps the
    // back button, the short plate and the help button. Both titles are built visible; the code
    // that sets a title has to choose which one shows.
    auto* longPlate = engine::Scale9Sprite::createWithSpriteFrameName("pane_main_007.png");
    longPlate->setContentSize({575, 92});
    longPlate->setPosition(360, kNavigationHeight / 2);
    bar->addChild(longPlate, 1, LongTitleSprite);
    // Unlike the short title, this label hangs on the bar and not on its plate, so the two have to
    // be shown and hidden separately. Its z of 2 keeps it over the plate.
    auto* longTitle = label("", 30, {520, 40});
    longTitle->setTextColor(kBlack);
    longTitle->setPosition(360, kNavigationHeight / 2);
    bar->addChild(longTitle, 2, LongTitleLabel);
    return bar;
}

engine::Node* buildStatus() {
    auto* bar = engine::Sprite::createWithSpriteFrameName("pane_main_001.png");
    bar->setContentSize({kDesign.width, kStatusHeight});
    place(bar, {0.5f, 1}, {360, kStatusTop});

    // The three groups have the bar's size and stay at its origin, so positions inside them are
    // the same as in the bar itself.
    auto* name = group(bar->getContentSize());
    bar->addChild(name, 0, StatusNameGroup);
    // An empty 28 by 28 holder, the size of the drawn element icons; the icon goes in once the
    // attribute is known.
    auto* element = group({28, 28});
    place(element, {0.5f, 0.5f}, {30, kRowName});
    name->addChild(element, 0, ElementIconBase);
    auto* nameLabel = label("", 24, {350, 30}, engine::TextHAlign::Left);
    nameLabel->setTextColor(kBlack);
    place(nameLabel, {0, 0.5f}, {52, kRowName});
    name->addChild(nameLabel, 0, NameLabel);
    auto* levelTitle = label("レベル", 22);
    place(levelTitle, {0, 0.5f}, {300, kRowName});
    name->addChild(levelTitle, 0, LevelTitle);
    auto* level = engine::LabelBMFont::create("000", kNumberFont);
    place(level, {0, 0.5f}, {380, kRowName});
    name->addChild(level, 0, LevelValue);

    auto* gauges = group(bar->getContentSize());
    bar->addChild(gauges, 0, StatusGaugeGroup);
    auto* expTitle = label("経験値", 22);
    place(expTitle, {0, 0.5f}, {16, kRowExperience});
    gauges->addChild(expTitle, 0, ExperienceTitle);
    // An empty holder as well: only the place and size of the gauge are set here. It ends at x =
    // 417.
    auto* expBase = group({317, 16});
    place(expBase, {0, 0.5f}, {100, kRowExperience});
    gauges->addChild(expBase, 0, ExperienceGaugeBase);
    auto* staminaTitle = label("体力", 22);
    place(staminaTitle, {0, 0.5f}, {16, kRowStamina});
    gauges->addChild(staminaTitle, 0, StaminaTitle);
    auto* staminaBase = group({424, 16});
    place(staminaBase, {0, 0.5f}, {100, kRowStamina});
    gauges->addChild(staminaBase, 0, StaminaGaugeBase);
    // The remaining time sits on the experience row, right of that gauge, because the stamina
    // gauge on the row below runs from 100 to 524 and its value follows at 540.
    auto* remain = label("あと", 22);
    place(remain, {0, 0.5f}, {440, kRowExperience});
    gauges->addChild(remain, 0, RemainLabel);
    auto* clock = label("00:00", 22);
    place(clock, {0, 0.5f}, {496, kRowExperience});
    gauges->addChild(clock, 0, RemainTime);
    auto* stamina = label("100/100", 22);
    place(stamina, {0, 0.5f}, {540, kRowStamina});
    gauges->addChild(stamina, 0, StaminaValue);

    auto* wallet = group(bar->getContentSize());
    bar->addChild(wallet, 0, StatusWalletGroup);
    auto* stoneIcon = engine::Sprite::createWithSpriteFrameName("icon_small_001.png");
    stoneIcon->setPosition(472, kRowName);
    // The icons have no tag, since no getter asks for them.
    wallet->addChild(stoneIcon);
    auto* stones = engine::LabelBMFont::create("000000000", kNumberFont);
    place(stones, {0, 0.5f}, {490, kRowName});
    // Shrinks toward the anchor, so the number still starts at x = 490.
    stones->setScale(0.6f);
    wallet->addChild(stones, 0, StoneValue);
    auto* moneyIcon = engine::Sprite::createWithSpriteFrameName("icon_small_002.png");
    moneyIcon->setPosition(584, kRowName);
    wallet->addChild(moneyIcon);
    auto* money = engine::LabelBMFont::create("000000000", kNumberFont);
    place(money, {0, 0.5f}, {602, kRowName});
    money->setScale(0.6f);
    wallet->addChild(money, 0, MoneyValue);
    return bar;
}

engine::Node* buildTabBar() {
    auto* bar = engine::Sprite::createWithSpriteFrameName("pane_main_006.png");
    bar->setContentSize({kTabWidth, kTabHeight});
    place(bar, {0.5f, 1}, {360, kTabTop});
    // The buttons only take touches and have no picture. Their tags run on from FirstTabButton,
    // which getTabButton relies on, so this order has to agree with the item numbers.
    for (int i = 0; i < 6; ++i) {
        auto* tab = touchCatcher(kTabButtonSize);
        tab->setPosition(kTabButtonX[i], kTabButtonY);
        bar->addChild(tab, 0, FirstTabButton + i);
    }
    return bar;
}

engine::Node* fullLayer() {
    auto* layer = engine::Layer::create();
    layer->setContentSize(kDesign);
    return layer;
}

}  // namespace

// Builds the whole tree and returns its root, which is placed by its middle because of the centred
// anchor. The caller has to attach or retain it.
engine::Node* createLayoutNode() {
    auto* root = engine::Node::create();
    root->setContentSize(kDesign);
    root->setAnchorPoint({0.5f, 0.5f});
    // Behind the main layer, so the curtains cover the backdrop but not the pages or the bars.
    root->addChild(buildCurtains(), 0, CurtainBase);

    auto* main = fullLayer();
    root->addChild(main, 1, MainLayer);
    // Lowest in the main layer: pages on this base are drawn under the ticker, tabs, navigation
    // and status bars, while those on the outer base at 6 are drawn over all of them.
    main->addChild(fullLayer(), 0, InnerContentsBase);
    auto* info = engine::Sprite::createWithSpriteFrameName("navi_001.png");
    info->setPosition(360, kInfoY);
    main->addChild(info, 1, ContentsInfoBg);
    main->addChild(buildTabBar(), 2, TabBg);
    auto* shadow = engine::Sprite::createWithSpriteFrameName("pane_main_005.png");
    place(shadow, {0.5f, 1}, {360, kShadowTop});
    // About half of 255, on top of the picture's own fade.
    shadow->setOpacity(128);
    main->addChild(shadow, 3, NavigationShadow);
    main->addChild(buildNavigation(), 4, NavigationBg);
    main->addChild(buildStatus(), 5, StatusBg);
    main->addChild(fullLayer(), 6, OuterContentsBase);

    // Above everything, the pop-ups on the outer base included; shown only while taps are blocked.
    auto* block = engine::LayerColor::create({0, 0, 0, 0}, kDesign.width, kDesign.height);
    // The colour layer is fully transparent and the button on it takes the touches, so showing or
    // hiding the parent switches the whole block.
    auto* catcher = touchCatcher(kDesign);
    catcher->setPosition(kDesign.width / 2, kDesign.height / 2);
    block->addChild(catcher);
    block->setVisible(false);
    main->addChild(block, 7, AllTapBlock);
    return root;
}

// Ids 0 to 4 map to the pictures numbered id + 3, so 2 gives icon_small_005. Other ids, negative
// ones included, give the transparent picture, so the caller always has a name to build a sprite
// from.
std::string getElementIconFrameName(int attributeId) {
    switch (attributeId) {
        case 0:
            return "icon_small_003.png";
        case 1:
            return "icon_small_004.png";
        case 2:
            return "icon_small_005.png";
        case 3:
            return "icon_small_006.png";
        case 4:
            return "icon_small_007.png";
        default:
            return "transparent1x1.png";
    }
}

// clang-format off
engine::Node* getMainLayer(engine::Node* r) { return at(r, {MainLayer}); }
// The getters need the root that createLayoutNode returned; a subtree passed instead doesn't match
// the paths.
engine::Node* getCurtainBase(engine::Node* r) { return at(r, {CurtainBase}); }
// Belongs with getRightCurtain: the cloth here and the edge there move together.
engine::Node* getRightCurtainLayer(engine::Node* r) { return at(r, {CurtainBase, RightCurtainLayer}); }
engine::Node* getRightCurtain(engine::Node* r) { return at(r, {CurtainBase, RightCurtain}); }
engine::Node* getLeftCurtainLayer(engine::Node* r) { return at(r, {CurtainBase, LeftCurtainLayer}); }
engine::Node* getLeftCurtain(engine::Node* r) { return at(r, {CurtainBase, LeftCurtain}); }
engine::Node* getNavigationShadow(engine::Node* r) { return at(r, {MainLayer, NavigationShadow}); }
engine::Node* getInnerContentsBase(engine::Node* r) { return at(r, {MainLayer, InnerContentsBase}); }
engine::Node* getNavigationBg(engine::Node* r) { return at(r, {MainLayer, NavigationBg}); }
engine::ControlButton* getBackButton(engine::Node* r) { return as<engine::ControlButton>(r, {MainLayer, NavigationBg, BackButton}); }
engine::Node* getTitleSprite(engine::Node* r) { return at(r, {MainLayer, NavigationBg, TitleSprite}); }
engine::Label* getTitleLabel(engine::Node* r) { return as<engine::Label>(r, {MainLayer, NavigationBg, TitleSprite, TitleLabel}); }
engine::ControlButton* getHelpButton(engine::Node* r) { return as<engine::ControlButton>(r, {MainLayer, NavigationBg, HelpButton}); }
engine::Node* getLongTitleSprite(engine::Node* r) { return at(r, {MainLayer, NavigationBg, LongTitleSprite}); }
// One level shorter than the path of getTitleLabel, as this label isn't under its plate.
engine::Label* getLongTitleLabel(engine::Node* r) { return as<engine::Label>(r, {MainLayer, NavigationBg, LongTitleLabel}); }
engine::Node* getStatusBg(engine::Node* r) { return at(r, {MainLayer, StatusBg}); }
// The status getters go through one of the three groups, whose tags are part of the path.
engine::Node* getElementIconBase(engine::Node* r) { return at(r, {MainLayer, StatusBg, StatusNameGroup, ElementIconBase}); }
engine::Label* getNameLabel(engine::Node* r) { return as<engine::Label>(r, {MainLayer, StatusBg, StatusNameGroup, NameLabel}); }
engine::Label* getLevelTitle(engine::Node* r) { return as<engine::Label>(r, {MainLayer, StatusBg, StatusNameGroup, LevelTitle}); }
engine::LabelBMFont* getLevelValue(engine::Node* r) { return as<engine::LabelBMFont>(r, {MainLayer, StatusBg, StatusNameGroup, LevelValue}); }
engine::Label* getExperienceTitle(engine::Node* r) { return as<engine::Label>(r, {MainLayer, StatusBg, StatusGaugeGroup, ExperienceTitle}); }
engine::Node* getExperienceGaugeBase(engine::Node* r) { return at(r, {MainLayer, StatusBg, StatusGaugeGroup, ExperienceGaugeBase}); }
engine::Label* getStaminaTitle(engine::Node* r) { return as<engine::Label>(r, {MainLayer, StatusBg, StatusGaugeGroup, StaminaTitle}); }
engine::Node* getStaminaGaugeBase(engine::Node* r) { return at(r, {MainLayer, StatusBg, StatusGaugeGroup, StaminaGaugeBase}); }
engine::Label* getRemainLabel(engine::Node* r) { return as<engine::Label>(r, {MainLayer, StatusBg, StatusGaugeGroup, RemainLabel}); }
engine::Label* getRemainTime(engine::Node* r) { return as<engine::Label>(r, {MainLayer, StatusBg, StatusGaugeGroup, RemainTime}); }
engine::Label* getStaminaValue(engine::Node* r) { return as<engine::Label>(r, {MainLayer, StatusBg, StatusGaugeGroup, StaminaValue}); }
engine::LabelBMFont* getStoneValue(engine::Node* r) { return as<engine::LabelBMFont>(r, {MainLayer, StatusBg, StatusWalletGroup, StoneValue}); }
engine::LabelBMFont* getMoneyValue(engine::Node* r) { return as<engine::LabelBMFont>(r, {MainLayer, StatusBg, StatusWalletGroup, MoneyValue}); }
engine::Node* getContentsInfoBg(engine::Node* r) { return at(r, {MainLayer, ContentsInfoBg}); }
engine::Node* getTabBg(engine::Node* r) { return at(r, {MainLayer, TabBg}); }
// `item` counts from 0 to 5 and isn't checked; beyond that the bar built here has no child with
// such a tag, and the result is null.
engine::ControlButton* getTabButton(engine::Node* r, int item) { return as<engine::ControlButton>(r, {MainLayer, TabBg, FirstTabButton + item}); }
engine::Node* getOuterContentsBase(engine::Node* r) { return at(r, {MainLayer, OuterContentsBase}); }
engine::Node* getAllTapBlock(engine::Node* r) { return at(r, {MainLayer, AllTapBlock}); }
// clang-format on

}  // namespace Fenwaro::Scenes::Menu::MenuSceneUI
