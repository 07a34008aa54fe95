/*
 * Keeps the server's notices and picks by the clock which to show: all news already started,
 * joined into a page, but a single maintenance notice.
 */
#include "game/data/server/NotificationDataManager.h"

#include "engine/base/Clock.h"
#include "engine/base/ProcessState.h"
#include "game/data/server/NoticePage.h"

namespace Fenwaro::Data::Server {

namespace {
void reset() {
    NotificationDataManager::getInstance()->clear();
}
engine::ResetOnTestStart gReset{"NotificationDataManager", &reset};
}  // namespace

NotificationDataManager* NotificationDataManager::getInstance() {
    static NotificationDataManager instance;
    return &instance;
}

// Assigning a fresh object resets every field, including ones added later, and destroys the held
// notices.
void NotificationDataManager::clear() {
    *this = NotificationDataManager();
}

std::string NotificationDataManager::getValidNotification() const {
    const std::int64_t now = engine::clock().epochSeconds();
    NoticePage page;
    // Walks backwards because the list is in server order: with A, B and C starting at 50, 100 and
    // 200 and now = 100, the page shows B, then A.
    for (auto it = mNotifications.rbegin(); it != mNotifications.rend(); ++it)
        if ((*it)->getDeliveryStartDate() <= now) page.addParagraph((*it)->getMessage());
    return page.finish();
}

const MaintenanceNotificationInfo* NotificationDataManager::getValidMaintenanceNotificationInfo() const {
    const std::int64_t now = engine::clock().epochSeconds();
    for (const auto& notice : mMaintenanceNotifications)
        if (notice->isDelivered(now)) return notice.get();
    return nullptr;
}

}  // namespace Fenwaro::Data::Server
