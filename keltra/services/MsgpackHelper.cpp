/*
 * Turns engine Values into MessagePack bytes and back. Packing walks the tree recursively and
 * appends to the caller's buffer. Reading has two routes that must give the same result: convert()
 * walks an object tree that is already unpacked, while decode() lets the parser drive
 * ValueBuilder, which keeps a stack of open containers and puts finished values into their parent.
 * ValueBuilder charges container slots and long strings to a budget before allocating them, so
 * decode() can fail on size as well as on syntax. A failed conversion leaves null behind, not a
 * partial tree.
 */
#include "keltra/services/MsgpackHelper.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <limits>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Keltra {

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

using Packer = msgpack::packer<msgpack::sbuffer>;

// Wraps modulo 2^32 and then reads the result as signed: 4294967295 gives -1, and 2147483648 gives
// -2147483648.
int low32(std::uint64_t v) {
    return static_cast<int>(static_cast<std::uint32_t>(v));
}

void packRaw(Packer& pk, const char* data, std::size_t size) {
    // Nothing this game packs comes near 4 GiB; refuse rather than write a wrong length.
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        // An empty string still fills the slot that the enclosing array or map header has counted,
        // so the rest of the stream stays readable.
        pk.pack_v4raw(0);
        return;
    }
    const auto n = static_cast<std::uint32_t>(size);
    // The v4 header has no 8-bit length form: up to 31 bytes the length sits in the tag byte, and
    // beyond that it takes 16 or 32 bits. A 40-byte string therefore starts da 00 28.
    pk.pack_v4raw(n);
    pk.pack_v4raw_body(data, n);
}

// Always 0xca or 0xcb and the big-endian bits: the library's packer writes whole numbers as integers,
// which loses -0.0 and, past 2^32, the value itself once read back as a 32-bit integer.
template <class Float>
requires std::is_floating_point_v<Float>
void packFloat(msgpack::sbuffer& buffer, Float v) {
    using Bits = std::conditional_t<sizeof(Float) == 4, std::uint32_t, std::uint64_t>;
    const auto bits = std::bit_cast<Bits>(v);
    char out[1 + sizeof(Bits)];
    out[0] = static_cast<char>(sizeof(Float) == 4 ? 0xca : 0xcb);
    // The most significant byte goes first whatever the host's byte order. 1.0f has the bits
    // 3f800000, so the shifts 24, 16, 8 and 0 give ca 3f 80 00 00.
    for (std::size_t i = 0; i < sizeof(Bits); ++i)
        out[1 + i] = static_cast<char>(bits >> (8 * (sizeof(Bits) - 1 - i)));
    buffer.write(out, sizeof out);
}

// `pk` must have been built on `buffer`: floats are written to the buffer directly and the rest
// through the packer, and the two interleave correctly because the packer holds nothing back.
void pack(Packer& pk, msgpack::sbuffer& buffer, const Value& value) {
    switch (value.getType()) {
        // Null does not survive a round trip: it reads back as the integer 0.
        case Value::Type::None:
            pk.pack_int(0);
            return;
        case Value::Type::Byte:
            pk.pack_uint8(value.asByte());
            return;
        case Value::Type::Integer:
            pk.pack_int(value.asInt());
            return;
        // Keeps the four-byte form on the wire, though reading it back yields a double.
        case Value::Type::Float:
            packFloat(buffer, value.asFloat());
            return;
        case Value::Type::Double:
            packFloat(buffer, value.asDouble());
            return;
        case Value::Type::Boolean:
            if (value.asBool()) {
                pk.pack_true();
            } else {
                pk.pack_false();
            }
            return;
        case Value::Type::String:
            packRaw(pk, value.asString().data(), value.asString().size());
            return;
        case Value::Type::Vector: {
            const auto& v = value.asValueVector();
            // The header promises exactly this many elements, so the loop below has to write one
            // value for each, nulls included.
            pk.pack_array(static_cast<std::uint32_t>(v.size()));
            for (const Value& e : v)
                pack(pk, buffer, e);
            return;
        }
        case Value::Type::Map: {
            const auto& m = value.asValueMap();
            pk.pack_map(static_cast<std::uint32_t>(m.size()));
            for (const auto& [key, v] : m) {
                packRaw(pk, key.data(), key.size());
                pack(pk, buffer, v);
            }
            return;
        }
        case Value::Type::IntKeyMap: {
            const auto& m = value.asIntKeyMap();
            pk.pack_map(static_cast<std::uint32_t>(m.size()));
            // The longest key, -2147483648, takes 11 characters and a terminator, so 16 bytes
            // suffice. `n` leaves the terminator out.
            char key[16];
            for (const auto& [k, v] : m) {
                int n = std::snprintf(key, sizeof key, "%d", k);
                packRaw(pk, key, static_cast<std::size_t>(n));
                pack(pk, buffer, v);
            }
            return;
        }
    }
}

