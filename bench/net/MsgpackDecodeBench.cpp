// Decoding a large server answer into Values, beside the MessagePack library's own unpack into its
// object tree. Prints how many times the library's time our decode takes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <msgpack.hpp>

#include "keltra/services/MsgpackHelper.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Shaped like a data-sync answer: a header and some thirteen hundred creature records (about 200 KB).
const std::string& sampleBody() {
    static const std::string body = [] {
        ValueVector creatures;
        for (int i = 0; i < 1350; ++i) {
            creatures.push_back(Value(ValueMap{
                {"id", Value(100000 + i)},
                {"master_id", Value(1 + i % 250)},
                {"level", Value(1 + i % 99)},
                {"exp", Value(i * 1234)},
                {"hp", Value(500 + i)},
                {"attack", Value(300 + i)},
                {"recovery", Value(100 + i % 50)},
                {"skill_level", Value(1 + i % 5)},
                {"is_favorite", Value(i % 7 == 0)},
                {"rate", Value(i * 0.01)},
                {"created_at", Value("2026-01-01T00:00:00+09:00")},
                {"plus", Value(ValueVector{Value(i % 3), Value(i % 4), Value(i % 5)})},
            }));
        }
        Value root(ValueMap{
            {"header", Value(ValueMap{{"status", Value(200)}, {"error_message", Value("")}})},
            {"data", Value(ValueMap{{"user_zelvaks", Value(std::move(creatures))}})},
        });
        msgpack::sbuffer buffer;
        Keltra::MsgpackHelper::convertValueToMsgpackSBuffer(root, buffer);
        return std::string(buffer.data(), buffer.size());
    }();
    return body;
}

void BM_LibraryUnpack(benchmark::State& state) {
    const std::string& body = sampleBody();
    for (auto _ : state) {
        msgpack::zone zone(8192);
        msgpack::object o = msgpack::unpack(zone, body.data(), body.size());
        benchmark::DoNotOptimize(o);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_LibraryUnpack);

void BM_DecodeToValue(benchmark::State& state) {
    const std::string& body = sampleBody();
    for (auto _ : state) {
        Value v = Keltra::MsgpackHelper::decode(body.data(), body.size());
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_DecodeToValue);

void BM_UnpackThenConvert(benchmark::State& state) {
    const std::string& body = sampleBody();
    for (auto _ : state) {
        msgpack::zone zone(8192);
        msgpack::object o = msgpack::unpack(zone, body.data(), body.size());
        Value v = Keltra::MsgpackHelper::convertMsgpackToValue(o);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_UnpackThenConvert);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the output goes to logs more often than to a terminal.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            mTimes[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string& name) const {
        auto it = mTimes.find(name);
        return it == mTimes.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> mTimes;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("sample body: %zu bytes\n", sampleBody().size());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double library = reporter.time("BM_LibraryUnpack");
    if (library > 0) {
        std::printf("decode to Value / library unpack: %.2f\n", reporter.time("BM_DecodeToValue") / library);
        std::printf("unpack + convert / library unpack: %.2f\n",
                    reporter.time("BM_UnpackThenConvert") / library);
    }
    benchmark::Shutdown();
    return 0;
}
