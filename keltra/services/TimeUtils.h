#pragma once

#include <cstdint>
#include <string>

// Time helpers of the utility library: the server's W3C date-times and the wall clock.
namespace Keltra {

// Seconds (not milliseconds) since the epoch of "YYYY-MM-DDThh:mm:ss". Missing trailing fields count
// as 0, and anything after the seconds (fractions, "Z", a zone offset) is ignored. With `isUTC` the
// digits are taken as UTC, else as local standard time. Values beyond the 32-bit range are clamped.
std::int32_t convertW3CTimeStringToMilliTime(const std::string& text, bool isUTC);

// The wall clock in milliseconds since the epoch, read through the engine's clock.
std::int64_t getMilliTime();

}  // namespace Keltra
