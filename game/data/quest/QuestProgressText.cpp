// The text of the progress file, apart from the file so that it can be checked on its own.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>

#include "game/data/quest/QuestProgressDataManager.h"
#include "keltra/services/RapidjsonHelper.h"

namespace Fenwaro::Data::Local {

bool QuestProgressDataManager::serializeToText(std::string& text) const {
    // The rate goes through six decimals first, as the file has always held it.
    char rate[64];
    std::snprintf(rate, sizeof rate, "%f", static_cast<double>(mBoostHealDropRate));

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    const std::pair<const char*, int> ints[] = {
        {"progress_flag", mProgressFlag},
        {"cur_battle", mCurBattle},
        {"cur_get_coin_count", mCurGetCoinCount},
        {"cur_get_ofuda_count", mCurGetOfudaCount},
        {"cur_get_exp", mCurGetExp},
        {"cur_target_enemy_idx", mCurTargetEnemyIdx},
        {"max_player_hp", mMaxPlayerHP},
        {"cur_player_hp", mCurPlayerHP},
        {"withstand_count", mWithstandCount},
    };
    bool ok = writer.StartObject();
    for (const auto& [key, value] : ints)
        ok = ok && writer.Key(key) && writer.Int(value);
    // Writer::Double refuses NaN and infinities, which "%f" spells as words.
    ok = ok && writer.Key("boost_heal_drop_rate") && writer.Double(std::strtod(rate, nullptr)) &&
         writer.EndObject();
    if (!ok || !writer.IsComplete()) return false;
    text.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

bool QuestProgressDataManager::parseProgressFlag(std::string_view text, int& flag) {
    // What follows the object is the string form's padding.
    const std::size_t end = text.rfind('}');
    if (end == std::string_view::npos) return false;
    rapidjson::Document document;
    document.Parse(text.data(), end + 1);
    if (document.HasParseError() || !document.IsObject()) return false;
    flag = Keltra::RapidjsonHelper::getInt(document, "progress_flag", 0);
    return true;
}

}  // namespace Fenwaro::Data::Local
