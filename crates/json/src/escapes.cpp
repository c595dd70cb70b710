/*
 * Converts between the raw contents of a JSON string and the text they stand for. Decoding walks
 * the raw bytes once and writes UTF-8 straight into the result, without checking digits, lengths
 * or surrogate pairs, so the reader must have scanned the string first. Encoding works on one byte
 * at a time.
 */
#include "escapes.hpp"

#include <cstddef>

namespace herd::json::detail {
namespace {

// Takes one `\uXXXX`.
char32_t take_code_unit(const char*& in) {
    char32_t unit = 0;
    // The cursor still points at the backslash, so the four digits begin two bytes on.
    for (const char digit : std::string_view{in + 2, 4}) {
        unit = (unit << 4) | static_cast<char32_t>(hex_value(digit));
    }
    in += 6;
    return unit;
}

// Takes one `\uXXXX`, or a surrogate pair of them.
char32_t take_code_point(const char*& in) {
    const char32_t unit = take_code_unit(in);
    if (!is_high_surrogate(unit)) {
        return unit;
    }
    return 0x10000 + ((unit - 0xD800) << 10) + (take_code_unit(in) - 0xDC00);
}

// The lead byte tells the length and the rest carry six bits apiece: U+20AC becomes E2 82 AC.
void put_utf8(char*& out, char32_t code_point) {
    const auto put = [&](char32_t byte) { *out++ = static_cast<char>(byte); };
    const auto put_continuation = [&](int shift) { put(0x80 | ((code_point >> shift) & 0x3F)); };

    if (code_point < 0x80) {
        put(code_point);
    } else if (code_point < 0x800) {
        put(0xC0 | (code_point >> 6));
        put_continuation(0);
    } else if (code_point < 0x10000) {
        put(0xE0 | (code_point >> 12));
        put_continuation(6);
        put_continuation(0);
    } else {
        put(0xF0 | (code_point >> 18));
        put_continuation(12);
        put_continuation(6);
        put_continuation(0);
    }
}

}  // namespace

// The raw bytes must not lie inside the target string, whose buffer is resized and overwritten
// here.
void unescape(std::string_view raw, std::string& text) {
    // No escape is shorter than what it stands for.
    text.resize_and_overwrite(raw.size(), [raw](char* const start, std::size_t) {
        char* out = start;
        const char* in = raw.data();
        while (in != raw.data() + raw.size()) {
            if (in[0] != '\\') {
                *out++ = *in++;
            } else if (in[1] == 'u') {
                put_utf8(out, take_code_point(in));
            } else {
                *out++ = short_escape_value(in[1]);
                in += 2;
            }
        }
        return static_cast<std::size_t>(out - start);
    });
}

void append_escape(std::string& buffer, char byte) {
    buffer += '\\';
    for (const char letter : std::string_view{"\"\\nrtbf"}) {
        if (short_escape_value(letter) == byte) {
            buffer += letter;
            return;
        }
    }
    constexpr std::string_view hex_digits = "0123456789abcdef";
    const auto code = static_cast<unsigned char>(byte);
    buffer += {'u', '0', '0', hex_digits[code / 16], hex_digits[code % 16]};
}

}  // namespace herd::json::detail
