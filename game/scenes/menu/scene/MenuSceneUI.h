#pragma once

#include <string>

namespace engine {
class ControlButton;
class Label;
class LabelBMFont;
class Node;
class Sprite;
}  // namespace engine

// The menu scene's frame, built in code at 720 x 1280: the curtains behind, then the main layer with the
// status bar, the navigation bar, the page bases, the info ticker, the tab bar and the all-tap block. The
// getters find each part again by its tag path from the root.
namespace Fenwaro::Scenes::Menu::MenuSceneUI {

inline constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
inline constexpr const char* kNumberFont = "fonts/mplus-1c-heavy.fnt";

// Tags of the frame's nodes.
enum Tag : int {
    MainLayer = 0,
    StatusBg = 1,
    StatusNameGroup = 6,
    ElementIconBase = 7,
    NameLabel = 2,
    LevelTitle = 32,
    LevelValue = 8,
    StatusGaugeGroup = 4,
    ExperienceTitle = 33,
    ExperienceGaugeBase = 3,
    StaminaTitle = 34,
    StaminaGaugeBase = 9,
    RemainLabel = 35,
    RemainTime = 10,
    StaminaValue = 11,
    StatusWalletGroup = 5,
    StoneValue = 12,
    MoneyValue = 13,
    TabBg = 14,
    FirstTabButton = 15,  // to 20, home to friends
    NavigationBg = 21,
    TitleSprite = 22,
    NavigationShadow = 23,
    TitleLabel = 24,
    ContentsInfoBg = 26,
    InnerContentsBase = 28,
    AllTapBlock = 29,
    BackButton = 30,
    OuterContentsBase = 31,
    LongTitleSprite = 36,
    LongTitleLabel = 37,
    CurtainBase = 38,
    RightCurtainLayer = 39,
    LeftCurtainLayer = 40,
    RightCurtain = 41,
    LeftCurtain = 42,
    HelpButton = 50,
    // The ticker node inside the info background.
    ContentsInfo = 1000,
};

// Where the frame's moving parts rest once the intro is over.
inline constexpr float kStatusTop = 1214;
inline constexpr float kNavigationTop = 1066;
inline constexpr float kShadowTop = 1065;
inline constexpr float kTabTop = 182;
inline constexpr float kInfoY = 253;
inline constexpr float kTickerX = 120;
inline constexpr float kRightCurtainX = 1360;  // the open drape's inner edge, off the right side
inline constexpr float kLeftCurtainX = -640;   // and its mirror, off the left side
inline constexpr float kCurtainTop = 1214;

// The frame, not yet centred.
engine::Node* createLayoutNode();

engine::Node* getMainLayer(engine::Node* root);
engine::Node* getCurtainBase(engine::Node* root);
engine::Node* getRightCurtainLayer(engine::Node* root);
engine::Node* getRightCurtain(engine::Node* root);
engine::Node* getLeftCurtainLayer(engine::Node* root);
engine::Node* getLeftCurtain(engine::Node* root);
engine::Node* getNavigationShadow(engine::Node* root);
engine::Node* getInnerContentsBase(engine::Node* root);
engine::Node* getNavigationBg(engine::Node* root);
engine::ControlButton* getBackButton(engine::Node* root);
engine::Node* getTitleSprite(engine::Node* root);
engine::Label* getTitleLabel(engine::Node* root);
engine::ControlButton* getHelpButton(engine::Node* root);
engine::Node* getLongTitleSprite(engine::Node* root);
engine::Label* getLongTitleLabel(engine::Node* root);
engine::Node* getStatusBg(engine::Node* root);
engine::Node* getElementIconBase(engine::Node* root);
engine::Label* getNameLabel(engine::Node* root);
engine::Label* getLevelTitle(engine::Node* root);
engine::LabelBMFont* getLevelValue(engine::Node* root);
engine::Label* getExperienceTitle(engine::Node* root);
engine::Node* getExperienceGaugeBase(engine::Node* root);
engine::Label* getStaminaTitle(engine::Node* root);
engine::Node* getStaminaGaugeBase(engine::Node* root);
engine::Label* getRemainLabel(engine::Node* root);
engine::Label* getRemainTime(engine::Node* root);
engine::Label* getStaminaValue(engine::Node* root);
engine::LabelBMFont* getStoneValue(engine::Node* root);
engine::LabelBMFont* getMoneyValue(engine::Node* root);
engine::Node* getContentsInfoBg(engine::Node* root);
engine::Node* getTabBg(engine::Node* root);
engine::ControlButton* getTabButton(engine::Node* root, int item);
engine::Node* getOuterContentsBase(engine::Node* root);
engine::Node* getAllTapBlock(engine::Node* root);

// The attribute icon's frame for an element code; the transparent picture for any other value.
std::string getElementIconFrameName(int attributeId);

}  // namespace Fenwaro::Scenes::Menu::MenuSceneUI
