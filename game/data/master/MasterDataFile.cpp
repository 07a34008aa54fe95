#include "game/data/master/MasterDataFile.h"

#include <rapidjson/error/en.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "game/data/resources/DLResourcesPath.h"
#include "keltra/services/FileUtils.h"

namespace Fenwaro::Data {

namespace {
// What may follow the document: white space, and the pad bytes (1 to 8) of a file saved in the string
// form, which the data-form decryption leaves in place.
bool isTrailer(std::uint8_t c) {
    return (c >= 1 && c <= 8) || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
}  // namespace

bool MasterDataFile::read(const std::string& path) {
    mList = nullptr;
    if (!Keltra::FileUtils::getInstance()->readDataFromFileInWDWithBlowfish(
            path, DLResourcesPath::getDataFileBFKey(), mText) ||
        mText.empty()) {
        FW_LOGW("master data: cannot read " + path);
        return false;
    }
    // The text ends at its first zero byte. It is parsed in place: the records copy what they keep.
    mText.erase(std::find(mText.begin(), mText.end(), std::uint8_t{0}), mText.end());
    mText.push_back(0);
    rapidjson::InsituStringStream stream(reinterpret_cast<char*>(mText.data()));
    mDocument.ParseStream<rapidjson::kParseInsituFlag | rapidjson::kParseStopWhenDoneFlag>(stream);
    if (mDocument.HasParseError()) {
        FW_LOGW("master data: " + path + " is not JSON (" +
                rapidjson::GetParseError_En(mDocument.GetParseError()) + " at byte " +
                std::to_string(mDocument.GetErrorOffset()) + ")");
        return false;
    }
    const auto rest = mText.begin() + static_cast<std::ptrdiff_t>(stream.Tell());
    if (!std::all_of(rest, mText.end() - 1, isTrailer)) {
        FW_LOGW("master data: " + path + " has more than one JSON document (at byte " +
                std::to_string(stream.Tell()) + ")");
        return false;
    }
    if (mDocument.IsObject()) {
        auto it = mDocument.FindMember("list");
        if (it != mDocument.MemberEnd() && it->value.IsArray()) mList = &it->value;
    }
    if (!mList) FW_LOGW("master data: " + path + " has no list");
    return true;
}

}  // namespace Fenwaro::Data
