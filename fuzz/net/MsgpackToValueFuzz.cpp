// libFuzzer target: arbitrary bytes through the MessagePack decoder into Values. Whatever decodes must
// also pack and decode again to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "keltra/services/MsgpackHelper.h"

namespace {

// Packing changes some kinds on purpose (null to 0, floats to doubles are already doubles here), so
// compare after one normalising round trip.
engine::Value roundTrip(const engine::Value& v) {
    msgpack::sbuffer buffer;
    Keltra::MsgpackHelper::convertValueToMsgpackSBuffer(v, buffer);
    engine::Value back;
    if (!Keltra::MsgpackHelper::decode(buffer.data(), buffer.size(), back)) std::abort();
    return back;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Value value;
    if (!Keltra::MsgpackHelper::decode(reinterpret_cast<const char*>(data), size, value, nullptr)) {
        if (!value.isNull()) std::abort();
        return 0;
    }
    const engine::Value once = roundTrip(value);
    if (roundTrip(once) != once) std::abort();
    return 0;
}
