#pragma once

#include <string>

#include "game/api/LoginAPIListener.h"
#include "game/api/ZelvakAPIEndpoint.h"

// The calls about the account itself: creating and logging in, the profile, the whole user status,
// serial codes and moving an account to another device.
namespace Fenwaro::API {

class CouponConsume final : public ZelvakAPIEndpoint {
public:
    static CouponConsume* getInstance() {
        static CouponConsume instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, const std::string& coupon);

private:
    CouponConsume();
};

// Forwards the outcome without applying anything.
class DataMigrationConfirm final : public ZelvakAPIEndpoint {
public:
    static DataMigrationConfirm* getInstance() {
        static DataMigrationConfirm instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int userId, const std::string& code);

private:
    DataMigrationConfirm();
};

class DataMigrationIssue final : public ZelvakAPIEndpoint {
public:
    static DataMigrationIssue* getInstance() {
        static DataMigrationIssue instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag);

private:
    DataMigrationIssue();
};

// Takes over another device's account under a new UUID. A success carrying the account's id stores the
// id and the UUID and marks the tutorial finished; one without an id is a failure.
class DataMigrationMigrate final : public ZelvakAPIEndpoint {
public:
    static DataMigrationMigrate* getInstance() {
        static DataMigrationMigrate instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int userId, const std::string& code);
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;

private:
    DataMigrationMigrate();
    void onCallAbandoned() override { mUUID.clear(); }

    std::string mUUID;  // sent with the pending request
};

// Creates the account under a new UUID. A success carrying the new id stores the id and the UUID; one
// without an id is a failure and stores nothing.
class UserCreate final : public ZelvakAPIEndpoint {
public:
    static UserCreate* getInstance() {
        static UserCreate instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, const std::string& name,
                 const std::string& introduce, int zelvakId);
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;

private:
    UserCreate();

    std::string mUUID;  // sent with the pending request
};

// Logs in with the stored UUID. Whatever the answer, the session id it carries (a string, or "")
// replaces the stored one; an empty one is a login failure.
class UserLogin final : public ZelvakAPIRequestListener {
public:
    static UserLogin* getInstance() {
        static UserLogin instance;
        return &instance;
    }
    UserLogin(const UserLogin&) = delete;
    UserLogin& operator=(const UserLogin&) = delete;

    bool request(LoginAPIListener* listener, int tag);
    bool isPending() const { return mPending; }
    // A caller that goes away first: the login still completes and stores the session, unheard.
    void forgetCaller(LoginAPIListener* listener);

    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;
    void onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) override;

private:
    UserLogin();
    ~UserLogin() override = default;
    LoginAPIListener* takeCaller();

    bool mPending = false;
    LoginAPIListener* mCaller = nullptr;
};

class UserProfile final : public ZelvakAPIEndpoint {
public:
    static UserProfile* getInstance() {
        static UserProfile instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, const std::string& name,
                 const std::string& introduce);

private:
    UserProfile();
};

// The whole mirror anew.
class UserStatus final : public ZelvakAPIEndpoint {
public:
    static UserStatus* getInstance() {
        static UserStatus instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag);

private:
    UserStatus();
};

}  // namespace Fenwaro::API
