/*
 * Runs HTTP requests through one libcurl multi handle on a worker thread and hands each outcome to
 * the main thread. send() freezes the current settings with the request, queues both under the
 * mutex and wakes the worker. The worker's run() takes the queue, startTransfer() sets up an easy
 * handle, onBodyData() collects the body within two size limits, and finishTransfer() turns the
 * result into a response. deliver() posts that response to the MainThreadQueue, where a shared
 * ClientLife tells whether the client still exists. Shutdown must join the worker before Impl is
 * destroyed, since the libcurl handles are freed there.
 */
#include "engine/net/HttpClient.h"

#include "engine/storage/Files.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {

namespace {

// Has to run before any other libcurl call. The once flag lets several clients be constructed,
// even at the same time, with a single global initialisation.
void ensureCurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What a request was sent with; fixed at send() so later setting changes do not race the worker.
struct SendSettings {
    std::chrono::milliseconds connectTimeout;
    std::chrono::milliseconds transferTimeout;
    bool cookies = false;
    std::string cookieFile;
    std::size_t maxBodyBytes = 0;
};

// An accepted request waiting in `incoming` until the worker picks it up.
struct Pending {
    std::shared_ptr<HttpRequest> request;
    SendSettings settings;
};

// State of one running request, used by the worker alone. libcurl keeps raw pointers to this
// object and to its errorBuffer, so it lives behind a unique_ptr and its address must not change
// until the easy handle is cleaned up. It has no destructor: whichever path ends the transfer must
// free `easy` and `headers` itself.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    SendSettings settings;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool tooLarge = false;
    bool overInFlightCap = false;
    // Set at the first body data, so the announced length is looked at once per transfer.
    bool reserved = false;
    // Bytes of body memory this transfer holds against the client's cap on all transfers together.
    std::size_t charged = 0;
    std::size_t* inFlight = nullptr;  // the client's total, worker thread only
    std::size_t inFlightCap = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

const char* methodName(HttpRequest::Method method) {
    return method == HttpRequest::Method::Post ? "POST" : "GET";
}

// Counts `total` bytes of body for `t` against the cap on all transfers together; false past it.
bool chargeInFlight(Transfer* t, std::size_t total) {
    if (total <= t->charged) return true;
    // `total` is the whole body size so far, not an increment. With 10 MiB charged, a total of 50
    // asks for 40 more; if all transfers hold 100 of a 128 MiB cap, 28 are left and the charge is
    // refused. *inFlight never passes the cap, so the subtraction below cannot wrap.
    const std::size_t more = total - t->charged;
    if (more > t->inFlightCap - *t->inFlight) {
        t->overInFlightCap = true;
        return false;
    }
    *t->inFlight += more;
    t->charged = total;
    return true;
}

// Gives the bytes back to the client's total. Clearing `charged` makes a second call harmless.
void releaseInFlight(Transfer* t) {
    *t->inFlight -= t->charged;
    t->charged = 0;
}

// libcurl's write callback, run on the worker inside curl_multi_perform(). Returning anything but
// the number of bytes offered makes libcurl abort the transfer, and the flags set on the way tell
// finishTransfer() which limit was hit.
size_t onBodyData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (!t->reserved) {
        t->reserved = true;
        // The length stays -1 when the server announces none; the body is then charged piece by
        // piece. An announced length above maxBodyBytes is not reserved either: such a transfer
        // runs until the check on received bytes stops it.
        curl_off_t expected = -1;
        if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected) == CURLE_OK &&
            expected > 0 && static_cast<std::size_t>(expected) <= t->settings.maxBodyBytes) {
            // The announced body is held from now on; one that cannot be held with the others fails.
            if (!chargeInFlight(t, static_cast<std::size_t>(expected))) return 0;
            t->body.reserve(static_cast<std::size_t>(expected));
        }
    }
    // The body never grows past maxBodyBytes, so this difference cannot wrap, whereas adding n to
    // the size first could overflow.
    if (n > t->settings.maxBodyBytes - t->body.size()) {
        t->tooLarge = true;
        return 0;  // fails the transfer with a write error
    }
    // Costs nothing while the body stays within the length already charged: after an announced
    // 1000 bytes, two pieces of 500 add no charge.
    if (!chargeInFlight(t, t->body.size() + n)) return 0;
    t->body.append(data, n);
    return n;
}

