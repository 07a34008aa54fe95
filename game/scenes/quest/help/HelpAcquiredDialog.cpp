/*
 * Builds a panel with labels and ten hidden icon slots once, then fills it in as results arrive.
 * Init creates the whole tree, wraps this node in a dialog and runs the fill step with zeros.
 * Later calls write straight into the labels and slots kept from init, so they need an init that
 * succeeded. A slot's visibility doubles as its filled mark, which lets the fill step run again
 * with a longer list and add only what is new.
 */
#include "game/scenes/quest/help/HelpAcquiredDialog.h"

#include <cstdio>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/help/HelpMenuStyle.h"

namespace Fenwaro::Scenes::Quest {

namespace {
constexpr engine::Size kPanelSize{600, 760};
constexpr float kGap = 5;

// Pads on the left to nine columns, so 1234 becomes five spaces and the digits. Any 32-bit int
// fits: at most 11 characters plus the terminator in 16.
std::string nineDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%9d", value);
    return text;
}

// The text starts empty and is set by the caller. The anchor decides which way it grows: {0, 0.5}
// pins a caption's left edge, {1, 0.5} a number's right edge.
engine::Label* addLabel(engine::Node* parent, float size, engine::Vec2 at,
                        engine::Vec2 anchor = {0.5f, 0.5f}) {
    auto* label = engine::Label::createWithTTF("", HelpMenuStyle::kFont, size);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}
}  // namespace

HelpAcquiredDialog* HelpAcquiredDialog::create(TalismanIconFactory factory) {
    return engine::createWithInit<HelpAcquiredDialog>(
        [&](HelpAcquiredDialog& d) { return d.initWithFactory(std::move(factory)); });
}

bool HelpAcquiredDialog::initWithFactory(TalismanIconFactory factory) {
    if (!engine::Node::init()) return false;
    mFactory = std::move(factory);
    // Calling an empty std::function throws, so a default is put in here and the fill step can
    // call the factory without a test.
    if (!mFactory)
        mFactory = [](int) -> engine::Node* {
            return engine::Sprite::createWithSpriteFrameName("item_ohuda_01.png");
        };
    engine::Node* panel = HelpMenuStyle::addPanel(this, kPanelSize, Panel);
    if (!panel) return false;

    const float cx = kPanelSize.width / 2;
    mDungeon = addLabel(panel, 40, {cx, 700});
    mStage = addLabel(panel, 30, {cx, 650});
    mBattle = addLabel(panel, 30, {cx, 600});
    mBattle->setColor({255, 38, 0});
    addLabel(panel, 30, {40, 540}, {0, 0.5f})->setString("獲得経験値");
    mExperience = addLabel(panel, 30, {560, 540}, {1, 0.5f});
    addLabel(panel, 30, {40, 490}, {0, 0.5f})->setString("獲得金額");
    mCoins = addLabel(panel, 30, {560, 490}, {1, 0.5f});

    // Two rows of five, laid out from the layer's top left corner.
    const float w = kColumns * kIconSide + (kColumns + 1) * kGap;
    // Gaps run along the outer edges too, which makes the layer 580 wide and 2 * 110 + 3 * 5 = 235
    // high.
    const float h = 2 * kIconSide + 3 * kGap;
    mIcons = engine::Node::create();
    mIcons->setContentSize({w, h});
    mIcons->setAnchorPoint({0.5f, 0.5f});
    mIcons->setPosition(cx, 320);
    panel->addChild(mIcons.get(), 1, IconLayer);
    for (int i = 0; i < kIconCount; ++i) {
        const int row = i / kColumns, column = i % kColumns;
        auto* slot = engine::Node::create();
        slot->setContentSize({kIconSide, kIconSide});
        slot->setAnchorPoint({0.5f, 0.5f});
        // The centre of the slot, with y counted down from the top. Slot 7 is row 1, column 2: x =
        // 15 + 55 + 220 = 290 and y = 235 - 10 - 55 - 110 = 60.
        slot->setPosition(
            kGap * static_cast<float>(column + 1) + kIconSide / 2 + kIconSide * static_cast<float>(column),
            h - kGap * static_cast<float>(row + 1) - kIconSide / 2 - kIconSide * static_cast<float>(row));
        slot->setVisible(false);
        // The tag equals i, so the fill step finds a slot by the talisman's index in its list.
        mIcons->addChild(slot, 0, kColumns * row + column);
    }
    auto* notice = engine::Label::createWithTTF("おふだはまだありません", HelpMenuStyle::kFont, 30);
    notice->setPosition(w / 2, h / 2);
    mIcons->addChild(notice, 1, Notice);

    auto* back = HelpMenuStyle::createButton(HelpMenuStyle::kOptionButtonFrame, "戻る");
    back->setPosition(cx, 80);
    back->addHandler(engine::ControlEvent::TouchUpInside,
                     [this](engine::Ref*, engine::ControlEvent) { close(); });
    panel->addChild(back, 1, Back);

    mDialog = Keltra::NodeDialog::createWithNode(this);
    if (!mDialog) return false;
    mDialog->setVisible(false);
    // Gives both number labels a padded zero; the empty list leaves the notice showing.
    setupHelpAcquiredInfo(0, 0, {});
    return true;
}

void HelpAcquiredDialog::setDungeonStageName(const std::string& dungeon, const std::string& stage) {
    mDungeon->setString(dungeon);
    mStage->setString(stage);
}

void HelpAcquiredDialog::setBattleText(const std::string& text) {
    mBattle->setString(text);
}

void HelpAcquiredDialog::setupHelpAcquiredInfo(int coins, int experience,
                                               const std::vector<int>& ofudaZelvakIds) {
    mCoins->setString(nineDigits(coins));
    mExperience->setString(nineDigits(experience));
    for (std::size_t i = 0; i < ofudaZelvakIds.size(); ++i) {
        // Only ten slots: later talismans are counted in the battle but not drawn here.
        engine::Node* slot = mIcons->getChildByTag(static_cast<int>(i));
        // A visible slot was filled by an earlier call and keeps its picture, so passing the same
        // list again does not stack a second icon on it.
        if (!slot || slot->isVisible()) continue;
        if (engine::Node* icon = mFactory(ofudaZelvakIds[i])) {
            icon->setPosition(kIconSide / 2, kIconSide / 2);
            slot->addChild(icon);
        }
        // Set even when the factory returned null, so that id is not asked for again on the next
        // call.
        slot->setVisible(true);
    }
    if (!ofudaZelvakIds.empty()) mIcons->getChildByTag(Notice)->setVisible(false);
}

void HelpAcquiredDialog::open() {
    mDialog->setSuppressTap(true);
    mDialog->show(kShowSeconds);
}

void HelpAcquiredDialog::close() {
    Fenwaro::playSE(ResourcesPath::SE::Back);
    mDialog->setSuppressTap(false);
    mDialog->hide(kShowSeconds);
}

}  // namespace Fenwaro::Scenes::Quest
