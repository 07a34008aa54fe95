/*
 * Sends the draws and the stone purchases. The calls fall into two groups that share their writer
 * steps, so a change to one list affects every endpoint in that group. Within a group the
 * endpoints differ by path, and each keeps its own pending state.
 */
#include "game/api/ShopEndpoints.h"

#include "game/data/server/DataWriter.h"

namespace Fenwaro::API {

using Data::Server::DataWriter;
using engine::ValueMap;

namespace {

// As a namespace-scope initializer_list, its backing array lives for the whole program, so it is
// still valid when an endpoint is first constructed.
constexpr std::initializer_list<WriterStep> kGachaSteps = {
    &DataWriter::updateCommonUserData, &DataWriter::updateUserData, &DataWriter::addUserZelvakData,
    &DataWriter::addZelvakDiscoverData};
constexpr std::initializer_list<WriterStep> kStoneSteps = {&DataWriter::updateCommonUserData,
                                                           &DataWriter::updateUserData};

}  // namespace

GachaFree::GachaFree() : ZelvakAPIEndpoint("gacha/free", kGachaSteps) {}

// The id and count are sent unchecked, so a count of 0 would go out as it is.
bool GachaFree::request(ZelvakAPIRequestListener* listener, int tag, int gachaId, int count) {
    if (isPending()) return false;
    return send(listener, tag, ValueMap{{"gacha_id", gachaId}, {"count", count}});
}

GachaPaid::GachaPaid() : ZelvakAPIEndpoint("gacha/paid", kGachaSteps) {}

bool GachaPaid::request(ZelvakAPIRequestListener* listener, int tag, int gachaId, int count) {
    if (isPending()) return false;
    return send(listener, tag, ValueMap{{"gacha_id", gachaId}, {"count", count}});
}

StoneFriends::StoneFriends() : ZelvakAPIEndpoint("stone/friends", kStoneSteps) {}

// The empty map carries no price or amount; the endpoint path alone says what is bought.
bool StoneFriends::request(ZelvakAPIRequestListener* listener, int tag) {
    if (isPending()) return false;
    return send(listener, tag, ValueMap{});
}

StoneStamina::StoneStamina() : ZelvakAPIEndpoint("stone/stamina", kStoneSteps) {}

bool StoneStamina::request(ZelvakAPIRequestListener* listener, int tag) {
    if (isPending()) return false;
    return send(listener, tag, ValueMap{});
}

StoneZelvakBox::StoneZelvakBox() : ZelvakAPIEndpoint("stone/zelvak_box", kStoneSteps) {}

bool StoneZelvakBox::request(ZelvakAPIRequestListener* listener, int tag) {
    if (isPending()) return false;
    return send(listener, tag, ValueMap{});
}

}  // namespace Fenwaro::API
