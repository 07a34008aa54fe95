#pragma once

// Codes of the server's answers that several screens share.
namespace Fenwaro::Constants {

// The currency a gacha takes, as the server's `category`.
namespace GachaType {
enum : int { FriendPoint = 0, ZelvakStone = 1 };
}  // namespace GachaType

// An operator mail's status: unread as the server sends it, then read or deleted as this client sets it.
namespace MailStatus {
enum : int { Unread = 0, Read = 1, Deleted = 2 };
}  // namespace MailStatus

}  // namespace Fenwaro::Constants
