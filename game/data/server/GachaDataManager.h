#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/server/GachaInfo.h"

namespace Fenwaro::Data::Server {

class DataWriter;

// The server's gacha line-up in server order, and the choice of the gacha each gacha page offers now
// (the engine clock). Rebuilt by every user status through DataWriter. A process-lifetime singleton;
// main thread only.
class GachaDataManager {
public:
    static GachaDataManager* getInstance();

    const std::vector<std::unique_ptr<GachaInfo>>& getGachaInfoList() const { return mGachas; }

    // The gacha of that category (Constants::GachaType) offered now: the first timed one running now,
    // else the first permanent one; null when there is neither.
    const GachaInfo* getValidGachaInfo(int category) const;
    // The HTML page with the messages of the valid friend-point gacha and then the valid stone gacha.
    std::string getValidGachaMessage() const;

    // Back to empty (process-state reset).
    void clear();

private:
    friend class DataWriter;

    GachaDataManager() = default;

    std::vector<std::unique_ptr<GachaInfo>> mGachas;
};

}  // namespace Fenwaro::Data::Server
