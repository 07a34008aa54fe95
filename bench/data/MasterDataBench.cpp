// Loading the whole master data from its encrypted files into the managers, as data sync does, beside a
// bare RapidJSON parse of the same decrypted texts. The fixture is scaled to 2,000 creatures and 2,000
// skills. Prints how many times the parse the load takes (goal: at most 2); on a shared machine run it
// with --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "engine/base/ProcessState.h"
#include "engine/storage/Files.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "keltra/services/FileUtils.h"

namespace {

namespace Local = Fenwaro::Data::Local;
// Row count of the scaled creature and skill lists; the other files keep the size of their
// fixture.
constexpr int kScaledCount = 2000;

// Returns the whole fixture as text. The source directory is a string macro joined to the path at
// compile time, so the working directory does not matter. A missing file ends the program, since
// no figure would mean anything without it.
std::string readFixture(const char* name) {
    std::ifstream in(std::string(FENWARO_SOURCE_DIR "/devserver/data/master/") + name + ".json",
                     std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "missing fixture %s\n", name);
        std::exit(1);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rows of the fixture repeated until there are `count`, renumbered 1..count; references to rows of
// the same file (the evolution target) move with their row.
std::string scaled(const std::string& json, int count, const char* selfReference) {
    rapidjson::Document in;
    in.Parse(json.c_str());
    // Needs a "list" array with at least one row: its size is the divisor in the loop below.
    const auto& rows = in["list"];
    rapidjson::Document out(rapidjson::kObjectType);
    auto& a = out.GetAllocator();
    rapidjson::Value list(rapidjson::kArrayType);
    for (int i = 0; i < count; ++i) {
        const auto& source = rows[static_cast<rapidjson::SizeType>(i % rows.Size())];
        // A deep copy into the output's allocator, because the same source row is used again on
        // the next pass through the fixture.
        rapidjson::Value row(source, a);
        // The number of rows in the full passes already made. With a fixture of 300 rows and i =
        // 650, the source is row 50, shift is 600 and the new id is 651; a reference to id 52
        // becomes 652. This relies on fixture ids running from 1 in file order.
        const int shift = i - i % static_cast<int>(rows.Size());
        row["id"].SetInt(i + 1);
        // A value of -1 refers to no row and must stay as it is. A null selfReference switches the
        // step off for files without such a field.
        if (selfReference && row.HasMember(selfReference) && row[selfReference].GetInt() != -1)
            row[selfReference].SetInt(row[selfReference].GetInt() + shift);
        list.PushBack(row, a);
    }
    out.AddMember("list", list, a);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    out.Accept(writer);
    return buffer.GetString();
}

// Owns the temporary directory for the length of the run: the constructor writes the encrypted
// files, the destructor removes them. paths and texts are filled together, so equal indexes mean
// the same file.
struct MasterFiles {
    std::filesystem::path dir;
    std::vector<std::string> paths;
    std::vector<std::string> texts;  // as decrypted, for the bare parse

    MasterFiles() {
        // The process id keeps two runs at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("fw-master-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Has to come before the saves below, whose paths are relative.
        engine::Files::getInstance().setWritablePath(dir.string() + "/");
        const std::pair<const char*, std::string> files[] = {
            {"zelvak_list", scaled(readFixture("zelvak_list"), kScaledCount, "evolution_zelvak_id")},
            {"skill_list", scaled(readFixture("skill_list"), kScaledCount, nullptr)},
            {"boss_skill_list", readFixture("boss_skill_list")},
            {"dungeon_list", readFixture("dungeon_list")},
            {"player_level_list", readFixture("player_level_list")},
            {"zelvak_level_list", readFixture("zelvak_level_list")},
        };
        const std::string key = Fenwaro::DLResourcesPath::getDataFileBFKey();
        std::size_t bytes = 0;
        for (const auto& [name, text] : files) {
            paths.push_back(std::string("res/dat/") + name + ".dat");
            if (!Keltra::FileUtils::getInstance()->saveStringToFileWithBlowfish(paths.back(), key, text))
                std::exit(1);
            // The plain text is kept in memory so that the bare parse sees the same JSON with no
            // file access or decryption in its time.
            texts.push_back(text);
            bytes += text.size();
        }
        std::printf("master data: %zu bytes of JSON in %zu files\n", bytes, texts.size());
    }
    ~MasterFiles() {
        std::error_code ignored;
        // The overload with an error code does not throw on a file system error, which matters in
        // a destructor.
        std::filesystem::remove_all(dir, ignored);
    }
};

// Benchmark functions receive nothing but their State, so the files reach them through this
// pointer. main sets it before the run, and the object it points to lives until main returns.
MasterFiles* gFiles = nullptr;

void clearManagers() {
    Local::ZelvakDataManager::getInstance()->clear();
    Local::SkillDataManager::getInstance()->clear();
    Local::DungeonDataManager::getInstance()->clear();
    Local::LevelDataManager::getInstance()->clear();
}

void BM_LoadMasterData(benchmark::State& state) {
    for (auto _ : state) {
        // Clearing is kept out of the timing, and each iteration loads into managers that have
        // just been cleared.
        state.PauseTiming();
        clearManagers();
        state.ResumeTiming();
        // The chain stops at the first manager that fails, so the ones after it are not loaded in
        // that iteration.
        const bool loaded = Local::ZelvakDataManager::getInstance()->loadLocalData() &&
                            Local::SkillDataManager::getInstance()->loadLocalData() &&
                            Local::DungeonDataManager::getInstance()->loadLocalData() &&
                            Local::LevelDataManager::getInstance()->loadLocalData();
        if (!loaded) state.SkipWithError("a master file did not load");
    }
    clearManagers();
}
BENCHMARK(BM_LoadMasterData)->Unit(benchmark::kMillisecond);

void BM_BareParse(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : gFiles->texts) {
            // Created anew for each text, so the time covers building the document tree and
            // freeing it again.
            rapidjson::Document document;
            document.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(document.IsObject());
        }
    }
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

// Reading and decrypting the same files alone: the part of the load no parser can save.
void BM_ReadAndDecrypt(benchmark::State& state) {
    const std::string key = Fenwaro::DLResourcesPath::getDataFileBFKey();
    // Declared outside the loop, so one vector is passed for all the files.
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        for (const std::string& path : gFiles->paths) {
            if (!Keltra::FileUtils::getInstance()->readDataFromFileInWDWithBlowfish(path, key, bytes))
                state.SkipWithError("a master file did not read");
            benchmark::DoNotOptimize(bytes.data());
        }
    }
}
BENCHMARK(BM_ReadAndDecrypt)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MasterFiles files;
    gFiles = &files;
    fwbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Guards the division, for example when a filter leaves the bare parse out.
    if (const double parse = reporter.time("BM_BareParse"); parse > 0) {
        std::printf("load into the managers / bare parse: %.2f (goal <= 2)\n",
                    reporter.time("BM_LoadMasterData") / parse);
        // Uses the same divisor as the line above, so the two can be subtracted: 1.8 and 0.5 would
        // leave 1.3 for parsing and filling the managers.
        std::printf("  of which reading and decrypting / bare parse: %.2f\n",
                    reporter.time("BM_ReadAndDecrypt") / parse);
    }
    benchmark::Shutdown();
    return 0;
}
