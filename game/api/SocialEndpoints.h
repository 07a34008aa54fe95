#pragma once

#include "game/api/ZelvakAPIEndpoint.h"

// Friends, the quest's helper candidates and the mail box. The mail calls remember the mail id of their
// latest request (also one the requester refused) and apply it on success.
namespace Fenwaro::API {

class FriendsAccept final : public ZelvakAPIEndpoint {
public:
    static FriendsAccept* getInstance() {
        static FriendsAccept instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int mailId, bool accept);

private:
    FriendsAccept();
    void updateData(const engine::ValueMap& response) override;

    int mMailId = -1;
};

// A success saves the answer's body as the helper list's interruption file before applying it.
class FriendsAvailable final : public ZelvakAPIEndpoint {
public:
    static FriendsAvailable* getInstance() {
        static FriendsAvailable instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int dungeonId, int stageId);

private:
    FriendsAvailable();
};

class FriendsDelete final : public ZelvakAPIEndpoint {
public:
    static FriendsDelete* getInstance() {
        static FriendsDelete instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int friendUserId);

private:
    FriendsDelete();
};

class FriendsRequest final : public ZelvakAPIEndpoint {
public:
    static FriendsRequest* getInstance() {
        static FriendsRequest instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int friendUserId);

private:
    FriendsRequest();
};

// The caller reads the found player from the answer itself.
class FriendsSearch final : public ZelvakAPIEndpoint {
public:
    static FriendsSearch* getInstance() {
        static FriendsSearch instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int friendUserId);

private:
    FriendsSearch();
};

class MailDelete final : public ZelvakAPIEndpoint {
public:
    static MailDelete* getInstance() {
        static MailDelete instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int mailId);

private:
    MailDelete();
    void updateData(const engine::ValueMap& response) override;

    int mMailId = -1;
};

class MailRead final : public ZelvakAPIEndpoint {
public:
    static MailRead* getInstance() {
        static MailRead instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int mailId);

private:
    MailRead();
    void updateData(const engine::ValueMap& response) override;

    int mMailId = -1;
};

}  // namespace Fenwaro::API
