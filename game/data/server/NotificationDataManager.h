#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/server/MaintenanceNotificationInfo.h"
#include "game/data/server/NotificationInfo.h"

namespace Fenwaro::Data::Server {

class DataWriter;

// The server's notices: the help and login-bonus texts, the news notices of the home page and the
// maintenance notices the menu shows in a dialog, each list in server order. Rebuilt by every user
// status through DataWriter. A process-lifetime singleton; main thread only.
class NotificationDataManager {
public:
    static NotificationDataManager* getInstance();

    const std::string& getHelpMessage() const { return mHelpMessage; }
    const std::string& getLoginBonusMessage() const { return mLoginBonusMessage; }
    const std::vector<std::unique_ptr<NotificationInfo>>& getNotificationInfoList() const {
        return mNotifications;
    }
    const std::vector<std::unique_ptr<MaintenanceNotificationInfo>>& getMaintenanceNotificationInfoList()
        const {
        return mMaintenanceNotifications;
    }

    // The HTML page of the notices delivered by now (the engine clock), the latest received first.
    std::string getValidNotification() const;
    // The first maintenance notice in list order whose delivery window holds now, or null.
    const MaintenanceNotificationInfo* getValidMaintenanceNotificationInfo() const;

    // Back to empty (process-state reset).
    void clear();

private:
    friend class DataWriter;

    NotificationDataManager() = default;

    std::string mHelpMessage;
    std::string mLoginBonusMessage;
    std::vector<std::unique_ptr<NotificationInfo>> mNotifications;
    std::vector<std::unique_ptr<MaintenanceNotificationInfo>> mMaintenanceNotifications;
};

}  // namespace Fenwaro::Data::Server
