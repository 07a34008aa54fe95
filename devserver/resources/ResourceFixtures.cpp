/*
 * Turns a folder of JSON master files into the complete list of files to serve. Each master text
 * that can be read is encrypted and listed, and its text goes into a cache key; a known key
 * returns the earlier result. Otherwise the creature and dungeon rows, or built-in ranges when
 * there are none, decide which pictures are drawn, encrypted and added. Names, types and keys come
 * from the game's own path functions, so they agree with what the game asks for. The cache is
 * shared by the whole process and guarded by a mutex.
 */
#include "devserver/resources/ResourceFixtures.h"

#include <rapidjson/document.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "crypto/Blowfish.h"
#include "devserver/resources/PlaceholderArt.h"
#include "game/data/resources/DLResourcesPath.h"

namespace devserver {

namespace fs = std::filesystem;
namespace paths = Fenwaro::DLResourcesPath;

namespace {

constexpr int kFallbackCreatures = 40;
constexpr int kFallbackBackgrounds = 5;

struct Creature {
    int id;
    int element;
    int side;  // picture size by display class: 140, 230 or 350
};

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty string, not nullopt, so it still counts as present and is
    // listed.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int intMember(const rapidjson::Value& row, const char* name, int fallback) {
    const auto it = row.FindMember(name);
    // A missing member, a string or a number written as 5.0 gives the fallback, since IsInt
    // accepts integers only.
    return it != row.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
}

// The object rows of a master file's `list`; empty when the file is missing or not such a document.
template <typename Visit>
void forEachRow(const std::optional<std::string>& text, Visit visit) {
    if (!text) return;
    rapidjson::Document document;
    document.Parse(text->data(), text->size());
    if (document.HasParseError() || !document.IsObject()) return;
    const auto list = document.FindMember("list");
    if (list == document.MemberEnd() || !list->value.IsArray()) return;
    for (const auto& row : list->value.GetArray())
        if (row.IsObject()) visit(row);
}

// The file name of a downloaded path inside its root ("res/zelvak/mons_0001.png" -> "mons_0001.png").
std::string nameIn(const std::string& path, int type) {
    // The extra 1 skips the slash after the root. The prefix is not compared, so path has to be
    // one that belongs to this type.
    return path.substr(paths::getRootPathWithType(type).size() + 1);
}

}  // namespace

std::string encryptDataForm(const std::string& plain, const std::string& key) {
    Blowfish cipher;
    cipher.SetKey(key);
    std::string out = plain;
    // Encrypts in place over the copy, so the result has the same length as the plain text.
    cipher.Encrypt(out.data(), out.data(), out.size());
    return out;
}

