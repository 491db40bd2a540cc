/*
 * Parses JSON text into nlohmann values and renders values and text as short quotes for messages.
 * ParseJson first runs JsonCursor, a recursive-descent reader that reports only success or
 * failure. If that fails, the whole text is parsed again by the library, with DomBuilder
 * collecting the value and the details of an error. The library's verdict is final, so the cursor
 * may refuse valid input but must not accept anything the library would refuse or read
 * differently. Both keep to kMaxJsonDepth, which also bounds the cursor's recursion.
 */
#include "engine/core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Builds the value as nlohmann's own parser would, but stops at kMaxJsonDepth and keeps what
// went wrong instead of throwing.
class DomBuilder final : public nlohmann::json_sax<Json> {
public:
    // The root belongs to the caller and must outlive the builder.
    explicit DomBuilder(Json& root) : _root(root) {}

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t& /*text*/) override { return Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    bool binary(binary_t& v) override { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t /*elements*/) override { return Open(Json::value_t::object); }
    bool key(string_t& k) override {
        // The slot is created as null and filled by the next Insert, which may also put a new
        // container there.
        _member = &(*_open.back())[k];  // a repeated key keeps its last value
        return true;
    }
    bool end_object() override {
        _open.pop_back();
        return true;
    }
    bool start_array(std::size_t /*elements*/) override { return Open(Json::value_t::array); }
    bool end_array() override {
        _open.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const Json::exception& ex) override {
        // Numbers out of range arrive here too, told apart later by their id. Returning false ends
        // the parse.
        _failed = true;
        _position = position;
        _token = token;
        _id = ex.id;
        _what = ex.what();
        return false;
    }

    bool tooDeep() const { return _tooDeep; }
    bool failed() const { return _failed; }
    std::size_t position() const { return _position; }
    const std::string& token() const { return _token; }
    int id() const { return _id; }
    const std::string& what() const { return _what; }

private:
    template <class V>
    Json* Insert(V&& value) {
        // No open container means that this value is the document itself.
        if (_open.empty()) {
            _root = Json(std::forward<V>(value));
            return &_root;
        }
        Json& container = *_open.back();
        if (container.is_array()) {
            // Only the innermost open container grows, so pointers to open ones stay valid.
            container.emplace_back(std::forward<V>(value));
            return &container.back();
        }
        *_member = Json(std::forward<V>(value));
        return _member;
    }
    template <class V>
    bool Put(V&& value) {
        Insert(std::forward<V>(value));
        return true;
    }
    bool Open(Json::value_t type) {
        // The check counts containers already open, so level kMaxJsonDepth is still accepted and
        // the next one refused. Returning false stops the library without a parse_error call,
        // which is why this case has a flag of its own.
        if (_open.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            _tooDeep = true;
            return false;
        }
        _open.push_back(Insert(type));
        return true;
    }

    Json& _root;
    // Open containers from the outermost to the innermost; the builder owns none of them, they all
    // live inside _root.
    std::vector<Json*> _open;
    // The slot of the latest key, meaningful only while the innermost container is an object that
    // waits for a value.
    Json* _member = nullptr;
    bool _tooDeep = false;
    bool _failed = false;
    std::size_t _position = 0;
    std::string _token;
    int _id = 0;
    std::string _what;
};

// 1-based line and column of a byte offset.
std::pair<std::size_t, std::size_t> LineColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, offset - lineStart + 1};
}

