/*
 * Builds a small picture and a MessagePack document in memory and registers routes that answer
 * with them as raw bytes, the picture both plain and encrypted.
 */
#include "devserver/resources/DebugTestFiles.h"

#include <msgpack.hpp>

#include <string>

#include "devserver/Router.h"
#include "devserver/resources/PlaceholderArt.h"
#include "devserver/resources/ResourceFixtures.h"

namespace devserver::debugtest {

namespace {

std::string picture() {
    // Encoded on the first request and kept; later requests, and the encrypted route, copy the
    // same bytes.
    static const std::string bytes = placeholder::creaturePicture(1, 1, kPictureSide);
    return bytes;
}

std::string document() {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    // The count is written ahead of the entries, so each pack_map must match the key and value
    // pairs packed after it.
    pk.pack_map(2);
    pk.pack(std::string("header"));
    pk.pack_map(1);
    pk.pack(std::string("status"));
    pk.pack(200);
    pk.pack(std::string("data"));
    pk.pack_map(2);
    pk.pack(std::string("message"));
    pk.pack(std::string(kDocumentMessage));
    pk.pack(std::string("numbers"));
    pk.pack_array(static_cast<std::uint32_t>(std::size(kDocumentNumbers)));
    for (int n : kDocumentNumbers)
        pk.pack(n);
    return std::string(buffer.data(), buffer.size());
}

}  // namespace

void registerRoutes(Router& router) {
    // The handler outlives this function, so it copies the make pointer and calls it per request.
    auto serve = [&router](const char* path, std::string (*make)()) {
        router.get(path, [make](const Request&, Response& res) {
            res.contentType = "application/octet-stream";
            res.body = make();
        });
    };
    serve(kPicturePath, picture);
    serve(kDocumentPath, document);
    serve(kCryptPicturePath, [] { return encryptDataForm(picture(), kCryptKey); });
}

}  // namespace devserver::debugtest
