#pragma once

#include <string>
#include <string_view>

namespace herd::json::detail {

/// The byte that a backslash and `letter` stand for, or NUL if they are no short escape.
constexpr char short_escape_value(char letter) {
    switch (letter) {
        case '"':
        case '\\':
        case '/':
            return letter;
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        default:
            return '\0';
    }
}

/// The value of a hexadecimal digit, or -1.
constexpr int hex_value(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    const int lower = digit | 0x20;
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

constexpr bool is_high_surrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool is_low_surrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// Replaces `text` with what `raw` stands for. Every escape in `raw` must have been checked.
void unescape(std::string_view raw, std::string& text);

/// Appends the escape of a control character, a quote or a backslash.
void append_escape(std::string& buffer, char byte);

}  // namespace herd::json::detail