// The offset of the bracket that opens level kMaxJsonDepth + 1 (strings skipped).
std::size_t TooDeepAt(std::string_view text) {
    // The library's start callbacks carry no position, so the bracket is found by a second scan.
    // Brackets inside strings must not count.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

std::string At(std::string_view text, std::size_t offset) {
    const auto [line, column] = LineColumn(text, offset);
    return "at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's message without its tag: "parse error at line 1, column 5: syntax error ...".
std::string WithoutTag(const std::string& what) {
    // A message without the expected tag is passed on unchanged.
    if (what.rfind("[json.exception", 0) != 0) return what;
    const auto tagEnd = what.find("] ");
    return tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
}

// Cuts a UTF-8 string to at most `max` bytes without splitting a character.
std::string_view Prefix(std::string_view text, std::size_t max) {
    if (text.size() <= max) return text;
    std::size_t cut = max;
    // Steps back over continuation bytes (10xxxxxx) to the start of the character. For "aé", bytes
    // 61 C3 A9, and max 2, the cut moves from A9 to C3 and leaves "a".
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

std::string Escaped(std::string_view text) {
    // The replace handler turns invalid UTF-8 into U+FFFD; the default one would throw while an
    // error message is being built.
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Appends a bounded rendering of `v` to `out`; false once `out` is full.
bool Render(const Json& v, std::string& out, std::size_t max, int depth) {
    // The limit is a threshold for stopping, not an exact length: quotes, escapes and dots may go
    // past it. A string "abcdefgh" with max 5 comes out as "abcde" in quotes followed by three
    // dots.
    if (out.size() >= max) return false;
    // Values need not come from the parsers here, so the recursion has its own bound.
    if (depth > kMaxJsonDepth) {
        out += "...";
        return false;
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        const std::size_t room = max > out.size() ? max - out.size() : 0;
        out += Escaped(Prefix(s, room));
        if (s.size() > room) {
            out += "...";
            return false;
        }
        return true;
    }
    if (v.is_array() || v.is_object()) {
        const bool array = v.is_array();
        out += array ? '[' : '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ',';
            first = false;
            if (!array) {
                out += Escaped(Prefix(it.key(), max));
                out += ':';
            }
            // A false result climbs through all levels at once, so the brackets of a cut value
            // stay open.
            if (!Render(*it, out, max, depth + 1)) return false;
            if (out.size() >= max) {
                out += "...";
                return false;
            }
        }
        out += array ? ']' : '}';
        return true;
    }
    out += v.dump();
    return true;
}

}  // namespace

namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Expects a code point up to 0x10FFFF that is no surrogate, which Escape ensures. For 0xE9 the top
// bits give 0xC0 | 3 = C3 and the low six give 0x80 | 0x29 = A9.
void AppendUtf8(std::string& s, unsigned code) {
    if (code < 0x80) {
        s += static_cast<char>(code);
    } else if (code < 0x800) {
        s += static_cast<char>(0xC0 | (code >> 6));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        s += static_cast<char>(0xE0 | (code >> 12));
        s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (code >> 18));
        s += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    }
}
}  // namespace

// ---- JsonCursor -------------------------------------------------------------------------------

JsonCursor::JsonCursor(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}

// Anything but white space after the value makes the document fail. A failed read does not rewind
// the cursor and may leave `out` partly filled.
bool JsonCursor::Document(Json& out) {
    return Value(out) && AtEnd();
}

bool JsonCursor::AtEnd() {
    SkipSpace();
    return _p == _end;
}

char JsonCursor::Peek() {
    SkipSpace();
    // '\0' stands for the end and equals none of the brackets, quotes or separators asked for in
    // this class.
    return _p == _end ? '\0' : *_p;
}

bool JsonCursor::Consume(char c) {
    if (Peek() != c) return false;
    ++_p;
    return true;
}

// The same bound as DomBuilder's: at most kMaxJsonDepth open containers.
bool JsonCursor::Open(char bracket) {
    if (Peek() != bracket || _depth >= kMaxJsonDepth) return false;
    ++_p;
    ++_depth;
    return true;
}

// The depth falls only when the bracket is really there, which keeps it equal to the number of
// open containers.
bool JsonCursor::Close(char bracket) {
    if (!Consume(bracket)) return false;
    --_depth;
    return true;
}

bool JsonCursor::Key(std::string& key) {
    // String appends, so the buffer must be emptied first. The quote test before it meets String's
    // precondition.
    key.clear();
    return Peek() == '"' && String(key) && Consume(':');
}

bool JsonCursor::Text(std::string& out) {
    out.clear();
    return Peek() == '"' && String(out);
}

