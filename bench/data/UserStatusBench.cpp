// Applying a large user-status answer to the server-state mirror, in the order the endpoint applies
// it, beside a plain deep copy of the same decoded answer (the least any mirror of it costs). The
// answer holds 1,000 owned creatures, 200 friends, 1,000 discoveries, 200 dungeon statuses with 10
// stages each, 100 mails of each kind, 50 notices and 20 gachas. The apply runs on the main thread
// between two frames, so it has to stay well inside one (16 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/RatioReporter.h"
#include "engine/storage/Files.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/data/server/DataWriter.h"
#include "keltra/services/FileUtils.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using Fenwaro::Data::Server::DataWriter;

// Species ids run from 1 to this number. userStatus picks its creatures from that range and
// loadSpecies writes exactly those rows, so both must use this constant.
constexpr int kSpecies = 300;

// One creature record, used for the player's own creatures and for the one nested in each friend.
// Only the two ids vary; the other fields are fixed, so each record has the same shape and number
// of entries.
ValueMap creature(int userZelvakId, int zelvakId) {
    return {{"user_zelvak_id", Value(userZelvakId)},
            {"zelvak_id", Value(zelvakId)},
            {"exp", Value(1200)},
            {"level", Value(7)},
            {"hp_bonus", Value(0)},
            {"attack_bonus", Value(3)},
            {"recovery_bonus", Value(0)},
            {"skill_lv", Value(2)},
            {"assist_skill_lv", Value(1)}};
}

// Builds the decoded answer from the inside out: the lists first, then the user and data maps that
// take them over, then the outer map. Nothing in it is random, so each run of the program measures
// the same answer.
ValueMap userStatus() {
    ValueVector zelvaks, parties, friends, discoveries, normal, userMails, operatorMails, notices, gachas;
    for (int i = 1; i <= 1000; ++i)
        zelvaks.emplace_back(creature(i, 1 + i % kSpecies));
    for (int p = 1; p <= 5; ++p)
        parties.emplace_back(ValueMap{{"party_id", Value(p)},
                                      {"boss_zelvak_id", Value(p)},
                                      {"member_zelvak_id_1", Value(p + 10)},
                                      {"member_zelvak_id_2", Value(p + 20)},
                                      {"member_zelvak_id_3", Value(-1)},
                                      {"member_zelvak_id_4", Value(p + 40)}});
    for (int f = 1; f <= 200; ++f)
        friends.emplace_back(ValueMap{{"id", Value(1000 + f)},
                                      {"lv", Value(30)},
                                      {"name", Value("friend name")},
                                      {"introduce", Value("an introduction of some length")},
                                      {"is_friend", Value(true)},
                                      {"attribute_id", Value(f % 5)},
                                      {"zelvak", Value(creature(5000 + f, 1 + f % kSpecies))}});
    for (int d = 1; d <= 1000; ++d)
        discoveries.emplace_back(ValueMap{{"zelvak_id", Value(d)}, {"status", Value(2)}});
    for (int d = 1; d <= 200; ++d) {
        // Declared inside the loop because it is moved from at the end of each pass. Stage ids
        // start again at 1 in each dungeon, so a stage is identified only together with its
        // dungeon; 200 dungeons make 2,000 stage records.
        ValueVector stages;
        for (int s = 1; s <= 10; ++s)
            stages.emplace_back(ValueMap{{"id", Value(s)}, {"status", Value(2)}});
        normal.emplace_back(
            ValueMap{{"id", Value(d)}, {"status", Value(2)}, {"stages", Value(std::move(stages))}});
    }
    // Both kinds of mail are numbered 1 to 100, so an id is unique only within its own list.
    for (int m = 1; m <= 100; ++m) {
        userMails.emplace_back(ValueMap{{"id", Value(m)},
                                        {"contents", Value("a friend request")},
                                        {"status", Value(0)},
                                        {"send_user", Value(ValueMap{{"id", Value(m)},
                                                                     {"name", Value("sender")},
                                                                     {"level", Value(9)},
                                                                     {"boss_zelvak_id", Value(3)},
                                                                     {"attribute_id", Value(1)}})}});
        operatorMails.emplace_back(ValueMap{{"id", Value(m)},
                                            {"zelvak_id", Value(-1)},
                                            {"friend_point", Value(0)},
                                            {"zelvak_stones", Value(1)},
                                            {"send_date", Value("2026-01-01T00:00:00")},
                                            {"contents", Value("a present from the operator")},
                                            {"status", Value(0)}});
    }
    for (int n = 1; n <= 50; ++n)
        notices.emplace_back(ValueMap{{"id", Value(n)},
                                      {"message", Value("a notice of a few lines of text")},
                                      {"delivery_start_date", Value("2026-01-01T00:00:00")}});
    // Categories alternate between 1 and 0, ten gachas each, and the two permanent ones, 1 and 2,
    // fall in different categories.
    for (int g = 1; g <= 20; ++g)
        gachas.emplace_back(ValueMap{{"id", Value(g)},
                                     {"category", Value(g % 2)},
                                     {"is_permanent", Value(g <= 2)},
                                     {"start_time", Value("2026-01-01T00:00:00")},
                                     {"end_time", Value("2026-02-01T00:00:00")},
                                     {"message", Value("the gacha's message")}});
    // Comes after all the loops, since the lists are moved from here and must not be read
    // afterwards.
    ValueMap user{{"id", Value(1)},
                  {"name", Value("player")},
                  {"level", Value(50)},
                  {"money", Value(100000)},
                  {"start_date", Value("2026-01-01T00:00:00")},
                  {"user_zelvaks", Value(std::move(zelvaks))},
                  {"zelvak_parties", Value(std::move(parties))},
                  {"user_friends", Value(std::move(friends))},
                  {"zelvak_discoveries", Value(std::move(discoveries))}};
    ValueMap data{{"user", Value(std::move(user))},
                  {"dungeon_statuses", Value(ValueMap{{"normal", Value(std::move(normal))}})},
                  {"mails", Value(ValueMap{{"user_mails", Value(std::move(userMails))},
                                           {"operator_mails", Value(std::move(operatorMails))}})},
                  {"notifications", Value(std::move(notices))},
                  {"gachas", Value(std::move(gachas))}};
    // Stamina sits beside "data" and not inside it, so the common part and the rest are separate
    // branches of the answer.
    return {{"common_user_data",
             Value(ValueMap{{"stamina", Value(10)}, {"stamina_recover_time", Value("2026-01-01T00:10:00")}})},
            {"data", Value(std::move(data))}};
}

