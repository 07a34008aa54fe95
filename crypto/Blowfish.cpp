/*
 * Encrypts and decrypts 8-byte blocks in place with tables that SetKey derives from the key.
 * SetKey restores the initial tables, mixes the key into mP, then runs the cipher on its own
 * output to replace both tables; the encrypting and decrypting calls only read them. Buffer calls
 * copy the source to the destination and work there, four blocks at a time and the remainder
 * singly. The string calls add or strip padding around that. Data encrypted before SetKey depends
 * on the initial tables alone, so a key has to be set first on both sides.
 */
#include "crypto/Blowfish.h"

#include <bit>
#include <cstring>

#include "crypto/BlowfishTables.h"
#include "engine/base/Log.h"

namespace {

// The copy through memcpy allows any address, as callers pass byte buffers with no alignment
// promised. The swap gives big-endian machines the same words, and so the same ciphertext.
inline std::uint32_t loadLe(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}

inline void storeLe(unsigned char* p, std::uint32_t v) {
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

}  // namespace

// The round function and one round as macros, so the four-block path below can lay its rounds side by
// side and keep every word in a register.
#define FW_BF_F(S, x) \
    ((((S)[0][(x) >> 24] + (S)[1][((x) >> 16) & 0xFF]) ^ (S)[2][((x) >> 8) & 0xFF]) + (S)[3][(x)&0xFF])
// The order of the two lines is part of the cipher: F has to read l after the key word has gone
// in. F changes only the other half, so a round is undone by xoring the same F value again, and F
// itself never needs an inverse.
#define FW_BF_ROUND(S, P, l, r, i) \
    do {                           \
        (l) ^= (P)[i];             \
        (r) ^= FW_BF_F(S, l);      \
    } while (0)

namespace {

// Sixteen rounds with the swaps folded into alternating operands; ends with the final whitening.
inline void encryptWords(const std::uint32_t (*S)[256], const std::uint32_t* P, std::uint32_t& left,
                         std::uint32_t& right) {
    std::uint32_t l = left, r = right;
    FW_BF_ROUND(S, P, l, r, 0);
    FW_BF_ROUND(S, P, r, l, 1);
    FW_BF_ROUND(S, P, l, r, 2);
    FW_BF_ROUND(S, P, r, l, 3);
    FW_BF_ROUND(S, P, l, r, 4);
    FW_BF_ROUND(S, P, r, l, 5);
    FW_BF_ROUND(S, P, l, r, 6);
    FW_BF_ROUND(S, P, r, l, 7);
    FW_BF_ROUND(S, P, l, r, 8);
    FW_BF_ROUND(S, P, r, l, 9);
    FW_BF_ROUND(S, P, l, r, 10);
    FW_BF_ROUND(S, P, r, l, 11);
    FW_BF_ROUND(S, P, l, r, 12);
    FW_BF_ROUND(S, P, r, l, 13);
    FW_BF_ROUND(S, P, l, r, 14);
    FW_BF_ROUND(S, P, r, l, 15);
    l ^= P[16];
    r ^= P[17];
    // The halves go back crossed, which lets decryptWords begin with the same operand order as
    // this function.
    left = r;
    right = l;
}

// The same rounds with the key words taken from 17 down to 0. Encryption leaves left = r ^ P[17],
// so the first round here restores r, and F of it cancels what the last encryption round had xored
// into the other half. The remaining rounds peel off in the same way.
inline void decryptWords(const std::uint32_t (*S)[256], const std::uint32_t* P, std::uint32_t& left,
                         std::uint32_t& right) {
    std::uint32_t l = left, r = right;
    FW_BF_ROUND(S, P, l, r, 17);
    FW_BF_ROUND(S, P, r, l, 16);
    FW_BF_ROUND(S, P, l, r, 15);
    FW_BF_ROUND(S, P, r, l, 14);
    FW_BF_ROUND(S, P, l, r, 13);
    FW_BF_ROUND(S, P, r, l, 12);
    FW_BF_ROUND(S, P, l, r, 11);
    FW_BF_ROUND(S, P, r, l, 10);
    FW_BF_ROUND(S, P, l, r, 9);
    FW_BF_ROUND(S, P, r, l, 8);
    FW_BF_ROUND(S, P, l, r, 7);
    FW_BF_ROUND(S, P, r, l, 6);
    FW_BF_ROUND(S, P, l, r, 5);
    FW_BF_ROUND(S, P, r, l, 4);
    FW_BF_ROUND(S, P, l, r, 3);
    FW_BF_ROUND(S, P, r, l, 2);
    l ^= P[1];
    r ^= P[0];
    left = r;
    right = l;
}

// Four blocks at a time, round by round: each block's rounds form one long dependency chain of table
// loads, so independent chains side by side keep the load units busy.
#define FW_BF_ROUND4(S, P, a, b, i)       \
    do {                                  \
        FW_BF_ROUND(S, P, a##0, b##0, i); \
        FW_BF_ROUND(S, P, a##1, b##1, i); \
        FW_BF_ROUND(S, P, a##2, b##2, i); \
        FW_BF_ROUND(S, P, a##3, b##3, i); \
    } while (0)

// Must give the same bytes as encryptWords or decryptWords on each of the four blocks, since
// processBlocks mixes both paths within one buffer. All 32 bytes are loaded before the first
// store, so working in place is fine.
template <bool kEncrypt>
inline void processFour(const std::uint32_t (*S)[256], const std::uint32_t* P, unsigned char* b) {
    std::uint32_t l0 = loadLe(b), r0 = loadLe(b + 4), l1 = loadLe(b + 8), r1 = loadLe(b + 12);
    std::uint32_t l2 = loadLe(b + 16), r2 = loadLe(b + 20), l3 = loadLe(b + 24), r3 = loadLe(b + 28);
    if constexpr (kEncrypt) {
        // Two rounds per pass, because the roles of l and r alternate from one round to the next.
        for (int i = 0; i < 16; i += 2) {
            FW_BF_ROUND4(S, P, l, r, i);
            FW_BF_ROUND4(S, P, r, l, i + 1);
        }
        l0 ^= P[16], l1 ^= P[16], l2 ^= P[16], l3 ^= P[16];
        r0 ^= P[17], r1 ^= P[17], r2 ^= P[17], r3 ^= P[17];
    } else {
        // i takes 17, 15 and so on down to 3, which uses key words 17 to 2 in pairs and leaves
        // P[1] and P[0] for the closing step.
        for (int i = 17; i > 1; i -= 2) {
            FW_BF_ROUND4(S, P, l, r, i);
            FW_BF_ROUND4(S, P, r, l, i - 1);
        }
        l0 ^= P[1], l1 ^= P[1], l2 ^= P[1], l3 ^= P[1];
        r0 ^= P[0], r1 ^= P[0], r2 ^= P[0], r3 ^= P[0];
    }
    // The final swap: the output's left word is the last right word.
    storeLe(b, r0);
    storeLe(b + 4, l0);
    storeLe(b + 8, r1);
    storeLe(b + 12, l1);
    storeLe(b + 16, r2);
    storeLe(b + 20, l2);
    storeLe(b + 24, r3);
    storeLe(b + 28, l3);
}

#undef FW_BF_ROUND4

// Blocks do not depend on one another, so grouping them does not change the result. Eleven blocks
// go as two groups of four, starting at 0 and 4, then blocks 8, 9 and 10 singly.
template <bool kEncrypt>
void processBlocks(const std::uint32_t (*S)[256], const std::uint32_t* P, unsigned char* data,
                   std::size_t blocks) {
    std::size_t i = 0;
    for (; i + 4 <= blocks; i += 4) {
        processFour<kEncrypt>(S, P, data + i * 8);
    }
    for (; i < blocks; ++i) {
        unsigned char* b = data + i * 8;
        std::uint32_t l = loadLe(b), r = loadLe(b + 4);
        if constexpr (kEncrypt) {
            encryptWords(S, P, l, r);
        } else {
            decryptWords(S, P, l, r);
        }
        storeLe(b, l);
        storeLe(b + 4, r);
    }
}

}  // namespace

#undef FW_BF_ROUND
#undef FW_BF_F

Blowfish::Blowfish() {
    std::memcpy(mP, crypto_detail::kInitialP, sizeof mP);
    std::memcpy(mS, crypto_detail::kInitialS, sizeof mS);
}

bool Blowfish::SetKey(const void* key, std::size_t length) {
    if (key == nullptr || length == 0) {
        engine::log(engine::LogLevel::Error,
                    "Blowfish: an empty key was refused; the key schedule is unchanged");
        return false;
    }
    // Starting again from the initial tables makes a new key replace the former one instead of
    // being mixed on top of it.
    std::memcpy(mP, crypto_detail::kInitialP, sizeof mP);
    std::memcpy(mS, crypto_detail::kInitialS, sizeof mS);

    const auto* k = static_cast<const unsigned char*>(key);
    std::size_t pos = 0;
    for (auto& p : mP) {
        std::uint32_t word = 0;
        for (int b = 0; b < 4; ++b) {
            // Key bytes are packed high byte first, unlike the little-endian data words, and
            // repeat until all 18 words are covered. A key k0 k1 k2 gives k0k1k2k0, then k1k2k0k1.
            // Bytes beyond the 72nd are not reached and have no effect.
            word = (word << 8) | k[pos];
            if (++pos == length) pos = 0;
        }
        p ^= word;
    }

    // One pair of words runs through both loops without a reset, and each call already uses the
    // entries the previous one stored. This makes the order fixed: 9 calls fill mP, then 512 fill
    // mS.
    std::uint32_t l = 0, r = 0;
    for (int i = 0; i < 18; i += 2) {
        encryptWords(mS, mP, l, r);
        mP[i] = l;
        mP[i + 1] = r;
    }
    for (auto& box : mS) {
        for (int i = 0; i < 256; i += 2) {
            encryptWords(mS, mP, l, r);
            box[i] = l;
            box[i + 1] = r;
        }
    }
    return true;
}

bool Blowfish::SetKey(const std::string& key) {
    // The size is passed on, so zero bytes inside the key count like others.
    return SetKey(key.data(), key.size());
}

void Blowfish::Encrypt(void* destination, const void* source, std::size_t length) const {
    if (length == 0) return;
    // memmove permits partly overlapping buffers. The whole length is copied but only length / 8
    // blocks are processed: of 20 bytes, 16 are encrypted and 4 stay as they were.
    if (destination != source) std::memmove(destination, source, length);
    processBlocks<true>(mS, mP, static_cast<unsigned char*>(destination), length / 8);
}

void Blowfish::Decrypt(void* destination, const void* source, std::size_t length) const {
    if (length == 0) return;
    if (destination != source) std::memmove(destination, source, length);
    processBlocks<false>(mS, mP, static_cast<unsigned char*>(destination), length / 8);
}

void Blowfish::Encrypt(std::string& output, const std::string& input) const {
    // Five bytes get three of value 3; sixteen get eight of value 8, making 24. A full block is
    // added in that case so that Decrypt always has padding to find.
    const std::size_t pad = 8 - input.size() % 8;
    std::string buffer(input.size() + pad, static_cast<char>(pad));
    if (!input.empty()) std::memcpy(buffer.data(), input.data(), input.size());
    Encrypt(buffer.data(), buffer.data(), buffer.size());
    // The result is built in a separate buffer, so output and input may be the same string.
    output = std::move(buffer);
}

void Blowfish::Decrypt(std::string& output, const std::string& input) const {
    output = input;
    Decrypt(output.data(), output.data(), output.size());
    if (output.empty()) return;
    const auto pad = static_cast<unsigned char>(output.back());
    // Encrypt writes only values 1 to 8, so another last byte means there is no padding to strip.
    // The size test keeps the loop's start from wrapping below zero on very short input.
    if (pad < 1 || pad > 8 || output.size() < pad) return;
    for (std::size_t i = output.size() - pad; i < output.size(); ++i) {
        if (static_cast<unsigned char>(output[i]) != pad) return;
    }
    output.erase(output.size() - pad);
}

// Takes words rather than bytes, so byte order is left to the caller.
void Blowfish::EncryptBlock(std::uint32_t& left, std::uint32_t& right) const {
    encryptWords(mS, mP, left, right);
}

void Blowfish::DecryptBlock(std::uint32_t& left, std::uint32_t& right) const {
    decryptWords(mS, mP, left, right);
}

// Written out because FW_BF_F is undefined by this point; it has to stay equal to that macro.
std::uint32_t Blowfish::Feistel(std::uint32_t x) const {
    return ((mS[0][x >> 24] + mS[1][(x >> 16) & 0xFF]) ^ mS[2][(x >> 8) & 0xFF]) + mS[3][x & 0xFF];
}
