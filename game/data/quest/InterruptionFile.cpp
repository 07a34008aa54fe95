/*
 * Checks, deletes, writes and reads saved answer bodies in the writable directory through
 * FileUtils. saveBody and loadBody take the same key from getBFKey, so what one writes the other
 * can decrypt. loadBody hands the decrypted bytes to decodeBody, which turns them into a map.
 */
#include "game/data/quest/InterruptionFile.h"

#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "keltra/services/FileUtils.h"

namespace Fenwaro::Data::InterruptionFile {

bool exists(const std::string& path) {
    return Keltra::FileUtils::getInstance()->isExistFileInWD(path);
}

bool remove(const std::string& path) {
    const auto& files = *Keltra::FileUtils::getInstance();
    // The existence check runs only after a failed delete, to tell a file that was absent from one
    // that is still there.
    return files.removeFileWithinWD(path) || !files.isExistFileInWD(path);
}

bool saveBody(const std::string& path, const void* bytes, std::size_t length) {
    return Keltra::FileUtils::getInstance()->saveDataToFileWithBlowfish(
        path, InterruptionDataPath::getBFKey(), bytes, length);
}

bool loadBody(const std::string& path, engine::ValueMap& out) {
    out.clear();
    std::vector<std::uint8_t> data;
    if (!Keltra::FileUtils::getInstance()->readDataFromFileInWDWithBlowfish(
            path, InterruptionDataPath::getBFKey(), data) ||
        data.empty()) {
        engine::log(engine::LogLevel::Warning, "interruption data: " + path + " cannot be read or is empty");
        return false;
    }
    return decodeBody(reinterpret_cast<const char*>(data.data()), data.size(), out);
}

}  // namespace Fenwaro::Data::InterruptionFile
