#include "game/data/master/MasterDataFile.h"

#include <rapidjson/error/en.h>

#include "engine/base/Log.h"
#include "game/data/resources/DLResourcesPath.h"
#include "keltra/services/FileUtils.h"

namespace Fenwaro::Data {

bool MasterDataFile::read(const std::string& path) {
    mList = nullptr;
    if (!Keltra::FileUtils::getInstance()->readJsonDocFromWDWithBlowfish(
            path, DLResourcesPath::getDataFileBFKey(), mDocument)) {
        FW_LOGW("master data: cannot read " + path);
        return false;
    }
    if (mDocument.HasParseError()) {
        FW_LOGW("master data: " + path + " is not JSON (" +
                rapidjson::GetParseError_En(mDocument.GetParseError()) + " at byte " +
                std::to_string(mDocument.GetErrorOffset()) + ")");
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
