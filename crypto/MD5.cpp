/*
 * Computes an MD5 digest of data that arrives in pieces of any size. update() gathers partial
 * blocks in mBuffer and passes whole 64-byte blocks to transform(), which folds them into mState.
 * finalize() adds the padding and the length, runs the last one or two blocks and stores mState as
 * mDigest, which hexdigest() then formats. mCount is both the message length and, modulo 64, the
 * fill level of mBuffer, so the two must change together. Nothing resets a finished object;
 * another message needs a new one.
 */
#include "crypto/MD5.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Blocks may lie in the caller's buffer at any address, so the word is copied out rather than read
// through a cast pointer.
inline std::uint32_t loadLe(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}

inline void storeLe(std::uint8_t* p, std::uint32_t v) {
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

}  // namespace

// The four rounds, unrolled. The message word and the constant are added before the round function so
// that the addition chain does not wait on the previous step; G is split into two disjoint halves that
// can be added separately for the same reason.
#define FW_MD5_F(a, b, c, d, x, t, s)             \
    a += (x) + (t) + ((d) ^ ((b) & ((c) ^ (d)))); \
    a = std::rotl(a, s) + (b)
// The two halves never have a bit in common, as one needs d set and the other needs it clear.
// Adding them therefore causes no carry and equals the usual OR.
#define FW_MD5_G(a, b, c, d, x, t, s) \
    a += (x) + (t) + (~(d) & (c));    \
    a += (d) & (b);                   \
    a = std::rotl(a, s) + (b)
#define FW_MD5_H(a, b, c, d, x, t, s)   \
    a += (x) + (t) + ((b) ^ (c) ^ (d)); \
    a = std::rotl(a, s) + (b)
#define FW_MD5_I(a, b, c, d, x, t, s)      \
    a += (x) + (t) + ((c) ^ ((b) | ~(d))); \
    a = std::rotl(a, s) + (b)

