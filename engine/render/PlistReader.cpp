/*
 * Turns the text of an XML property list into a tree of PlistValue by recursive descent. A Parser
 * walks one cursor, mPos, over the text: it skips comments and declarations, reads a tag, and lets
 * parseValue choose by element name, calling itself for the contents of dicts and arrays. Any
 * malformed input throws ParseError from deep inside, and PlistReader::parse turns that into an
 * empty result plus a message with the line where the cursor stopped. The text is only viewed, not
 * copied, so it must outlive the parser.
 */
#include "engine/render/PlistReader.h"

#include "engine/render/Utf8.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace engine {

PlistValue::PlistValue() = default;
PlistValue::PlistValue(const PlistValue&) = default;
PlistValue::PlistValue(PlistValue&&) noexcept = default;
PlistValue& PlistValue::operator=(const PlistValue&) = default;
PlistValue& PlistValue::operator=(PlistValue&&) noexcept = default;
PlistValue::~PlistValue() = default;

// Searches from the back, which is what makes the last of several equal keys win. The pointer
// refers into `dict` and goes stale when the dict is changed or destroyed.
const PlistValue* PlistValue::find(std::string_view key) const {
    if (type != Type::Dict) return nullptr;
    for (auto it = dict.rbegin(); it != dict.rend(); ++it) {
        if (it->first == key) return &it->second;
    }
    return nullptr;
}

std::optional<double> PlistValue::asNumber() const {
    if (type == Type::Integer) return static_cast<double>(integer);
    if (type == Type::Real) return real;
    return std::nullopt;
}

namespace {

// A type of its own, so PlistReader::parse catches just malformed input; other exceptions, such as
// running out of memory, pass through to the caller.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A tag as read: name, whether it closes (</x>) or is empty (<x/>).
struct Tag {
    std::string name;
    // Never true together with `empty`: readTag refuses </x/>.
    bool closing = false;
    bool empty = false;
};

class Parser {
public:
    explicit Parser(std::string_view text) : mText(text) {}

    PlistValue parseDocument() {
        if (mText.substr(0, 8) == "bplist00") fail("binary property lists are not supported");
        // Steps over a UTF-8 byte order mark, which would otherwise fail as "expected a tag".
        if (mText.substr(0, 3) == "\xEF\xBB\xBF") mPos = 3;
        skipMisc();
        Tag tag = readTag();
        PlistValue root;
        if (tag.name == "plist") {
            if (tag.closing) fail("unexpected </plist>");
            if (tag.empty) fail("empty <plist/>");
            skipMisc();
            Tag inner = readTag();
            // Singled out for a clearer message; any other closing tag here is refused by
            // parseValue.
            if (inner.closing && inner.name == "plist") {
                fail("the plist holds no value");
            }
            root = parseValue(inner, 1);
            skipMisc();
            expectClose("plist");
        } else {
            // A bare value without the <plist> wrapper.
            root = parseValue(tag, 1);
        }
        skipMisc();
        if (mPos != mText.size()) fail("content after the end of the plist");
        return root;
    }

    // Counts the newlines before the cursor, so it is worked out only when an error is reported.
    // CRLF counts once, and a lone carriage return does not count.
    int line() const {
        int n = 1;
        for (std::size_t i = 0; i < mPos && i < mText.size(); ++i)
            n += mText[i] == '\n';
        return n;
    }

private:
    // Being noreturn lets functions such as readTag and readText end in a call to fail without a
    // return value.
    [[noreturn]] void fail(const std::string& what) { throw ParseError(what); }

    // Relies on mPos never passing the end of the text, since substr throws beyond it. Near the
    // end substr returns a shorter piece, which simply compares unequal.
    bool startsWith(std::string_view s) const { return mText.substr(mPos, s.size()) == s; }

    void skipSpace() {
        while (mPos < mText.size() &&
               (mText[mPos] == ' ' || mText[mPos] == '\t' || mText[mPos] == '\n' || mText[mPos] == '\r')) {
            ++mPos;
        }
    }

    void skipPast(std::string_view end, const char* what) {
        const std::size_t at = mText.find(end, mPos);
        // Fails before the cursor moves, so the reported line is the one where the unterminated
        // construct begins.
        if (at == std::string_view::npos) fail(std::string("unterminated ") + what);
        mPos = at + end.size();
    }

