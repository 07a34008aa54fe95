// A resource update of 200 small files from the local server, each answer held back 50 ms as a
// distant distributor would: the updater's 10 transfers at once beside the same files fetched one at a
// time through the same downloader. Prints the speed-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/resources/ResourceSite.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpResponse.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/data/resources/ZelvakResourceManager.h"
#include "keltra/services/Downloader.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
namespace paths = Fenwaro::DLResourcesPath;
using Fenwaro::Data::Resources::ZelvakResourceManager;

constexpr int kFiles = 200;
constexpr auto kLatency = 50ms;

// Runs queued main-thread work in this thread until done() holds or 120 s have passed. It returns
// the same way in both cases, so callers read their own flags afterwards to learn what happened.
void pumpUntil(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + 120s;
    while (!done() && Clock::now() < deadline) {
        engine::MainThreadQueue::getInstance().runPending();
        // The pause keeps the loop from spinning, yet is short enough to hide in the result: in
        // the sequential run, 200 completions each waiting about 0.2 ms for the next pass add some
        // 40 ms to at least 10 s.
        std::this_thread::sleep_for(200us);
    }
}

// The server, 200 files of 2 KB and a stored list, made once for the process.
struct Setup {
    // The order matters: the writable path is set before the manager is used, the files and the
    // delay are in place before start(), and baseUrl() is read once the server runs.
    Setup() {
        // The process id keeps two runs on one machine out of each other's directories.
        root = fs::temp_directory_path() / ("fw-resbench-" + std::to_string(::getpid()));
        fs::create_directories(root / "wd");
        engine::Files::getInstance().setWritablePath((root / "wd").string() + "/");
        engine::SettingsStore::getInstance().setFilePath({});
        server = std::make_unique<devserver::DevServer>(
            devserver::DevServer::Options{"127.0.0.1", 0, root / "data", false});
        std::vector<devserver::ResourceSite::File> files;
        for (int i = 0; i < kFiles; ++i) {
            std::string bytes(2048, '\0');
            // No two files are alike: file 0 begins 0, 31, 62 and file 1 begins 7, 38, 69. As 251
            // is prime and i stays below it, i * 7 gives a different shift for each file, and so
            // different content to check.
            for (std::size_t b = 0; b < bytes.size(); ++b)
                bytes[b] = static_cast<char>((b * 31 + i * 7) % 251);
            files.push_back({paths::Zelvak, "bench_" + std::to_string(i) + ".bin", std::move(bytes)});
        }
        server->resources().replaceFiles(std::move(files));
        server->resources().setFaults({.fileDelay = kLatency});
        server->start();
        ::setenv("FENWARO_RESOURCE_URL", (server->baseUrl() + "/res/").c_str(), 1);

        // Both callbacks end the wait, but only completion sets ok, so a failure is told apart
        // from a success after one shared condition.
        struct : Fenwaro::Data::Resources::ZelvakResourceListUpdateListener {
            void onResourceListUpdateCompleted() override { ended = ok = true; }
            void onResourceListUpdateFailed() override { ended = true; }
            bool ended = false, ok = false;
        } list;
        // A refused update skips the wait, since no callback is then expected and pumpUntil would
        // sit out its full 120 s.
        if (ZelvakResourceManager::getInstance()->updateResourceList(&list))
            pumpUntil([&] { return list.ended; });
        // Refusal, failure and timeout all end up as false here, and the benchmarks then skip
        // themselves with an error instead of timing nothing.
        ready = list.ok;
    }
    // The server stops before its data directory is deleted with the rest of root. The error_code
    // form of remove_all reports a failed deletion without throwing, which in a destructor would
    // end the process.
    ~Setup() {
        server->stop();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Clears earlier downloads so that a run starts without them. Both benchmarks call it before
    // they read the clock, which keeps the deletion out of the measured time; a directory that
    // does not exist yet is no error.
    void removeLocalFiles() const {
        std::error_code ec;
        fs::remove_all(root / "wd" / "res" / "zelvak", ec);
    }

    fs::path root;
    std::unique_ptr<devserver::DevServer> server;
    bool ready = false;
};

// The static is built on the first call, from whichever benchmark runs first, and shared by the
// later one. A run whose filter selects no benchmark therefore starts no server.
Setup& setup() {
    static Setup s;
    return s;
}

// Fastest run of each kind under the keys "ten" and "one", filled by record() and read by main
// once the benchmarks are over.
std::map<std::string, double> gBestSeconds;

// Hands the elapsed time to the library, which has no time of its own under UseManualTime, and
// keeps the minimum for main. Runs of 1.3 s and then 1.1 s leave 1.1.
void record(benchmark::State& state, const char* name, Clock::time_point start) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    auto [it, inserted] = gBestSeconds.try_emplace(name, seconds);
    if (!inserted && seconds < it->second) it->second = seconds;
}

