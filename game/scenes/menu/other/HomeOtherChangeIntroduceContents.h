/*
 * Sends the text of the shared form's box as the new introduction: initContents builds the form,
 * its button leads to startAPI, and the base class handles a failed request.
 */
#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/other/HomeOtherFormContents.h"

namespace Fenwaro::Scenes::Menu {

// The form that sends the player's self-introduction.
class HomeOtherChangeIntroduceContents
    : public ContentsAreaCreateHelper<HomeOtherChangeIntroduceContents, HomeOtherFormContents> {
public:
    void initContents() override;
    void startAPI() override;
    void onTapOK() { onTapButton(); }
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
};

}  // namespace Fenwaro::Scenes::Menu
