// OpenSSL's low-level Blowfish interface is deprecated but is the independent reference here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "crypto/Blowfish.h"

#include <gtest/gtest.h>
#include <openssl/blowfish.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/support/LogCapture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads two digits per byte, so "4EF9" gives 4E, F9. A last digit without a partner is dropped,
// and an empty string gives no bytes.
Bytes fromHex(const std::string& hex) {
    Bytes out;
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // string.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// Published vectors are big-endian words; this cipher stores each 32-bit half little-endian.
Bytes swapWordHalves(Bytes b) {
    // Reverses each group of four: 01 23 45 67 becomes 67 45 23 01. Doing it twice restores the
    // input, so the same helper converts in both directions. One to three bytes at the end stay as
    // they are.
    for (std::size_t i = 0; i + 4 <= b.size(); i += 4) {
        std::swap(b[i], b[i + 3]);
        std::swap(b[i + 1], b[i + 2]);
    }
    return b;
}

// Needs four bytes from `at` on; there is no range check. The bytes 4E F9 97 45 give 0x4EF99745.
std::uint32_t beWord(const Bytes& b, std::size_t at) {
    // Widened before the shift: a plain byte is promoted to a signed int, and shifting one of 0x80
    // or more by 24 would not fit there.
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

Blowfish keyed(const Bytes& key) {
    Blowfish bf;
    // EXPECT and not ASSERT, since the fatal form can only be used in functions that return void.
    EXPECT_TRUE(bf.SetKey(key.data(), key.size()));
    return bf;
}

// One known answer as hex text, 16 digits (8 bytes) per field, in the published byte order. The
// tests convert it to the cipher's order themselves.
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// The standard ECB known-answer set (8-byte keys).
const Vector kEcbVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

TEST(BlowfishTest, KnownAnswerVectorsInTheGamesWordOrder) {
    for (const auto& v : kEcbVectors) {
        // The loop shares its checks between the table's rows, so a failure names the key it
        // happened with.
        SCOPED_TRACE(v.key);
        const Bytes plain = fromHex(v.plain), cipher = fromHex(v.cipher);
        Blowfish bf = keyed(fromHex(v.key));

        // Block operations on words, as published.
        std::uint32_t l = beWord(plain, 0), r = beWord(plain, 4);
        // Works in place on the two halves. The block 0123456789ABCDEF goes in as the words
        // 0x01234567 and 0x89ABCDEF, with no swap, because words have no byte order of their own.
        bf.EncryptBlock(l, r);
        EXPECT_EQ(l, beWord(cipher, 0));
        EXPECT_EQ(r, beWord(cipher, 4));
        // Starts from the encrypted words left by the call above, so this checks the round trip
        // too.
        bf.DecryptBlock(l, r);
        EXPECT_EQ(l, beWord(plain, 0));
        EXPECT_EQ(r, beWord(plain, 4));

        // The data form: each half of the block is little-endian.
        Bytes block = swapWordHalves(plain);
        // Source and destination are the same buffer. For the block 0123456789ABCDEF that buffer
        // holds 67 45 23 01 EF CD AB 89.
        bf.Encrypt(block.data(), block.data(), block.size());
        EXPECT_EQ(block, swapWordHalves(cipher));
        bf.Decrypt(block.data(), block.data(), block.size());
        EXPECT_EQ(block, swapWordHalves(plain));
    }
}

TEST(BlowfishTest, AllZeroKeyAndBlockGiveTheSwappedStandardBytes) {
    Blowfish bf = keyed(Bytes(8, 0));
    std::uint8_t block[8] = {};
    bf.Encrypt(block, block, sizeof block);
    // The expected bytes are written out in the cipher's own order, without swapWordHalves, so a
    // mistake in that helper could not hide here. They are the first table row, 4EF99745 6198DD78,
    // with each half reversed.
    EXPECT_EQ(Bytes(block, block + 8), fromHex("4597F94E78DD9861"));
}

TEST(BlowfishTest, VariableKeyLengthVectors) {
    // The published set for keys of 1 to 24 bytes, all prefixes of one key, on one block.
    const Bytes longKey = fromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const Bytes plain = fromHex("FEDCBA9876543210");
    const char* expected[] = {"F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
                              "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
                              "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
                              "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
                              "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
                              "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080"};
    // Entry n - 1 belongs to a key of n bytes, so the list needs exactly one entry for each of the
    // key's 24 bytes. A key length that is not a multiple of four makes the key repeat in the
    // middle of a word of the schedule.
    for (std::size_t n = 1; n <= longKey.size(); ++n) {
        SCOPED_TRACE(n);
        Blowfish bf = keyed(Bytes(longKey.begin(), longKey.begin() + static_cast<std::ptrdiff_t>(n)));
        Bytes block = swapWordHalves(plain);
        bf.Encrypt(block.data(), block.data(), block.size());
        EXPECT_EQ(block, swapWordHalves(fromHex(expected[n - 1])));
    }
}

TEST(BlowfishTest, MatchesOpenSslOnRandomKeysAndBuffers) {
    // A fixed seed gives the same keys and buffers on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    auto randomBytes = [&](std::size_t n) {
        Bytes b(n);
        for (auto& x : b)
            x = static_cast<std::uint8_t>(rng());
        return b;
    };
    // Key lengths across the whole range, including past the 72 bytes the schedule can use.
    for (std::size_t keyLength : {1u, 3u, 4u, 5u, 7u, 8u, 16u, 31u, 56u, 72u, 100u}) {
        for (int round = 0; round < 8; ++round) {
            const Bytes key = randomBytes(keyLength);
            // Between 1 and 9 whole blocks, 8 to 72 bytes. Whole blocks matter because the
            // reference loop below handles 8 bytes at a time and has no rule for a tail.
            const Bytes plain = randomBytes(8 * (1 + rng() % 9));
            SCOPED_TRACE(testing::Message()
                         << "key length " << keyLength << ", " << plain.size() << " bytes");

            BF_KEY reference;
            BF_set_key(&reference, static_cast<int>(key.size()), key.data());
            // OpenSSL reads each half as a big-endian word, so the text is swapped on the way in
            // and the result swapped back on the way out. After that both ciphers can be compared
            // byte for byte.
            Bytes expected = swapWordHalves(plain);
            for (std::size_t i = 0; i < expected.size(); i += 8) {
                // The ECB call handles one 8-byte block, so the loop chains nothing from block to
                // block.
                BF_ecb_encrypt(&expected[i], &expected[i], &reference, BF_ENCRYPT);
            }
            expected = swapWordHalves(expected);

            Blowfish bf = keyed(key);
            Bytes out(plain.size());
            bf.Encrypt(out.data(), plain.data(), plain.size());
            // Fatal, so the first mismatch ends the test and does not repeat itself through the
            // remaining rounds.
            ASSERT_EQ(out, expected);
            // Decrypts in place, while the encryption above went from one buffer to another, so
            // both ways of calling are covered.
            bf.Decrypt(out.data(), out.data(), out.size());
            ASSERT_EQ(out, plain);
        }
    }
}

TEST(BlowfishTest, DataFormLeavesTheTrailingPartialBlockInTheClear) {
    Blowfish bf;
    ASSERT_TRUE(bf.SetKey("partial block key"));
    const std::string plain = "0123456789abc";  // 13 bytes: one block and five left over
    std::string out(plain.size(), '\0');
    bf.Encrypt(out.data(), plain.data(), plain.size());
    // Shows that the first block really was changed; without it, a cipher that merely copied its
    // input would pass this test.
    EXPECT_NE(out.substr(0, 8), plain.substr(0, 8));
    EXPECT_EQ(out.substr(8), plain.substr(8));

    std::string again = out;
    // The length has to be the same as for the encryption, 13, so that the same five bytes are
    // passed over again.
    bf.Decrypt(again.data(), again.data(), again.size());
    EXPECT_EQ(again, plain);

    // Shorter than a block: nothing is encrypted at all.
    std::string tiny = "abc";
    bf.Encrypt(tiny.data(), tiny.data(), tiny.size());
    EXPECT_EQ(tiny, "abc");
}

TEST(BlowfishTest, StringFormPadsOneToEightBytes) {
    Blowfish bf;
    ASSERT_TRUE(bf.SetKey(std::string("string form key")));
    // From 0 to 17 the sizes cover an empty text, both sides of the block boundaries at 8 and 16,
    // and each possible pad length.
    for (std::size_t size = 0; size <= 17; ++size) {
        SCOPED_TRACE(size);
        const std::string plain(size, 'x');
        std::string cipher;
        bf.Encrypt(cipher, plain);
        // Never 0: a text that already fills its blocks gets a whole block of padding. Size 0
        // gives 8, size 3 gives 5, size 8 gives 8 and size 17 gives 7, for cipher lengths of 8, 8,
        // 16 and 24.
        const std::size_t pad = 8 - size % 8;
        ASSERT_EQ(cipher.size(), size + pad);

        std::string raw(cipher.size(), '\0');
        // The data form does not interpret padding, so it shows the pad bytes that the string form
        // below removes. Each one holds the pad length.
        bf.Decrypt(raw.data(), cipher.data(), cipher.size());
        EXPECT_EQ(raw, plain + std::string(pad, static_cast<char>(pad)));

        std::string back;
        bf.Decrypt(back, cipher);
        EXPECT_EQ(back, plain);
    }
}

TEST(BlowfishTest, StringFormAbcReadBackWithTheDataFormKeepsItsPads) {
    Blowfish bf;
    ASSERT_TRUE(bf.SetKey("k"));
    std::string cipher;
    bf.Encrypt(cipher, "abc");
    std::string raw(cipher.size(), '\0');
    // Passing pointers and a length selects the data form; passing two strings would select the
    // one that strips the pads.
    bf.Decrypt(raw.data(), cipher.data(), cipher.size());
    // Three bytes of text leave five to fill the block, so five bytes of value 5 follow.
    EXPECT_EQ(raw, std::string("abc") + std::string(5, '\x05'));
}

TEST(BlowfishTest, StringDecryptKeepsEveryByteWhenThePaddingIsMalformed) {
    Blowfish bf;
    ASSERT_TRUE(bf.SetKey("malformed padding"));
    // Plain texts whose tail is not a valid pad; encrypted with the data form, decrypted with the string
    // form, they must come back whole.
    const std::string cases[] = {
        std::string("1234567") + '\x09',                // 9 is not a pad length
        std::string("1234567") + '\x00',                // nor is 0
        std::string("123456") + '\x02' + '\x03',        // last byte 3, but not three 3s
        std::string(7, 'a') + '\x08',                   // 8 claimed, only one 8
        std::string(15, 'b') + '\x08',                  // same across two blocks
        std::string(1, '\x05'),                         // shorter than its pad, and in the clear
        std::string(12, 'c') + std::string(3, '\x04'),  // partial tail 4,4,4 but a fourth byte 'c'
    };
    for (const auto& plain : cases) {
        SCOPED_TRACE(testing::PrintToString(plain));
        // The same length as the plain text, since the data form adds nothing. The string form
        // would append a valid pad and so defeat the purpose of these cases.
        std::string cipher(plain.size(), '\0');
        bf.Encrypt(cipher.data(), plain.data(), plain.size());
        std::string back;
        // Whatever the last byte claims, the pad is removed only when that many bytes agree with
        // it; otherwise real text would be cut off.
        bf.Decrypt(back, cipher);
        EXPECT_EQ(back, plain);
    }
    // Filled beforehand, so the check shows that an empty input clears the output and does not
    // leave the old text there.
    std::string empty = "unchanged";
    bf.Decrypt(empty, std::string());
    EXPECT_EQ(empty, "");
}

TEST(BlowfishTest, OutOfPlaceEqualsInPlaceAndLeavesTheSource) {
    Blowfish bf;
    ASSERT_TRUE(bf.SetKey("in place"));
    // 1000 bytes are 125 whole blocks, so the comparison covers encrypted data throughout, with no
    // clear tail.
    std::vector<std::uint8_t> source(1000);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint8_t>(i * 7);
    const auto original = source;
    std::vector<std::uint8_t> out(source.size());
    bf.Encrypt(out.data(), source.data(), source.size());
    // Working from one buffer to another must not use the source as scratch space.
    EXPECT_EQ(source, original);
    std::vector<std::uint8_t> inPlace = source;
    // Here each block is overwritten with its own result, so a cipher that wrote output before it
    // had read the whole block would differ from `out`.
    bf.Encrypt(inPlace.data(), inPlace.data(), inPlace.size());
    EXPECT_EQ(inPlace, out);
}

TEST(BlowfishTest, EmptyKeyIsRefusedAndKeepsTheEarlierSchedule) {
    // Has to exist before the refused calls, or their log lines would be missed.
    fwtest::LogCapture log;
    Blowfish bf;
    ASSERT_TRUE(bf.SetKey("a real key"));
    std::uint32_t l1 = 1, r1 = 2;
    // The result under the real key serves as a fingerprint of the schedule; the same block is
    // encrypted again after the refusals.
    bf.EncryptBlock(l1, r1);

    EXPECT_FALSE(bf.SetKey(std::string()));
    // The second form of the same refusal: a length of 0 must be turned away without reading
    // through the null pointer.
    EXPECT_FALSE(bf.SetKey(nullptr, 0));
    std::uint32_t l2 = 1, r2 = 2;
    bf.EncryptBlock(l2, r2);
    EXPECT_EQ(l1, l2);
    EXPECT_EQ(r1, r2);
    // One line per refusal, and none from the accepted key. Fatal, because the next check reads
    // the first line.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("empty key"), std::string::npos);
}

TEST(BlowfishTest, FeistelIsTheRoundFunctionOfTheKeyedTables) {
    // With the unkeyed tables, F(0) = ((S0[0] + S1[0]) ^ S2[0]) + S3[0] over the pi digits.
    Blowfish bf;
    // The four bytes of the argument pick one entry from each table, so an argument of 0 picks
    // entry 0 everywhere.
    const std::uint32_t s0 = 0xD1310BA6u, s1 = 0x4B7A70E9u, s2 = 0xE93D5A68u, s3 = 0x3A39CE37u;
    // Unsigned sums drop the carry: s0 + s1 gives 0x1CAB7C8F, the XOR with s2 gives 0xF59626E7 and
    // adding s3 gives 0x2FCFF51E. The brackets matter, since mixing the additions and the XOR in
    // another order gives other values.
    EXPECT_EQ(bf.Feistel(0), ((s0 + s1) ^ s2) + s3);
}

}  // namespace