// Returns false when the tree holds something a Value cannot represent.
bool convert(const msgpack::object& o, Value& out, int depth) {
    switch (o.type) {
        case msgpack::type::NIL:
            out = Value();
            return true;
        case msgpack::type::BOOLEAN:
            out = Value(o.via.boolean);
            return true;
        case msgpack::type::POSITIVE_INTEGER:
            out = Value(low32(o.via.u64));
            return true;
        // The signed value is widened to its 64-bit pattern first, so -1 becomes all ones and its
        // low half is -1 again.
        case msgpack::type::NEGATIVE_INTEGER:
            out = Value(low32(static_cast<std::uint64_t>(o.via.i64)));
            return true;
        // The library stores both widths in `f64`, so one case serves them.
        case msgpack::type::FLOAT32:
        case msgpack::type::FLOAT64:
            out = Value(o.via.f64);
            return true;
        case msgpack::type::STR:
            out = Value(std::string_view(o.via.str.ptr, o.via.str.size));
            return true;
        case msgpack::type::BIN:
            out = Value(std::string_view(o.via.bin.ptr, o.via.bin.size));
            return true;
        case msgpack::type::ARRAY: {
            // The outermost container is tested at depth 0, so 128 nested containers pass and the
            // 129th is refused. ValueBuilder::openFrame draws the line at the same place.
            if (depth >= MsgpackHelper::kMaxDepth) return false;
            ValueVector v(o.via.array.size);
            for (std::uint32_t i = 0; i < o.via.array.size; ++i) {
                if (!convert(o.via.array.ptr[i], v[i], depth + 1)) return false;
            }
            out = Value(std::move(v));
            return true;
        }
        case msgpack::type::MAP: {
            if (depth >= MsgpackHelper::kMaxDepth) return false;
            ValueMap m;
            m.reserve(o.via.map.size);
            for (std::uint32_t i = 0; i < o.via.map.size; ++i) {
                const msgpack::object_kv& kv = o.via.map.ptr[i];
                std::string_view key;
                if (kv.key.type == msgpack::type::STR) {
                    key = std::string_view(kv.key.via.str.ptr, kv.key.via.str.size);
                } else if (kv.key.type == msgpack::type::BIN) {
                    key = std::string_view(kv.key.via.bin.ptr, kv.key.via.bin.size);
                } else {
                    return false;
                }
                Value v;
                if (!convert(kv.val, v, depth + 1)) return false;
                // With duplicate keys the last one wins, as in ValueBuilder::put.
                m.insert_or_assign(key, std::move(v));
            }
            out = Value(std::move(m));
            return true;
        }
        default:
            out = Value();
            return true;
    }
}

// A parse visitor that builds Values directly. Mirrors convert() above; the two must agree.
class ValueBuilder {
public:
    // Every element of every container starts with a byte of its own, so a well-formed body of `size`
    // bytes declares at most `size` elements in all; reservations beyond that come from a lying header.
    explicit ValueBuilder(std::size_t size)
        : mReserveBudget(size),
          mMemoryBudget(std::min<std::size_t>(MsgpackHelper::kMaxDecodeBytes,
                                              size * MsgpackHelper::kDecodeBytesPerBodyByte + kBudgetFloor)) {
        // Room for ordinary nesting without reallocating. Deeper bodies still work, since the
        // stack grows as needed.
        mStack.reserve(16);
    }

    // No arguments means a default-constructed Value, which is null.
    bool visit_nil() { return put(); }
    bool visit_boolean(bool v) { return put(v); }
    bool visit_positive_integer(std::uint64_t v) { return put(low32(v)); }
    bool visit_negative_integer(std::int64_t v) { return put(low32(static_cast<std::uint64_t>(v))); }
    bool visit_float32(float v) { return put(static_cast<double>(v)); }
    bool visit_float64(double v) { return put(v); }
    bool visit_str(const char* v, std::uint32_t size) { return putBytes(v, size); }
    bool visit_bin(const char* v, std::uint32_t size) { return putBytes(v, size); }
    bool visit_ext(const char*, std::uint32_t) { return put(); }

