#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The Blowfish block cipher (64-bit blocks, 16 rounds) in ECB mode, as the game's stored and downloaded
// files use it: each 8-byte block is two little-endian 32-bit words, left then right. It sits under the
// file store and the downloader; it holds only the key schedule, never the key.
class Blowfish {
public:
    // Tables start at their published initial values; SetKey mixes a key into them.
    Blowfish();

    // Any key of 1 byte or more. An empty key is refused: the tables stay as they were and false is
    // returned (the cyclic key stream has nothing to cycle over).
    bool SetKey(const void* key, std::size_t length);
    bool SetKey(const std::string& key);

    // Data form: every whole 8-byte block is processed; the last length % 8 bytes are copied unchanged.
    // `destination` may equal `source`.
    void Encrypt(void* destination, const void* source, std::size_t length) const;
    void Decrypt(void* destination, const void* source, std::size_t length) const;

    // String form: Encrypt appends n = 8 - size % 8 bytes of value n (1 to 8) and encrypts the whole;
    // Decrypt removes such padding only when it is well formed, and otherwise keeps every byte.
    void Encrypt(std::string& output, const std::string& input) const;
    void Decrypt(std::string& output, const std::string& input) const;

    void EncryptBlock(std::uint32_t& left, std::uint32_t& right) const;
    void DecryptBlock(std::uint32_t& left, std::uint32_t& right) const;
    std::uint32_t Feistel(std::uint32_t x) const;

private:
    std::uint32_t mP[18];
    std::uint32_t mS[4][256];
};
