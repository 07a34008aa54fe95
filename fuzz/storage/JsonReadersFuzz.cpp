// libFuzzer target: arbitrary bytes through the JSON readers of stored files: the file store's encrypted
// JSON reader with the typed member readers over what it parsed, and the settings store's loader. Any
// input must give a result or a clean error, never a crash (deep nesting included).
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "crypto/Blowfish.h"
#include "engine/base/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "keltra/services/FileUtils.h"
#include "keltra/services/RapidjsonHelper.h"

namespace {

const std::string kKey = "fuzz_json_key";

// A writable directory of its own for the whole run.
const std::string& workDirectory() {
    // Never destroyed: the exit handler below still needs it.
    static const std::string& dir = *new std::string([] {
        char pattern[] = "/tmp/fw-fuzz-json-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        std::string path = std::string(pattern) + "/";
        engine::Files::getInstance().setWritablePath(path);
        // Every corrupt input is logged; the log is not what is fuzzed.
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        std::atexit([] { engine::Files::getInstance().removeDirectory(workDirectory()); });
        return path;
    }());
    return dir;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& dir = workDirectory();
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Stored in the data form, so the reader decrypts back to the input itself.
    std::string encrypted = text;
    Blowfish cipher;
    if (!cipher.SetKey(kKey)) std::abort();
    cipher.Encrypt(encrypted.data(), encrypted.data(), encrypted.size());
    writeFile(dir + "list.json", encrypted);
    rapidjson::Document doc;
    const bool read = Keltra::FileUtils::getInstance()->readJsonDocFromWDWithBlowfish("list.json", kKey, doc);
    if (read != !text.empty()) std::abort();
    if (read && !doc.HasParseError() && doc.IsObject()) {
        // By index: the member iterators' comparisons are ambiguous under C++20.
        for (rapidjson::SizeType i = 0; i < doc.MemberCount(); ++i) {
            const char* name = doc.MemberBegin()[i].name.GetString();
            (void)Keltra::RapidjsonHelper::getInt(doc, name, -1);
            (void)Keltra::RapidjsonHelper::getFloat(doc, name, -1);
            (void)Keltra::RapidjsonHelper::getString(doc, name, "");
        }
    }

    writeFile(dir + "settings.json", text);
    engine::SettingsStore& settings = engine::SettingsStore::getInstance();
    settings.setFilePath(dir + "settings.json");
    (void)settings.getInt("user_id", -1);
    (void)settings.getString("session_id", "");
    return 0;
}