// Each call gets the whole answer and not just its branch. The answer is passed as const, so the
// same one can be applied in each iteration.
void applyUserStatus(const ValueMap& a) {
    DataWriter::updateCommonUserData(a);
    DataWriter::updateUserData(a);
    DataWriter::updateUserZelvakData(a);
    DataWriter::updateUserPartyData(a);
    DataWriter::updateUserFriendData(a);
    DataWriter::updateZelvakDiscoverData(a);
    DataWriter::updateDungeonStatusData(a);
    DataWriter::updateSPDungeonData(a);
    DataWriter::updateUserMailData(a);
    DataWriter::updateOperatorMailData(a);
    DataWriter::updateNotificationData(a);
    DataWriter::updateGachaData(a);
}

// Lets the benchmark functions reach the answer that main builds. It is set before the run and
// points to a local of main that outlives it.
const ValueMap* gAnswer = nullptr;

// Nothing is cleared between iterations, so from the second one on the answer is applied over a
// mirror that has already received it. The figure is therefore mainly that of a repeated refresh
// and not of a first fill.
void BM_ApplyUserStatus(benchmark::State& state) {
    for (auto _ : state)
        applyUserStatus(*gAnswer);
}
BENCHMARK(BM_ApplyUserStatus)->Unit(benchmark::kMillisecond);

void BM_CopyAnswer(benchmark::State& state) {
    for (auto _ : state) {
        // The copy is destroyed at the end of the iteration, so the measured time includes freeing
        // it as well as making it.
        ValueMap copy = *gAnswer;
        benchmark::DoNotOptimize(copy.size());
    }
}
BENCHMARK(BM_CopyAnswer)->Unit(benchmark::kMillisecond);

// The creature master data the answer's species come from, written where the manager reads it.
void loadSpecies(const std::filesystem::path& dir) {
    // Set before the save and the load below, which share one relative path.
    engine::Files::getInstance().setWritablePath(dir.string() + "/");
    std::string rows;
    for (int i = 1; i <= kSpecies; ++i)
        rows += (i > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(i) +
                R"(,"name":"species","max_lv":50,"lvup_pace_type":1,"hp_min":100,"hp_max":1000,)"
                R"("attack_min":10,"attack_max":100,"recovery_min":1,"recovery_max":10,"skill_name":"skill",)"
                R"("boss_skill_name":"boss skill","element1":1,"type1":0})";
    const std::string json = "{\"list\":[" + rows + "]}";
    // The load is tried only if the save succeeded. Either failure ends the program, because the
    // answer's creatures would have no species behind them.
    if (!Keltra::FileUtils::getInstance()->saveStringToFileWithBlowfish(
            "res/dat/zelvak_list.dat", Fenwaro::DLResourcesPath::getDataFileBFKey(), json) ||
        !Fenwaro::Data::Local::ZelvakDataManager::getInstance()->loadLocalData()) {
        std::fprintf(stderr, "the species did not load\n");
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const auto dir =
        std::filesystem::temp_directory_path() / ("fw-user-status-bench-" + std::to_string(::getpid()));
    // Must exist before loadSpecies makes it the writable path and saves into it.
    std::filesystem::create_directories(dir);
    // Done before the benchmarks start, so neither writing nor loading the species counts in their
    // times.
    loadSpecies(dir);
    const ValueMap answer = userStatus();
    gAnswer = &answer;
    fwbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Guards the division when no copy time is there, for example when a filter selects only the
    // apply.
    if (const double copy = reporter.time("BM_CopyAnswer"); copy > 0)
        std::printf("apply / deep copy of the answer: %.2f\n", reporter.time("BM_ApplyUserStatus") / copy);
    benchmark::Shutdown();
    std::error_code ignored;
    // Takes an error code so that a failed clean-up neither throws nor changes the exit status.
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
