#pragma once

namespace Fenwaro::API {
class ZelvakAPIRequestListener;
}

namespace Fenwaro::Scenes::Quest {

// Sends the continue request of a lost battle; the answer goes to the listener with the tag. The
// endpoint implements it; tests use a fake.
class QuestContinueRequester {
public:
    virtual ~QuestContinueRequester() = default;
    // False when the request could not be sent.
    virtual bool requestQuestContinue(API::ZelvakAPIRequestListener* listener, int tag) = 0;
};

}  // namespace Fenwaro::Scenes::Quest
