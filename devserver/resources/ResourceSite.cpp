/*
 * Keeps the served files in memory and answers for the list, its version and the files themselves.
 * The files are made on first need, or supplied by a caller, and the list is rebuilt from them
 * with the current faults at each request, so the digests and version follow any change. One mutex
 * guards files and faults; methods ending in Locked expect the caller to hold it. Request counters
 * are atomic and stay outside the lock, as does the wait for a delayed answer.
 */
#include "devserver/resources/ResourceSite.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <thread>

#include "crypto/Blowfish.h"
#include "devserver/DevServer.h"
#include "devserver/Router.h"
#include "devserver/resources/DebugTestFiles.h"
#include "devserver/resources/ResourceFixtures.h"
#include "game/data/resources/DLResourcesPath.h"

namespace devserver {

namespace {

// Below this prefix serveFile gives the same bytes for each path, whatever follows.
constexpr const char* kEscapePrefix = "/res/_escape/";
const std::string kEscapedBytes = "written outside its folder\n";

std::string upper(std::string text) {
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Counts one file answer as running for its lifetime.
class ConcurrencyScope {
public:
    ConcurrencyScope(std::atomic<int>& current, std::atomic<int>& most) : mCurrent(current) {
        const int now = ++mCurrent;
        int seen = most.load();
        // A failed exchange reloads seen, so the loop ends once this count is stored or another
        // thread has stored one at least as high. With most at 2 and now 3, a thread that stores 4
        // in between ends it without a write.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
    }
    ~ConcurrencyScope() { --mCurrent; }
    ConcurrencyScope(const ConcurrencyScope&) = delete;
    ConcurrencyScope& operator=(const ConcurrencyScope&) = delete;

private:
    std::atomic<int>& mCurrent;
};

}  // namespace

ResourceSite::ResourceSite(std::filesystem::path dataDir, std::function<std::string()> baseUrl)
    : mDataDir(std::move(dataDir)), mBaseUrl(std::move(baseUrl)) {}

// Used both for the URLs in the list and for the lookup in serveFile, so the two cannot drift
// apart.
std::string ResourceSite::servedPath(int type, const std::string& name) {
    return "/" + Fenwaro::DLResourcesPath::getRootPathWithType(type) + "/" + name;
}

void ResourceSite::ensureFilesLocked() const {
    if (mGenerated) return;
    mGenerated = true;
    mFiles = makeFixtureFiles(mDataDir);
}

std::vector<ResourceSite::File> ResourceSite::files() const {
    std::lock_guard lock(mMutex);
    ensureFilesLocked();
    return mFiles;
}

void ResourceSite::setFile(int type, const std::string& name, std::string bytes) {
    std::lock_guard lock(mMutex);
    // The fixtures have to exist before the change; made later, they would replace the whole list
    // and lose it.
    ensureFilesLocked();
    const auto it = std::find_if(mFiles.begin(), mFiles.end(),
                                 [&](const File& f) { return f.type == type && f.name == name; });
    if (it != mFiles.end()) {
        it->bytes = std::move(bytes);
    } else {
        mFiles.push_back({type, name, std::move(bytes)});
    }
}

void ResourceSite::replaceFiles(std::vector<File> files) {
    std::lock_guard lock(mMutex);
    // Marks the list as made, so the fixtures are never generated over the given files, even when
    // that list is empty.
    mGenerated = true;
    mFiles = std::move(files);
}

void ResourceSite::setFaults(Faults faults) {
    std::lock_guard lock(mMutex);
    mFaults = std::move(faults);
}

ResourceSite::Faults ResourceSite::faults() const {
    std::lock_guard lock(mMutex);
    return mFaults;
}

void ResourceSite::clearCounters() {
    mFileRequests = 0;
    // Restarts from the answers still running rather than from 0, since they count towards the
    // next maximum too.
    mMaxConcurrent = mConcurrent.load();
}

std::string ResourceSite::listJsonLocked() const {
    ensureFilesLocked();
    // Asked for at each listing instead of being stored, so the address may become known after
    // construction. The callback runs with mMutex held.
    const std::string base = mBaseUrl ? mBaseUrl() : std::string();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    auto entry = [&](const std::string& name, const std::string& digest, int type, const std::string& url) {
        w.StartObject();
        w.Key("file_name");
        w.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        w.Key("version");
        const std::string shown = mFaults.upperCaseDigests ? upper(digest) : digest;
        w.String(shown.data(), static_cast<rapidjson::SizeType>(shown.size()));
        w.Key("type");
        w.Int(type);
        w.Key("url");
        w.String(url.data(), static_cast<rapidjson::SizeType>(url.size()));
        w.EndObject();
    };

    // With this fault the bare array becomes the top level of the document, without the object
    // around it.
    if (!mFaults.listNotObject) {
        w.StartObject();
        w.Key("list");
    }
    w.StartArray();
    for (const File& f : mFiles) {
        // The digest is taken from the bytes as served, so for encrypted files it covers the
        // encrypted form. The fault changes only the listed digest, not the file.
        const std::string digest =
            mFaults.wrongDigest.count(f.name) ? md5Hex(f.bytes + "(changed)") : md5Hex(f.bytes);
        entry(f.name, digest, f.type,
              mFaults.emptyUrl.count(f.name) ? "" : base + servedPath(f.type, f.name));
    }
    for (std::size_t i = 0; i < mFaults.climbingNames.size(); ++i) {
        // The digest matches what serveFile sends for this URL, so with no other fault set the
        // name is all a client can object to. The URL carries the index, which keeps the climbing
        // name out of the request path.
        entry(mFaults.climbingNames[i], md5Hex(kEscapedBytes), Fenwaro::DLResourcesPath::Zelvak,
              base + kEscapePrefix + std::to_string(i));
    }
    w.EndArray();
    if (!mFaults.listNotObject) w.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

std::string ResourceSite::listJson() const {
    std::lock_guard lock(mMutex);
    return listJsonLocked();
}

std::string ResourceSite::versionText() const {
    std::lock_guard lock(mMutex);
    if (mFaults.version) return *mFaults.version;
    // The first 16 hex digits of the list's MD5. New file bytes or a fault that shows in the list
    // change it, while missing files and delays do not. The Locked form is called because the
    // mutex is already held.
    return md5Hex(listJsonLocked()).substr(0, 16);
}

std::string ResourceSite::encryptedList() const {
    // listJson takes and releases the lock itself, so the encryption runs without holding up other
    // requests.
    const std::string plain = listJson();
    Blowfish cipher;
    cipher.SetKey(Fenwaro::DLResourcesPath::getResourceListBFKey());
    std::string out;
    cipher.Encrypt(out, plain);
    return out;
}

bool ResourceSite::serveFile(const std::string& path, std::string& bytes,
                             std::chrono::milliseconds& delay) const {
    std::lock_guard lock(mMutex);
    ensureFilesLocked();
    // Set before the lookup, so a missing file is delayed as well. It is handed back rather than
    // waited for here, because sleeping under the lock would make the answers queue up.
    delay = mFaults.fileDelay;
    if (path.rfind(kEscapePrefix, 0) == 0) {
        bytes = kEscapedBytes;
        return true;
    }
    for (const File& f : mFiles) {
        if (servedPath(f.type, f.name) != path) continue;
        // Such a file stays in the list but is answered as not found.
        if (mFaults.missing.count(f.name)) return false;
        bytes = f.bytes;
        return true;
    }
    return false;
}

namespace {
// "a,b,c" -> {"a", "b", "c"}
std::set<std::string> nameSet(const std::string& text) {
    std::set<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        // Empty parts are skipped: "a,,b" gives a and b, and an empty text gives an empty set.
        if (end > start) out.insert(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}
}  // namespace

void ResourceSite::registerRoutes(Router& router) {
    // Fault switches for the stand-alone program; tests call setFaults directly. Each call replaces them.
    router.post("/_devserver/resources", [this](const Request& req, Response& res) {
        Faults f;
        // An empty parameter leaves the optional unset, so the version is computed. A call with no
        // parameters at all clears the faults.
        if (req.queryParam("version") != "") f.version = req.queryParam("version");
        f.listNotObject = req.queryParam("not_object") == "1";
        f.upperCaseDigests = req.queryParam("upper_case") == "1";
        f.emptyUrl = nameSet(req.queryParam("empty_url"));
        f.wrongDigest = nameSet(req.queryParam("wrong_digest"));
        f.missing = nameSet(req.queryParam("missing"));
        // The set sorts the names and drops repeats, so the numbers in the escape URLs follow
        // sorted order: "b,a" puts a at 0.
        for (const std::string& name : nameSet(req.queryParam("climbing")))
            f.climbingNames.push_back(name);
        // Bounded: a sleeping answer holds up the server's stop.
        f.fileDelay = std::chrono::milliseconds(
            std::clamp(std::atoi(req.queryParam("delay_ms", "0").c_str()), 0, 10'000));
        setFaults(std::move(f));
        res.body = "ok";
    });
    debugtest::registerRoutes(router);
    router.get("/res/reslist.ver", [this](const Request&, Response& res) { res.body = versionText(); });
    router.get("/res/reslist.dat", [this](const Request&, Response& res) {
        res.contentType = "application/octet-stream";
        res.body = encryptedList();
    });
    router.get("/res/*", [this](const Request& req, Response& res) {
        ++mFileRequests;
        // Lives to the end of the handler, so the wait counts as running time and the early 404
        // return still lowers the count. The handlers for the list and version do not touch these
        // counters.
        ConcurrencyScope running(mConcurrent, mMaxConcurrent);
        std::string bytes;
        std::chrono::milliseconds delay{0};
        const bool found = serveFile(req.path, bytes, delay);
        if (delay.count() > 0) std::this_thread::sleep_for(delay);
        if (!found) {
            res.status = 404;
            res.body = "no such resource";
            return;
        }
        res.contentType = "application/octet-stream";
        res.body = std::move(bytes);
    });
}

}  // namespace devserver