void JsonCursor::SkipSpace() {
    while (_p != _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t'))
        ++_p;
}

bool JsonCursor::Literal(std::string_view word) {
    // The length test comes first, so the comparison cannot read past the end.
    if (static_cast<std::size_t>(_end - _p) < word.size() ||
        std::string_view(_p, word.size()) != word)
        return false;
    _p += word.size();
    return true;
}

bool JsonCursor::Value(Json& out) {
    SkipSpace();
    if (_p == _end) return false;
    switch (*_p) {
        case '{':
            return Object(out);
        case '[':
            return Array(out);
        case '"': {
            std::string s;
            if (!String(s)) return false;
            out = std::move(s);
            return true;
        }
        case 't':
            // The value is set before the word is checked; it counts only if Literal returns true.
            // For "truex" the leftover x is refused by whatever is expected next.
            out = true;
            return Literal("true");
        case 'f':
            out = false;
            return Literal("false");
        case 'n':
            out = nullptr;
            return Literal("null");
        default:
            return Number(out);
    }
}

bool JsonCursor::Object(Json& out) {
    if (!Open('{')) return false;
    out = Json::object();
    auto& members = out.get_ref<Json::object_t&>();
    // An empty object is accepted only here. After a comma Key insists on a string, so a trailing
    // comma fails.
    if (Close('}')) return true;
    std::string key;
    do {
        Json value;
        if (!Key(key) || !Value(value)) return false;
        // The key is copied into the map, so its buffer can be used again for the next member.
        members.insert_or_assign(key, std::move(value));  // a repeated key keeps its last value
    } while (Consume(','));
    return Close('}');
}

bool JsonCursor::Array(Json& out) {
    if (!Open('[')) return false;
    out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    if (Close(']')) return true;
    do {
        // The element is parsed in place. Nested values grow only their own containers, so the
        // reference to it stays valid meanwhile.
        items.emplace_back();
        if (!Value(items.back())) return false;
    } while (Consume(','));
    return Close(']');
}

// Moves the cursor only when all four digits are valid. "00e9" gives 14 * 16 + 9 = 233.
bool JsonCursor::Hex4(unsigned& code) {
    if (_end - _p < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
        const int h = Hex(_p[i]);
        if (h < 0) return false;
        code = code * 16 + static_cast<unsigned>(h);
    }
    _p += 4;
    return true;
}

bool JsonCursor::Escape(std::string& s) {
    if (_p == _end) return false;
    // The backslash is already consumed; this is the character after it.
    const char c = *_p++;
    switch (c) {
        case '"':
        case '\\':
        case '/':
            s += c;
            return true;
        case 'b':
            s += '\b';
            return true;
        case 'f':
            s += '\f';
            return true;
        case 'n':
            s += '\n';
            return true;
        case 'r':
            s += '\r';
            return true;
        case 't':
            s += '\t';
            return true;
        case 'u': {
            unsigned code = 0;
            if (!Hex4(code)) return false;
            if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a lone low surrogate
            if (code >= 0xD800 && code <= 0xDBFF) {
                unsigned low = 0;
                if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') return false;
                _p += 2;
                if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(s, code);
            return true;
        }
        default:
            return false;
    }
}
// One UTF-8 character of two to four bytes, checked as the library checks it.
bool JsonCursor::Multibyte(std::string& s) {
    const auto b = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(_p[i]); };
    const unsigned char lead = b(0);
    int more = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    // The narrowed second-byte ranges refuse overlong forms after E0 and F0, encoded surrogates
    // after ED, and code points above 0x10FFFF after F4. Stray continuation bytes, C0, C1 and
    // anything from F5 up fail as lead bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
    } else if (lead == 0xE0) {
        more = 2, lo = 0xA0;
    } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
        more = 2;
    } else if (lead == 0xED) {
        more = 2, hi = 0x9F;
    } else if (lead == 0xF0) {
        more = 3, lo = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        more = 3;
    } else if (lead == 0xF4) {
        more = 3, hi = 0x8F;
    } else {
        return false;
    }
    // The lead byte counts as well: E2 needs three bytes, so with two left 2 <= 2 refuses it.
    if (_end - _p <= more) return false;
    if (b(1) < lo || b(1) > hi) return false;
    for (int i = 2; i <= more; ++i) {
        if (b(i) < 0x80 || b(i) > 0xBF) return false;
    }
    s.append(_p, static_cast<std::size_t>(more) + 1);
    _p += more + 1;
    return true;
}

// The cursor must stand on the opening quote, which is skipped unchecked. Text is appended to `s`,
// not assigned.
bool JsonCursor::String(std::string& s) {
    ++_p;  // the opening quote
    while (true) {
        // Plain ASCII is gathered into a run and copied in one go; only escapes and multibyte
        // characters are handled one by one.
        const char* run = _p;
        while (_p != _end) {
            const auto c = static_cast<unsigned char>(*_p);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            ++_p;
        }
        s.append(run, static_cast<std::size_t>(_p - run));
        // The text ended before the closing quote.
        if (_p == _end) return false;
        const auto c = static_cast<unsigned char>(*_p);
        if (c == '"') {
            ++_p;
            return true;
        }
        if (c < 0x20) return false;  // control characters must be escaped
        if (c == '\\') {
            ++_p;
            if (!Escape(s)) return false;
        } else if (!Multibyte(s)) {
            return false;
        }
    }
}

bool JsonCursor::Digits() {
    const char* from = _p;
    while (_p != _end && *_p >= '0' && *_p <= '9')
        ++_p;
    // False when there was no digit at all, which is how "1." and "1e" are refused.
    return _p != from;
}

