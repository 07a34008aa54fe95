#pragma once

#include <functional>

#include "engine/ui/TableViewCell.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

namespace Fenwaro::Data {
class UserMailInfo;
}

namespace Fenwaro::Scenes {
class ZelvakIcon;
}

namespace Fenwaro::Scenes::Menu {

// The row of a friend request: the sender's leader creature, level, element and name, with "承認" and
// "拒否" (both named by the row index).
class TableViewFriendAcceptCell : public engine::TableViewCell {
public:
    static constexpr int kBodyTag = 1000;

    static TableViewFriendAcceptCell* create();
    bool init() override;

    void setUserMailInfo(const Data::UserMailInfo& mail);
    // Told the row index and whether "承認" was tapped.
    void setButtonCallback(std::function<void(long row, bool accept)> callback) {
        mCallback = std::move(callback);
    }

    engine::ControlButton* getAcceptButton() const { return mAccept; }
    engine::ControlButton* getRefuseButton() const { return mRefuse; }
    ZelvakIcon* getIcon() const { return mIcon; }
    std::string getNameText() const;
    std::string getLevelText() const;

    TableViewFriendAcceptCell() = default;

private:
    engine::Node* mBody = nullptr;
    engine::Node* mIconBase = nullptr;
    ZelvakIcon* mIcon = nullptr;
    engine::Label* mLevel = nullptr;
    engine::Label* mName = nullptr;
    engine::Sprite* mAttribute = nullptr;
    engine::ControlButton* mAccept = nullptr;
    engine::ControlButton* mRefuse = nullptr;
    std::function<void(long, bool)> mCallback;
};

}  // namespace Fenwaro::Scenes::Menu
