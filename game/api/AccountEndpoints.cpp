/*
 * Sends the account calls and, for migration, creation and login, stores what a success brings:
 * the user id, the UUID or the session id. Each request refuses while its own call is pending and
 * otherwise passes its data on for sending. The plain calls leave the answer to the writer steps
 * named in their constructors, while those three handle success themselves and write to
 * PreferenceManager. They store first and tell the caller afterwards, so a callback that starts
 * the next call finds the new values in place.
 */
#include "game/api/AccountEndpoints.h"

#include <utility>

#include "engine/base/ProcessState.h"
#include "game/api/ZelvakAPIRequester.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/server/DataWriter.h"
#include "keltra/services/PlatformUtils.h"
#include "keltra/services/ValueHelper.h"

namespace Fenwaro::API {

using Data::Local::PreferenceManager;
using Data::Server::DataWriter;
using engine::ValueMap;
using Keltra::ValueHelper;

namespace {

// Saved as the tutorial progress flag after a migration; UserCreate leaves that flag alone.
constexpr int kTutorialFinished = 9;

// `data`/`user`/`id`, -1 when missing.
int answeredUserId(const engine::HttpResponse* response) {
    // An answer of {"data": {"user": {"id": 42}}} gives 42. Both callers treat -1 as a failed
    // call, even though the request itself succeeded.
    const ValueMap body = decodeResponse(response);
    return ValueHelper::getInt(ValueHelper::peekMap(ValueHelper::peekMap(body, "data"), "user"), "id", -1);
}

}  // namespace

CouponConsume::CouponConsume() : ZelvakAPIEndpoint("coupon/consume", {&DataWriter::updateCommonUserData}) {}

bool CouponConsume::request(ZelvakAPIRequestListener* listener, int tag, const std::string& coupon) {
    if (isPending()) return false;
    return send(listener, tag, ValueMap{{"coupon", coupon}});
}

DataMigrationConfirm::DataMigrationConfirm() : ZelvakAPIEndpoint("data_migration/confirm", {}) {}

bool DataMigrationConfirm::request(ZelvakAPIRequestListener* listener, int tag, int userId,
                                   const std::string& code) {
    if (isPending()) return false;
    return send(listener, tag, ValueMap{{"user_id", userId}, {"code", code}});
}

DataMigrationIssue::DataMigrationIssue()
    : ZelvakAPIEndpoint("data_migration/issue", {&DataWriter::updateCommonUserData}) {}

bool DataMigrationIssue::request(ZelvakAPIRequestListener* listener, int tag) {
    if (isPending()) return false;
    return send(listener, tag, ValueMap{});
}

DataMigrationMigrate::DataMigrationMigrate() : ZelvakAPIEndpoint("data_migration/migrate", {}) {}

bool DataMigrationMigrate::request(ZelvakAPIRequestListener* listener, int tag, int userId,
                                   const std::string& code) {
    if (isPending()) return false;
    std::string uuid = Keltra::PlatformUtils::generateUUID();
    // The UUID becomes a member only once the request is accepted, so a refused one leaves mUUID
    // as it was. It is kept because the success handler stores this value and does not read one
    // from the answer.
    if (!send(listener, tag, ValueMap{{"user_id", userId}, {"code", code}, {"uuid", uuid}})) return false;
    mUUID = std::move(uuid);
    return true;
}

void DataMigrationMigrate::onAPIRequestSucceeded(int tag, engine::HttpResponse* response) {
    if (!isPending()) return;
    const int userId = answeredUserId(response);
    // A moved-from string has an unspecified value, hence the clear below. With the UUID in a
    // local, a new request made from the caller's callback can set the member without disturbing
    // this one.
    const std::string uuid = std::move(mUUID);
    mUUID.clear();
    ZelvakAPIRequestListener* caller = takeCaller();
    // Without an id nothing is saved, so the device keeps the user id and UUID it already had.
    if (userId == -1) {
        if (caller) caller->onAPIRequestFailed(tag, response);
        return;
    }
    auto* prefs = PreferenceManager::getInstance();
    prefs->saveUserID(userId);
    prefs->saveUserUUID(uuid);
    prefs->saveTutorialProgressFlag(kTutorialFinished);
    if (caller) caller->onAPIRequestSucceeded(tag, response);
}

UserCreate::UserCreate() : ZelvakAPIEndpoint("user/create", {}) {}

bool UserCreate::request(ZelvakAPIRequestListener* listener, int tag, const std::string& name,
                         const std::string& introduce, int zelvakId) {
    if (isPending()) return false;
    std::string uuid = Keltra::PlatformUtils::generateUUID();
    // The fields travel one level deeper than in the other calls, inside `initial_user_data`.
    const ValueMap initial{{"name", name}, {"introduce", introduce}, {"uuid", uuid}, {"zelvak_id", zelvakId}};
    if (!send(listener, tag, ValueMap{{"initial_user_data", initial}})) return false;
    mUUID = std::move(uuid);
    return true;
}

void UserCreate::onAPIRequestSucceeded(int tag, engine::HttpResponse* response) {
    if (!isPending()) return;
    const int userId = answeredUserId(response);
    ZelvakAPIRequestListener* caller = takeCaller();
    if (userId == -1) {
        if (caller) caller->onAPIRequestFailed(tag, response);
        return;
    }
    auto* prefs = PreferenceManager::getInstance();
    prefs->saveUserID(userId);
    // mUUID still belongs to this call here. The caller could replace it by starting another
    // request, but it is told only after the save.
    prefs->saveUserUUID(mUUID);
    if (caller) caller->onAPIRequestSucceeded(tag, response);
}

// The reset drops both the pending state and the caller, so a late success is ignored and a late
// failure finds nobody to tell. Capturing `this` works because the one instance is a
// function-local static.
UserLogin::UserLogin() {
    engine::ProcessState::registerReset("api-endpoint:user/login", [this] {
        mPending = false;
        mCaller = nullptr;
    });
}

// Refuses a null listener as well as a second login while one is pending. The state is set only
// after the requester accepts, so a refusal leaves the object ready for another try.
bool UserLogin::request(LoginAPIListener* listener, int tag) {
    if (mPending || !listener) return false;
    const ValueMap data{{"uuid", PreferenceManager::getInstance()->getUserUUID()}};
    if (!requestZelvakAPI(this, tag, "user/login", data)) return false;
    mPending = true;
    mCaller = listener;
    return true;
}

// Ends the pending call and gives up the caller in one step, before any callback runs, so a
// listener may request a new login from inside it. Returns null when the caller was forgotten or
// there was none.
LoginAPIListener* UserLogin::takeCaller() {
    mPending = false;
    return std::exchange(mCaller, nullptr);
}

// Only the listener that started the login can withdraw itself. mPending stays set, so a new
// request is still refused until the answer arrives.
void UserLogin::forgetCaller(LoginAPIListener* listener) {
    if (listener && mCaller == listener) mCaller = nullptr;
}

void UserLogin::onAPIRequestSucceeded(int tag, engine::HttpResponse* response) {
    if (!mPending) return;
    const ValueMap body = decodeResponse(response);
    const ValueMap& data = ValueHelper::peekMap(body, "data");
    const auto session = data.find("session_id");
    // A value of another type counts as no session: with `session_id` sent as the number 123, the
    // id becomes "" and the login fails.
    const std::string sessionId =
        session != data.end() && session->second.getType() == engine::Value::Type::String
            ? session->second.asString()
            : std::string();
    // Saved before the caller is told, because makeRequestHeader reads the session from the
    // preferences and a call repeated in onLoginSucceeded must carry the new one.
    PreferenceManager::getInstance()->saveSessionID(sessionId);
    LoginAPIListener* caller = takeCaller();
    if (!caller) return;
    if (sessionId.empty())
        caller->onLoginFailed(tag, response);
    else
        caller->onLoginSucceeded(tag, response);
}

// Needs no pending check, as takeCaller returns null when no login is waiting. The stored session
// id is not changed.
void UserLogin::onAPIRequestFailed(int tag, engine::HttpResponse* response) {
    if (LoginAPIListener* caller = takeCaller()) caller->onLoginFailed(tag, response);
}

// An authentication failure of the login itself is reported as an ordinary login failure; no
// further login is started from here.
void UserLogin::onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) {
    if (LoginAPIListener* caller = takeCaller()) caller->onLoginFailed(tag, response);
}

