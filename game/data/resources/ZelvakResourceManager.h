#pragma once

#include <string>
#include <vector>

#include "game/data/resources/ZelvakResourceFileUpdateListener.h"
#include "game/data/resources/ZelvakResourceListUpdateListener.h"
#include "keltra/services/DownloaderListener.h"

namespace Fenwaro::Data::Resources {

// Keeps the downloaded files (creature pictures, dungeon backgrounds, master data) in line with the
// resource list the distributor publishes, in two phases that data sync runs one after the other:
//
// - updateResourceList fetches the version text and, when it differs from the stored one (or no list is
//   stored), the encrypted list, which is checked and saved as served in "res/reslist";
// - updateResourceFiles fetches every listed file that is missing or has another MD5, at most
//   kMaxConcurrentDownloads at a time, reporting each file and then finishing once.
//
// Sits on Keltra::Downloader (transfers, digest checks, atomic saves) and the file store. A listed file
// name that is absolute or climbs out of its folder is refused and reported as a failed file. With the
// https-only setting (Fenwaro::API::URL::ResourceRequiresHttps) plain http addresses are refused too.
// Main thread only; a process-wide singleton.
class ZelvakResourceManager : public Keltra::DownloaderListener {
public:
    static constexpr int kMaxConcurrentDownloads = 10;
    // Downloader tags.
    static constexpr int kTagVersion = 0;
    static constexpr int kTagList = 1;
    static constexpr int kTagFile = 2;

    static ZelvakResourceManager* getInstance();

    // Starts the list check. False, with nothing started, when one is running, the listener is null or
    // the version address cannot be fetched.
    bool updateResourceList(ZelvakResourceListUpdateListener* listener);
    // Starts the file update from the stored list. False when one is running, the listener is null, the
    // stored list cannot be read or holds no `list` array, or when no stale file could even be started
    // (each of those has been reported as failed; no finish follows). With nothing stale the listener
    // gets onAllResourceUpdated at once and true is returned.
    bool updateResourceFiles(ZelvakResourceFileUpdateListener* listener);

    void onDownloadSucceeded(int tag, engine::HttpResponse* response) override;
    void onDownloadFailed(int tag, engine::HttpResponse* response) override;
    void onDownloadDataSaveFailed(int tag, engine::HttpResponse* response) override;

    // Drops both phases without telling their listeners; transfers still running complete unheard.
    void reset();

private:
    struct QueuedFile {
        std::string url;
        std::string path;      // relative to the writable directory
        std::string version;   // expected MD5 as listed
        bool refused = false;  // its name would leave its folder: never fetched
    };

    ZelvakResourceManager() = default;

    void onVersionDownloaded(engine::HttpResponse* response);
    void onListDownloaded(engine::HttpResponse* response);
    void finishListUpdate(bool completed);

    // Starts queued files from the end of the queue until the limit runs or the queue is empty; a file
    // that cannot be started is reported as failed at once.
    void startQueuedFiles();
    bool startFile(const QueuedFile& file);
    void onFileCompleted(bool succeeded);
    void clearFileUpdate();

    ZelvakResourceListUpdateListener* mListListener = nullptr;
    std::string mPendingVersion;

    ZelvakResourceFileUpdateListener* mFileListener = nullptr;
    std::vector<QueuedFile> mQueue;
    int mTotal = 0;
    int mDone = 0;
    int mRunning = 0;
};

}  // namespace Fenwaro::Data::Resources