bool hasControlBreak(const std::string& text) {
    // The explicit length 3 keeps the NUL in the search set; built from the literal alone, the
    // string would end before it.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

bool hasHeader(const std::vector<std::string>& headers, const char* name) {
    const size_t len = std::char_traits<char>::length(name);
    for (const auto& h : headers) {
        // The size test keeps h[len] in range, and the colon demands a full name: for "Expect",
        // the line "expect: x" matches but "Expected: x" does not.
        if (h.size() > len && h[len] == ':' && strncasecmp(h.c_str(), name, len) == 0) return true;
    }
    return false;
}

// The cookie jar holds session cookies: make sure it exists owner-only before libcurl writes it, since
// libcurl keeps the mode of an existing file.
void prepareCookieFile(const std::string& path) {
    // Without O_TRUNC an existing jar keeps its cookies, and the mode applies only when the file
    // is created. The descriptor is not needed afterwards, as libcurl opens the path itself.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    } else {
        logOnce(LogLevel::Warning, "cookie-file:" + path, "HTTP: cannot create the cookie file " + path);
    }
}

// Keeps completions posted to the main thread from reaching a client that was destroyed meanwhile.
struct ClientLife {
    // Set by Impl's constructor and nulled by ~HttpClient(). Queued completions share ownership of
    // this object, so they can still read it after the client is gone.
    std::atomic<HttpClient*> client;
};

}  // namespace

// The sending side and the worker meet in `incoming`, `stopping` and the options, under the mutex.
// The libcurl handles belong to the worker while it runs, apart from curl_multi_wakeup(), which
// libcurl allows from other threads.
struct HttpClient::Impl {
    explicit Impl(HttpClient* owner, Options opts);
    ~Impl();

    void start();
    void run();
    void startTransfer(Pending pending, std::unordered_map<CURL*, std::unique_ptr<Transfer>>& active);
    void finishTransfer(std::unique_ptr<Transfer> t, CURLcode result);
    // Called on the worker and, for rejected requests, on the sending thread, so it touches no
    // worker-only state.
    void fail(std::shared_ptr<HttpRequest> request, std::string error);
    void deliver(std::shared_ptr<HttpResponse> response);
    void loadExtraCertificates(const std::string& path);
    static CURLcode onSslContext(CURL* easy, void* sslContext, void* user);

    std::shared_ptr<ClientLife> life = std::make_shared<ClientLife>();

    std::mutex mutex;  // guards everything below up to `worker`
    Options options;
    bool cookiesEnabled = false;
    std::string cookieFile;
    std::vector<Pending> incoming;
    bool stopping = false;

    std::thread worker;
    CURLM* multi = nullptr;
    // Holds the cookies common to all transfers. It has no lock callbacks, which is enough because
    // the transfers using it all run on the worker.
    CURLSH* share = nullptr;
    std::set<std::string> loadedCookieFiles;  // worker only
    std::size_t bytesInFlight = 0;            // worker only: body bytes held by running transfers
    std::vector<X509*> extraCertificates;     // read-only once the worker runs
};

// Does not start the worker; start() does that once construction is complete, so the thread never
// sees a half-built Impl or a certificate list still being filled.
HttpClient::Impl::Impl(HttpClient* owner, Options opts) : options(std::move(opts)) {
    life->client = owner;
    ensureCurlGlobalInit();
    // The queue must outlive any client that posts to it.
    (void)MainThreadQueue::getInstance();
    multi = curl_multi_init();
    share = curl_share_init();
    if (share) curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    if (!options.extraCaFile.empty()) loadExtraCertificates(options.extraCaFile);
}

// Needs the worker joined already, since destroying a joinable std::thread terminates the process.
// run() has by then cleaned up its easy handles, which matters for the share: libcurl refuses to
// free one that is still in use.
HttpClient::Impl::~Impl() {
    if (multi) curl_multi_cleanup(multi);
    if (share) curl_share_cleanup(share);
    for (X509* cert : extraCertificates)
        X509_free(cert);
}

void HttpClient::Impl::loadExtraCertificates(const std::string& path) {
    BIO* bio = BIO_new_file(path.c_str(), "r");
    if (!bio) {
        log(LogLevel::Warning, "HTTP: cannot read the extra CA file " + path);
        return;
    }
    // One file may hold several certificates, and each read continues where the last one ended.
    // The pointers are owned by this object and freed in its destructor.
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr))
        extraCertificates.push_back(cert);
    // The loop ends on a "no start line" error; leave no stale error for the thread's next TLS call.
    ERR_clear_error();
    BIO_free(bio);
    if (extraCertificates.empty())
        log(LogLevel::Warning, "HTTP: no certificate in the extra CA file " + path);
}

