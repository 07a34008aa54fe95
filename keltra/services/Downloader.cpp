#include "keltra/services/Downloader.h"

#include <cctype>
#include <vector>

#include "crypto/MD5.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "keltra/services/FileUtils.h"

namespace Keltra {

namespace {

// Lists publish lower-case digests; an upper-case one names the same bytes.
std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The digest of what the file holds once decrypted with `key`, or as stored without one.
std::string storedDigest(const std::string& path, const std::string& key) {
    FileUtils* files = FileUtils::getInstance();
    if (key.empty()) return files->getMD5InWD(path);
    std::vector<std::uint8_t> data;
    if (!files->readDataFromFileInWDWithBlowfish(path, key, data)) return {};
    return MD5::hexdigestOf(data.data(), data.size());
}

}  // namespace

Downloader* Downloader::getInstance() {
    // Never released: downloads in flight call back into it until the process ends.
    static Downloader* instance = new Downloader();
    return instance;
}

namespace {
// Requests of a finished test are forgotten; their late completions then find no record.
void resetDownloader() {
    Downloader::getInstance()->clearRequests();
}
engine::ResetOnTestStart gReset{"Downloader", &resetDownloader};
}  // namespace

void Downloader::clearRequests() {
    mRequestInfos.clear();
}

Downloader::Downloader(engine::HttpClient* client) : mClient(client) {}

Downloader::~Downloader() {
    *mAlive = false;
}

engine::HttpClient* Downloader::client() const {
    return mClient ? mClient : engine::HttpClient::getInstance();
}

bool Downloader::downloadAndSave(DownloaderListener* listener, int tag, const std::string& url,
                                 const std::string& digest, const std::string& savePath,
                                 const std::string& key) {
    if (!mRequestInfos.canSend(url)) return false;
    engine::HttpRequest request;
    request.setUrl(url);
    request.setMethod(engine::HttpRequest::Method::Get);

    // Save paths may come from a downloaded list; one that leaves the writable directory is not fetched.
    // It fails as a save does, in a later frame, so the caller keeps false for "already in flight".
    if (!savePath.empty() && !FileUtils::getFullPathInWD(savePath)) {
        engine::log(engine::LogLevel::Warning, "Download of " + engine::HttpRequest::urlForLog(url) +
                                                   " refused: its save path leaves the writable directory");
        mRequestInfos.add(url, RequestInfo{tag, listener, lowerCase(digest), savePath, key});
        auto refused = std::make_shared<engine::HttpResponse>(
            std::make_shared<const engine::HttpRequest>(std::move(request)), false, 0, "",
            "save path refused");
        engine::MainThreadQueue::getInstance().post([this, alive = mAlive, refused] {
            if (*alive) failRefused(refused.get());
        });
        return true;
    }

    request.setCallback([this, alive = mAlive](engine::HttpClient* c, engine::HttpResponse* response) {
        if (*alive) onDownlaodCompleted(c, response);
    });
    client()->send(std::move(request));

    mRequestInfos.add(url, RequestInfo{tag, listener, lowerCase(digest), savePath, key});
    return true;
}

bool Downloader::download(DownloaderListener* listener, int tag, const std::string& url,
                          const std::string& digest) {
    return downloadAndSave(listener, tag, url, digest, {}, {});
}

void Downloader::onDownlaodCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response || !response->getRequest()) return;
    const std::string url = response->getRequest()->getUrl();
    if (url.empty()) return;
    // Removed before any listener runs, so a listener may start this URL again.
    const std::optional<RequestInfo> taken = mRequestInfos.take(url);
    if (!taken) return;
    const RequestInfo& info = *taken;

    if (!info.listener) return;
    // The HTTP client has already logged why a transfer failed.
    if (!response->isSucceeded()) {
        info.listener->onDownloadFailed(info.tag, response);
    } else if (info.savePath.empty()) {
        info.listener->onDownloadSucceeded(info.tag, response);
    } else if (saveDataFromResponse(response, info)) {
        info.listener->onDownloadSucceeded(info.tag, response);
    } else {
        info.listener->onDownloadDataSaveFailed(info.tag, response);
    }
}

void Downloader::failRefused(engine::HttpResponse* response) {
    const std::optional<RequestInfo> taken = mRequestInfos.take(response->getRequest()->getUrl());
    if (taken && taken->listener) taken->listener->onDownloadDataSaveFailed(taken->tag, response);
}

bool Downloader::saveDataFromResponse(engine::HttpResponse* response, const RequestInfo& info) {
    if (!response) return false;
    const std::string& body = response->getBody();
    const std::string where = response->getRequest() ? response->getRequest()->getUrlForLog() : "";

    if (!info.digest.empty()) {
        const std::string actual = MD5::hexdigestOf(body.data(), body.size());
        if (actual != info.digest) {
            engine::log(engine::LogLevel::Warning, "Download of " + where +
                                                       " does not match its digest (expected " + info.digest +
                                                       ", got " + actual + "); nothing was stored");
            return false;
        }
    }

    FileUtils* files = FileUtils::getInstance();
    const bool written = info.key.empty() ? files->saveDataToFile(info.savePath, body.data(), body.size())
                                          : files->saveDataToFileWithBlowfish(info.savePath, info.key,
                                                                              body.data(), body.size());
    if (!written) {
        // The save is atomic: a failed one stored nothing and left any earlier file as it was.
        engine::log(engine::LogLevel::Warning,
                    "Download of " + where + " could not be stored as " + info.savePath);
        return false;
    }
    // Without an expected digest there is nothing to compare the stored file with.
    if (info.digest.empty()) return true;
    if (storedDigest(info.savePath, info.key) == info.digest) return true;

    engine::log(engine::LogLevel::Warning,
                "Stored download " + info.savePath + " does not match its digest; removed");
    files->removeFileWithinWD(info.savePath);
    return false;
}

void Downloader::removeListener(DownloaderListener* listener) {
    mRequestInfos.forgetListener(listener);
}

}  // namespace Keltra
