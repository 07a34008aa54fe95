/*
 * Keeps typed settings in one in-memory map that is filled from a JSON file on first access and
 * written back by flush(). Public methods take mMutex and then use the ...Locked helpers, which
 * expect it to be held already. Reads and writes alike go through ensureLoadedLocked, so either
 * may be what loads the file. setLocked and removeKey mark the map dirty, flush() clears the mark
 * after a successful write, and setFilePath starts the cycle again for another path.
 */
#include "engine/storage/SettingsStore.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

// Deeper values are refused: writing one back (Accept) recurses once per level.
constexpr std::size_t kMaxNesting = 64;

// The deepest nesting of arrays and objects in `root` (a scalar is 0), walked without recursion and
// stopping once past `limit`.
std::size_t nestingDepth(const rapidjson::Value& root, std::size_t limit) {
    // One entry per container on the way from the root to the current value, so the stack's size
    // is the current depth.
    struct Level {
        const rapidjson::Value* container;
        rapidjson::SizeType next;
    };
    std::vector<Level> stack;
    std::size_t deepest = 0;
    auto enter = [&](const rapidjson::Value& v) {
        if (!v.IsArray() && !v.IsObject()) return;
        stack.push_back({&v, 0});
        deepest = std::max(deepest, stack.size());
    };
    enter(root);
    // For {"a":[1,[2]]} the root, the array and the inner array are on the stack together, which
    // gives 3. Past the limit the walk ends at limit + 1, so the result then says only that the
    // value is too deep.
    while (!stack.empty() && deepest <= limit) {
        Level& top = stack.back();
        const rapidjson::Value& c = *top.container;
        const rapidjson::SizeType size = c.IsArray() ? c.Size() : c.MemberCount();
        if (top.next == size) {
            stack.pop_back();
            continue;
        }
        // Advanced before enter(), whose push_back may reallocate the vector and leave `top`
        // dangling; `c` lives in the document and stays valid.
        const rapidjson::SizeType i = top.next++;
        enter(c.IsArray() ? c.Begin()[i] : c.MemberBegin()[i].value);
    }
    return deepest;
}

// An empty result means there is no directory to create: "/data/app/a.json" gives "/data/app",
// while "/a.json" and "a.json" both give an empty string.
std::string parentDirectory(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

}  // namespace

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore instance;
    return instance;
}

namespace {
void resetSettings() {
    SettingsStore::getInstance().reset();
}
ResetOnTestStart gReset{"SettingsStore", &resetSettings};
}  // namespace

// File names are appended without a separator, so the writable path has to end with '/'. A
// relative path follows the writable directory until ensureLoadedLocked stores the result in
// mPath.
std::string SettingsStore::resolvedPathLocked() const {
    Files& files = Files::getInstance();
    if (mRequestedPath.empty()) return files.getWritablePath() + kDefaultFileName;
    if (mRequestedPath.front() == '/') return mRequestedPath;
    return files.getWritablePath() + mRequestedPath;
}

