/*
 * Sends the code typed into the shared form and shows the message from the server's reply; the
 * base class supplies the box, the button and the failure handling.
 */
#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/other/HomeOtherFormContents.h"

namespace Fenwaro::Scenes::Menu {

// The form that sends a pre-registration serial code.
class HomeOtherCouponContents
    : public ContentsAreaCreateHelper<HomeOtherCouponContents, HomeOtherFormContents> {
public:
    void initContents() override;
    void startAPI() override;
    void onTapSend() { onTapButton(); }
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
};

}  // namespace Fenwaro::Scenes::Menu
