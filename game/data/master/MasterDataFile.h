#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/master/MasterRow.h"

namespace Fenwaro::Data {

// One downloaded master-data file, decrypted with the data-file key and parsed: a JSON object whose
// `list` array holds the rows. Every master-data manager reads its files through it.
class MasterDataFile {
public:
    MasterDataFile() = default;
    MasterDataFile(const MasterDataFile&) = delete;
    MasterDataFile& operator=(const MasterDataFile&) = delete;

    // Reads the file at `path` (relative to the writable directory). False, logged with the path, when
    // it cannot be read or its text is not JSON (a wrong key, a cut-off file): callers then keep what
    // they had. A JSON document without a `list` array reads, with no rows.
    [[nodiscard]] bool read(const std::string& path);

    // The elements of `list` that are objects, in file order, as MasterRow; other elements are skipped.
    template <class F>
    void forEachRow(F&& f) const {
        if (!mList) return;
        MasterRowHints hints;
        for (const rapidjson::Value& row : mList->GetArray())
            if (row.IsObject()) f(MasterRow(row, hints));
    }
    // The number of elements of `list`, rows or not.
    std::size_t size() const { return mList ? mList->Size() : 0; }

private:
    std::vector<std::uint8_t> mText;  // the decrypted text; the document's strings point into it
    rapidjson::Document mDocument;
    const rapidjson::Value* mList = nullptr;
};

}  // namespace Fenwaro::Data
