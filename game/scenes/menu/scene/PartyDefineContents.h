#pragma once

#include <functional>

namespace Fenwaro::Scenes::Menu {

// What the party-editing page (page id 1000) offers the menu so that edited parties are sent before any
// other page opens: whether there is something to send, and the sending itself, which runs
// `continuation` once the server has taken the parties (and not at all when it failed).
class PartyDefineContents {
public:
    virtual bool canPartyDefineAPI() = 0;
    virtual void startPartyDefineAPI(std::function<void()> continuation) = 0;

protected:
    virtual ~PartyDefineContents() = default;
};

}  // namespace Fenwaro::Scenes::Menu
