#pragma once

#include <string>
#include <string_view>

namespace Fenwaro::Data::Server {

// The small HTML page that the web views of the home and gacha pages show: white, small text that can
// be neither selected nor long-pressed, one paragraph per message. A message is the server's plain
// text, escaped, so it can never add markup or script to the page.
class NoticePage {
public:
    NoticePage();

    void addParagraph(std::string_view message);
    // The whole page; the builder is left empty.
    std::string finish();

private:
    std::string mHtml;
};

}  // namespace Fenwaro::Data::Server
