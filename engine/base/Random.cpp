/*
 * Supplies random values in two separate ways. randomDeviceNext() draws from an installed source
 * if there is one, else from the random device; secureRandomBytes() asks the kernel and ignores
 * the installed source.
 */
#include "engine/base/Random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <random>

#include "engine/base/ProcessState.h"

namespace engine {

namespace {
std::function<std::uint32_t()>& source() {
    static std::function<std::uint32_t()> s;
    return s;
}
}  // namespace

std::uint32_t randomDeviceNext() {
    if (source()) return source()();
    static std::random_device device;
    return device();
}

void setRandomDeviceSource(std::function<std::uint32_t()> s) {
    source() = std::move(s);
}

namespace {
void resetRandom() {
    setRandomDeviceSource({});
}
ResetOnTestStart gReset{"RandomDevice", &resetRandom};
}  // namespace

void secureRandomBytes(void* buffer, std::size_t length) {
    auto* out = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        const ssize_t n = getrandom(out, length, 0);
        if (n < 0) {
            // A signal arrived before any bytes were delivered; ask again.
            if (errno == EINTR) continue;
            // No kernel source: fall back to the random device rather than leave zeros.
            std::random_device device;
            // Fills only what is still missing; bytes already obtained stay.
            for (std::size_t i = 0; i < length; ++i)
                out[i] = static_cast<unsigned char>(device());
            return;
        }
        // The kernel may deliver less than asked: after 40 of 64 bytes, the loop goes on at offset
        // 40 for the other 24.
        out += n;
        length -= static_cast<std::size_t>(n);
    }
}

}  // namespace engine
