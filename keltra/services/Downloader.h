#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "keltra/services/DownloaderListener.h"
#include "keltra/services/InFlightRequests.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

namespace Keltra {

// Fetches files over HTTP for the resource updater: one download per URL at a time, an optional check of
// the body against its expected MD5, and an optional save under the writable directory (as served, or
// Blowfish-encrypted with a key). It knows nothing of resource lists. Main thread only; the game uses the
// one instance of getInstance() for the whole process.
class Downloader : public engine::Ref {
public:
    struct RequestInfo {
        int tag = 0;
        DownloaderListener* listener = nullptr;  // not owned
        std::string digest;                      // expected MD5 of the body, lower-case hex, or empty
        std::string savePath;                    // relative to the writable directory; empty: not saved
        std::string key;                         // Blowfish key; empty: saved as received
    };

    // Created on first use and kept for the process.
    static Downloader* getInstance();

    // Sends through the given client (not owned; it must outlive this downloader), or through the
    // process's client when null.
    explicit Downloader(engine::HttpClient* client = nullptr);

    // False, with nothing sent, when the URL is empty or already being downloaded. A save path the file
    // store refuses sends nothing either and ends, in a later frame, in onDownloadDataSaveFailed with a
    // failed response (status 0, empty body). The URL is free again before the listener is called, so a
    // listener may start the same download again at once.
    //
    // With a save path the body is checked and stored: a non-empty digest must match the body before
    // anything is written and the stored file after; an empty digest stores without checks; with a key
    // the file is stored in the Blowfish data form and checked by decrypting it again.
    bool downloadAndSave(DownloaderListener* listener, int tag, const std::string& url,
                         const std::string& digest, const std::string& savePath, const std::string& key);
    // Nothing is saved and the digest is not compared: the listener gets the body in the response.
    bool download(DownloaderListener* listener, int tag, const std::string& url, const std::string& digest);

    // The completion of every download sent here.
    void onDownlaodCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    // Checks and stores the body as the record asks; false when a check or the write failed, in which
    // case nothing of this body is left on disk.
    bool saveDataFromResponse(engine::HttpResponse* response, const RequestInfo& info);

    bool isDownloading(const std::string& url) const { return mRequestInfos.contains(url); }
    // A listener that goes away before its downloads complete calls this; they then complete silently.
    void removeListener(DownloaderListener* listener);
    // Forgets every download in flight; their completions are then ignored.
    void clearRequests();

protected:
    ~Downloader() override;

private:
    engine::HttpClient* client() const;
    // Ends a download whose save path was refused, as a failed save.
    void failRefused(engine::HttpResponse* response);

    engine::HttpClient* mClient;
    InFlightRequests<RequestInfo> mRequestInfos;
    // Completions posted to the main thread hold this; it goes false when the downloader is destroyed.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace Keltra
