/*
 * Declares one singleton for each draw or stone call. Callers fetch the instance and pass a
 * listener and a tag to its request, which returns false if that call is already pending.
 */
#pragma once

#include "game/api/ZelvakAPIEndpoint.h"

// The calls that spend stones or draw creatures.
namespace Fenwaro::API {

// Takes the same arguments as GachaPaid but is pending on its own, so one does not block the other
// here.
class GachaFree final : public ZelvakAPIEndpoint {
public:
    // Created on first use; the static's initialization is thread-safe, but later requests get no
    // locking from it.
    static GachaFree* getInstance() {
        static GachaFree instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int gachaId, int count);

private:
    // Private, so that getInstance is the only way to obtain the object and its pending state is
    // never split.
    GachaFree();
};

class GachaPaid final : public ZelvakAPIEndpoint {
public:
    static GachaPaid* getInstance() {
        static GachaPaid instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int gachaId, int count);

private:
    GachaPaid();
};

// More friend slots.
class StoneFriends final : public ZelvakAPIEndpoint {
public:
    static StoneFriends* getInstance() {
        static StoneFriends instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag);

private:
    StoneFriends();
};

// Full stamina.
class StoneStamina final : public ZelvakAPIEndpoint {
public:
    static StoneStamina* getInstance() {
        static StoneStamina instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag);

private:
    StoneStamina();
};

// More creature box slots.
class StoneZelvakBox final : public ZelvakAPIEndpoint {
public:
    static StoneZelvakBox* getInstance() {
        static StoneZelvakBox instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag);

private:
    StoneZelvakBox();
};

}  // namespace Fenwaro::API
