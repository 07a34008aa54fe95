/*
 * Gives typed access to a handful of settings kept under fixed keys in the shared settings store.
 * Getters read the store directly and name the value that stands for a missing key; the manager
 * caches nothing itself. Savers first set the value in the store and then flush, so their result
 * tells whether the write to disk worked, not whether the value was accepted.
 */
#include "game/data/preferences/PreferenceManager.h"

#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"

namespace Fenwaro::Data::Local {

namespace {

engine::SettingsStore& store() {
    return engine::SettingsStore::getInstance();
}

}  // namespace

PreferenceManager* PreferenceManager::getInstance() {
    static PreferenceManager instance;
    return &instance;
}

int PreferenceManager::getUserID() const {
    // -1 means that no user id has been stored.
    return store().getInt(kUserIdKey, -1);
}

std::string PreferenceManager::getUserUUID() const {
    // A missing key and a stored empty string look the same to the caller.
    return store().getString(kUserUuidKey, "");
}

std::string PreferenceManager::getSessionID() const {
    return store().getString(kSessionIdKey, "");
}

std::string PreferenceManager::getResourceListVersion() const {
    return store().getString(kResourceListVersionKey, "");
}

bool PreferenceManager::isAgreeUserPolicy() const {
    return store().getBool(kAgreeUserPolicyKey, false);
}

int PreferenceManager::getTutorialProgressFlag() const {
    return store().getInt(kTutorialProgressKey, 0);
}

int PreferenceManager::getBattleWinCount() const {
    return store().getInt(kBattleWinCountKey, 0);
}

bool PreferenceManager::getIsAlreadyReviewed() const {
    return store().getBool(kAlreadyReviewedKey, false);
}

bool PreferenceManager::saveUserID(int userId) {
    // Set before the flush, which writes what the store holds by then; in the other order the new
    // value would miss this write.
    store().setInt(kUserIdKey, userId);
    return flush(kUserIdKey);
}

bool PreferenceManager::saveUserUUID(const std::string& uuid) {
    store().setString(kUserUuidKey, uuid);
    return flush(kUserUuidKey);
}

bool PreferenceManager::saveSessionID(const std::string& sessionId) {
    store().setString(kSessionIdKey, sessionId);
    return flush(kSessionIdKey);
}

bool PreferenceManager::saveResourceListVersion(const std::string& version) {
    store().setString(kResourceListVersionKey, version);
    return flush(kResourceListVersionKey);
}

bool PreferenceManager::saveAgreeUserPolicy(bool agreed) {
    store().setBool(kAgreeUserPolicyKey, agreed);
    return flush(kAgreeUserPolicyKey);
}

bool PreferenceManager::saveTutorialProgressFlag(int flag) {
    // Stored as given, replacing the old number; nothing is merged with earlier progress.
    store().setInt(kTutorialProgressKey, flag);
    return flush(kTutorialProgressKey);
}

bool PreferenceManager::saveBattleWinCount(int count) {
    // The total, not an increment: to count a win the caller reads the count, adds one and saves
    // the sum.
    store().setInt(kBattleWinCountKey, count);
    return flush(kBattleWinCountKey);
}

bool PreferenceManager::saveIsAlreadyReviewed(bool reviewed) {
    store().setBool(kAlreadyReviewedKey, reviewed);
    return flush(kAlreadyReviewedKey);
}

// The key serves the warning alone, as the store's flush takes none. If saving the user id fails
// and saving the session id then succeeds, that second flush carries both.
bool PreferenceManager::flush(const char* key) {
    if (store().flush()) return true;
    // The value stays in memory and goes out with the next successful flush.
    engine::log(engine::LogLevel::Warning,
                std::string("Preferences: ") + key + " could not be written to disk");
    // The getters already return the new value at this point, so false means it could be lost when
    // the process ends before a later flush succeeds.
    return false;
}

}  // namespace Fenwaro::Data::Local