std::vector<ResourceSite::File> makeFixtureFiles(const fs::path& dataDir) {
    const fs::path master = dataDir / "master";
    const std::string dataKey = paths::getDataFileBFKey();
    const std::string imageKey = paths::getImageFileBFKey();
    std::vector<ResourceSite::File> files;
    // Encoding the pictures takes most of a second, and every test's server would do it again: the
    // result is kept per input (the keys and the master texts), so it can never be stale.
    static std::mutex madeMutex;
    // Keyed by the complete input text rather than a digest of it, so an edited master file gives
    // a new entry and older entries stay for the life of the process.
    static std::map<std::string, std::vector<ResourceSite::File>> made;
    std::string input = dataKey + '\n' + imageKey + '\n';

    const std::pair<const char*, std::string> masterFiles[] = {
        {"zelvak_list", paths::getZelvakDataFilePath()},
        {"skill_list", paths::getSkillDataFilePath()},
        {"boss_skill_list", paths::getBossSkillDataFilePath()},
        {"dungeon_list", paths::getDungeonDataFilePath()},
        {"player_level_list", paths::getUserLevelDataFilePath()},
        {"zelvak_level_list", paths::getZelvakLevelDataFilePath()},
    };
    std::map<std::string, std::string> texts;
    for (const auto& [stem, path] : masterFiles) {
        std::optional<std::string> text = readFile(master / (std::string(stem) + ".json"));
        if (!text) continue;
        files.push_back({paths::Data, nameIn(path, paths::Data), encryptDataForm(*text, dataKey)});
        // The name and length go in front of the text so that the end of one file and the start of
        // the next cannot be read two ways, and different sets of files give different keys.
        input += std::string(stem) + '\n' + std::to_string(text->size()) + '\n' + *text;
        texts[stem] = std::move(*text);
    }
    // Held until the result is stored: a second caller with the same input waits here and then
    // finds it, instead of drawing the pictures again. Reading and encrypting the master files
    // happens before, outside the lock.
    std::lock_guard lock(madeMutex);
    if (const auto it = made.find(input); it != made.end()) return it->second;
    auto masterText = [&](const char* stem) -> std::optional<std::string> {
        const auto it = texts.find(stem);
        return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    };

    std::vector<Creature> creatures;
    forEachRow(masterText("zelvak_list"), [&](const rapidjson::Value& row) {
        const int id = intMember(row, "id", -1);
        // The atlas cells are computed from id - 1, so ids below 1 are dropped here.
        if (id <= 0) return;
        const int size = intMember(row, "size", 0);
        // Sizes are rounded up to a display class: 140 stays 140, 141 becomes 230 and 231 becomes
        // 350. A row without a size gets 140, and one without an element gets id % 5, so id 7 gets
        // 2.
        creatures.push_back({id, intMember(row, "element1", id % 5),
                             size <= 140   ? 140
                             : size <= 230 ? 230
                                           : 350});
    });
    if (creatures.empty()) {
        for (int id = 1; id <= kFallbackCreatures; ++id)
            creatures.push_back({id, (id - 1) % 5, id % 3 == 0 ? 350 : id % 3 == 1 ? 140 : 230});
    }

    // Atlas number -> the creatures drawn on it.
    std::map<int, std::pair<std::vector<int>, std::vector<int>>> atlases;
    for (const Creature& c : creatures) {
        // The ids and elements are filled in step, because iconAtlas pairs them by index.
        auto& [ids, elements] = atlases[paths::getZelvakIconTextureAtlasNumber(c.id)];
        ids.push_back(c.id);
        elements.push_back(c.element);
    }
    for (const auto& [number, members] : atlases) {
        // The first id speaks for the whole atlas. It exists, since an entry is made only when a
        // creature is put into it.
        const std::string image = paths::getZelvakIconTextureAtlasImagePath(members.first.front());
        const std::string plist = paths::getZelvakIconTextureAtlasPlistPath(members.first.front());
        files.push_back({paths::Zelvak, nameIn(image, paths::Zelvak),
                         encryptDataForm(placeholder::iconAtlas(members.first, members.second), imageKey)});
        // Descriptions are stored as packed, in the clear.
        files.push_back({paths::Zelvak, nameIn(plist, paths::Zelvak),
                         placeholder::iconAtlasPlist(members.first, nameIn(image, paths::Zelvak),
                                                     &paths::getZelvakIconTextureName)});
    }
    for (const Creature& c : creatures) {
        files.push_back({paths::Zelvak, nameIn(paths::getZelvakTexturePath(c.id), paths::Zelvak),
                         encryptDataForm(placeholder::creaturePicture(c.id, c.element, c.side), imageKey)});
    }

    // Background 1 is where the game falls back to, so it is always there.
    std::set<int> backgrounds{1};
    bool named = false;
    forEachRow(masterText("dungeon_list"), [&](const rapidjson::Value& row) {
        if (const int id = intMember(row, "background_image_id", -1); id > 0) {
            backgrounds.insert(id);
            named = true;
        }
    });
    if (!named) {
        for (int id = 2; id <= kFallbackBackgrounds; ++id)
            backgrounds.insert(id);
    }
    for (int id : backgrounds) {
        files.push_back({paths::Dungeon, nameIn(paths::getDungeonTextureName(id), paths::Dungeon),
                         encryptDataForm(placeholder::dungeonBackground(id), imageKey)});
    }
    made[input] = files;
    return files;
}

}  // namespace devserver
