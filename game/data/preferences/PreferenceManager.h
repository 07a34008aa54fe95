#pragma once

#include <string>

namespace Fenwaro::Data::Local {

// The game's small persistent values (account identity and session, resource-list version, terms
// acceptance, tutorial progress, won battles, review flag) in the engine's settings store. It keeps no
// state: getters read the store, and every setter writes its key and flushes the store before returning.
// A missing value, or one of another kind, reads as the default. Values are never logged. Main thread.
class PreferenceManager {
public:
    // Stored keys, spelled as on devices already in use.
    static constexpr const char* kUserIdKey = "user_id";
    static constexpr const char* kUserUuidKey = "user_uuid";
    static constexpr const char* kSessionIdKey = "session_id";
    static constexpr const char* kResourceListVersionKey = "reslist_ver";
    static constexpr const char* kAgreeUserPolicyKey = "agree_user_policy";
    static constexpr const char* kTutorialProgressKey = "turorial_progress";
    static constexpr const char* kBattleWinCountKey = "battle_win_count";
    static constexpr const char* kAlreadyReviewedKey = "already_review_flag";

    static PreferenceManager* getInstance();

    // -1 before an account exists.
    int getUserID() const;
    std::string getUserUUID() const;
    std::string getSessionID() const;
    std::string getResourceListVersion() const;
    bool isAgreeUserPolicy() const;
    // 0 for a new player, 9 once the tutorial is finished.
    int getTutorialProgressFlag() const;
    int getBattleWinCount() const;
    bool getIsAlreadyReviewed() const;

    // Each returns whether the change reached the disk (a failure is logged).
    bool saveUserID(int userId);
    bool saveUserUUID(const std::string& uuid);
    bool saveSessionID(const std::string& sessionId);
    bool saveResourceListVersion(const std::string& version);
    bool saveAgreeUserPolicy(bool agreed);
    bool saveTutorialProgressFlag(int flag);
    bool saveBattleWinCount(int count);
    bool saveIsAlreadyReviewed(bool reviewed);

private:
    PreferenceManager() = default;
    bool flush(const char* key);
};

}  // namespace Fenwaro::Data::Local