// Works on local copies of the state and writes them back after the last block, so a count of 0
// leaves the state as it was.
void MD5::transform(const std::uint8_t* blocks, std::size_t count) {
    std::uint32_t a0 = mState[0], b0 = mState[1], c0 = mState[2], d0 = mState[3];
    for (; count > 0; --count, blocks += 64) {
        std::uint32_t x[16];
        for (int i = 0; i < 16; ++i)
            x[i] = loadLe(blocks + 4 * i);
        // a0 to d0 keep the values from before the block, which are needed again after the last
        // step.
        std::uint32_t a = a0, b = b0, c = c0, d = d0;

        // Each step rewrites its first argument, and the next call shifts the names so that this
        // new value stands in the place of b: a is written first, then d from (d, a, b, c). After
        // four steps the names are back in place. This round takes the words in order.
        FW_MD5_F(a, b, c, d, x[0], 0xd76aa478u, 7);
        FW_MD5_F(d, a, b, c, x[1], 0xe8c7b756u, 12);
        FW_MD5_F(c, d, a, b, x[2], 0x242070dbu, 17);
        FW_MD5_F(b, c, d, a, x[3], 0xc1bdceeeu, 22);
        FW_MD5_F(a, b, c, d, x[4], 0xf57c0fafu, 7);
        FW_MD5_F(d, a, b, c, x[5], 0x4787c62au, 12);
        FW_MD5_F(c, d, a, b, x[6], 0xa8304613u, 17);
        FW_MD5_F(b, c, d, a, x[7], 0xfd469501u, 22);
        FW_MD5_F(a, b, c, d, x[8], 0x698098d8u, 7);
        FW_MD5_F(d, a, b, c, x[9], 0x8b44f7afu, 12);
        FW_MD5_F(c, d, a, b, x[10], 0xffff5bb1u, 17);
        FW_MD5_F(b, c, d, a, x[11], 0x895cd7beu, 22);
        FW_MD5_F(a, b, c, d, x[12], 0x6b901122u, 7);
        FW_MD5_F(d, a, b, c, x[13], 0xfd987193u, 12);
        FW_MD5_F(c, d, a, b, x[14], 0xa679438eu, 17);
        FW_MD5_F(b, c, d, a, x[15], 0x49b40821u, 22);

        // The word index now moves on by 5 modulo 16, starting at 1: 1, 6, 11, 0, 5 and so on.
        FW_MD5_G(a, b, c, d, x[1], 0xf61e2562u, 5);
        FW_MD5_G(d, a, b, c, x[6], 0xc040b340u, 9);
        FW_MD5_G(c, d, a, b, x[11], 0x265e5a51u, 14);
        FW_MD5_G(b, c, d, a, x[0], 0xe9b6c7aau, 20);
        FW_MD5_G(a, b, c, d, x[5], 0xd62f105du, 5);
        FW_MD5_G(d, a, b, c, x[10], 0x02441453u, 9);
        FW_MD5_G(c, d, a, b, x[15], 0xd8a1e681u, 14);
        FW_MD5_G(b, c, d, a, x[4], 0xe7d3fbc8u, 20);
        FW_MD5_G(a, b, c, d, x[9], 0x21e1cde6u, 5);
        FW_MD5_G(d, a, b, c, x[14], 0xc33707d6u, 9);
        FW_MD5_G(c, d, a, b, x[3], 0xf4d50d87u, 14);
        FW_MD5_G(b, c, d, a, x[8], 0x455a14edu, 20);
        FW_MD5_G(a, b, c, d, x[13], 0xa9e3e905u, 5);
        FW_MD5_G(d, a, b, c, x[2], 0xfcefa3f8u, 9);
        FW_MD5_G(c, d, a, b, x[7], 0x676f02d9u, 14);
        FW_MD5_G(b, c, d, a, x[12], 0x8d2a4c8au, 20);

        // Here the index moves by 3, starting at 5: 5, 8, 11, 14, 1.
        FW_MD5_H(a, b, c, d, x[5], 0xfffa3942u, 4);
        FW_MD5_H(d, a, b, c, x[8], 0x8771f681u, 11);
        FW_MD5_H(c, d, a, b, x[11], 0x6d9d6122u, 16);
        FW_MD5_H(b, c, d, a, x[14], 0xfde5380cu, 23);
        FW_MD5_H(a, b, c, d, x[1], 0xa4beea44u, 4);
        FW_MD5_H(d, a, b, c, x[4], 0x4bdecfa9u, 11);
        FW_MD5_H(c, d, a, b, x[7], 0xf6bb4b60u, 16);
        FW_MD5_H(b, c, d, a, x[10], 0xbebfbc70u, 23);
        FW_MD5_H(a, b, c, d, x[13], 0x289b7ec6u, 4);
        FW_MD5_H(d, a, b, c, x[0], 0xeaa127fau, 11);
        FW_MD5_H(c, d, a, b, x[3], 0xd4ef3085u, 16);
        FW_MD5_H(b, c, d, a, x[6], 0x04881d05u, 23);
        FW_MD5_H(a, b, c, d, x[9], 0xd9d4d039u, 4);
        FW_MD5_H(d, a, b, c, x[12], 0xe6db99e5u, 11);
        FW_MD5_H(c, d, a, b, x[15], 0x1fa27cf8u, 16);
        FW_MD5_H(b, c, d, a, x[2], 0xc4ac5665u, 23);

        // The last round moves by 7 from 0: 0, 7, 14, 5, 12. Every round thus uses each of the 16
        // words once.
        FW_MD5_I(a, b, c, d, x[0], 0xf4292244u, 6);
        FW_MD5_I(d, a, b, c, x[7], 0x432aff97u, 10);
        FW_MD5_I(c, d, a, b, x[14], 0xab9423a7u, 15);
        FW_MD5_I(b, c, d, a, x[5], 0xfc93a039u, 21);
        FW_MD5_I(a, b, c, d, x[12], 0x655b59c3u, 6);
        FW_MD5_I(d, a, b, c, x[3], 0x8f0ccc92u, 10);
        FW_MD5_I(c, d, a, b, x[10], 0xffeff47du, 15);
        FW_MD5_I(b, c, d, a, x[1], 0x85845dd1u, 21);
        FW_MD5_I(a, b, c, d, x[8], 0x6fa87e4fu, 6);
        FW_MD5_I(d, a, b, c, x[15], 0xfe2ce6e0u, 10);
        FW_MD5_I(c, d, a, b, x[6], 0xa3014314u, 15);
        FW_MD5_I(b, c, d, a, x[13], 0x4e0811a1u, 21);
        FW_MD5_I(a, b, c, d, x[4], 0xf7537e82u, 6);
        FW_MD5_I(d, a, b, c, x[11], 0xbd3af235u, 10);
        FW_MD5_I(c, d, a, b, x[2], 0x2ad7d2bbu, 15);
        FW_MD5_I(b, c, d, a, x[9], 0xeb86d391u, 21);

        // Adding the earlier state back in keeps the steps from simply being run in reverse, and
        // links each block to those before it.
        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }
    mState[0] = a0;
    mState[1] = b0;
    mState[2] = c0;
    mState[3] = d0;
}

