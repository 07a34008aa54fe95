/*
 * Draws one list row: a coloured background with a centred title and a number badge near its upper
 * right corner. Init builds the nodes once, and the setters then change text and visibility in
 * place, which lets a table reuse the cell for another row.
 */
#include "game/scenes/menu/widgets/TableViewNormalCell.h"

#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Menu {

namespace {
constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
constexpr const char* kBadgeFrame = "badge_001.png";
}  // namespace

TableViewNormalCell* TableViewNormalCell::create(TableContentsBase::CellColor color) {
    return engine::createWithInit<TableViewNormalCell>(
        [&](TableViewNormalCell& cell) { return cell.initWithColor(color); });
}

bool TableViewNormalCell::initWithColor(TableContentsBase::CellColor color) {
    if (!TableViewCell::init()) return false;
    auto* body = engine::Sprite::createWithSpriteFrameName(TableContentsBase::getCellBgFrameName(color));
    body->setPosition(360, 55);
    addChild(body, 0, kBodyTag);
    // Title and badge are children of the background, so they are placed by its size and follow it
    // when it is scaled.
    const engine::Size size = body->getContentSize();

    mTitle = engine::Label::createWithTTF("", kFont, 30);
    mTitle->enableShadow({0, 0, 0, 255}, {1, -2});
    mTitle->setPosition(size.width / 2, size.height / 2);
    body->addChild(mTitle);

    mBadge = engine::Sprite::createWithSpriteFrameName(kBadgeFrame);
    mBadge->setPosition(size.width - 40, size.height - 10);
    // Hidden until setBadgeValue receives a number other than 0. The number label is a child of
    // the badge and disappears with it.
    mBadge->setVisible(false);
    body->addChild(mBadge);
    mBadgeNumber = engine::Label::createWithTTF("", kFont, 22);
    mBadgeNumber->setPosition(mBadge->getContentSize().width / 2, mBadge->getContentSize().height / 2);
    mBadge->addChild(mBadgeNumber);
    return true;
}

void TableViewNormalCell::setTitle(const std::string& title) {
    mTitle->setString(title);
}
const std::string& TableViewNormalCell::getTitle() const {
    // The label holds the only copy of the title, so this reads back whatever setTitle wrote last.
    return mTitle->getString();
}

void TableViewNormalCell::setBadgeValue(int value) {
    // Zero alone hides the badge; a negative value would be shown with its sign. The text is
    // updated even while hidden.
    mBadge->setVisible(value != 0);
    mBadgeNumber->setString(std::to_string(value));
}

bool TableViewNormalCell::isBadgeShown() const {
    return mBadge->isVisible();
}

}  // namespace Fenwaro::Scenes::Menu
