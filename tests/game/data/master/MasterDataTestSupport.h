#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Files.h"
#include "game/data/resources/DLResourcesPath.h"
#include "keltra/services/FileUtils.h"
#include "tests/support/TempDir.h"

namespace master_test {

// An empty writable directory and empty data managers for each test; master files are written into it
// encrypted as the distributor serves them.
class MasterDataTest : public ::testing::Test {
protected:
    MasterDataTest() { engine::Files::getInstance().setWritablePath(mDir.path()); }

    // The text encrypted with the data-file key, padded (string form) unless `padded` is false.
    static void writeMasterFile(const std::string& path, const std::string& json, bool padded = true) {
        const auto& files = *Keltra::FileUtils::getInstance();
        const std::string key = Fenwaro::DLResourcesPath::getDataFileBFKey();
        const bool saved = padded ? files.saveStringToFileWithBlowfish(path, key, json)
                                  : files.saveDataToFileWithBlowfish(path, key, json.data(), json.size());
        ASSERT_TRUE(saved) << path;
    }
    // A document whose `list` holds the given rows ("{...},{...}").
    static void writeList(const std::string& path, const std::string& rows, bool padded = true) {
        writeMasterFile(path, "{\"list\":[" + rows + "]}", padded);
    }

    fwtest::TempDir mDir{"fw-master"};
};

}  // namespace master_test
