#pragma once

// Reading JSON from outside the program (resources, settings, saved tables, scripts, commands):
// the one parser every reader goes through, short quotes of values for messages, and number
// conversions that refuse what the target type cannot hold.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

// Deeper nesting than any authored file needs; it keeps every recursive walk over a value (a
// message, a copy, a template build) far from the stack's end.
inline constexpr int kMaxJsonDepth = 128;

// Parses JSON text. Answers none on any failure (syntax, a number too large for a double, nesting
// deeper than kMaxJsonDepth) and sets `error` to one line naming `origin` and the place:
//   "<origin>: malformed JSON: parse error at line 3, column 7: ..."
//   "<origin>: malformed JSON: number out of range at line 1, column 10: 1e400"
//   "<origin>: malformed JSON: nested deeper than 128 levels at line 1, column 129"
// Never throws, and never quotes more than a short piece of the text.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view origin,
                                        std::string* error);

// Walks well-formed JSON text by hand, for readers that take a document apart without building
// all of it (and for ParseJson's common case: it builds exactly the value nlohmann's parser
// builds, without the library's lexer, which copies every character into a token kept for its
// messages). Every step answers false at the first thing it does not accept (a syntax error,
// an overflowing number, bad UTF-8, a byte-order mark, nesting past kMaxJsonDepth); the caller
// then parses the text with ParseJson, which names the problem.
class JsonCursor {
public:
    explicit JsonCursor(std::string_view text);

    // One whole value and nothing after it.
    bool Document(nlohmann::json& out);
    // Any one value (skipping one: read it and drop it).
    bool Value(nlohmann::json& out);
    // A string value; a member's name and its colon.
    bool Text(std::string& out);
    bool Key(std::string& key);
    // '{' or '[' (counted against kMaxJsonDepth), and its closing bracket.
    bool Open(char bracket);
    bool Close(char bracket);
    // Takes `c` when it comes next (after whitespace); Peek answers what comes next, '\0' at the
    // end.
    bool Consume(char c);
    char Peek();
    bool AtEnd();

private:
    void SkipSpace();
    bool Literal(std::string_view word);
    bool Object(nlohmann::json& out);
    bool Array(nlohmann::json& out);
    bool Hex4(unsigned& code);
    bool Escape(std::string& s);
    bool Multibyte(std::string& s);
    bool String(std::string& s);
    bool Digits();  // one or more
    bool Number(nlohmann::json& out);

    const char* _p;
    const char* _end;
    int _depth = 0;
};

// A short, printable quote for messages: at most about `maxChars` characters of the value, cut
// at a character boundary and marked with "..." when longer.
std::string QuoteText(std::string_view text, std::size_t maxChars = 80);
std::string QuoteJson(const nlohmann::json& value, std::size_t maxChars = 80);

// The number as T, when it is one T holds: integers must be whole and in range (3.0 is 3),
// floating-point values finite and in range. None for anything else, wrong kinds included.
// (Any nlohmann value type: json or ordered_json.)
template <class T, class Json>
std::optional<T> JsonNumber(const Json& v) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (!v.is_number()) return std::nullopt;
    if constexpr (std::is_integral_v<T>) {
        if (v.is_number_unsigned()) {
            const auto u = v.template get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
            return static_cast<T>(u);
        }
        if (v.is_number_integer()) {
            const auto i = v.template get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (i < 0 || static_cast<std::uint64_t>(i) >
                                 static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    return std::nullopt;
            } else {
                if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                    i > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                    return std::nullopt;
            }
            return static_cast<T>(i);
        }
        const double d = v.template get<double>();
        // Compared in long double: the int64 limits are not doubles.
        if (!std::isfinite(d) || std::floor(d) != d ||
            static_cast<long double>(d) < static_cast<long double>(std::numeric_limits<T>::min()) ||
            static_cast<long double>(d) > static_cast<long double>(std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(d);
    } else {
        const long double d =
            v.is_number_unsigned()  ? static_cast<long double>(v.template get<std::uint64_t>())
            : v.is_number_integer() ? static_cast<long double>(v.template get<std::int64_t>())
                                    : static_cast<long double>(v.template get<double>());
        if (!std::isfinite(d) ||
            std::fabs(d) > static_cast<long double>(std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(d);
    }
}

}  // namespace Engine
