#include "engine/core/Json.h"

#include <utility>
#include <vector>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Builds the value as nlohmann's own parser would, but stops at kMaxJsonDepth and keeps what
// went wrong instead of throwing.
class DomBuilder final : public nlohmann::json_sax<Json> {
public:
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
        if (_open.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            _tooDeep = true;
            return false;
        }
        _open.push_back(Insert(type));
        return true;
    }

    Json& _root;
    std::vector<Json*> _open;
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
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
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
    if (what.rfind("[json.exception", 0) != 0) return what;
    const auto tagEnd = what.find("] ");
    return tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
}

// Cuts a UTF-8 string to at most `max` bytes without splitting a character.
std::string_view Prefix(std::string_view text, std::size_t max) {
    if (text.size() <= max) return text;
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

std::string Escaped(std::string_view text) {
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Appends a bounded rendering of `v` to `out`; false once `out` is full.
bool Render(const Json& v, std::string& out, std::size_t max, int depth) {
    if (out.size() >= max) return false;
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

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view origin,
                                        std::string* error) {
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
    if (builder.tooDeep()) {
        why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels " +
              At(text, TooDeepAt(text));
    } else if (builder.id() == 406) {
        // The position is just past the number.
        const std::size_t end = builder.position();
        const std::size_t start = end >= builder.token().size() ? end - builder.token().size() : 0;
        why = "number out of range " + At(text, start) + ": " +
              std::string(Prefix(builder.token(), 40)) + (builder.token().size() > 40 ? "..." : "");
    } else {
        // The message quotes the last token read, which may be the whole rest of the text.
        why = WithoutTag(builder.what());
        if (why.size() > 200) why = std::string(Prefix(why, 200)) + "...";
    }
    *error = std::string(origin) + ": malformed JSON: " + why;
    return std::nullopt;
}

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
    Render(value, out, maxChars, 0);
    return out;
}

}  // namespace Engine
