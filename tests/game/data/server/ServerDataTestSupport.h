/*
 * Turns JSON text into the engine's value maps and prepares the creature list that tests of server
 * answers rely on. A test class derives from ServerDataTest, whose constructor writes and loads
 * that list; the test then feeds answer() to a writer and reads the result through mirror(). The
 * outermost JSON value has to be an object.
 */
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "engine/base/Value.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/server/UserDataManager.h"
#include "tests/game/data/master/MasterDataTestSupport.h"

namespace server_test {

// A server answer written as JSON, as the decoder would hand it over: integers as integers, other
// numbers as doubles.
inline engine::Value toValue(const rapidjson::Value& json) {
    if (json.IsObject()) {
        engine::ValueMap map;
        for (const auto& member : json.GetObject())
            map.emplace(std::string(member.name.GetString(), member.name.GetStringLength()),
                        toValue(member.value));
        return engine::Value(std::move(map));
    }
    if (json.IsArray()) {
        engine::ValueVector vector;
        for (const auto& element : json.GetArray())
            vector.push_back(toValue(element));
        return engine::Value(std::move(vector));
    }
    if (json.IsString()) return engine::Value(std::string(json.GetString(), json.GetStringLength()));
    if (json.IsBool()) return engine::Value(json.GetBool());
    // Must come before the general number check, which is true for integers too. An integer too
    // large for int falls through and becomes a double.
    if (json.IsInt()) return engine::Value(json.GetInt());
    if (json.IsNumber()) return engine::Value(json.GetDouble());
    return engine::Value();
}

inline engine::ValueMap answer(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    // A fatal assertion would not compile here, because the function returns a value.
    EXPECT_FALSE(doc.HasParseError()) << json;
    return toValue(doc).asValueMap();
}

inline const Fenwaro::Data::Server::UserDataManager& mirror() {
    return *Fenwaro::Data::Server::UserDataManager::getInstance();
}

// Fresh server-state managers and a creature master list: species 1 (HP 100-1000, attack 10-100,
// recovery 1-10 over levels 1-10, linear, skill turn 8), 2 and 3.
class ServerDataTest : public master_test::MasterDataTest {
protected:
    ServerDataTest() {
        // Tests lean on these rows: 999 must stay an unknown species, and species 3 must keep max
        // level 1 and exp_type 2 for the full-gauge check.
        writeList("res/dat/zelvak_list.dat", R"(
            {"id":1,"name":"one","max_lv":10,"lvup_pace_type":1,"hp_min":100,"hp_max":1000,
             "attack_min":10,"attack_max":100,"recovery_min":1,"recovery_max":10,"skill_turn":8,"exp_type":1},
            {"id":2,"name":"two","max_lv":5,"lvup_pace_type":1,"exp_type":1},
            {"id":3,"name":"three","max_lv":1,"exp_type":2})");
        EXPECT_TRUE(Fenwaro::Data::Local::ZelvakDataManager::getInstance()->loadLocalData());
    }
};

}  // namespace server_test