void SettingsStore::ensureLoadedLocked() const {
    if (mLoaded) return;
    // Set before the read is tried: after a failure the store counts as loaded and empty, and the
    // file is not read and logged again on each access.
    mLoaded = true;
    mCorruptOnDisk = false;
    mValues.clear();
    mPath = resolvedPathLocked();

    struct stat st;
    if (::stat(mPath.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            log(LogLevel::Error, "SettingsStore: cannot reach " + mPath + "; starting with no settings");
        }
        return;  // a first run
    }
    if (S_ISDIR(st.st_mode)) {
        log(LogLevel::Error, "SettingsStore: " + mPath + " is a directory; starting with no settings");
        return;
    }
    std::optional<std::string> text = Files::getInstance().readString(mPath);
    if (!text) {
        log(LogLevel::Error, "SettingsStore: cannot read " + mPath + "; starting with no settings");
        mCorruptOnDisk = true;
        return;
    }

    rapidjson::Document doc;
    // Iterative: a corrupt file of a million '[' must not exhaust the stack.
    doc.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag>(text->data(),
                                                                                   text->size());
    // Depth is measured only after a successful parse, since the document holds no usable value
    // after an error. 64 nested levels pass and 65 are refused.
    const bool tooDeep = !doc.HasParseError() && nestingDepth(doc, kMaxNesting) > kMaxNesting;
    if (doc.HasParseError() || !doc.IsObject() || tooDeep) {
        // Only the position and the parser's message: the file holds the session and must not be echoed.
        char detail[160];
        if (doc.HasParseError()) {
            std::snprintf(detail, sizeof detail, "%s at byte %zu",
                          rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
        } else if (!doc.IsObject()) {
            std::snprintf(detail, sizeof detail, "the top level is not an object");
        } else {
            std::snprintf(detail, sizeof detail, "nested deeper than %zu levels", kMaxNesting);
        }
        log(LogLevel::Error, "SettingsStore: " + mPath + " is corrupt (" + detail + ", " +
                                 std::to_string(text->size()) + " bytes); starting with no settings");
        mCorruptOnDisk = true;
        return;
    }

    // By index: comparing RapidJSON's member iterators is ambiguous under C++20's reversed operators.
    const rapidjson::SizeType count = doc.MemberCount();
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        const auto& member = doc.MemberBegin()[i];
        // Built with the explicit length because a JSON name may contain an escaped NUL, where a C
        // string would end. A name that occurs twice keeps its last value.
        std::string key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& v = member.value;
        if (v.IsBool()) {
            mValues[key] = v.GetBool();
        } else if (v.IsInt()) {
            // Only integers that fit an int land here. 3000000000 falls to the next branch and
            // becomes a double, as does 2.0, which RapidJSON parses as a double.
            mValues[key] = v.GetInt();
        } else if (v.IsNumber()) {
            mValues[key] = v.GetDouble();
        } else if (v.IsString()) {
            mValues[key] = std::string(v.GetString(), v.GetStringLength());
        } else {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            v.Accept(writer);
            mValues[key] = RawJson{std::string(buffer.GetString(), buffer.GetSize())};
        }
    }
}

// The pointer leads into mValues and is valid only while the caller holds mMutex, so the getters
// copy the value out before their lock ends.
const SettingsStore::Value* SettingsStore::findLocked(const std::string& key) const {
    ensureLoadedLocked();
    auto it = mValues.find(key);
    return it == mValues.end() ? nullptr : &it->second;
}

// Loads first, as a load clears mValues and would wipe a value stored before it. Setting an equal
// value still marks the store dirty.
void SettingsStore::setLocked(const std::string& key, Value value) {
    ensureLoadedLocked();
    mValues[key] = std::move(value);
    mDirty = true;
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) const {
    std::lock_guard lock(mMutex);
    const Value* v = findLocked(key);
    if (const bool* b = v ? std::get_if<bool>(v) : nullptr) return *b;
    return defaultValue;
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    std::lock_guard lock(mMutex);
    const Value* v = findLocked(key);
    if (v == nullptr) return defaultValue;
    if (const int* i = std::get_if<int>(v)) return *i;
    if (const double* d = std::get_if<double>(v)) {
        // Converting a NaN or out-of-range double to int is undefined; such a value gives the default.
        const double t = std::trunc(*d);
        // Both int limits are exact as doubles, so the comparison does not round: -3.7 becomes -3,
        // 2147483647.9 becomes 2147483647, and 2147483648.0 gives the default.
        if (std::isfinite(t) && t >= std::numeric_limits<int>::min() &&
            t <= std::numeric_limits<int>::max()) {
            return static_cast<int>(t);
        }
    }
    return defaultValue;
}

float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
    std::lock_guard lock(mMutex);
    const Value* v = findLocked(key);
    if (v == nullptr) return defaultValue;
    if (const double* d = std::get_if<double>(v)) return static_cast<float>(*d);
    if (const int* i = std::get_if<int>(v)) return static_cast<float>(*i);
    return defaultValue;
}

