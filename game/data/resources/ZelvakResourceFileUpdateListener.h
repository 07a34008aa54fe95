#pragma once

namespace Fenwaro::Data::Resources {

// Follows a resource-file update of ZelvakResourceManager: the count of stale files, one report per file,
// then one finish. Owned by the caller, which must outlive the update (the data-sync scene).
class ZelvakResourceFileUpdateListener {
public:
    virtual ~ZelvakResourceFileUpdateListener() = default;
    // How many listed files are missing or stale and will be fetched.
    virtual void onStartResourceDownload(int count) = 0;
    // One file has ended, stored (`succeeded`) or failed; `done` counts from 1 to `total`.
    virtual void onResourceDownloaded(int done, int total, bool succeeded) = 0;
    // Every file of the update has been reported.
    virtual void onFinishResourceDownload() = 0;
    // Nothing was stale: no download was started.
    virtual void onAllResourceUpdated() = 0;
    // Never called by the updater; the data-sync scene reports its own failures through it.
    virtual void onResourceUpdateFailed() = 0;
};

}  // namespace Fenwaro::Data::Resources