    // The budget is charged before the allocation it pays for. A five-byte body whose header
    // declares 4294967295 elements reserves at most five slots, and the parse then fails for lack
    // of bytes.
    bool start_array(std::uint32_t n) {
        if (!openFrame()) return false;
        const std::size_t reserved = takeReservation(n, 1);
        if (!charge(sizeof(ValueVector) + kAllocationOverhead + reserved * sizeof(Value))) return false;
        ValueVector v;
        v.reserve(reserved);
        Frame& f = mStack.emplace_back(Value(std::move(v)));
        // Taken from the container inside the frame, because the local `v` has been moved from by
        // now.
        f.vector = &f.container.asValueVector();
        f.reserved = reserved;
        return true;
    }
    // Nothing to do per item, but the parser stops on false, so these hooks must return true.
    bool start_array_item() { return true; }
    bool end_array_item() { return true; }
    bool end_array() { return closeFrame(); }

    bool start_map(std::uint32_t n) {
        if (!openFrame()) return false;
        // An entry needs at least two bytes, one for its key and one for its value.
        const std::size_t reserved = takeReservation(n, 2);
        if (!charge(sizeof(ValueMap) + kAllocationOverhead + reserved * sizeof(ValueMap::value_type)))
            return false;
        ValueMap m;
        m.reserve(reserved);
        Frame& f = mStack.emplace_back(Value(std::move(m)));
        f.map = &f.container.asValueMap();
        f.reserved = reserved;
        return true;
    }
    // While `inKey` is set, a string goes into the frame's `key` and anything else is an error.
    // start_map_value clears it, so the next value is stored under that key.
    bool start_map_key() {
        mStack.back().inKey = true;
        return true;
    }
    bool end_map_key() { return true; }
    bool start_map_value() {
        mStack.back().inKey = false;
        return true;
    }
    bool end_map_value() { return true; }
    bool end_map() { return closeFrame(); }

    void parse_error(std::size_t, std::size_t) { setError("malformed MessagePack"); }
    void insufficient_bytes(std::size_t, std::size_t) { setError("insufficient bytes"); }
    bool referenced() const { return false; }
    void set_referenced(bool) {}

    // The root is set when a value completes with no container open, so both conditions together
    // mean one whole object was read.
    bool done() const { return mHaveRoot && mStack.empty(); }
    Value takeRoot() { return std::move(mRoot); }
    const char* error() const { return mError ? mError : "malformed MessagePack"; }

private:
    // The container lives behind a pointer in `container`, so `vector`/`map` survive the frame moving.
    struct Frame {
        explicit Frame(Value c) : container(std::move(c)) {}
        Value container;
        ValueVector* vector = nullptr;
        ValueMap* map = nullptr;
        bool inKey = false;
        // Points into the body being parsed, which outlives the parse.
        std::string_view key;
        std::size_t reserved = 0;  // elements or entries reserved, already charged
    };

    // What a string of `size` bytes allocates beyond the object holding it (none when it is short).
    static std::size_t stringBytes(std::size_t size) {
        // Approximates the string's inline storage: where std::string takes 32 bytes, 15
        // characters cost nothing and 20 cost 20 + 1 + 16 = 37.
        return size < sizeof(std::string) / 2 ? 0 : size + 1 + kAllocationOverhead;
    }

    // Counts `bytes` against the decode's budget; false, with the error, past it.
    bool charge(std::size_t bytes) {
        // Compared before subtracting, since the unsigned budget would otherwise wrap round to a
        // huge value.
        if (bytes > mMemoryBudget) {
            setError("over the memory budget of its body size");
            mMemoryBudget = 0;
            return false;
        }
        mMemoryBudget -= bytes;
        return true;
    }

    // An element beyond the reservation: the container may grow to twice its size.
    template <class Container>
    bool chargeSlot(const Container& c, std::size_t reserved) {
        // Slots within the reservation were paid for when the container was opened and must not be
        // charged twice.
        return c.size() < reserved || charge(2 * sizeof(typename Container::value_type));
    }

    static constexpr std::size_t kAllocationOverhead = 16;
    // Small bodies may always build what they hold.
    static constexpr std::size_t kBudgetFloor = 64 * 1024;

