// Decoding a large server answer into Values, beside the MessagePack library's own unpack into its
// object tree. Prints how many times the library's time our decode takes; on a shared machine run it
// with --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <msgpack.hpp>

#include "bench/support/RatioReporter.h"
#include "keltra/services/MsgpackHelper.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Shaped like a data-sync answer: a header and some thirteen hundred creature records (about 200 KB).
const std::string& sampleBody() {
    // Built once, on the first call, and kept for the life of the process. main asks for the size
    // before it runs the benchmarks, so the building never falls inside a timed loop, and all
    // benchmarks here work on the same bytes.
    static const std::string body = [] {
        ValueVector creatures;
        for (int i = 0; i < 1350; ++i) {
            // The remainders make the records differ while every run gets the same data. Record 7,
            // for example, has id 100007, master_id 8, level 8, exp 8638, is_favorite true and
            // plus {1, 3, 2}.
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
        // The creature list is moved in, as creatures is not needed again.
        Value root(ValueMap{
            {"header", Value(ValueMap{{"status", Value(200)}, {"error_message", Value("")}})},
            {"data", Value(ValueMap{{"user_zelvaks", Value(std::move(creatures))}})},
        });
        msgpack::sbuffer buffer;
        Keltra::MsgpackHelper::convertValueToMsgpackSBuffer(root, buffer);
        // The length is passed because packed data may hold zero bytes, at which a plain C string
        // copy would end.
        return std::string(buffer.data(), buffer.size());
    }();
    return body;
}

void BM_LibraryUnpack(benchmark::State& state) {
    const std::string& body = sampleBody();
    for (auto _ : state) {
        // A new zone for each pass: it owns the memory of the unpacked tree and frees it at the
        // end of the pass, so allocation and release are both part of the time.
        msgpack::zone zone(8192);
        msgpack::object o = msgpack::unpack(zone, body.data(), body.size());
        // Keeps the compiler from dropping an unpack whose result nothing else reads.
        benchmark::DoNotOptimize(o);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_LibraryUnpack);

void BM_DecodeToValue(benchmark::State& state) {
    const std::string& body = sampleBody();
    for (auto _ : state) {
        // v is destroyed at the end of each pass, so the time covers freeing the tree as well as
        // building it.
        Value v = Keltra::MsgpackHelper::decode(body.data(), body.size());
        benchmark::DoNotOptimize(v);
    }
    // Bytes per pass times passes, from which the library works out the throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_DecodeToValue);

void BM_UnpackThenConvert(benchmark::State& state) {
    const std::string& body = sampleBody();
    for (auto _ : state) {
        msgpack::zone zone(8192);
        msgpack::object o = msgpack::unpack(zone, body.data(), body.size());
        // The conversion has to run while zone is alive, since the tree under o is stored there.
        Value v = Keltra::MsgpackHelper::convertMsgpackToValue(o);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_UnpackThenConvert);

// Copying a decoded answer and dropping the copy, as screens that keep a response around do.
void BM_CopyAndDestroy(benchmark::State& state) {
    // Decoded once before the loop, so only the copy and its destruction are timed.
    const Value decoded = Keltra::MsgpackHelper::decode(sampleBody().data(), sampleBody().size());
    for (auto _ : state) {
        Value copy = decoded;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyAndDestroy);

// Looking fields up in every record, as the response handlers do.
void BM_ReadFields(benchmark::State& state) {
    const Value decoded = Keltra::MsgpackHelper::decode(sampleBody().data(), sampleBody().size());
    for (auto _ : state) {
        long long sum = 0;
        // The path to the list is looked up once a pass, then three fields in each of the 1350
        // records, which makes 4050 record lookups.
        for (const Value& c : decoded["data"]["user_zelvaks"].asValueVector())
            sum += c["id"].asInt() + c["level"].asInt() + c["created_at"].asString().size();
        // Using the sum keeps the lookups from being optimized away.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadFields);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("sample body: %zu bytes\n", sampleBody().size());
    fwbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double library = reporter.time("BM_LibraryUnpack");
    // Guards the divisions: without a positive library time there is no ratio to print.
    if (library > 0) {
        // A printed 2.00 means that our decode takes twice as long as the library's unpack.
        std::printf("decode to Value / library unpack: %.2f\n", reporter.time("BM_DecodeToValue") / library);
        std::printf("unpack + convert / library unpack: %.2f\n",
                    reporter.time("BM_UnpackThenConvert") / library);
    }
    benchmark::Shutdown();
    return 0;
}
