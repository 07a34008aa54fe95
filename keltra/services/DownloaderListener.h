#pragma once

namespace engine {
class HttpResponse;
}

namespace Keltra {

// Receives the outcome of a download started through Keltra::Downloader, with the tag it was started
// with. The response belongs to the caller and lives only for the call. Not deletable through this type.
class DownloaderListener {
public:
    virtual void onDownloadSucceeded(int tag, engine::HttpResponse* response) = 0;
    // The transfer failed or the server answered with an error status.
    virtual void onDownloadFailed(int tag, engine::HttpResponse* response) = 0;
    // The body arrived but did not match its digest, or could not be stored.
    virtual void onDownloadDataSaveFailed(int /*tag*/, engine::HttpResponse* /*response*/) {}

protected:
    virtual ~DownloaderListener() = default;
};

}  // namespace Keltra