    // The budget is shared by the whole body, so outer containers use it up first. With 100 left,
    // a map declaring 80 entries gets 50 and leaves 0; containers opened later reserve nothing and
    // pay slot by slot. Dividing the budget avoids overflow in `n * bytesEach`.
    std::size_t takeReservation(std::uint32_t n, std::size_t bytesEach) {
        const std::size_t r = std::min<std::size_t>(n, mReserveBudget / bytesEach);
        mReserveBudget -= r * bytesEach;
        return r;
    }

    void setError(const char* e) {
        // The first error is kept, as it is the one nearest the cause.
        if (!mError) mError = e;
    }

    bool openFrame() {
        if (!mStack.empty() && mStack.back().inKey) {
            setError("a map key is not a string");
            return false;
        }
        if (mStack.size() >= static_cast<std::size_t>(MsgpackHelper::kMaxDepth)) {
            setError("nested too deeply");
            return false;
        }
        return true;
    }

    // The frame has to be popped before put(), which then sees the parent container, or an empty
    // stack that makes this value the root.
    bool closeFrame() {
        Value done = std::move(mStack.back().container);
        mStack.pop_back();
        return put(std::move(done));
    }

    bool putBytes(const char* data, std::uint32_t size) {
        if (!mStack.empty() && mStack.back().inKey) {
            // The key is only viewed here; its bytes are charged in put(), when the entry is made.
            mStack.back().key = std::string_view(data, size);
            return true;
        }
        return charge(stringBytes(size)) && put(std::string_view(data, size));
    }

    // Builds the Value from `args` in its final place.
    template <class... Args>
    bool put(Args&&... args) {
        if (mStack.empty()) {
            if (!charge(sizeof(Value))) return false;
            mRoot = Value(std::forward<Args>(args)...);
            mHaveRoot = true;
            return true;
        }
        Frame& top = mStack.back();
        if (top.inKey) {
            setError("a map key is not a string");
            return false;
        }
        if (top.vector) {
            if (!chargeSlot(*top.vector, top.reserved)) return false;
            top.vector->emplace_back(std::forward<Args>(args)...);
        } else {
            // Charged before the lookup, so a duplicate key pays for its bytes too.
            if (!chargeSlot(*top.map, top.reserved) || !charge(stringBytes(top.key.size()))) return false;
            // A later duplicate key replaces the earlier one.
            auto [it, inserted] = top.map->try_emplace(top.key, std::forward<Args>(args)...);
            // try_emplace leaves its arguments untouched when the key exists, so they can be
            // forwarded a second time.
            if (!inserted) it->second = Value(std::forward<Args>(args)...);
        }
        return true;
    }

    // Open containers, outermost first; the last one receives the next value.
    std::vector<Frame> mStack;
    Value mRoot;
    bool mHaveRoot = false;
    // Points to string literals, so nothing owns or frees it.
    const char* mError = nullptr;
    // Body bytes not yet claimed by a container's reservation.
    std::size_t mReserveBudget;
    std::size_t mMemoryBudget;  // bytes this decode may still allocate
};

}  // namespace

void MsgpackHelper::convertValueToMsgpackSBuffer(const engine::Value& value, msgpack::sbuffer& buffer) {
    Packer pk(buffer);
    pack(pk, buffer, value);
}

engine::Value MsgpackHelper::convertMsgpackToValue(const msgpack::object& object) {
    Value out;
    if (!convert(object, out, 0)) return Value();
    return out;
}

bool MsgpackHelper::decode(const char* data, std::size_t size, engine::Value& out, std::string* error) {
    // Cleared before parsing, so every failure below leaves null. `data` must not point into the
    // old contents of `out`.
    out = Value();
    ValueBuilder builder(size);
    bool parsed = false;
    const char* failure = nullptr;
    try {
        std::size_t offset = 0;
        parsed = size > 0 && msgpack::parse(data, size, offset, builder) && builder.done();
        if (!parsed) failure = size == 0 ? "empty body" : builder.error();
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to come first to report its
        // own message.
        failure = "out of memory";
    } catch (const std::exception&) {
        failure = "malformed MessagePack";
    }
    if (!parsed) {
        if (error) *error = failure ? failure : "malformed MessagePack";
        return false;
    }
    out = builder.takeRoot();
    return true;
}

engine::Value MsgpackHelper::decode(const char* data, std::size_t size) {
    Value out;
    (void)decode(data, size, out);
    // Null may also be a valid nil body; callers that must tell the two apart need the overload
    // returning bool.
    return out;
}

}  // namespace Keltra