#undef FW_MD5_F
#undef FW_MD5_G
#undef FW_MD5_H
#undef FW_MD5_I

void MD5::update(const void* data, std::size_t length) {
    if (mFinalized || length == 0) return;
    const auto* in = static_cast<const std::uint8_t*>(data);
    // The fill level has to be read before mCount grows, because it is derived from the old count.
    std::size_t used = static_cast<std::size_t>(mCount % 64);
    mCount += length;

    if (used != 0) {
        // Tops up a started block first. With 50 bytes held and 100 arriving, 14 complete the
        // buffer, 64 go straight through as one block, and 22 are kept; mCount is then 150, and
        // 150 % 64 is again 22.
        const std::size_t take = std::min<std::size_t>(64 - used, length);
        std::memcpy(mBuffer + used, in, take);
        used += take;
        in += take;
        length -= take;
        // The block is still incomplete, and its bytes wait in mBuffer for the next call.
        if (used < 64) return;
        transform(mBuffer, 1);
    }
    // Whole blocks straight from the caller's buffer, without a copy.
    const std::size_t whole = length / 64;
    if (whole > 0) {
        transform(in, whole);
        in += whole * 64;
        length -= whole * 64;
    }
    // The rest goes to the start of the buffer, which at this point was either empty or has just
    // been hashed.
    if (length > 0) std::memcpy(mBuffer, in, length);
}

MD5& MD5::finalize() {
    if (mFinalized) return *this;
    // Taken before the padding goes in, since only message bytes count. The product wraps modulo
    // 2^64, as the algorithm defines.
    const std::uint64_t bits = mCount * 8;
    std::size_t used = static_cast<std::size_t>(mCount % 64);
    // There is always room for this byte, because update() hashes a block as soon as it is full
    // and leaves at most 63 bytes.
    mBuffer[used++] = 0x80;
    // The last 8 bytes of a block are reserved for the length. A 55-byte message reaches 56 with
    // the marker and fits in one block; a 56-byte one reaches 57, so this block is filled with
    // zeros and hashed, and the length goes into another.
    if (used > 56) {
        std::memset(mBuffer + used, 0, 64 - used);
        transform(mBuffer, 1);
        used = 0;
    }
    std::memset(mBuffer + used, 0, 56 - used);
    // The length is stored low word first, in the same byte order as the message words.
    storeLe(mBuffer + 56, static_cast<std::uint32_t>(bits));
    storeLe(mBuffer + 60, static_cast<std::uint32_t>(bits >> 32));
    transform(mBuffer, 1);
    for (int i = 0; i < 4; ++i)
        storeLe(mDigest.data() + 4 * i, mState[i]);
    // Removes the last bytes of the message from the object, which may live on for its digest.
    std::memset(mBuffer, 0, sizeof mBuffer);
    mFinalized = true;
    return *this;
}

std::string MD5::hexdigest() const {
    if (!mFinalized) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(32, '0');
    for (std::size_t i = 0; i < 16; ++i) {
        // The high half of each byte comes first, so the text reads in the order of the digest
        // bytes.
        out[2 * i] = kHex[mDigest[i] >> 4];
        out[2 * i + 1] = kHex[mDigest[i] & 0x0F];
    }
    return out;
}

// An empty buffer also gives a full digest: update() returns without touching data, and finalize()
// hashes the padding alone.
std::string MD5::hexdigestOf(const void* data, std::size_t length) {
    MD5 md5;
    md5.update(data, length);
    return md5.finalize().hexdigest();
}