// Counts failed files and takes either of the two closing callbacks as the end. Each iteration
// makes a new one, so no flag carries over.
struct FileListener : Fenwaro::Data::Resources::ZelvakResourceFileUpdateListener {
    void onStartResourceDownload(int) override {}
    void onResourceDownloaded(int, int, bool succeeded) override { failed += succeeded ? 0 : 1; }
    void onFinishResourceDownload() override { finished = true; }
    void onAllResourceUpdated() override { finished = true; }
    void onResourceUpdateFailed() override {}
    bool finished = false;
    int failed = 0;
};

// The delay alone sets a floor of about 1 s: 200 files in groups of 10 make 20 waits of 50 ms.
void BM_UpdaterTenAtOnce(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ready) return state.SkipWithError("the resource list could not be fetched");
    for (auto _ : state) {
        s.removeLocalFiles();
        FileListener listener;
        const auto start = Clock::now();
        if (!ZelvakResourceManager::getInstance()->updateResourceFiles(&listener))
            return state.SkipWithError("the update was refused");
        pumpUntil([&] { return listener.finished; });
        record(state, "ten", start);
        if (listener.failed) return state.SkipWithError("files failed");
    }
    state.counters["files"] = kFiles;
}
// Two iterations are fixed by hand, and main uses the faster.
BENCHMARK(BM_UpdaterTenAtOnce)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// The same downloads, each started when the one before has completed.
class OneAtATime : public Keltra::DownloaderListener {
public:
    // Builds URLs, digests and target paths up front, so that hashing the 200 files falls before
    // the clock starts.
    explicit OneAtATime(const std::string& base) {
        for (const auto& f : setup().server->resources().files())
            mFiles.push_back({base + devserver::ResourceSite::servedPath(f.type, f.name),
                              devserver::md5Hex(f.bytes), paths::getRootPathWithType(f.type) + "/" + f.name});
    }
    // Starts only the first file; each success callback then starts the following one, and a
    // failure breaks the chain by not calling next().
    bool run() {
        next();
        pumpUntil([&] { return mNext > mFiles.size() || mFailed; });
        return !mFailed;
    }
    void onDownloadSucceeded(int, engine::HttpResponse*) override { next(); }
    void onDownloadFailed(int, engine::HttpResponse*) override { mFailed = true; }
    void onDownloadDataSaveFailed(int, engine::HttpResponse*) override { mFailed = true; }

private:
    struct File {
        std::string url, digest, path;
    };
    void next() {
        // Reaching the end takes one extra call: mNext becomes 200 when the last file is started,
        // and 201 only when that file has succeeded. Hence run() waits for mNext > size, as
        // equality would stop the clock with a transfer still open.
        if (mNext == mFiles.size()) {
            ++mNext;
            return;
        }
        // The index moves on before the download starts, so a callback finds it already pointing
        // at the next file. The reference stays valid because mFiles is not changed after
        // construction.
        const File& f = mFiles[mNext++];
        if (!Keltra::Downloader::getInstance()->downloadAndSave(this, 2, f.url, f.digest, f.path, ""))
            mFailed = true;
    }
    std::vector<File> mFiles;
    std::size_t mNext = 0;
    bool mFailed = false;
};

// An object serves one run, since mNext is not reset. The floor is 200 waits of 50 ms, or 10 s,
// which is why a single iteration is asked for.
void BM_OneAtATime(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ready) return state.SkipWithError("the resource list could not be fetched");
    for (auto _ : state) {
        s.removeLocalFiles();
        OneAtATime sequential(s.server->baseUrl());
        const auto start = Clock::now();
        const bool ok = sequential.run();
        record(state, "one", start);
        if (!ok) return state.SkipWithError("files failed");
    }
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_OneAtATime)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // With a filter that runs only one side there is no ratio to print. count() is asked first
    // because operator[] would insert a zero entry. Latency alone gives 10 s / 1 s = 10x; 10.4 s
    // against 1.3 s would print 8.0x.
    if (gBestSeconds.count("ten") && gBestSeconds.count("one") && gBestSeconds["ten"] > 0) {
        std::printf("%d files, %lld ms latency each: 10 at once is %.1fx faster than 1 at a time (goal 8x)\n",
                    kFiles, static_cast<long long>(kLatency.count()),
                    gBestSeconds["one"] / gBestSeconds["ten"]);
    }
    benchmark::Shutdown();
    return 0;
}