    // Whitespace, comments, processing instructions and the DOCTYPE.
    void skipMisc() {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                skipPast("-->", "comment");
            } else if (startsWith("<?")) {
                skipPast("?>", "processing instruction");
            } else if (startsWith("<!DOCTYPE")) {
                skipDoctype();
            } else {
                return;
            }
        }
    }

    // An internal subset in square brackets may contain its own '>' characters. In <!DOCTYPE plist
    // [<!ENTITY a "b">]> the first '>' is met at bracket depth 1 and passed over, and the last
    // one, at depth 0, ends the DOCTYPE.
    void skipDoctype() {
        int bracket = 0;
        for (; mPos < mText.size(); ++mPos) {
            const char c = mText[mPos];
            if (c == '[') ++bracket;
            if (c == ']') --bracket;
            if (c == '>' && bracket <= 0) {
                ++mPos;
                return;
            }
        }
        fail("unterminated DOCTYPE");
    }

    // Expects the cursor exactly on '<' and leaves it just after '>'. Comments and declarations
    // are not understood here, because '!' and '?' cannot start a name, so callers run skipMisc
    // first wherever those may appear.
    Tag readTag() {
        if (mPos >= mText.size()) fail("unexpected end of input");
        if (mText[mPos] != '<') fail("expected a tag");
        ++mPos;
        Tag tag;
        if (mPos < mText.size() && mText[mPos] == '/') {
            tag.closing = true;
            ++mPos;
        }
        const std::size_t start = mPos;
        while (mPos < mText.size() && (std::isalnum(static_cast<unsigned char>(mText[mPos])) ||
                                       mText[mPos] == '_' || mText[mPos] == '-' || mText[mPos] == ':')) {
            ++mPos;
        }
        tag.name = std::string(mText.substr(start, mPos - start));
        if (tag.name.empty()) fail("expected a tag name");
        // Attributes (plist version="1.0") are skipped, with quotes respected.
        char quote = 0;
        // A '>' inside quotes does not end the tag; a quote is closed only by the same character
        // that opened it.
        for (; mPos < mText.size(); ++mPos) {
            const char c = mText[mPos];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                // For <x/> the character before '>' is the slash. The name loop stops at it and
                // this loop passes over it like an attribute character.
                tag.empty = mPos > start && mText[mPos - 1] == '/';
                ++mPos;
                if (tag.closing && tag.empty) fail("malformed closing tag </" + tag.name + "/>");
                return tag;
            }
        }
        fail("unterminated tag <" + tag.name);
    }

    void expectClose(const std::string& name) {
        Tag tag = readTag();
        if (!tag.closing || tag.name != name) {
            fail("expected </" + name + "> but found <" + std::string(tag.closing ? "/" : "") + tag.name +
                 ">");
        }
    }

    // Character data up to the next tag, with references and CDATA resolved; comments are dropped.
    std::string readText() {
        std::string out;
        while (mPos < mText.size()) {
            if (startsWith("<![CDATA[")) {
                // Nine is the length of the <![CDATA[ opener. The content is copied as it stands,
                // so an & or < inside it is not interpreted.
                const std::size_t begin = mPos + 9;
                const std::size_t end = mText.find("]]>", begin);
                if (end == std::string_view::npos) fail("unterminated CDATA");
                out.append(mText.substr(begin, end - begin));
                mPos = end + 3;
                continue;
            }
            if (startsWith("<!--")) {
                skipPast("-->", "comment");
                continue;
            }
            const char c = mText[mPos];
            // The cursor stays on '<', ready for the readTag in expectClose.
            if (c == '<') return out;
            if (c == '&') {
                const std::size_t semi = mText.find(';', mPos);
                // The distance limit keeps a stray & from pairing with a semicolon far away. The
                // longest form needed for a code point without leading zeros, &#x10FFFF;, has its
                // semicolon at distance 9.
                if (semi == std::string_view::npos || semi - mPos > 12) fail("malformed character reference");
                const std::string_view ref = mText.substr(mPos + 1, semi - mPos - 1);
                if (ref == "amp") {
                    out += '&';
                } else if (ref == "lt") {
                    out += '<';
                } else if (ref == "gt") {
                    out += '>';
                } else if (ref == "quot") {
                    out += '"';
                } else if (ref == "apos") {
                    out += '\'';
                } else if (ref.size() >= 2 && ref[0] == '#') {
                    // For &#x41; the reference is "#x41": hex is set, the digits are "41" and the
                    // code point is 65, the letter A. &#65; takes the decimal path to the same
                    // result.
                    const bool hex = ref[1] == 'x' || ref[1] == 'X';
                    const std::string digits(ref.substr(hex ? 2 : 1));
                    char* end = nullptr;
                    errno = 0;
                    const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
                    // Refuses empty digits, trailing characters, overflow (through errno), zero,
                    // values above the Unicode range, and the surrogates D800 to DFFF, which are
                    // not characters and have no valid UTF-8 form.
                    if (digits.empty() || *end != '\0' || errno != 0 || cp == 0 || cp > 0x10FFFF ||
                        (cp >= 0xD800 && cp <= 0xDFFF)) {
                        fail("bad character reference &" + std::string(ref) + ";");
                    }
                    utf8::append(out, static_cast<char32_t>(cp));
                } else {
                    fail("unknown entity &" + std::string(ref) + ";");
                }
                // Continues after the semicolon, so decoded text is not scanned again: &amp;lt;
                // yields the four characters &lt; and not <.
                mPos = semi + 1;
                continue;
            }
            out += c;
            ++mPos;
        }
        fail("unexpected end of input in text");
    }

    // Text of a simple element whose opening tag was read.
    std::string readSimple(const Tag& open) {
        // <string/> therefore reads the same as <string></string>. A nested element is refused,
        // because expectClose finds an opening tag where it wants the closing one.
        if (open.empty) return {};
        std::string text = readText();
        expectClose(open.name);
        return text;
    }

    // Returns a view into the argument, so the result must be used or copied while the original
    // string is alive.
    static std::string_view trim(std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
            s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
            s.remove_suffix(1);
        return s;
    }

    // Takes an opening tag that was already read and consumes everything up to and including its
    // closing tag. The root has depth 1 and each dict or array adds one for its children, so depth
    // 64 is accepted and 65 refused.
    PlistValue parseValue(const Tag& open, int depth) {
        if (depth > PlistReader::kMaxDepth) fail("nesting too deep");
        if (open.closing) fail("unexpected </" + open.name + ">");
        PlistValue value;
        const std::string& name = open.name;
        if (name == "dict") {
            value.type = PlistValue::Type::Dict;
            if (open.empty) return value;
            for (;;) {
                skipMisc();
                Tag tag = readTag();
                if (tag.closing) {
                    if (tag.name != "dict") fail("expected </dict> but found </" + tag.name + ">");
                    return value;
                }
                if (tag.name != "key") fail("expected <key> in dict but found <" + tag.name + ">");
                std::string key = readSimple(tag);
                skipMisc();
                Tag valueTag = readTag();
                if (valueTag.closing) fail("key \"" + key + "\" has no value");
                // std::move is only a cast here: the key is moved from once the pair is built,
                // after parseValue has returned. Repeated keys are all stored, and find settles
                // which one counts.
                value.dict.emplace_back(std::move(key), parseValue(valueTag, depth + 1));
            }
        }
        if (name == "array") {
            value.type = PlistValue::Type::Array;
            if (open.empty) return value;
            for (;;) {
                skipMisc();
                Tag tag = readTag();
                if (tag.closing) {
                    if (tag.name != "array") fail("expected </array> but found </" + tag.name + ">");
                    return value;
                }
                // Reads elements until </array>; an empty array, written either way, gives an
                // Array value with no elements.
                value.array.push_back(parseValue(tag, depth + 1));
            }
        }
        if (name == "true" || name == "false") {
            value.type = PlistValue::Type::Bool;
            value.boolean = name == "true";
            // <true></true> is accepted as well as <true/>, with nothing but whitespace or
            // comments between the tags.
            if (!open.empty) {
                if (!trim(readText()).empty()) fail("text inside <" + name + ">");
                expectClose(name);
            }
            return value;
        }
        // Dates are not interpreted and data is not decoded. Unlike numbers, the text keeps its
        // surrounding whitespace.
        if (name == "string" || name == "date" || name == "data") {
            value.type = PlistValue::Type::String;
            value.string = readSimple(open);
            return value;
        }
        if (name == "integer") {
            // Copied into a string in the same expression, because trim returns a view of a
            // temporary; strtoll also needs the terminating zero.
            const std::string text(trim(readSimple(open)));
            char* end = nullptr;
            errno = 0;
            const long long v = std::strtoll(text.c_str(), &end, 10);
            // The whole text must be a decimal number: "12px" and "0x10" stop early and are
            // refused, as are an empty element and values beyond 64 bits, which set errno.
            if (text.empty() || *end != '\0' || errno != 0) fail("bad integer \"" + text + "\"");
            value.type = PlistValue::Type::Integer;
            value.integer = v;
            return value;
        }
        if (name == "real") {
            const std::string text(trim(readSimple(open)));
            char* end = nullptr;
            errno = 0;
            const double v = std::strtod(text.c_str(), &end);
            // ERANGE refuses values whose magnitude is too large for a double.
            if (text.empty() || *end != '\0' || errno == ERANGE) fail("bad real \"" + text + "\"");
            value.type = PlistValue::Type::Real;
            value.real = v;
            return value;
        }
        fail("unknown element <" + name + ">");
    }

    std::string_view mText;
    std::size_t mPos = 0;
};

}  // namespace

std::optional<PlistValue> PlistReader::parse(std::string_view text, std::string* error) {
    // Declared outside the try block so that its cursor can still be asked for the line in the
    // handler.
    Parser parser(text);
    try {
        return parser.parseDocument();
    } catch (const ParseError& e) {
        if (error) *error = std::string(e.what()) + " (line " + std::to_string(parser.line()) + ")";
        return std::nullopt;
    }
}

}  // namespace engine
