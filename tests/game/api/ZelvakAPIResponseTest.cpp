/*
 * Builds MessagePack bodies from engine values, wraps them in an HttpResponse and checks what the
 * reading functions make of them. The status and message come out of the body's header, while the
 * maintenance and version-up flags follow the HTTP code, so the cases let the two disagree on
 * purpose. Whatever cannot be read has a fixed result: -1 for the status, an empty string for the
 * message, an empty map for the body.
 */
#include "game/api/ZelvakAPIResponse.h"

#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <string>

#include "engine/net/HttpResponse.h"
#include "keltra/services/MsgpackHelper.h"
#include "keltra/services/ValueHelper.h"

namespace {

using engine::HttpResponse;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using namespace Fenwaro::API;

std::string pack(const Value& v) {
    msgpack::sbuffer buffer;
    Keltra::MsgpackHelper::convertValueToMsgpackSBuffer(v, buffer);
    // The length goes along with the pointer because packed bytes may contain zeros, which would
    // end a plain C string early.
    return {buffer.data(), buffer.size()};
}

HttpResponse response(long status, std::string body) {
    return HttpResponse(nullptr, status >= 200 && status < 300, status, std::move(body), "");
}

TEST(ZelvakAPIResponseTest, HeaderStatusAndMessageFallBackForEveryOtherShape) {
    const std::string full = pack(ValueMap{
        {"header", ValueMap{{"status", 200}, {"error_message", "エラーです"}}},
        {"data", ValueMap{{"x", 1}}},
    });
    struct Case {
        const char* name;
        std::string body;
        int status;
        std::string message;
    };
    // The fractional 401.9 comes back as 401, cut and not rounded, while the text "401" is not
    // parsed and falls back to -1.
    const Case cases[] = {
        {"a whole answer", full, 200, "エラーです"},
        {"an empty body", "", -1, ""},
        {"a truncated body", full.substr(0, full.size() / 2), -1, ""},
        {"not MessagePack", "<html>502</html>", -1, ""},
        {"an array at the top", pack(ValueVector{Value(1), Value(2)}), -1, ""},
        {"a header that is not a map", pack(ValueMap{{"header", 5}}), -1, ""},
        {"an empty header", pack(ValueMap{{"header", ValueMap{}}}), -1, ""},
        {"a fractional status and a numeric message",
         pack(ValueMap{{"header", ValueMap{{"status", 401.9}, {"error_message", 0}}}}), 401, ""},
        {"a status written as text", pack(ValueMap{{"header", ValueMap{{"status", "401"}}}}), -1, ""},
        {"a map key that is not a string", std::string("\x81\x01\x02", 3), -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // HTTP 500 goes with every body, so the 200 expected for the whole answer can only have
        // come from the header.
        HttpResponse r = response(500, c.body);
        EXPECT_EQ(getZelvakAPIStatusCodeFromResponse(&r), c.status);
        EXPECT_EQ(getErrorMessageFromResponse(&r), c.message);
    }
    HttpResponse whole = response(200, full);
    const ValueMap map = convertResponseToValueMap(&whole);
    EXPECT_EQ(Keltra::ValueHelper::getMap(map, "data"), (ValueMap{{"x", 1}}));
    HttpResponse array = response(200, pack(ValueVector{Value(1)}));
    EXPECT_TRUE(convertResponseToValueMap(&array).empty());
}

TEST(ZelvakAPIResponseTest, NullResponseReadsAsNothing) {
    EXPECT_TRUE(convertResponseToValueMap(nullptr).empty());
    EXPECT_EQ(getZelvakAPIStatusCodeFromResponse(nullptr), -1);
    EXPECT_EQ(getErrorMessageFromResponse(nullptr), "");
    EXPECT_FALSE(isMaintenance(nullptr));
    EXPECT_FALSE(isVersionUp(nullptr));
}

TEST(ZelvakAPIResponseTest, MaintenanceAndVersionUpReadTheHttpCodeOnly) {
    // Every case carries this body, so a flag read from the header would turn true for HTTP 200 as
    // well.
    const std::string saysMaintenance = pack(ValueMap{{"header", ValueMap{{"status", 503}}}});
    struct Case {
        long http;
        bool maintenance, versionUp;
    };
    for (const Case c : {Case{503, true, false}, Case{409, false, true}, Case{200, false, false},
                         Case{500, false, false}, Case{0, false, false}}) {
        HttpResponse r = response(c.http, saysMaintenance);
        EXPECT_EQ(isMaintenance(&r), c.maintenance) << c.http;
        EXPECT_EQ(isVersionUp(&r), c.versionUp) << c.http;
    }
}

}  // namespace
