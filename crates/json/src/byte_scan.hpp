#pragma once

// Finds the bytes that interrupt a JSON string, eight at a time and in portable code.
//
// A "marks" word has the high bit set in each byte of interest. A borrow can falsely mark a byte,
// but only after a true mark, so the first mark is always exact.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace herd::json::detail {

using Word = std::uint64_t;

inline constexpr std::ptrdiff_t word_size = sizeof(Word);

constexpr Word in_every_byte(unsigned char byte) {
    return byte * Word{0x0101'0101'0101'0101};
}

/// Eight bytes, the first of them lowest.
inline Word load_word(const char* bytes) {
    Word word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return std::endian::native == std::endian::little ? word : std::byteswap(word);
}

constexpr Word mark_non_ascii(Word word) {
    return word & in_every_byte(0x80);
}

/// Marks control characters, quotes and backslashes.
constexpr Word mark_must_escape(Word word) {
    // Flipping bit 1 turns '"' into 0x20 and keeps the control characters below that.
    const Word control_or_quote = (word ^ in_every_byte(0x02)) - in_every_byte(0x21);
    const Word backslash = (word ^ in_every_byte('\\')) - in_every_byte(0x01);
    return (control_or_quote | backslash) & ~word & in_every_byte(0x80);
}

constexpr int first_mark(Word marks) {
    return std::countr_zero(marks) / 8;
}

/// The first byte in [first, last) that `mark` marks, or `last`.
template <class Mark>
const char* find_marked(const char* first, const char* last, Mark mark) {
    for (; last - first >= word_size; first += word_size) {
        if (const Word marks = mark(load_word(first)); marks != 0) {
            return first + first_mark(marks);
        }
    }
    while (first != last && (mark(static_cast<unsigned char>(*first)) & 0x80) == 0) {
        ++first;
    }
    return first;
}

}  // namespace herd::json::detail
