/*
 * Drives both updates from downloader callbacks: the tag says which step a transfer belonged to,
 * and a non-null listener marks its phase as running. The list check goes from version text to
 * list to finishListUpdate, carrying the version in mPendingVersion. The file update reads the
 * list that is stored on disk, queues what is stale and refills the running transfers each time
 * one ends. A file listener may call reset from inside a report, so the code tests its pointer
 * again after reporting.
 */
#include "game/data/resources/ZelvakResourceManager.h"

#include <rapidjson/document.h>
#include <strings.h>

#include <algorithm>

#include "crypto/Blowfish.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/net/HttpResponse.h"
#include "game/api/URL.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "keltra/services/Downloader.h"
#include "keltra/services/FileUtils.h"
#include "keltra/services/RapidjsonHelper.h"

namespace Fenwaro::Data::Resources {

namespace {

using Keltra::FileUtils;
using Keltra::RapidjsonHelper;

void resetInstance() {
    ZelvakResourceManager::getInstance()->reset();
}
engine::ResetOnTestStart gReset{"ZelvakResourceManager", &resetInstance};

Keltra::Downloader* downloader() {
    return Keltra::Downloader::getInstance();
}

// Addresses are the distributor's; only the https-only setting narrows them.
bool addressAllowed(const std::string& url) {
    return !Fenwaro::API::URL::ResourceRequiresHttps() || strncasecmp(url.c_str(), "https://", 8) == 0;
}

// The list publishes lower-case digests; an upper-case one still names the same bytes, and comparing
// it strictly would delete good files and fetch them again on every run.
bool sameDigest(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// A listed name must stay inside its folder: not absolute, and no ".." (the file store refuses those and
// names with zero bytes for the whole path).
bool nameStaysInFolder(const std::string& name, const std::string& path) {
    // The slash is tested on the bare name because path already has the folder in front, which
    // would hide it. front() needs a non-empty name; updateResourceFiles skips empty ones before
    // calling.
    return name.front() != '/' && FileUtils::getFullPathInWD(path).has_value();
}

// The list arrives in the padded string form; its pads are not part of the JSON.
bool isJsonObject(const std::string& encrypted) {
    Blowfish cipher;
    if (!cipher.SetKey(DLResourcesPath::getResourceListBFKey())) return false;
    std::string text;
    cipher.Decrypt(text, encrypted);
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    return !document.HasParseError() && document.IsObject();
}

}  // namespace

ZelvakResourceManager* ZelvakResourceManager::getInstance() {
    static ZelvakResourceManager instance;
    return &instance;
}

void ZelvakResourceManager::reset() {
    // Tags do not tell one update from the next, so a late transfer of the dropped update would be
    // counted in a newer one if this object stayed registered.
    if (mListListener || mFileListener) downloader()->removeListener(this);
    mListListener = nullptr;
    mPendingVersion.clear();
    clearFileUpdate();
}

// Phase 1: the list check.

bool ZelvakResourceManager::updateResourceList(ZelvakResourceListUpdateListener* listener) {
    if (!listener || mListListener) return false;
    const std::string url = Fenwaro::API::URL::ResourceListVersion();
    if (!addressAllowed(url)) {
        engine::log(engine::LogLevel::Warning,
                    "Resource list check refused: the version address is not https");
        return false;
    }
    // A refused start keeps no listener, or every later check would be refused as "running".
    if (!downloader()->download(this, kTagVersion, url, "")) return false;
    // Set only now, so download must not report from inside the call: the callbacks ignore a list
    // result while no listener is set.
    mListListener = listener;
    return true;
}

void ZelvakResourceManager::onVersionDownloaded(engine::HttpResponse* response) {
    const std::string& version = response->getBody();
    if (version.empty()) {
        engine::log(engine::LogLevel::Warning, "Resource list check failed: the version text is empty");
        finishListUpdate(false);
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    // Without the list file the saved version says nothing, so an empty text stands in for it.
    // That never equals the non-empty version just fetched, and the list is downloaded again.
    const std::string stored = files->isExistFileInWD(DLResourcesPath::ResourceListPath)
                                   ? Local::PreferenceManager::getInstance()->getResourceListVersion()
                                   : std::string();
    // Only equality counts, not order: a published version older than the stored one is fetched
    // too.
    if (version == stored) {
        finishListUpdate(true);
        return;
    }
    mPendingVersion = version;
    const std::string url = Fenwaro::API::URL::ResourceListJSON();
    if (!addressAllowed(url)) {
        engine::log(engine::LogLevel::Warning, "Resource list check failed: the list address is not https");
        finishListUpdate(false);
    } else if (!downloader()->download(this, kTagList, url, "")) {
        engine::log(engine::LogLevel::Warning,
                    "Resource list check failed: the list download could not be started");
        finishListUpdate(false);
    }
}

void ZelvakResourceManager::onListDownloaded(engine::HttpResponse* response) {
    const std::string& body = response->getBody();
    if (!isJsonObject(body)) {
        engine::log(engine::LogLevel::Warning, "Resource list check failed: the list is not a JSON object (" +
                                                   std::to_string(body.size()) +
                                                   " bytes); the stored list is kept");
        finishListUpdate(false);
        return;
    }
    // The body is stored still encrypted, as updateResourceFiles decrypts it on reading.
    if (!FileUtils::getInstance()->saveDataToFile(DLResourcesPath::ResourceListPath, body.data(),
                                                  body.size())) {
        engine::log(engine::LogLevel::Warning,
                    std::string("Resource list check failed: the list could not be saved as ") +
                        DLResourcesPath::ResourceListPath);
        finishListUpdate(false);
        return;
    }
    const bool completed = !mPendingVersion.empty();
    // The version is recorded after the list is on disk. If the app ends in between, the old
    // version merely causes another download; the other order would mark an outdated list as
    // current.
    if (completed) Local::PreferenceManager::getInstance()->saveResourceListVersion(mPendingVersion);
    finishListUpdate(completed);
}

// Every outcome of a started check, except reset, ends here, so the listener hears one result.
void ZelvakResourceManager::finishListUpdate(bool completed) {
    ZelvakResourceListUpdateListener* listener = mListListener;
    mListListener = nullptr;
    mPendingVersion.clear();
    // Cleared first, so the listener may start the next check at once.
    if (!listener) return;
    if (completed) {
        listener->onResourceListUpdateCompleted();
    } else {
        listener->onResourceListUpdateFailed();
    }
}

// Phase 2: the file update.

bool ZelvakResourceManager::updateResourceFiles(ZelvakResourceFileUpdateListener* listener) {
    if (!listener || mFileListener) return false;
    FileUtils* files = FileUtils::getInstance();
    rapidjson::Document document;
    if (!files->readJsonDocFromWDWithBlowfish(DLResourcesPath::ResourceListPath,
                                              DLResourcesPath::getResourceListBFKey(), document) ||
        document.HasParseError() || !document.IsObject()) {
        engine::log(engine::LogLevel::Warning,
                    std::string("Resource update: ") + DLResourcesPath::ResourceListPath + " cannot be read");
        return false;
    }
    const auto list = document.FindMember("list");
    if (list == document.MemberEnd() || !list->value.IsArray()) {
        engine::log(engine::LogLevel::Warning, "Resource update: the stored list holds no list array");
        return false;
    }

    mQueue.clear();
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        if (!entry.IsObject()) continue;
        const std::string name = RapidjsonHelper::getString(entry, "file_name", "");
        if (name.empty()) continue;
        // The initializers follow the order of the members: url, path, version, with refused left
        // at false. Type 3 and name a.png give res/zelvak/a.png; without a type the file goes
        // directly under res.
        QueuedFile file{
            RapidjsonHelper::getString(entry, "url", ""),
            DLResourcesPath::getRootPathWithType(RapidjsonHelper::getInt(entry, "type", 0)) + "/" + name,
            RapidjsonHelper::getString(entry, "version", "")};
        if (!nameStaysInFolder(name, file.path)) {
            // Nothing on disk is looked at or deleted for it; it is reported as a failed file.
            file.refused = true;
        } else if (files->isExistFileInWD(file.path)) {
            if (sameDigest(files->getMD5InWD(file.path), file.version)) continue;
            // The stale copy goes before its replacement arrives. If the download then fails, the
            // file is missing and the next update queues it again.
            files->removeFileWithinWD(file.path);
        }
        mQueue.push_back(std::move(file));
    }

    const int count = static_cast<int>(mQueue.size());
    // mFileListener is not set yet, so the listener can start another update from this call.
    if (count == 0) {
        listener->onAllResourceUpdated();
        return true;
    }
    // From here on mDone + mRunning + mQueue.size() equals mTotal between steps: a started file
    // moves from the queue to mRunning, a failed start straight to mDone.
    mFileListener = listener;
    mTotal = count;
    mDone = 0;
    mRunning = 0;
    listener->onStartResourceDownload(count);
    startQueuedFiles();
    if (mRunning == 0) {
        // Every file failed to start and has been reported: nothing will complete, so no finish would
        // ever come. False lets the caller offer a retry.
        engine::log(engine::LogLevel::Warning,
                    "Resource update: none of " + std::to_string(count) + " files could be started");
        clearFileUpdate();
        return false;
    }
    return true;
}

void ZelvakResourceManager::startQueuedFiles() {
    // The listener is tested on each pass because a failure report below may have called reset,
    // which clears it and the queue.
    while (mFileListener && mRunning < kMaxConcurrentDownloads && !mQueue.empty()) {
        // Moved out first, since pop_back destroys the element.
        const QueuedFile file = std::move(mQueue.back());
        mQueue.pop_back();
        if (startFile(file)) {
            ++mRunning;
            continue;
        }
        ++mDone;
        mFileListener->onResourceDownloaded(mDone, mTotal, false);
    }
}

bool ZelvakResourceManager::startFile(const QueuedFile& file) {
    if (file.refused) {
        engine::log(engine::LogLevel::Warning,
                    "Resource update: refused " + file.path + ", which leaves its folder");
        return false;
    }
    if (!addressAllowed(file.url)) {
        engine::log(engine::LogLevel::Warning,
                    "Resource update: refused " + file.path + ", whose address is not https");
        return false;
    }
    if (!downloader()->downloadAndSave(this, kTagFile, file.url, file.version, file.path, "")) {
        engine::log(engine::LogLevel::Warning, "Resource update: " + file.path + " could not be started" +
                                                   (file.url.empty() ? " (no address)" : ""));
        return false;
    }
    return true;
}

// Example: with 11 files, ten run and one waits. The first completion reports 1 of 11 and starts
// the last; should that start fail, it is reported as 2 of 11 at once, and the nine still running
// bring mDone to 11 and the finish.
void ZelvakResourceManager::onFileCompleted(bool succeeded) {
    if (!mFileListener || mRunning == 0) return;
    --mRunning;
    ++mDone;
    mFileListener->onResourceDownloaded(mDone, mTotal, succeeded);
    if (mDone < mTotal) startQueuedFiles();
    // Tested again after the reports: a reset there leaves mDone and mTotal at 0, and only the
    // null pointer tells that from a completed update.
    if (!mFileListener || mDone < mTotal) return;

    ZelvakResourceFileUpdateListener* listener = mFileListener;
    // Cleared first: data sync starts the next update from inside the finish.
    clearFileUpdate();
    listener->onFinishResourceDownload();
}

void ZelvakResourceManager::clearFileUpdate() {
    mFileListener = nullptr;
    mQueue.clear();
    mTotal = 0;
    mDone = 0;
    mRunning = 0;
}

// Downloader callbacks.

void ZelvakResourceManager::onDownloadSucceeded(int tag, engine::HttpResponse* response) {
    switch (tag) {
        case kTagVersion:
            if (mListListener) onVersionDownloaded(response);
            break;
        case kTagList:
            if (mListListener) onListDownloaded(response);
            break;
        case kTagFile:
            // The downloader has already saved the file, so the response is not needed.
            onFileCompleted(true);
            break;
        default:
            break;
    }
}

void ZelvakResourceManager::onDownloadFailed(int tag, engine::HttpResponse* response) {
    // Every tag other than kTagFile is taken as a failed list check. The response may be null, in
    // which case status 0 is logged.
    if (tag == kTagFile) {
        onFileCompleted(false);
        return;
    }
    if (!mListListener) return;
    engine::log(engine::LogLevel::Warning,
                std::string("Resource list check failed: the ") + (tag == kTagVersion ? "version" : "list") +
                    " download failed (status " + std::to_string(response ? response->getStatusCode() : 0) +
                    ")");
    finishListUpdate(false);
}

void ZelvakResourceManager::onDownloadDataSaveFailed(int tag, engine::HttpResponse* response) {
    // Only files are saved by the downloader; a list tag here would be a failure all the same.
    onDownloadFailed(tag, response);
}

}  // namespace Fenwaro::Data::Resources
