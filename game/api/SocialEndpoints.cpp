/*
 * Sends the friend and mail calls and updates the local data after a success. Most rely wholly on
 * the writer steps from their constructors. The calls that act on a mail also remember its id when
 * sending, because their updateData changes that mail's local entry after or between the steps.
 * The pending check protects the remembered id from being overwritten before the answer arrives.
 */
#include "game/api/SocialEndpoints.h"

#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/server/DataWriter.h"

namespace Fenwaro::API {

using Data::Server::DataWriter;
using engine::ValueMap;

namespace {

// States given to changeOperatorMailData after a mail was read or deleted.
constexpr int kOperatorMailRead = 1;
constexpr int kOperatorMailDeleted = 2;

}  // namespace

FriendsAccept::FriendsAccept()
    : ZelvakAPIEndpoint("friends/accept", {&DataWriter::updateCommonUserData, &DataWriter::updateUserData,
                                           &DataWriter::addUserFriendData}) {}

bool FriendsAccept::request(ZelvakAPIRequestListener* listener, int tag, int mailId, bool accept) {
    if (isPending()) return false;
    // Set only after the pending check: with mail 5 under way, a request for mail 8 returns false
    // and the id stays 5.
    mMailId = mailId;
    return send(listener, tag, ValueMap{{"mail_id", mailId}, {"accept", accept}});
}

// Runs the common and user data steps, removes the answered mail, then runs the friend step. The
// split at 2 depends on the constructor's order, so a step inserted there must be matched here.
// The mail is removed whether the request was accepted or declined.
void FriendsAccept::updateData(const ValueMap& response) {
    runSteps(response, 0, 2);
    DataWriter::deleteUserMailInfo(mMailId);
    runSteps(response, 2, stepCount());
}

// Like QuestStage, names an interruption data path, here the one for the helper list.
FriendsAvailable::FriendsAvailable()
    : ZelvakAPIEndpoint(
          "friends/available",
          {&DataWriter::updateCommonUserData, &DataWriter::updateUserFriendDataForFriendAvailable},
          InterruptionDataPath::QuestHelperListDataPath) {}

bool FriendsAvailable::request(ZelvakAPIRequestListener* listener, int tag, int dungeonId, int stageId) {
    if (isPending()) return false;
    return send(listener, tag, ValueMap{{"dungeon_id", dungeonId}, {"stage_id", stageId}});
}

// The removal is a writer step working from the response, so the friend's id need not be
// remembered as the mail ids are.
FriendsDelete::FriendsDelete()
    : ZelvakAPIEndpoint("friends/delete",
                        {&DataWriter::updateCommonUserData, &DataWriter::deleteUserFriendInfo}) {}

bool FriendsDelete::request(ZelvakAPIRequestListener* listener, int tag, int friendUserId) {
    if (isPending()) return false;
    return send(listener, tag, ValueMap{{"friend_user_id", friendUserId}});
}

FriendsRequest::FriendsRequest()
    : ZelvakAPIEndpoint("friends/request", {&DataWriter::updateCommonUserData}) {}

bool FriendsRequest::request(ZelvakAPIRequestListener* listener, int tag, int friendUserId) {
    if (isPending()) return false;
    return send(listener, tag, ValueMap{{"friend_user_id", friendUserId}});
}

// Only the common user data are applied; no step here handles the user that was searched for.
FriendsSearch::FriendsSearch() : ZelvakAPIEndpoint("friends/search", {&DataWriter::updateCommonUserData}) {}

bool FriendsSearch::request(ZelvakAPIRequestListener* listener, int tag, int friendUserId) {
    if (isPending()) return false;
    return send(listener, tag, ValueMap{{"friend_user_id", friendUserId}});
}

MailDelete::MailDelete() : ZelvakAPIEndpoint("mail/delete", {&DataWriter::updateCommonUserData}) {}

bool MailDelete::request(ZelvakAPIRequestListener* listener, int tag, int mailId) {
    if (isPending()) return false;
    mMailId = mailId;
    return send(listener, tag, ValueMap{{"mail_id", mailId}});
}

// The mail is marked by the remembered id once the steps have run, and it is marked as deleted
// through the same writer call that MailRead uses.
void MailDelete::updateData(const ValueMap& response) {
    runSteps(response, 0, stepCount());
    DataWriter::changeOperatorMailData(mMailId, kOperatorMailDeleted);
}

MailRead::MailRead()
    : ZelvakAPIEndpoint("mail/read", {&DataWriter::updateCommonUserData, &DataWriter::updateUserData,
                                      &DataWriter::addUserZelvakData, &DataWriter::addZelvakDiscoverData}) {}

bool MailRead::request(ZelvakAPIRequestListener* listener, int tag, int mailId) {
    if (isPending()) return false;
    mMailId = mailId;
    return send(listener, tag, ValueMap{{"mail_id", mailId}});
}

// The answer's user and creature data are applied before the mail is marked as read.
void MailRead::updateData(const ValueMap& response) {
    runSteps(response, 0, stepCount());
    DataWriter::changeOperatorMailData(mMailId, kOperatorMailRead);
}

}  // namespace Fenwaro::API