// libcurl calls this on the worker while it sets up a TLS connection, before the handshake. The
// store takes its own reference to each certificate, so the list stays owned by Impl and can be
// added to the next context too.
CURLcode HttpClient::Impl::onSslContext(CURL*, void* sslContext, void* user) {
    auto* self = static_cast<Impl*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    // Added to the verification store, so the system's roots stay trusted as well.
    for (X509* cert : self->extraCertificates)
        X509_STORE_add_cert(store, cert);
    return CURLE_OK;
}

// If there is no multi handle the thread is never created; send() notices the unjoinable worker
// and answers requests with a failure instead of queueing them.
void HttpClient::Impl::start() {
    if (!multi) {
        log(LogLevel::Error, "HTTP: libcurl could not be initialised; every request will fail");
        return;
    }
    worker = std::thread([this] { run(); });
}

void HttpClient::Impl::deliver(std::shared_ptr<HttpResponse> response) {
    // Built first because the capture below moves `response` away.
    std::string origin = "HTTP completion of " +
                         (response->getRequest() ? response->getRequest()->getUrlForLog() : std::string());
    MainThreadQueue::getInstance().post(
        [life = life, response = std::move(response)] {
            // Looked up when the completion runs rather than when it is posted, so a client
            // destroyed in between is noticed and the callback is skipped.
            HttpClient* client = life->client.load();
            if (!client) return;
            const HttpRequest* request = response->getRequest();
            if (request && request->getCallback()) request->getCallback()(client, response.get());
        },
        std::move(origin));
}

// Ends a request that has no server answer: status 0 and an empty body. The log line comes first
// because the request is moved into the response.
void HttpClient::Impl::fail(std::shared_ptr<HttpRequest> request, std::string error) {
    log(LogLevel::Info, std::string("HTTP ") + methodName(request->getMethod()) + " " +
                            request->getUrlForLog() + " failed: " + error);
    deliver(std::make_shared<HttpResponse>(std::move(request), false, 0, std::string(), std::move(error)));
}

// Consumes the request in one of two ways: it ends up in `active` with a running transfer, or it
// goes to fail() and gets its completion there. Each early return must therefore call fail() after
// freeing what was made so far.
void HttpClient::Impl::startTransfer(Pending pending,
                                     std::unordered_map<CURL*, std::unique_ptr<Transfer>>& active) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(pending.request);
    t->settings = std::move(pending.settings);
    t->inFlight = &bytesInFlight;
    // Read without the mutex, which works because no setter changes maxBytesInFlight after
    // construction.
    t->inFlightCap = options.maxBytesInFlight;
    // A line break would let one header smuggle in others (or a second request); a NUL would silently
    // cut the text short.
    if (hasControlBreak(t->request->getUrl())) {
        fail(std::move(t->request), "the URL contains a line break or NUL");
        return;
    }
    for (const auto& line : t->request->getHeaders()) {
        if (hasControlBreak(line)) {
            fail(std::move(t->request), "a header line contains a line break or NUL");
            return;
        }
    }
    t->easy = curl_easy_init();
    if (!t->easy) {
        fail(std::move(t->request), "cannot create a transfer");
        return;
    }
    const HttpRequest& req = *t->request;
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, req.getUrl().c_str());
    // Keeps libcurl from using its other protocols, such as file or ftp, for a URL. Redirects are
    // not followed, as libcurl leaves that off by default, so a 302 comes back as the answer
    // itself.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Stops libcurl from using signals for timeouts, which would be process-wide and unsuitable on
    // a worker thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Two separate checks: the certificate chain must lead to a trusted root, and the value 2
    // below requires the certificate to match the host name.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t->settings.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t->settings.transferTimeout.count()));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBodyData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (!extraCertificates.empty()) {
        // The option is refused by TLS backends without this hook. The transfer then goes ahead
        // with the system's roots alone.
        if (curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &Impl::onSslContext) == CURLE_OK) {
            curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, this);
        } else {
            logOnce(LogLevel::Warning, "http-extra-ca", "HTTP: this libcurl cannot take an extra CA file");
        }
    }

    bool headersOk = true;
    for (const auto& line : req.getHeaders()) {
        // A failed append returns null and leaves the old list intact. Keeping the result in
        // `next` preserves that list so it can still be freed.
        curl_slist* next = curl_slist_append(t->headers, line.c_str());
        if (!next) {
            headersOk = false;
            break;
        }
        t->headers = next;
    }
    if (req.getMethod() == HttpRequest::Method::Post) {
        // Without this libcurl waits for a "100 Continue" before sending larger bodies.
        if (headersOk && !hasHeader(req.getHeaders(), "Expect")) {
            // A name with nothing after the colon tells libcurl to leave its own header of that
            // name out. A caller who set Expect keeps that line.
            curl_slist* next = curl_slist_append(t->headers, "Expect:");
            if (next) t->headers = next;
            headersOk = next != nullptr;
        }
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets a body contain NUL bytes; otherwise libcurl would measure it with
        // strlen(). The data is not copied by libcurl, so t->request has to keep the body alive
        // until the handle is cleaned up.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.getBody().size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, req.getBody().data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    if (t->settings.cookies && share) {
        curl_easy_setopt(e, CURLOPT_SHARE, share);
        const std::string& file = t->settings.cookieFile;
        if (!file.empty()) {
            // Read the jar once: re-reading it for later transfers would bring back cookies the server
            // has replaced since.
            if (loadedCookieFiles.insert(file).second) {
                prepareCookieFile(file);
                curl_easy_setopt(e, CURLOPT_COOKIEFILE, file.c_str());
            }
            // Set on each cookie transfer, not just the first, so the file is updated as each
            // one's handle is cleaned up.
            curl_easy_setopt(e, CURLOPT_COOKIEJAR, file.c_str());
        }
    }

    if (!headersOk) {
        curl_slist_free_all(t->headers);
        curl_easy_cleanup(e);
        fail(std::move(t->request), "out of memory for the header lines");
        return;
    }
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
        curl_slist_free_all(t->headers);
        curl_easy_cleanup(e);
        fail(std::move(t->request), "cannot start the transfer");
        return;
    }
    // Keyed by the easy handle because that is how libcurl names a finished transfer. Moving the
    // unique_ptr leaves the Transfer at the address given to libcurl.
    active.emplace(e, std::move(t));
}

