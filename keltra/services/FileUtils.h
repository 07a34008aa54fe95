#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Keltra {

// The game's file store: downloaded resources, master data, the resource list and the interruption files,
// all under the engine's writable directory (WD) and most of them Blowfish-encrypted. It sits on
// engine::Files and keeps no state of its own.
//
// Paths are relative to the WD; one leading "/" is ignored, so "a" and "/a" name the same file. Some names
// come from downloaded lists, so a path with a ".." component, a zero byte, or that is still absolute
// after that one "/" is removed is refused (false, "" or empty) by every operation on the WD, and no
// operation follows a symbolic link below the WD, so a planted link cannot lead it outside. Saves replace
// their file atomically (temporary file and rename), so a crash mid-save leaves the old file whole.
//
// The Blowfish readers decrypt in the data form (whole 8-byte blocks; a trailing 0-7 bytes stay as they
// are), so text saved in the padded string form comes back with its pad bytes; only the JSON reader
// looks past them. Keys are never logged. Main thread only (the texture loaders fill the engine caches).
class FileUtils {
public:
    static FileUtils* getInstance();

    // The absolute path of a WD-relative path; nothing when the path is refused.
    static std::optional<std::string> getFullPathInWD(const std::string& path);

    // A file or a directory.
    bool isExistFileInWD(const std::string& path) const;
    // Creates every missing directory along the path. False for an empty or refused path, or when a
    // directory cannot be created.
    bool makeDirectory(const std::string& path, unsigned mode = 0744) const;

    // Saves create missing parent directories (mode 0744) and report every open, write and rename error.
    bool saveStringToFile(const std::string& path, const std::string& text) const;
    // Padded string form: 1 to 8 pad bytes, each holding the pad count, then encrypted.
    bool saveStringToFileWithBlowfish(const std::string& path, const std::string& key,
                                      const std::string& text) const;
    bool saveDataToFile(const std::string& path, const void* bytes, std::size_t length) const;
    // Data form, from a copy: the caller's bytes are left as they are.
    bool saveDataToFileWithBlowfish(const std::string& path, const std::string& key, const void* bytes,
                                    std::size_t length) const;

    // The whole file; false and `data` emptied when it cannot be read.
    bool readDataFromFileInWD(const std::string& path, std::vector<std::uint8_t>& data) const;
    bool readDataFromFileInWDWithBlowfish(const std::string& path, const std::string& key,
                                          std::vector<std::uint8_t>& data) const;
    // The decrypted bytes up to the first zero byte; false and "" when the file cannot be read.
    bool readStringFromFileInWDWithBlowfish(const std::string& path, const std::string& key,
                                            std::string& text) const;

    // True when a file was removed.
    bool removeFileWithinWD(const std::string& path) const;
    // 32 lower-case hexadecimal digits, or "" when the file cannot be read.
    std::string getMD5InWD(const std::string& path) const;
    // Names of the regular files (links are not followed) in the directory, sorted. With `pathIsInWD`
    // false the path is taken as it is (absolute). The working directory is left alone.
    std::vector<std::string> getFileListInDirectory(const std::string& path, bool pathIsInWD) const;

    // Decrypts and parses the file into `document`. False when it cannot be read or is empty; otherwise
    // true, with any parse error left in the document. The text ends at its first zero byte, and
    // well-formed string-form padding after the JSON is ignored, so padded files parse.
    bool readJsonDocFromWDWithBlowfish(const std::string& path, const std::string& key,
                                       rapidjson::Document& document) const;

    // Decrypts the image and adds it to the engine's texture cache under `imagePath` exactly as given (so
    // "a.png" and "/a.png" are two cache entries). False when the file cannot be read or does not decode.
    bool loadEncryptedTextureFromWD(const std::string& imagePath, const std::string& key) const;
    // As above, then registers the sprite frames of the atlas description for that texture. The
    // description is read as it is stored; one that is not XML is decrypted with the same key. False when
    // the image fails or the description cannot be read or registered.
    bool loadEncryptedTextureAtlasFromWD(const std::string& imagePath, const std::string& plistPath,
                                         const std::string& key) const;

private:
    FileUtils() = default;
    bool saveBytes(const std::string& path, const void* bytes, std::size_t length) const;
};

}  // namespace Keltra