double SettingsStore::getDouble(const std::string& key, double defaultValue) const {
    std::lock_guard lock(mMutex);
    const Value* v = findLocked(key);
    if (v == nullptr) return defaultValue;
    if (const double* d = std::get_if<double>(v)) return *d;
    if (const int* i = std::get_if<int>(v)) return *i;
    return defaultValue;
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(mMutex);
    const Value* v = findLocked(key);
    if (const std::string* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    return defaultValue;
}

void SettingsStore::setBool(const std::string& key, bool value) {
    std::lock_guard lock(mMutex);
    setLocked(key, value);
}

void SettingsStore::setInt(const std::string& key, int value) {
    std::lock_guard lock(mMutex);
    setLocked(key, value);
}

// Takes no lock itself because setDouble() does, and a std::mutex must not be locked twice by one
// thread.
void SettingsStore::setFloat(const std::string& key, float value) {
    setDouble(key, static_cast<double>(value));
}

void SettingsStore::setDouble(const std::string& key, double value) {
    if (!std::isfinite(value)) {
        log(LogLevel::Error, "SettingsStore: refused a value that is not a finite number for key " + key);
        return;
    }
    std::lock_guard lock(mMutex);
    setLocked(key, value);
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mMutex);
    setLocked(key, value);
}

bool SettingsStore::hasKey(const std::string& key) const {
    std::lock_guard lock(mMutex);
    return findLocked(key) != nullptr;
}

void SettingsStore::removeKey(const std::string& key) {
    std::lock_guard lock(mMutex);
    // Without the load, a key that is still only in the file would not be found and would survive.
    ensureLoadedLocked();
    if (mValues.erase(key) > 0) mDirty = true;
}

bool SettingsStore::flush() {
    std::lock_guard lock(mMutex);
    ensureLoadedLocked();
    if (!mDirty) return true;

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    for (const auto& [key, value] : mValues) {
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()), true);
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    writer.Bool(v);
                } else if constexpr (std::is_same_v<T, int>) {
                    writer.Int(v);
                } else if constexpr (std::is_same_v<T, double>) {
                    // Doubles are finite here: setDouble() refuses others and the JSON parser
                    // yields none. RapidJSON's writer would fail on one after writing the key,
                    // leaving a name without a value.
                    writer.Double(v);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    writer.String(v.data(), static_cast<rapidjson::SizeType>(v.size()), true);
                } else {
                    writer.RawValue(v.text.data(), v.text.size(), rapidjson::kObjectType);
                }
            },
            value);
    }
    writer.EndObject();

    Files& files = Files::getInstance();
    const std::string parent = parentDirectory(mPath);
    if (!parent.empty() && !files.isDirectoryExist(parent) && !files.createDirectories(parent, 0700)) {
        log(LogLevel::Error, "SettingsStore: cannot create the directory of " + mPath);
        return false;
    }
    if (mCorruptOnDisk) {
        // Keep what could not be read for whoever wants to recover it; the new file replaces it.
        const std::string keep = mPath + ".corrupt";
        // Done before the write, which would otherwise replace the unreadable file. rename()
        // overwrites an older .corrupt file, so only the latest is kept.
        if (std::rename(mPath.c_str(), keep.c_str()) == 0) {
            log(LogLevel::Warning, "SettingsStore: the unreadable settings file was kept as " + keep);
        }
    }
    std::string text(buffer.GetString(), buffer.GetSize());
    text += '\n';
    if (!files.writeStringAtomically(mPath, text, true)) {
        log(LogLevel::Error, "SettingsStore: cannot write " + mPath + "; the settings stay unsaved");
        return false;
    }
    // Cleared only after a successful write, so a failed flush() is tried again by the next one.
    // If the rename had worked by then, the second rename finds no file and the kept copy stays as
    // it is.
    mDirty = false;
    mCorruptOnDisk = false;
    return true;
}

void SettingsStore::setFilePath(const std::string& path) {
    std::lock_guard lock(mMutex);
    mRequestedPath = path;
    mLoaded = false;
    // Goes with the values: left set, it would make the next flush() rewrite the new file though
    // nothing in it had changed.
    mDirty = false;
    mCorruptOnDisk = false;
    mValues.clear();
    mPath.clear();
}

std::string SettingsStore::getFilePath() const {
    std::lock_guard lock(mMutex);
    // Before the load the path is worked out without loading or fixing it, so it may still follow
    // a change of the writable directory.
    return mLoaded ? mPath : resolvedPathLocked();
}

}  // namespace engine
