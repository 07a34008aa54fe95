/*
 * Checks what the client wraps around a request: the names used for network states, and the header
 * and data maps of a packed envelope. The envelope is packed, decoded again and compared map by
 * map, so an added or renamed header field fails just like a changed value.
 */
#include "game/api/RequestEnvelope.h"

#include <gtest/gtest.h>

#include "engine/platform/HostBridge.h"
#include "engine/storage/SettingsStore.h"
#include "game/data/preferences/PreferenceManager.h"
#include "keltra/services/MsgpackHelper.h"
#include "keltra/services/ValueHelper.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Value;
using engine::ValueMap;
using namespace Fenwaro::API;
namespace host = engine::host;

TEST(RequestEnvelopeTest, NetworkStateNames) {
    // Codes 0 to 4 have names of their own; 5 and -1 test the values just outside that range,
    // which share one name.
    const std::pair<int, const char*> cases[] = {{0, "Disconnect"}, {1, "Mobile3G"}, {2, "Wifi"},
                                                 {3, "LTE"},        {4, "Wimax"},    {5, "Unknown"},
                                                 {-1, "Unknown"}};
    for (const auto& [code, name] : cases)
        EXPECT_STREQ(networkStateName(code), name) << code;
}

// A host that answers nothing: the platform's defaults go into the header, and the envelope packs.
TEST(RequestEnvelopeTest, WithoutHostAnswersOrAStoredUserTheHeaderHoldsTheDefaults) {
    fwtest::TempDir dir("fw-envelope");
    // Settings in a fresh folder hold no user, hence the -1 and the empty session id expected
    // below.
    engine::SettingsStore::getInstance().setFilePath(dir / "settings.json");

    const std::string body = packRequestEnvelope(Value(ValueMap{{"a", 1}}));
    const Value decoded = Keltra::MsgpackHelper::decode(body.data(), body.size());
    ASSERT_EQ(decoded.getType(), Value::Type::Map);
    const ValueMap& envelope = decoded.asValueMap();
    EXPECT_EQ(envelope.size(), 2u);
    EXPECT_EQ(Keltra::ValueHelper::getMap(envelope, "data"), (ValueMap{{"a", 1}}));
    EXPECT_EQ(Keltra::ValueHelper::getMap(envelope, "header"),
              (ValueMap{{"user_id", -1},
                        {"session_id", ""},
                        {"app_version", ""},
                        {"device", "OS(Android[]), , NetworkState(Disconnect)"}}));
}

}  // namespace
