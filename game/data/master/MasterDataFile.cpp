#include "game/data/master/MasterDataFile.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstring>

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
        engine::log(engine::LogLevel::Warning, "master data: cannot read " + path);
        return false;
    }
    // The text ends at its first zero byte. It is parsed in place: the records copy what they keep.
    if (const void* zero = std::memchr(mText.data(), 0, mText.size()))
        mText.resize(static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - mText.data()));
    mText.push_back(0);
    rapidjson::InsituStringStream stream(reinterpret_cast<char*>(mText.data()));
    // Iterative: a file that nests without end must not exhaust the stack.
    mDocument.ParseStream<rapidjson::kParseInsituFlag | rapidjson::kParseStopWhenDoneFlag |
                          rapidjson::kParseIterativeFlag>(stream);
    if (mDocument.HasParseError()) {
        engine::log(engine::LogLevel::Warning, "master data: " + path + " is not JSON (" +
                                                   rapidjson::GetParseError_En(mDocument.GetParseError()) +
                                                   " at byte " + std::to_string(mDocument.GetErrorOffset()) +
                                                   ")");
        return false;
    }
    const auto rest = mText.begin() + static_cast<std::ptrdiff_t>(stream.Tell());
    if (!std::all_of(rest, mText.end() - 1, isTrailer)) {
        engine::log(engine::LogLevel::Warning, "master data: " + path +
                                                   " has more than one JSON document (at byte " +
                                                   std::to_string(stream.Tell()) + ")");
        return false;
    }
    if (const rapidjson::Document& document = mDocument; document.IsObject()) {
        const auto it = document.FindMember("list");
        if (it != document.MemberEnd() && it->value.IsArray()) mList = &it->value;
    }
    if (!mList) engine::log(engine::LogLevel::Warning, "master data: " + path + " has no list");
    return true;
}

}  // namespace Fenwaro::Data
