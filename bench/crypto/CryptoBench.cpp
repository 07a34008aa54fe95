// OpenSSL's low-level Blowfish interface is deprecated, but it is the reference these numbers compare with.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/blowfish.h>
#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "crypto/Blowfish.h"
#include "crypto/MD5.h"

// MD5 and Blowfish ECB beside OpenSSL on the same buffers; the run ends with the throughput ratios.
namespace {

// Both ciphers are given this same key. The text is 31 characters long; the array holds one more
// byte, the terminating zero.
const char kKey[] = "benchmark key of sixteen+ bytes";

// Fills the buffer by formula instead of at random, so both sides of a comparison work on
// identical bytes in every run. The values wrap at 256: 17, 148, then 279 - 256 = 23.
std::vector<unsigned char> makeBuffer(std::size_t size) {
    std::vector<unsigned char> b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<unsigned char>(i * 131 + 17);
    return b;
}

// Has to be called after the timing loop, when the iteration count is final. It gives the run its
// bytes_per_second counter, which RatioReporter reads; a benchmark without it would be missing
// from the ratios.
void finish(benchmark::State& state, std::size_t size) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

void BM_Md5_Ours(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    auto buffer = makeBuffer(size);
    for (auto _ : state) {
        // Constructed inside the loop because a digest is finished by finalize; the one-shot
        // EVP_Digest on the other side also sets up its state on each call.
        MD5 md5;
        md5.update(buffer.data(), buffer.size());
        md5.finalize();
        benchmark::DoNotOptimize(md5.digest());
    }
    finish(state, size);
}

void BM_Md5_OpenSsl(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    auto buffer = makeBuffer(size);
    // Sized for the largest digest EVP can produce; MD5 fills 16 bytes of it.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int outSize = 0;
    for (auto _ : state) {
        EVP_Digest(buffer.data(), buffer.size(), out, &outSize, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(out);
    }
    finish(state, size);
}

template <bool kEncrypt>
void BM_Blowfish_Ours(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    auto buffer = makeBuffer(size);
    Blowfish bf;
    // The key schedule is set up once, outside the timing, here and in the OpenSSL counterpart, so
    // the figures cover block work alone.
    bf.SetKey(kKey);
    for (auto _ : state) {
        if constexpr (kEncrypt) {
            // Works in place, so each iteration transforms the previous one's output. Blowfish
            // does the same number of rounds whatever the data, so this does not skew the timing.
            bf.Encrypt(buffer.data(), buffer.data(), buffer.size());
        } else {
            bf.Decrypt(buffer.data(), buffer.data(), buffer.size());
        }
        benchmark::DoNotOptimize(buffer.data());
        // Makes the compiler treat the buffer's contents as observed, so the writes cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    finish(state, size);
}

template <bool kEncrypt>
void BM_Blowfish_OpenSsl(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    auto buffer = makeBuffer(size);
    BF_KEY key;
    // The length leaves out the terminating zero of the literal.
    BF_set_key(&key, static_cast<int>(sizeof kKey - 1), reinterpret_cast<const unsigned char*>(kKey));
    for (auto _ : state) {
        // The OpenSSL call handles one 8-byte block, so the loop walks the buffer: 16 KiB takes
        // 2,048 calls. A tail shorter than a block would be left alone; both sizes used here are
        // multiples of 8.
        for (std::size_t i = 0; i + 8 <= size; i += 8) {
            BF_ecb_encrypt(&buffer[i], &buffer[i], &key, kEncrypt ? BF_ENCRYPT : BF_DECRYPT);
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    finish(state, size);
}

constexpr std::int64_t k16K = 16 * 1024;
constexpr std::int64_t k1M = 1024 * 1024;

// The ratios pair runs by name, so two partners must differ only in _Ours against _OpenSsl and be
// registered with the same sizes.
BENCHMARK(BM_Md5_Ours)->Arg(k16K)->Arg(k1M);
BENCHMARK(BM_Md5_OpenSsl)->Arg(k16K)->Arg(k1M);
BENCHMARK_TEMPLATE(BM_Blowfish_Ours, true)->Name("BM_BlowfishEncrypt_Ours")->Arg(k16K)->Arg(k1M);
BENCHMARK_TEMPLATE(BM_Blowfish_OpenSsl, true)->Name("BM_BlowfishEncrypt_OpenSsl")->Arg(k16K)->Arg(k1M);
BENCHMARK_TEMPLATE(BM_Blowfish_Ours, false)->Name("BM_BlowfishDecrypt_Ours")->Arg(k16K)->Arg(k1M);
BENCHMARK_TEMPLATE(BM_Blowfish_OpenSsl, false)->Name("BM_BlowfishDecrypt_OpenSsl")->Arg(k16K)->Arg(k1M);

// Console output as usual, and the bytes per second of each run kept to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            // Aggregates such as mean and median, and failed runs, are left out. With repetitions
            // the runs share a name, so the last one's value stays.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) mThroughput[run.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const {
        std::printf("\nthroughput ratio, ours / OpenSSL (1.0 = equal, higher is faster):\n");
        for (const auto& [name, ours] : mThroughput) {
            // Finds the partner by swapping the suffix: BM_Md5_Ours/16384 looks for
            // BM_Md5_OpenSsl/16384. The OpenSSL entries themselves have no _Ours and are passed
            // over.
            const auto at = name.find("_Ours");
            if (at == std::string::npos) continue;
            std::string other = name;
            other.replace(at, 5, "_OpenSsl");
            auto it = mThroughput.find(other);
            // The partner can be absent, for example when a filter selected only one side.
            if (it == mThroughput.end() || it->second <= 0) continue;
            std::printf("  %-32s %6.2f\n", name.c_str(), ours / it->second);
        }
    }

private:
    std::map<std::string, double> mThroughput;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
