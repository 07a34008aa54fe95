#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The MD5 message digest (RFC 1321), fed in pieces. The resource updater and the downloader compare its
// hexadecimal form with the digests the resource list publishes; it is not used for security.
class MD5 {
public:
    MD5() = default;

    // Adds bytes to the digest. Ignored once the digest is finalised.
    void update(const void* data, std::size_t length);
    void update(std::string_view text) { update(text.data(), text.size()); }
    // Pads and closes the digest; later calls do nothing.
    MD5& finalize();

    // 32 lower-case hexadecimal characters, or "" before finalize.
    std::string hexdigest() const;
    bool isFinalized() const { return mFinalized; }
    // The 16 digest bytes (all zero before finalize).
    const std::array<std::uint8_t, 16>& digest() const { return mDigest; }

    // The hexadecimal digest of one buffer.
    static std::string hexdigestOf(const void* data, std::size_t length);

private:
    void transform(const std::uint8_t* blocks, std::size_t count);

    bool mFinalized = false;
    std::uint64_t mCount = 0;  // bytes hashed
    std::uint32_t mState[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    std::uint8_t mBuffer[64] = {};
    std::array<std::uint8_t, 16> mDigest = {};
};
