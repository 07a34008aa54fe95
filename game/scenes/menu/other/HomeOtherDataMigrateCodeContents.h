#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/other/OtherLayoutContents.h"

namespace Fenwaro::Scenes::Menu {

// Asks the server to issue a device-change code; the code itself arrives as an operator mail.
class HomeOtherDataMigrateCodeContents
    : public ContentsAreaCreateHelper<HomeOtherDataMigrateCodeContents, OtherLayoutContents> {
public:
    static constexpr int kIssueTag = 1;
    static constexpr int kButtonTag = 10;

    void initContents() override;
    void onTapButton();
    void startAPI();
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;
};

}  // namespace Fenwaro::Scenes::Menu