UserProfile::UserProfile()
    : ZelvakAPIEndpoint("user/profile", {&DataWriter::updateCommonUserData, &DataWriter::updateUserData}) {}

bool UserProfile::request(ZelvakAPIRequestListener* listener, int tag, const std::string& name,
                          const std::string& introduce) {
    if (isPending()) return false;
    return send(listener, tag, ValueMap{{"name", name}, {"introduce", introduce}});
}

UserStatus::UserStatus()
    : ZelvakAPIEndpoint("user/status",
                        {&DataWriter::updateCommonUserData, &DataWriter::updateUserData,
                         &DataWriter::updateUserZelvakData, &DataWriter::updateUserPartyData,
                         &DataWriter::updateUserFriendData, &DataWriter::updateZelvakDiscoverData,
                         &DataWriter::updateDungeonStatusData, &DataWriter::updateSPDungeonData,
                         &DataWriter::updateUserMailData, &DataWriter::updateOperatorMailData,
                         &DataWriter::updateNotificationData, &DataWriter::updateGachaData}) {}

bool UserStatus::request(ZelvakAPIRequestListener* listener, int tag) {
    if (isPending()) return false;
    // Passes a null value as the data, where the other calls without parameters pass an empty map.
    return send(listener, tag, nullptr);
}

}  // namespace Fenwaro::API