// Non-negative integers are unsigned and negative ones signed, as the library reads them;
// an integer too large for 64 bits, or any float the conversion refuses, goes to the library.
bool JsonCursor::Number(Json& out) {
    const char* start = _p;
    const bool negative = _p != _end && *_p == '-';
    if (negative) ++_p;
    if (_p == _end) return false;
    // A leading zero stands alone: "01" reads as 0 and the leftover 1 fails at the next check.
    if (*_p == '0') {
        ++_p;
    } else if (*_p >= '1' && *_p <= '9') {
        Digits();
    } else {
        return false;
    }
    const char* digitsEnd = _p;
    bool isFloat = false;
    if (_p != _end && *_p == '.') {
        isFloat = true;
        ++_p;
        if (!Digits()) return false;
    }
    if (_p != _end && (*_p == 'e' || *_p == 'E')) {
        isFloat = true;
        ++_p;
        if (_p != _end && (*_p == '+' || *_p == '-')) ++_p;
        if (!Digits()) return false;
    }
    if (isFloat) {
        double d = 0;
        const auto [end, ec] = std::from_chars(start, _p, d);
        // A value such as 1e999 ends here as a failure, and the library's pass then reports it
        // with its position.
        if (ec != std::errc() || end != _p || !std::isfinite(d)) return false;
        out = d;
        return true;
    }
    // Conversion to an unsigned type takes no minus sign, so only the magnitude is converted.
    const char* digits = negative ? start + 1 : start;
    std::uint64_t u = 0;
    const auto [end, ec] = std::from_chars(digits, digitsEnd, u);
    if (ec != std::errc() || end != digitsEnd) return false;
    if (!negative) {
        out = u;
        return true;
    }
    // The magnitude of the smallest int64, 9223372036854775808, is one above the largest positive
    // value. It cannot be cast and negated, so the line that sets `out` treats it separately.
    constexpr auto kMinMagnitude =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
    if (u > kMinMagnitude) return false;
    out = u == kMinMagnitude ? std::numeric_limits<std::int64_t>::min()
                             : -static_cast<std::int64_t>(u);
    return true;
}

// Returns nothing on failure and then fills `error` if it is given; on success `error` is left
// untouched. `origin` only labels the message.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view origin,
                                        std::string* error) {
    {
        // The inner block frees a half-built value before the second parse needs memory.
        Json fast;
        try {
            if (JsonCursor(text).Document(fast)) return fast;
        } catch (const std::bad_alloc&) {
            // The library's attempt below reports it.
        }
    }
    Json root;
    DomBuilder builder(root);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // The parser reports through the builder; anything else (memory) still becomes an error.
        if (error) *error = std::string(origin) + ": malformed JSON: " + QuoteText(e.what(), 160);
        return std::nullopt;
    }
    if (ok) return root;
    if (!error) return std::nullopt;
    std::string why;
    // Asked first, because hitting the depth limit leaves the builder's id and message unset.
    if (builder.tooDeep()) {
        why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels " +
              At(text, TooDeepAt(text));
    } else if (builder.id() == 406) {
        // The position is just past the number.
        const std::size_t end = builder.position();
        // Steps back to where the number starts. For "[1e999]" the end is 6 and the token has 5
        // bytes, so offset 1 is reported as column 2.
        const std::size_t start = end >= builder.token().size() ? end - builder.token().size() : 0;
        why = "number out of range " + At(text, start) + ": " +
              std::string(Prefix(builder.token(), 40)) + (builder.token().size() > 40 ? "..." : "");
    } else {
        // The message quotes the last token read, which may be the whole rest of the text.
        why = WithoutTag(builder.what());
        // The cut can fall inside quoted input, so Prefix keeps it on a character boundary.
        if (why.size() > 200) why = std::string(Prefix(why, 200)) + "...";
    }
    *error = std::string(origin) + ": malformed JSON: " + why;
    return std::nullopt;
}

// `maxChars` counts bytes of the input before escaping. "abcdef" with 3 gives "abc" in quotes,
// then ... (6 bytes), so the reader learns the full length.
std::string QuoteText(std::string_view text, std::size_t maxChars) {
    const std::string_view shown = Prefix(text, maxChars);
    std::string quote = Escaped(shown);
    if (shown.size() < text.size()) {
        quote += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return quote;
}

std::string QuoteJson(const nlohmann::json& value, std::size_t maxChars) {
    std::string out;
    // The result only steers Render's own recursion and is not needed here. A limit of 0 gives an
    // empty string.
    Render(value, out, maxChars, 0);
    return out;
}

}  // namespace Engine