// Turns a finished transfer into its response. The status must be read while the handle exists,
// the handle must leave the multi before its cleanup, and the header list is freed last because
// libcurl uses it without copying.
void HttpClient::Impl::finishTransfer(std::unique_ptr<Transfer> t, CURLcode result) {
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi, t->easy);
    curl_easy_cleanup(t->easy);  // also writes the cookie jar
    curl_slist_free_all(t->headers);
    // Handed to the main thread from here on.
    releaseInFlight(t.get());

    // A 404 arrives with CURLE_OK but is no success: the error becomes "HTTP status 404" and the
    // body is still delivered. A transfer stopped by the shared cap counts as failed whatever
    // libcurl reports.
    const bool succeeded = result == CURLE_OK && status >= 200 && status < 300 && !t->overInFlightCap;
    std::string error;
    // The size limits come before `result`, since libcurl reports them just as a write error,
    // which would hide the real cause.
    if (t->tooLarge) {
        error = "response body larger than " + std::to_string(t->settings.maxBodyBytes) + " bytes";
    } else if (t->overInFlightCap) {
        error = "responses in flight together would exceed " + std::to_string(t->inFlightCap) + " bytes";
    } else if (result != CURLE_OK) {
        error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(result);
    } else if (!succeeded) {
        error = "HTTP status " + std::to_string(status);
    }
    if (!succeeded) {
        log(LogLevel::Info, std::string("HTTP ") + methodName(t->request->getMethod()) + " " +
                                t->request->getUrlForLog() + " failed: " + error);
    }
    deliver(std::make_shared<HttpResponse>(std::move(t->request), succeeded, status, std::move(t->body),
                                           std::move(error)));
}

// The worker's loop: take new requests, let libcurl progress, finish what is done, then sleep. It
// leaves no easy handle behind, whichever requests were still open.
void HttpClient::Impl::run() {
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
    std::vector<Pending> batch;
    for (;;) {
        bool stop;
        {
            std::lock_guard lock(mutex);
            // Swapping keeps the lock short. `stopping` is read under the same lock, and send()
            // queues nothing once it is set, so when the loop ends `batch` holds the last accepted
            // requests and none can be stranded in `incoming`.
            batch.swap(incoming);
            stop = stopping;
        }
        if (stop) break;
        for (auto& p : batch)
            startTransfer(std::move(p), active);
        batch.clear();

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            CURLcode result = msg->data.result;  // msg is invalid once the handle is removed
            // Taken out of the map first, because finishTransfer() destroys the handle that serves
            // as its key.
            auto t = std::move(it->second);
            active.erase(it);
            finishTransfer(std::move(t), result);
        }
        // Sleeps until a socket is ready, a second passes or curl_multi_wakeup() is called. A
        // wakeup sent before the poll begins is remembered, so a request queued just after the
        // swap does not wait out the second.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // These were accepted but never started, so they have nothing to free and just need their
    // completion.
    for (auto& p : batch)
        fail(std::move(p.request), "cancelled: the HTTP client shut down");
    for (auto& [easy, t] : active) {
        releaseInFlight(t.get());
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(t->headers);
        fail(std::move(t->request), "cancelled: the HTTP client shut down");
    }
}

