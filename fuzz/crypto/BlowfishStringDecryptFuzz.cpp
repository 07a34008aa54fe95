#include <cstdint>
#include <cstdlib>
#include <string>

#include "crypto/Blowfish.h"

// Fuzzes the string-form decrypt: the first byte gives a key length, then the key, then the cipher text.
// Checks what must hold for any input: the result is a prefix of the data-form decryption, at most 8
// bytes shorter, and only a well-formed pad is removed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t keyLength = 1 + data[0] % 56;
    if (size < 1 + keyLength) return 0;
    Blowfish bf;
    if (!bf.SetKey(data + 1, keyLength)) std::abort();
    const std::string input(reinterpret_cast<const char*>(data + 1 + keyLength), size - 1 - keyLength);

    std::string plain;
    bf.Decrypt(plain, input);
    if (plain.size() > input.size() || input.size() - plain.size() > 8) std::abort();

    std::string raw(input.size(), '\0');
    bf.Decrypt(raw.data(), input.data(), input.size());
    if (raw.compare(0, plain.size(), plain) != 0) std::abort();
    if (plain.size() == input.size()) return 0;

    // Padding was removed: n bytes of value n. A whole-block input is what the string form makes of the
    // result; a trailing partial block is clear text, so its pad bytes are only checked.
    const std::size_t pad = input.size() - plain.size();
    for (std::size_t i = plain.size(); i < raw.size(); ++i) {
        if (static_cast<unsigned char>(raw[i]) != pad) std::abort();
    }
    if (input.size() % 8 != 0) return 0;
    std::string again;
    bf.Encrypt(again, plain);
    if (again != input) std::abort();
    return 0;
}
