#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/TableViewCell.h"

namespace engine {
class ControlButton;
class Label;
}  // namespace engine

namespace Fenwaro::Data {
class OperatorMailInfo;
}

namespace Fenwaro::Scenes::Menu {

// The row of an operator mail: the operator's icon, the new mark and the age while unread, the message,
// and the receive button (whose name is the row index); in the history, the day it was received instead.
class TableViewOperatorCell : public engine::TableViewCell {
public:
    static constexpr int kBodyTag = 1000;

    static TableViewOperatorCell* create();
    bool init() override;

    // `now` in seconds since the epoch.
    void setOperatorMailInfoForUnread(const Data::OperatorMailInfo& mail, std::int64_t now);
    void setOperatorMailInfoForHistory(const Data::OperatorMailInfo& mail);
    // Told the row index when the receive button is tapped.
    void setButtonCallback(std::function<void(long row)> callback) { mCallback = std::move(callback); }

    // The age as shown: "新着", "<n>分前", "<n>時間前", "<n>日前", or "" when none is shown.
    std::string getAgeText() const;
    std::string getSenderText() const;
    std::string getMessageText() const;
    bool isNewMarkShown() const;
    bool isButtonShown() const;
    engine::ControlButton* getButton() const { return mButton; }
    engine::Node* getBody() const { return mBody; }

    // The age text of a mail sent `seconds` ago, as (number, unit); number "" with "新着".
    static std::pair<std::string, std::string> ageOf(std::int64_t seconds);

    TableViewOperatorCell() = default;

private:
    void showAge(const std::string& number, const std::string& unit);
    void setTint(bool unread);

    engine::Node* mBody = nullptr;
    engine::Node* mNewMark = nullptr;
    engine::Label* mAgeNumber = nullptr;
    engine::Label* mAgeUnit = nullptr;
    engine::Label* mSender = nullptr;
    engine::Label* mMessage = nullptr;
    engine::ControlButton* mButton = nullptr;
    std::function<void(long)> mCallback;
};

}  // namespace Fenwaro::Scenes::Menu
