#pragma once

#include <string>

namespace Fenwaro::Scenes::Menu {

// Where the developer test pages fetch their test files and which test keys they use. The addresses
// default to files below the configured resource server; the keys have no default, so a build never
// carries one: whoever opens the pages (the desktop demo, the tests) sets them from the test server.
struct M2TestSettings {
    std::string pictureUrl;       // a PNG
    std::string documentUrl;      // a MessagePack answer with a `header`
    std::string cryptPictureUrl;  // a PNG encrypted in the Blowfish data form with cryptKey
    std::string saveKey;          // encrypts the saved copy of the picture
    std::string cryptKey;         // decrypts the encrypted picture (12 characters)

    // The test files of the resource server (API::URL::ResourceServerDomain), no keys.
    static M2TestSettings fromResourceServer();

    // What the pages use now; fromResourceServer() until set.
    static const M2TestSettings& current();
    static void setCurrent(M2TestSettings settings);
};

}  // namespace Fenwaro::Scenes::Menu
