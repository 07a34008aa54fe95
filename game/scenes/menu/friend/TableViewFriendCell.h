#pragma once

#include <string>

#include "engine/ui/TableViewCell.h"
#include "game/scenes/menu/widgets/TableContentsBase.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace Fenwaro::Data {
class UserFriendInfo;
}

namespace Fenwaro::Scenes {
class ZelvakIcon;
class ZelvakIconTapListener;
}  // namespace Fenwaro::Scenes

namespace Fenwaro::Scenes::Menu {

// The row of a player in the friend and helper lists: the player's leader creature, level, element,
// name and introduction, and (for helpers) the friend points the player earns.
class TableViewFriendCell : public engine::TableViewCell {
public:
    static constexpr int kBodyTag = 1000;
    static constexpr int kBackgroundTag = 1;
    static constexpr int kLevelTag = 4;
    static constexpr int kAttributeTag = 5;
    static constexpr int kNameBaseTag = 7;
    static constexpr int kMessageBaseTag = 8;
    static constexpr int kFriendMarkTag = 9;
    static constexpr int kWalkingMarkTag = 10;
    static constexpr int kPointTitleTag = 11;
    static constexpr int kPointValueTag = 12;
    static constexpr int kPointUnitTag = 13;
    // The cell's own name and introduction labels; a page that keeps its own uses 1 and 2.
    static constexpr int kNameTag = 15;
    static constexpr int kIntroduceTag = 16;
    static constexpr int kPageNameTag = 1;
    static constexpr int kPageIntroduceTag = 2;

    static TableViewFriendCell* create(TableContentsBase::CellColor color, ZelvakIconTapListener* listener);
    bool initWithColor(TableContentsBase::CellColor color, ZelvakIconTapListener* listener);

    void setFriendInfo(const Data::UserFriendInfo* info, bool showPoints, bool setTexts);

    engine::Node* getBody() const { return mBody; }
    engine::Node* getNameBase() const;
    engine::Node* getMessageBase() const;
    // Null until a friend with a known leader is set.
    ZelvakIcon* getIcon() const { return mIcon; }
    // The frame of the element badge for an attribute id.
    static const char* attributeFrameName(int attributeId);

    TableViewFriendCell() = default;

    void onEnter() override;

private:
    engine::Node* mBody = nullptr;
    engine::Node* mIconBase = nullptr;
    ZelvakIcon* mIcon = nullptr;
    ZelvakIconTapListener* mListener = nullptr;
};

}  // namespace Fenwaro::Scenes::Menu
