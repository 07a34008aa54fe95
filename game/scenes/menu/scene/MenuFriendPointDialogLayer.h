#pragma once

#include "game/scenes/menu/scene/MenuDialogLayerBase.h"

namespace Fenwaro::Scenes::Menu {

// The last panel of the menu's start-up chain: how many unread mails wait (tag 4) under
// "メール／友だち承認", the server's help text (tag 7) under "友だちお助け", and "はい" (tag 8).
class MenuFriendPointDialogLayer : public MenuDialogLayerBase {
public:
    static constexpr int kMailPlateTag = 2;
    static constexpr int kMailTitleTag = 3;
    static constexpr int kMailLineTag = 4;
    static constexpr int kHelpPlateTag = 5;
    static constexpr int kHelpTitleTag = 6;
    static constexpr int kHelpTextTag = 7;
    static constexpr int kOkTag = 8;

    static MenuFriendPointDialogLayer* create(int unreadMails, const std::string& helpText);
    bool initWithContents(int unreadMails, const std::string& helpText);

    engine::Label* getMailLine() const;
    engine::Label* getHelpText() const;
};

}  // namespace Fenwaro::Scenes::Menu
