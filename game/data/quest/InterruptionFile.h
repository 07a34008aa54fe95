#pragma once

#include <string>

#include "engine/base/Value.h"

namespace Fenwaro::Data {

// The raw answer bodies saved for resuming a battle, shared by the quest and helper-list stores.
namespace InterruptionFile {

bool exists(const std::string& path);
// True when the file is gone, also when it was never there.
bool remove(const std::string& path);
// Saves a body byte for byte under the interruption key (data form); atomic.
bool saveBody(const std::string& path, const void* bytes, std::size_t length);
// Reads and decodes the first MessagePack object of a saved body (bytes after it are accepted) into
// a map. False, with `out` empty, for a file that is missing, empty or does not decode, and for a
// body that is not a map.
bool loadBody(const std::string& path, engine::ValueMap& out);
// The same over bytes already decrypted.
bool decodeBody(const char* bytes, std::size_t length, engine::ValueMap& out);

}  // namespace InterruptionFile

}  // namespace Fenwaro::Data
