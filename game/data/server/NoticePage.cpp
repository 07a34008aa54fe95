/*
 * Builds a page in one string: the constructor writes the head, each message adds a paragraph, and
 * finish closes it.
 */
#include "game/data/server/NoticePage.h"

#include "keltra/services/StringUtils.h"

namespace Fenwaro::Data::Server {

namespace {
constexpr std::string_view kHead =
    "<html><body style=\"color: white; font-size: 0.8em; -webkit-user-select: none; "
    "-webkit-touch-callout: none; \">";
constexpr std::string_view kTail = "</body></html>";
}  // namespace

NoticePage::NoticePage() : mHtml(kHead) {}

void NoticePage::addParagraph(std::string_view message) {
    mHtml += "<p>";
    Keltra::appendEscapedHTML(mHtml, message);
    mHtml += "</p>";
}

std::string NoticePage::finish() {
    mHtml += kTail;
    std::string page = std::move(mHtml);
    // A moved-from string has unspecified contents, hence the clear. The head is not written
    // again, so each page needs a new builder.
    mHtml.clear();
    return page;
}

}  // namespace Fenwaro::Data::Server
