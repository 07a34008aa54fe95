#pragma once

#include <msgpack.hpp>

#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace Keltra {

// Conversions between engine::Value and MessagePack, shared by the request manager, the stored game
// files and the local server's tests. Packing writes the old format (strings as raw, no str8 or bin),
// which the game server expects.
class MsgpackHelper {
public:
    // Appends the value's encoding. A null value is written as the integer 0; integer-key map keys are
    // written as decimal strings.
    static void convertValueToMsgpackSBuffer(const engine::Value& value, msgpack::sbuffer& buffer);

    // Converts a decoded object tree. Integers keep their low 32 bits, floats become doubles, str and bin
    // become strings, ext and nil become null. A tree that a Value cannot hold (a map key that is not a
    // string, or nesting deeper than kMaxDepth) converts to null as a whole.
    static engine::Value convertMsgpackToValue(const msgpack::object& object);

    // Decodes the first object of a body; bytes after it are ignored. Returns false, leaving `out` null
    // and `error` (when given) saying why, for an empty, truncated or malformed body and for one that
    // convertMsgpackToValue would refuse. Builds the values while parsing, without an object tree, so a
    // hostile length field cannot reserve more memory than the body could fill; and what the values
    // allocate is counted against a budget of kDecodeBytesPerBodyByte per body byte (at most
    // kMaxDecodeBytes), past which the decode fails, so a body of empty containers cannot cost many
    // times its size.
    static bool decode(const char* data, std::size_t size, engine::Value& out, std::string* error = nullptr);
    // The same, with null for every failure.
    static engine::Value decode(const char* data, std::size_t size);

    static constexpr int kMaxDepth = 128;
    // Dense small integers cost about 40 bytes each once decoded; empty containers about 80.
    static constexpr std::size_t kDecodeBytesPerBodyByte = 64;
    static constexpr std::size_t kMaxDecodeBytes = std::size_t{256} << 20;
};

}  // namespace Keltra