HttpClient::Options HttpClient::Options::fromEnvironment() {
    Options options;
    if (const char* ca = std::getenv("FENWARO_CA_FILE"); ca && *ca) options.extraCaFile = ca;
    return options;
}

namespace {
// Not guarded by a lock, so getInstance() and destroyInstance() must not run at the same time on
// different threads.
HttpClient* gInstance = nullptr;
}

HttpClient* HttpClient::getInstance() {
    if (!gInstance) {
        gInstance = new HttpClient();
        // The shared client keeps its cookies in the writable directory, across runs.
        gInstance->setDefaultCookieFile(Files::getInstance().getWritablePath() + "cookies.txt");
    }
    return gInstance;
}

void HttpClient::destroyInstance() {
    // The pointer is cleared before the delete, and deleting null does nothing, so a call without
    // a client is fine.
    delete std::exchange(gInstance, nullptr);
}

namespace {
// The worker stops and the next user gets a client with the writable directory of its own test.
ResetOnTestStart gReset{"HttpClient", &HttpClient::destroyInstance};
}  // namespace

HttpClient::HttpClient() : HttpClient(Options::fromEnvironment()) {}

HttpClient::HttpClient(Options options) : mImpl(std::make_unique<Impl>(this, std::move(options))) {
    mImpl->start();
}

// The worker is joined first, which may post "cancelled" completions. Clearing the pointer then
// makes those and any older unrun ones do nothing when the main thread reaches them.
HttpClient::~HttpClient() {
    shutdown();
    mImpl->life->client = nullptr;
}

void HttpClient::send(HttpRequest request) {
    auto shared = std::make_shared<HttpRequest>(std::move(request));
    Pending pending{std::move(shared), {}};
    bool rejected;
    {
        std::lock_guard lock(mImpl->mutex);
        const Options& o = mImpl->options;
        // Zero or negative means unset: with the standard options an own connect timeout of 5000
        // ms is kept, while 0 gives 10000 ms.
        auto pick = [](std::chrono::milliseconds own, std::chrono::milliseconds fallback) {
            return own.count() > 0 ? own : fallback;
        };
        pending.settings.connectTimeout = pick(pending.request->getConnectTimeout(), o.connectTimeout);
        pending.settings.transferTimeout = pick(pending.request->getTransferTimeout(), o.transferTimeout);
        pending.settings.cookies = mImpl->cookiesEnabled;
        pending.settings.cookieFile = mImpl->cookieFile;
        pending.settings.maxBodyBytes = o.maxBodyBytes;
        // `stopping` is tested first, so joinable() is not read while shutdown() is joining the
        // thread.
        rejected = mImpl->stopping || !mImpl->worker.joinable();
        // Moved from only when accepted; the rejection below still needs pending.request.
        if (!rejected) mImpl->incoming.push_back(std::move(pending));
    }
    if (rejected) {
        mImpl->fail(std::move(pending.request), "the HTTP client is shut down");
        return;
    }
    curl_multi_wakeup(mImpl->multi);
}

void HttpClient::enableCookies(const std::string& cookieFile) {
    std::lock_guard lock(mImpl->mutex);
    mImpl->cookiesEnabled = true;
    // The default is resolved at this moment. A later setDefaultCookieFile() has no effect on
    // cookies already enabled until this is called again, and requests already queued keep the
    // settings they were sent with.
    mImpl->cookieFile = cookieFile.empty() ? mImpl->options.cookieFile : cookieFile;
}

void HttpClient::setDefaultCookieFile(std::string cookieFile) {
    std::lock_guard lock(mImpl->mutex);
    mImpl->options.cookieFile = std::move(cookieFile);
}

// A zero or negative value leaves that default as it was, so one of the two can be changed alone.
void HttpClient::setDefaultTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds transfer) {
    std::lock_guard lock(mImpl->mutex);
    if (connect.count() > 0) mImpl->options.connectTimeout = connect;
    if (transfer.count() > 0) mImpl->options.transferTimeout = transfer;
}

// The first call does the work and later ones return at once. The lock is released before the join
// because the worker needs it to see `stopping`.
void HttpClient::shutdown() {
    {
        std::lock_guard lock(mImpl->mutex);
        if (mImpl->stopping) return;
        mImpl->stopping = true;
    }
    if (mImpl->worker.joinable()) {
        curl_multi_wakeup(mImpl->multi);
        mImpl->worker.join();
    }
}

}  // namespace engine
