/*
 * Checks the MD5 class against fixed digests and against OpenSSL's MD5. Inputs go in at once
 * through the static hexdigestOf or in pieces through update, finalize and hexdigest, and both
 * ways must end in the same lower-case hex text. The tests share no state, and the generated
 * inputs are the same on each run.
 */
#include "crypto/MD5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string referenceMd5(const std::string& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), out, &size, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        // The high half of the byte comes first, so 0xd4 becomes "d4", matching the way MD5
        // digests are written.
        hex += kHex[out[i] >> 4];
        hex += kHex[out[i] & 15];
    }
    return hex;
}

std::string md5Of(const std::string& data) {
    return MD5::hexdigestOf(data.data(), data.size());
}

TEST(MD5Test, Rfc1321Suite) {
    const std::pair<std::string, std::string> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const auto& [input, digest] : suite) {
        // Cut to 40 characters so that a failure on the million-byte input does not flood the log.
        SCOPED_TRACE(input.substr(0, 40));
        EXPECT_EQ(md5Of(input), digest);
    }
}

TEST(MD5Test, EverySplitOfTheInputGivesTheSameDigest) {
    std::string data(200, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 31 + 7);
    const std::string whole = md5Of(data);
    for (std::size_t first = 0; first <= data.size(); ++first) {
        // Starting at first makes the middle piece empty once per round. With first = 5 the steps
        // of 13 also reach 200, which leaves the last piece empty.
        for (std::size_t second = first; second <= data.size(); second += 13) {
            MD5 md5;
            md5.update(data.data(), first);
            md5.update(data.data() + first, second - first);
            md5.update(data.data() + second, data.size() - second);
            ASSERT_EQ(md5.finalize().hexdigest(), whole) << first << "/" << second;
        }
    }
    MD5 byteByByte;
    for (char c : data)
        byteByByte.update(&c, 1);
    EXPECT_EQ(byteByByte.finalize().hexdigest(), whole);
}

TEST(MD5Test, MatchesOpenSslAroundEveryPaddingBoundary) {
    std::mt19937 rng(7);
    // MD5 pads with at least one byte plus an 8-byte length to fill 64-byte blocks, so 55 bytes
    // fit in one block and 56 need a second. Sizes up to 300 cross that step several times.
    for (std::size_t size = 0; size <= 300; ++size) {
        std::string data(size, '\0');
        for (auto& c : data)
            c = static_cast<char>(rng());
        ASSERT_EQ(md5Of(data), referenceMd5(data)) << size;
    }
}

TEST(MD5Test, DigestIsEmptyUntilFinalizedAndFrozenAfter) {
    MD5 md5;
    md5.update("abc");
    EXPECT_EQ(md5.hexdigest(), "");
    EXPECT_FALSE(md5.isFinalized());
    md5.finalize();
    EXPECT_EQ(md5.hexdigest(), "900150983cd24fb0d6963f7d28e17f72");
    // Finalising again or feeding more bytes does not change a closed digest.
    md5.update("more");
    md5.finalize();
    EXPECT_EQ(md5.hexdigest(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(MD5().hexdigest(), "");
}

}  // namespace
