/*
 * Stores and reads files below the writable directory, encrypted or plain. Paths there are first
 * reduced by relativeInWD() and then handed, with the writable directory as base, to the engine's
 * "Beneath" calls. Saves meet in saveBytes() and reads in readDataFromFileInWD(); the Blowfish
 * variants encrypt in memory before the one and decrypt in memory after the other. The JSON,
 * texture and atlas loaders build on those readers and clean up what padding or zero bytes the
 * decrypted text still carries.
 */
#include "keltra/services/FileUtils.h"

#include <algorithm>
#include <string_view>

#include "crypto/Blowfish.h"
#include "crypto/MD5.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Files.h"

namespace Keltra {

namespace {

// Octal permission bits: the owner may read, write and enter, while group and others get the read
// bit alone and so cannot enter the directory.
constexpr unsigned kParentDirectoryMode = 0744;

// Refused paths may come from a tampered list: show them, but without control bytes.
std::string printable(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
        // negative and all turn into '?'.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

// The WD-relative form of a path with its one leading "/" removed; nothing when it would leave the WD.
std::optional<std::string> relativeInWD(const std::string& path) {
    std::string_view rel = path;
    // Just one slash goes: "/a/b" becomes "a/b", but "//a" becomes "/a", which is still absolute
    // and is refused by the next check.
    if (!rel.empty() && rel.front() == '/') rel.remove_prefix(1);
    if (!engine::Files::isSafeRelativePath(rel)) {
        // The raw path is part of the log key, so different refused paths are reported separately
        // while repeats of the same one do not flood the log.
        engine::logOnce(engine::LogLevel::Warning, "fileutils-refused:" + path,
                        "FileUtils: refused a path outside the writable directory: " + printable(path));
        return std::nullopt;
    }
    return std::string(rel);
}

// A key schedule for `key`; false (logged, without the key) for an empty key, which would otherwise
// leave the data in the clear or garble it with the bare initial tables.
bool prepareCipher(Blowfish& cipher, const std::string& key) {
    if (key.empty()) {
        engine::log(engine::LogLevel::Error, "FileUtils: a Blowfish operation was asked for without a key");
        return false;
    }
    return cipher.SetKey(key);
}

// Removes string-form padding when it is well formed: n bytes of value n, 1 <= n <= 8, at the end.
template <typename Bytes>
void stripPadding(Bytes& bytes) {
    // The last byte gives the count. "abc" followed by five bytes of value 5 has n = 5 and size 8,
    // so indexes 3 to 7 are compared and "abc" remains. JSON ending in '}' has n = 125 and is left
    // alone.
    if (bytes.empty()) return;
    const auto n = static_cast<unsigned char>(bytes.back());
    // The size test also keeps the start index below from wrapping around when the data is shorter
    // than n.
    if (n < 1 || n > 8 || n > bytes.size()) return;
    for (std::size_t i = bytes.size() - n; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) != n) return;
    }
    bytes.erase(bytes.end() - n, bytes.end());
}

// An atlas description stored as it was packed starts with its XML declaration or root element.
bool looksLikeXml(std::string_view text) {
    // A UTF-8 byte order mark may precede the markup. On text shorter than three bytes substr()
    // returns what there is, so the comparison simply fails.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '<';
}

// Null stands for both an unreadable file and an undecodable image; the message below is for the
// second case, where the wrong key shows up only as bytes that are no image.
engine::Texture* loadTexture(const FileUtils& files, const std::string& imagePath, const std::string& key) {
    std::vector<std::uint8_t> bytes;
    if (!files.readDataFromFileInWDWithBlowfish(imagePath, key, bytes)) return nullptr;
    engine::Texture* texture = engine::TextureCache::getInstance().addImage(imagePath, bytes);
    if (!texture) {
        engine::log(engine::LogLevel::Warning,
                    "FileUtils: " + printable(imagePath) +
                        " does not decode as an image (a wrong key or a damaged file)");
    }
    return texture;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

std::optional<std::string> FileUtils::getFullPathInWD(const std::string& path) {
    std::optional<std::string> rel = relativeInWD(path);
    if (!rel) return std::nullopt;
    // Joined without adding a separator, so the writable path has to end in one. This is text work
    // only: it does not tell whether the file exists.
    return engine::Files::getInstance().getWritablePath() + *rel;
}

bool FileUtils::isExistFileInWD(const std::string& path) const {
    const auto rel = relativeInWD(path);
    if (!rel) return false;
    const engine::Files& files = engine::Files::getInstance();
    const auto kind = files.entryKindBeneath(files.getWritablePath(), *rel);
    return kind == engine::Files::EntryKind::RegularFile || kind == engine::Files::EntryKind::Directory;
}

bool FileUtils::makeDirectory(const std::string& path, unsigned mode) const {
    if (path.empty()) return false;
    const auto rel = relativeInWD(path);
    const engine::Files& files = engine::Files::getInstance();
    // The test of rel comes first because a refused path has no value to dereference.
    return rel && files.createDirectoriesBeneath(files.getWritablePath(), *rel, mode);
}

bool FileUtils::saveBytes(const std::string& path, const void* bytes, std::size_t length) const {
    const auto rel = relativeInWD(path);
    if (!rel) return false;
    // A parent that cannot be made shows up as the write's own error below.
    if (const std::size_t slash = rel->rfind('/'); slash != std::string::npos && slash > 0) {
        // For "a/b/c.dat" the last slash is at 3 and "a/b" is created; a bare file name has no
        // slash and skips this.
        makeDirectory(rel->substr(0, slash), kParentDirectoryMode);
    }
    const engine::Files& files = engine::Files::getInstance();
    return files.writeBytesAtomicallyBeneath(files.getWritablePath(), *rel, bytes, length);
}

bool FileUtils::saveStringToFile(const std::string& path, const std::string& text) const {
    return saveBytes(path, text.data(), text.size());
}

bool FileUtils::saveStringToFileWithBlowfish(const std::string& path, const std::string& key,
                                             const std::string& text) const {
    Blowfish cipher;
    if (!prepareCipher(cipher, key)) return false;
    std::string encrypted;
    // The padded form always grows: 5 bytes of text are stored as 8, and 8 bytes as 16.
    cipher.Encrypt(encrypted, text);
    return saveBytes(path, encrypted.data(), encrypted.size());
}

bool FileUtils::saveDataToFile(const std::string& path, const void* bytes, std::size_t length) const {
    return saveBytes(path, bytes, length);
}

bool FileUtils::saveDataToFileWithBlowfish(const std::string& path, const std::string& key, const void* bytes,
                                           std::size_t length) const {
    Blowfish cipher;
    if (!prepareCipher(cipher, key)) return false;
    // A null pointer is accepted only with length 0, which stores an empty file.
    if (length > 0 && bytes == nullptr) return false;
    // The data form keeps its length, so the buffer needs no room for padding: of 13 bytes the
    // first 8 are encrypted and the last 5 stay as they are.
    std::vector<std::uint8_t> encrypted(length);
    cipher.Encrypt(encrypted.data(), bytes, length);
    return saveBytes(path, encrypted.data(), encrypted.size());
}

bool FileUtils::readDataFromFileInWD(const std::string& path, std::vector<std::uint8_t>& data) const {
    // Emptied before the first exit, so a caller never sees bytes of an earlier read after a
    // failure.
    data.clear();
    const auto rel = relativeInWD(path);
    if (!rel) return false;
    const engine::Files& files = engine::Files::getInstance();
    auto bytes = files.readBytesBeneath(files.getWritablePath(), *rel);
    if (!bytes) return false;
    data = std::move(*bytes);
    return true;
}

bool FileUtils::readDataFromFileInWDWithBlowfish(const std::string& path, const std::string& key,
                                                 std::vector<std::uint8_t>& data) const {
    data.clear();
    Blowfish cipher;
    if (!prepareCipher(cipher, key)) return false;
    if (!readDataFromFileInWD(path, data)) return false;
    // Decrypts in place. A wrong key is not noticed here: it yields other bytes and still returns
    // true, as does an empty file.
    cipher.Decrypt(data.data(), data.data(), data.size());
    return true;
}

bool FileUtils::readStringFromFileInWDWithBlowfish(const std::string& path, const std::string& key,
                                                   std::string& text) const {
    text.clear();
    std::vector<std::uint8_t> data;
    if (!readDataFromFileInWDWithBlowfish(path, key, data)) return false;
    // Without a zero byte the search stops at the end and the whole content is taken.
    const auto end = std::find(data.begin(), data.end(), std::uint8_t{0});
    text.assign(data.begin(), end);
    return true;
}

bool FileUtils::removeFileWithinWD(const std::string& path) const {
    const auto rel = relativeInWD(path);
    const engine::Files& files = engine::Files::getInstance();
    return rel && files.removeFileBeneath(files.getWritablePath(), *rel);
}

std::string FileUtils::getMD5InWD(const std::string& path) const {
    std::vector<std::uint8_t> data;
    // An empty file still has a digest, so "" can only mean a failed read. The digest covers the
    // bytes as stored, which for an encrypted file is the ciphertext.
    if (!readDataFromFileInWD(path, data)) return {};
    return MD5::hexdigestOf(data.data(), data.size());
}

std::vector<std::string> FileUtils::getFileListInDirectory(const std::string& path, bool pathIsInWD) const {
    const engine::Files& files = engine::Files::getInstance();
    if (!pathIsInWD) return files.listDirectory(path, engine::Files::EntryKind::RegularFile);
    const auto rel = relativeInWD(path);
    // A refused path looks to the caller just like a directory with no files.
    if (!rel) return {};
    return files.listDirectoryBeneath(files.getWritablePath(), *rel, engine::Files::EntryKind::RegularFile);
}

bool FileUtils::readJsonDocFromWDWithBlowfish(const std::string& path, const std::string& key,
                                              rapidjson::Document& document) const {
    std::vector<std::uint8_t> data;
    // Emptiness is tested before the cut at the zero byte: a file that starts with one passes, is
    // cut to nothing and returns true with a parse error in the document.
    if (!readDataFromFileInWDWithBlowfish(path, key, data) || data.empty()) return false;
    // The text ends at its first zero byte; a list saved in the string form still carries its pads.
    data.erase(std::find(data.begin(), data.end(), std::uint8_t{0}), data.end());
    // Has to follow the cut, since the pad count is read from the last remaining byte: "{}" plus
    // six bytes of value 6 becomes "{}".
    stripPadding(data);
    // Iterative: a downloaded list of a million '[' must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(data.data()), data.size());
    return true;
}

bool FileUtils::loadEncryptedTextureFromWD(const std::string& imagePath, const std::string& key) const {
    return loadTexture(*this, imagePath, key) != nullptr;
}

bool FileUtils::loadEncryptedTextureAtlasFromWD(const std::string& imagePath, const std::string& plistPath,
                                                const std::string& key) const {
    // The image goes first because the frames need its texture. It stays in the texture cache even
    // if the description fails below.
    engine::Texture* texture = loadTexture(*this, imagePath, key);
    if (!texture) return false;

    std::vector<std::uint8_t> stored;
    if (!readDataFromFileInWD(plistPath, stored)) {
        engine::log(engine::LogLevel::Warning,
                    "FileUtils: cannot read the atlas description " + printable(plistPath));
        return false;
    }
    std::string text(stored.begin(), stored.end());
    // Decided from the stored bytes alone, so a plain description is never run through the cipher,
    // which would garble it.
    if (!looksLikeXml(text)) {
        // Some distributions encrypt the description with its image.
        Blowfish cipher;
        if (!prepareCipher(cipher, key)) return false;
        cipher.Decrypt(text.data(), text.data(), text.size());
        // The same clean-up as for JSON, in the same order: cut at the first zero byte, then drop
        // the padding.
        text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
        stripPadding(text);
    }
    return engine::SpriteFrameCache::getInstance().addSpriteFramesWithData(text, texture, plistPath);
}

}  // namespace Keltra
