/*
 * Chooses the gacha offered now for a category and joins the chosen messages into one page. The
 * choice is made afresh on each call from the clock and the stored list, so it can change without
 * a new server answer.
 */
#include "game/data/server/GachaDataManager.h"

#include "engine/base/Clock.h"
#include "engine/base/ProcessState.h"
#include "game/data/server/NoticePage.h"

namespace Fenwaro::Data::Server {

namespace {
void reset() {
    GachaDataManager::getInstance()->clear();
}
engine::ResetOnTestStart gReset{"GachaDataManager", &reset};
}  // namespace

GachaDataManager* GachaDataManager::getInstance() {
    static GachaDataManager instance;
    return &instance;
}

void GachaDataManager::clear() {
    mGachas.clear();
}

// With now = 100, a timed gacha running from 50 to 100 wins even when a permanent one of the
// category stands earlier in the list.
const GachaInfo* GachaDataManager::getValidGachaInfo(int category) const {
    const std::int64_t now = engine::clock().epochSeconds();
    for (const auto& gacha : mGachas)
        if (gacha->getCategory() == category && !gacha->isPermanent() && gacha->isInTerm(now))
            return gacha.get();
    for (const auto& gacha : mGachas)
        if (gacha->getCategory() == category && gacha->isPermanent()) return gacha.get();
    return nullptr;
}

std::string GachaDataManager::getValidGachaMessage() const {
    NoticePage page;
    // A category without a valid gacha adds no paragraph.
    for (const int category : {Constants::GachaType::FriendPoint, Constants::GachaType::ZelvakStone})
        if (const GachaInfo* gacha = getValidGachaInfo(category)) page.addParagraph(gacha->getMessage());
    return page.finish();
}

}  // namespace Fenwaro::Data::Server
