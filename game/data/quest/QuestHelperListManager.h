#pragma once

namespace Fenwaro::Data::Server {

// Owns the interruption file of the helper-list answer; on resume it puts the helpers back into the
// friend list before the quest is restored, since the quest's helper is looked up there. Holds no
// state. A process-lifetime singleton; main thread only.
class QuestHelperListManager {
public:
    static QuestHelperListManager* getInstance();
    virtual ~QuestHelperListManager() = default;

    bool isExistsInterruptionData() const;
    // True when the file is gone, also when it was never there.
    bool removeInterruptionData() const;
    // Applies the saved helper-list answer; false when it cannot be read, is empty or does not decode.
    bool loadInterruptionData();

private:
    QuestHelperListManager() = default;
};

}  // namespace Fenwaro::Data::Server
