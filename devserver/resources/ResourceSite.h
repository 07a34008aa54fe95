#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devserver {

class Router;

// The resource side of the local server, standing in for the distributor. Under /res/ it publishes the
// version text "reslist.ver", the list "reslist.dat" (JSON encrypted with the resource-list key in the
// padded string form) and every listed file at /res/<root>/<file_name>, as the game stores it.
//
// The files are made on first use: the master data of <data dir>/master/*.json encrypted with the
// data-file key, and generated creature pictures, icon atlases (PNG and plist, 100 creatures each) and
// dungeon backgrounds encrypted with the image-file key, for the creatures and dungeons that master
// data names (creatures 1..40 and backgrounds 1..5 when it is missing). Keys come from DLResourcesPath,
// as in the game. Tests change files and switch faults on while it serves; all members are thread-safe.
class ResourceSite {
public:
    struct File {
        int type = 0;       // the list's `type`: which root folder
        std::string name;   // the list's `file_name`
        std::string bytes;  // as served
    };

    // How the list and the files misbehave. Any change shows as a new version text.
    struct Faults {
        std::optional<std::string> version;  // served in place of the list's own version text
        bool listNotObject = false;          // the list decrypts to a JSON array of the entries
        bool upperCaseDigests = false;       // every `version` in upper case
        std::set<std::string> emptyUrl;      // names listed with an empty `url`
        std::set<std::string> wrongDigest;   // names listed with the digest of other bytes
        std::set<std::string> missing;       // names listed as usual but answered with 404
        // Extra entries (type 3) whose `file_name` is this, served real bytes: a client that joins the
        // name unchecked writes outside its folder.
        std::vector<std::string> climbingNames;
        std::chrono::milliseconds fileDelay{0};  // every file answer waits this long first
    };

    // `baseUrl` gives "http://127.0.0.1:<port>" once the server runs; list addresses are built on it.
    ResourceSite(std::filesystem::path dataDir, std::function<std::string()> baseUrl);

    void registerRoutes(Router& router);

    // The listed files, in list order.
    std::vector<File> files() const;
    // Adds a file at the end of the list, or replaces the bytes of the file with that type and name.
    void setFile(int type, const std::string& name, std::string bytes);
    // Replaces every file, fixtures included.
    void replaceFiles(std::vector<File> files);
    static std::string servedPath(int type, const std::string& name);

    void setFaults(Faults faults);
    Faults faults() const;

    // What /res/reslist.ver and /res/reslist.dat answer now, and the list before encryption.
    std::string versionText() const;
    std::string listJson() const;
    std::string encryptedList() const;

    // File answers (not the version or the list): how many, and the most at once since the last clear.
    int fileRequestCount() const { return mFileRequests; }
    int maxConcurrentFileRequests() const { return mMaxConcurrent; }
    void clearCounters();

private:
    void ensureFilesLocked() const;
    std::string listJsonLocked() const;
    bool serveFile(const std::string& path, std::string& bytes, std::chrono::milliseconds& delay) const;

    std::filesystem::path mDataDir;
    std::function<std::string()> mBaseUrl;

    mutable std::mutex mMutex;
    mutable bool mGenerated = false;
    mutable std::vector<File> mFiles;
    Faults mFaults;

    std::atomic<int> mFileRequests{0};
    std::atomic<int> mConcurrent{0};
    std::atomic<int> mMaxConcurrent{0};
};

}  // namespace devserver
