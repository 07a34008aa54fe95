/*
 * Tests the resource download side by handing requests straight to a Router on which a
 * ResourceSite has registered its routes. list() fetches the encrypted resource list, decrypts it
 * with the game's own key and parses the JSON, giving the entries the tests compare with the files
 * served. The second test posts fault settings to the control route and checks how the version
 * text, list and files change.
 */
#include "devserver/resources/ResourceSite.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>

#include "crypto/Blowfish.h"
#include "devserver/DevServer.h"
#include "devserver/Router.h"
#include "game/data/resources/DLResourcesPath.h"
#include "tests/support/TempDir.h"

namespace {

using devserver::ResourceSite;
namespace paths = Fenwaro::DLResourcesPath;

// The resource side's routes, called without a socket.
class ResourceSiteTest : public ::testing::Test {
protected:
    // The constructor body runs after all members are built, so mRouter is ready here although it
    // is declared after mSite.
    ResourceSiteTest() { mSite.registerRoutes(mRouter); }

    // No request body is filled in, so even the POST calls carry their settings in the query.
    devserver::Response call(const std::string& method, const std::string& path,
                             const std::string& query = {}) {
        devserver::Request req;
        req.method = method;
        req.path = path;
        req.query = query;
        devserver::Response res;
        mRouter.dispatch(req, res);
        return res;
    }
    // The served list, decrypted and parsed.
    rapidjson::Document list() {
        Blowfish cipher;
        // The key has to be set before Decrypt; it comes from the game's code, so server and
        // client must agree on it for the list to parse.
        cipher.SetKey(paths::getResourceListBFKey());
        std::string plain;
        cipher.Decrypt(plain, call("GET", "/res/reslist.dat").body);
        rapidjson::Document doc;
        doc.Parse(plain.data(), plain.size());
        EXPECT_FALSE(doc.HasParseError());
        return doc;
    }
    // Returns a pointer into the caller's document, valid only while that document lives
    // unchanged, or null when no entry has the name.
    const rapidjson::Value* entry(const rapidjson::Value& entries, const std::string& name) {
        for (const auto& e : entries.GetArray())
            if (e["file_name"].GetString() == name) return &e;
        return nullptr;
    }

    fwtest::TempDir mData{"fw-ressite"};
    ResourceSite mSite{mData.path(), [] { return std::string("http://host"); }};
    devserver::Router mRouter;
};

TEST_F(ResourceSiteTest, EveryListedFileIsServedAtItsAddressWithItsDigest) {
    EXPECT_EQ(call("GET", "/res/reslist.ver").body, mSite.versionText());
    rapidjson::Document doc = list();
    ASSERT_TRUE(doc.IsObject());
    const auto& entries = doc["list"];
    ASSERT_EQ(entries.Size(), mSite.files().size());
    // Creatures 1..40 stand in without master data: 40 pictures, one atlas with its plist, 5 backgrounds.
    EXPECT_EQ(entries.Size(), 40u + 2u + 5u);
    for (const auto& e : entries.GetArray()) {
        const std::string name = e["file_name"].GetString();
        SCOPED_TRACE(name);
        const std::string url = e["url"].GetString();
        // Built from the entry's type with the game's own path function, so a server that laid out
        // its folders differently from the client would fail here.
        const std::string path = "/" + paths::getRootPathWithType(e["type"].GetInt()) + "/" + name;
        EXPECT_EQ(url, "http://host" + path);
        const devserver::Response file = call("GET", path);
        EXPECT_EQ(file.status, 200);
        EXPECT_EQ(devserver::md5Hex(file.body), e["version"].GetString());
    }
    EXPECT_EQ(call("GET", "/res/zelvak/mons_0041.png").status, 404);
}

TEST_F(ResourceSiteTest, SwitchesFromTheControlRoute) {
    const std::string before = mSite.versionText();
    // Sets several faults in one call: names separated by commas form a list, and ..%2Fx decodes
    // to ../x, a file name that climbs out of its folder.
    ASSERT_EQ(call("POST", "/_devserver/resources",
                   "upper_case=1&missing=mons_0001.png&empty_url=mons_0002.png,mons_0003.png&climbing=..%2Fx&"
                   "wrong_digest=mons_0004.png&delay_ms=5")
                  .body,
              "ok");
    EXPECT_NE(mSite.versionText(), before) << "a fault shows as a new list";
    EXPECT_EQ(mSite.faults().fileDelay.count(), 5);

    rapidjson::Document doc = list();
    const auto& entries = doc["list"];
    const std::string digest = entry(entries, "mons_0005.png")->FindMember("version")->value.GetString();
    EXPECT_TRUE(std::none_of(digest.begin(), digest.end(), [](char c) { return std::islower(c); }));
    EXPECT_EQ(call("GET", "/res/zelvak/mons_0001.png").status, 404);
    EXPECT_STREQ((*entry(entries, "mons_0002.png"))["url"].GetString(), "");
    EXPECT_STREQ((*entry(entries, "mons_0003.png"))["url"].GetString(), "");
    // The climbing name has to reach the list unaltered, as an additional entry.
    ASSERT_NE(entry(entries, "../x"), nullptr);
    const auto& wrong = *entry(entries, "mons_0004.png");
    std::string served = devserver::md5Hex(call("GET", "/res/zelvak/mons_0004.png").body);
    // The upper_case fault is still on, so the listed digest is in capitals. Without this
    // conversion the two would differ by case alone, and the check would pass even if the digest
    // were right.
    for (char& c : served)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(served, wrong["version"].GetString());

    call("POST", "/_devserver/resources", "not_object=1");
    // The list still decrypts and parses, but its root is now an array instead of an object.
    EXPECT_TRUE(list().IsArray());
    call("POST", "/_devserver/resources", "version=v1");
    // A version given by hand replaces the text that the site would otherwise report.
    EXPECT_EQ(call("GET", "/res/reslist.ver").body, "v1");
}

}  // namespace
