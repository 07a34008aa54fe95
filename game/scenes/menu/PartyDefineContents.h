#pragma once

#include <functional>

namespace Fenwaro::Scenes::Menu {

// A page holding party edits that the menu must let send before the player leaves it: a tab tap or the
// back key asks it to send, and the page runs the continuation (the page change) once the server took
// the parties.
class PartyDefineContents {
public:
    // False while the page is mid-edit and cannot send yet.
    virtual bool canPartyDefineAPI() const = 0;
    // Sends the parties; `continuation` runs after the server accepted them (a retry keeps it).
    virtual void startPartyDefineAPI(std::function<void()> continuation) = 0;

protected:
    virtual ~PartyDefineContents() = default;
};

}  // namespace Fenwaro::Scenes::Menu
