// The decoding of saved bodies, apart from the file store so that it can be fuzzed on its own.
#include "engine/base/Log.h"
#include "game/data/quest/InterruptionFile.h"
#include "keltra/services/MsgpackHelper.h"

namespace Fenwaro::Data::InterruptionFile {

bool decodeBody(const char* bytes, std::size_t length, engine::ValueMap& out) {
    out.clear();
    engine::Value value;
    std::string error;
    if (!Keltra::MsgpackHelper::decode(bytes, length, value, &error)) {
        engine::log(engine::LogLevel::Warning, "interruption data: body does not decode (" + error + ")");
        return false;
    }
    if (value.getType() != engine::Value::Type::Map) {
        engine::log(engine::LogLevel::Warning, std::string("interruption data: body is a ") +
                                                   engine::valueTypeName(value.getType()) + ", not a map");
        return false;
    }
    out = std::move(value.asValueMap());
    return true;
}

}  // namespace Fenwaro::Data::InterruptionFile
