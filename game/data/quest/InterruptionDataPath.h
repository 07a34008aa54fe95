#pragma once

#include <string>

namespace Fenwaro::InterruptionDataPath {

// The files that let a battle survive a restart of the app, relative to the writable directory, and
// the Blowfish key of all three. Every reader and writer of these files takes the key from getBFKey.

// The quest-start answer's body as received (data form).
inline constexpr const char* QuestDataPath = "idp/qd.dat";
// The helper-list answer's body as received (data form).
inline constexpr const char* QuestHelperListDataPath = "idp/qhld.dat";
// The battle progress as compact JSON (padded string form).
inline constexpr const char* ProgressDataPath = "idp/pd.dat";

// 16 characters, joined from two pieces when asked for and never kept whole; FENWARO_INTERRUPTION_KEY
// replaces it for tests. Never log it.
std::string getBFKey();

}  // namespace Fenwaro::InterruptionDataPath
