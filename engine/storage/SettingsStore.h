#pragma once

#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

// The engine's key-value settings store: typed values under string keys, kept in memory and written as
// one JSON file in the writable directory by flush(). Sound switches, the player's identity and session
// and the game's progress flags live here, so the file is owner-only and values are never logged.
//
// A file that cannot be parsed loads as an empty store (with a logged error) and stays on disk untouched
// until something is set and flushed; it is then kept beside the new file as "<name>.corrupt".
class SettingsStore {
public:
    static constexpr const char* kDefaultFileName = "settings.json";

    static SettingsStore& getInstance();

    // A stored value of another kind gives the default, except that the number kinds read each other
    // (an integer read from a fraction is truncated; one out of int range gives the default).
    bool getBool(const std::string& key, bool defaultValue = false) const;
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    double getDouble(const std::string& key, double defaultValue = 0.0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    // Infinite and NaN values are refused with a logged error (JSON cannot hold them).
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void removeKey(const std::string& key);

    // Writes the whole store atomically (0600) when something changed since it was loaded or last
    // written; true when the file is up to date.
    bool flush();

    // Points the store at another file (absolute, or relative to the writable directory) and drops the
    // values in memory, unsaved ones included; the file is read on the next access. An empty path is
    // the default file in the current writable directory.
    void setFilePath(const std::string& path);
    // The file currently used.
    std::string getFilePath() const;
    // Back to the default file, read afresh on the next access (for tests).
    void reset() { setFilePath({}); }

private:
    // A value of a kind this store does not read (null, array, object), kept as its JSON text so a
    // flush writes it back unchanged.
    struct RawJson {
        std::string text;
        bool operator==(const RawJson&) const = default;
    };
    using Value = std::variant<bool, int, double, std::string, RawJson>;

    SettingsStore() = default;
    void ensureLoadedLocked() const;
    const Value* findLocked(const std::string& key) const;
    void setLocked(const std::string& key, Value value);
    std::string resolvedPathLocked() const;

    mutable std::mutex mMutex;
    std::string mRequestedPath;  // as given to setFilePath
    mutable std::string mPath;   // resolved on load
    mutable bool mLoaded = false;
    mutable bool mCorruptOnDisk = false;  // the file could not be parsed and is still there
    mutable std::map<std::string, Value> mValues;
    bool mDirty = false;
};

}  // namespace engine
