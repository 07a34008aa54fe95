#pragma once

#include <vector>

#include "game/api/ZelvakAPIEndpoint.h"

namespace Fenwaro::Data {
class UserPartyInfo;
}

// The calls that change the owned creatures and the parties.
namespace Fenwaro::API {

// Sends every given party, in order, and the selected one's id.
class PartyDefine final : public ZelvakAPIEndpoint {
public:
    static PartyDefine* getInstance() {
        static PartyDefine instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int partyId,
                 const std::vector<const Data::UserPartyInfo*>& parties);

private:
    PartyDefine();
};

class ZelvakEvolve final : public ZelvakAPIEndpoint {
public:
    static ZelvakEvolve* getInstance() {
        static ZelvakEvolve instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int baseUserZelvakId,
                 const std::vector<int>& materialUserZelvakIds);

private:
    ZelvakEvolve();
};

class ZelvakReinforce final : public ZelvakAPIEndpoint {
public:
    static ZelvakReinforce* getInstance() {
        static ZelvakReinforce instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int baseUserZelvakId,
                 const std::vector<int>& materialUserZelvakIds);

private:
    ZelvakReinforce();
};

// Stamina is not in its answer's effect: the common user data are not applied.
class ZelvakSell final : public ZelvakAPIEndpoint {
public:
    static ZelvakSell* getInstance() {
        static ZelvakSell instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, const std::vector<int>& userZelvakIds);

private:
    ZelvakSell();
};

}  // namespace Fenwaro::API
