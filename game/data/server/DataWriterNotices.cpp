// The data writer's operations for the notices and the gacha line-up.
#include "game/data/server/AppendRecords.h"
#include "game/data/server/DataWriter.h"
#include "game/data/server/GachaDataManager.h"
#include "game/data/server/NotificationDataManager.h"
#include "keltra/services/ValueHelper.h"

namespace Fenwaro::Data::Server {

using engine::ValueMap;
using Keltra::ValueHelper;

// An answer without `data` leaves both lists and both texts empty, since each value is looked up
// from that one map.
void DataWriter::updateNotificationData(const ValueMap& response) {
    const ValueMap& data = ValueHelper::peekMap(response, "data");
    NotificationDataManager& notices = *NotificationDataManager::getInstance();
    // appendRecords adds to what is there, so the list is emptied first or each answer would
    // repeat the notices. Clearing destroys the old records, and pointers into them end here.
    notices.mNotifications.clear();
    appendRecords(notices.mNotifications, ValueHelper::peekVector(data, "notifications"),
                  &NotificationInfo::createWithValueMap);
    notices.mLoginBonusMessage =
        ValueHelper::getString(ValueHelper::peekMap(data, "login_bonus"), "message", "");
    notices.mHelpMessage = ValueHelper::getString(ValueHelper::peekMap(data, "help_status"), "message", "");
    notices.mMaintenanceNotifications.clear();
    // Readers of this list dereference entries unchecked, so the null createWithValueMap gives for
    // a notice without an id must not be stored.
    appendRecords(notices.mMaintenanceNotifications,
                  ValueHelper::peekVector(data, "maintenance_notifications"),
                  &MaintenanceNotificationInfo::createWithValueMap);
}

// Pointers from getValidGachaInfo must not be kept across this call, which destroys the records
// they point to.
void DataWriter::updateGachaData(const ValueMap& response) {
    auto& gachas = GachaDataManager::getInstance()->mGachas;
    gachas.clear();
    appendRecords(gachas, ValueHelper::peekVector(ValueHelper::peekMap(response, "data"), "gachas"),
                  &constructRecord<GachaInfo>);
}

}  // namespace Fenwaro::Data::Server
