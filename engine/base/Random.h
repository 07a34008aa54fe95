#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// The system's random device, as a seam: every random draw of the game starts from these 32-bit values,
// so tests can install a fixed sequence.
std::uint32_t randomDeviceNext();

// Installs a source of values in place of the random device; an empty function restores it.
void setRandomDeviceSource(std::function<std::uint32_t()> source);

// Fills a buffer from the operating system's cryptographic source (not the seam): UUIDs and keys.
void secureRandomBytes(void* buffer, std::size_t length);

}  // namespace engine
