#include "framework/Services/MemberName.h"

#include <cctype>

namespace Halvorin::Internal {

namespace {

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '~';
}

// The position of the parameter list: the first "(" outside template arguments (a return type
// such as std::function<void()> keeps its parentheses inside angle brackets), after the
// parentheses of "operator()" itself.
std::size_t ParameterListStart(std::string_view signature) {
    int depth = 0;
    for (std::size_t i = 0; i < signature.size(); ++i) {
        const char c = signature[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            if (depth > 0) --depth;
        } else if (c == '(' && depth == 0) {
            if (signature.substr(0, i).ends_with("operator") && i + 1 < signature.size() &&
                signature[i + 1] == ')') {
                return i + 2;
            }
            return i;
        }
    }
    return signature.size();
}

// Drops the function's own template arguments ("Get<int>" -> "Get").
std::string_view WithoutTemplateArguments(std::string_view head) {
    while (head.ends_with('>')) {
        int nesting = 0;
        std::size_t i = head.size();
        while (i > 0) {
            --i;
            if (head[i] == '>') ++nesting;
            if (head[i] == '<' && --nesting == 0) break;
        }
        head = head.substr(0, i);
    }
    return head;
}

}  // namespace

std::string MemberName::Of(std::string_view signature) {
    std::string_view head = signature.substr(0, ParameterListStart(signature));
    // Operators ("operator==", "operator()") are named from the keyword on.
    if (const std::size_t op = head.rfind("operator");
        op != std::string_view::npos && (op == 0 || !IsNameChar(head[op - 1])) &&
        (op + 8 == head.size() || !IsNameChar(head[op + 8]))) {
        return std::string(head.substr(op));
    }
    head = WithoutTemplateArguments(head);
    std::size_t start = head.size();
    while (start > 0 && IsNameChar(head[start - 1]))
        --start;
    const std::string_view name = head.substr(start);
    return name.empty() ? std::string(signature) : std::string(name);
}

}  // namespace Halvorin::Internal
