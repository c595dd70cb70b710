#include <herd/json/text_sink.hpp>

#include "byte_scan.hpp"
#include "escapes.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace herd::json {
namespace {

// Room for the longest of them, "-2.2250738585072014e-308".
using Digits = std::array<char, 32>;

std::string_view shortest_text(auto number, Digits& digits) {
    return {digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr};
}

// `text` is at least one chunk long. The last chunk overlaps the one before it.
template <class Chunk>
bool copy_and_check_by(std::string_view text, char* out) {
    Chunk marks = 0;
    const auto copy_chunk = [&](std::size_t offset) {
        Chunk chunk = 0;
        std::memcpy(&chunk, text.data() + offset, sizeof chunk);
        std::memcpy(out + offset, &chunk, sizeof chunk);
        marks |= static_cast<Chunk>(detail::mark_must_escape(chunk));
    };
    const std::size_t last = text.size() - sizeof(Chunk);
    for (std::size_t offset = 0; offset < last; offset += sizeof(Chunk)) {
        copy_chunk(offset);
    }
    copy_chunk(last);
    return marks == 0;
}

// Copies `text` to `out`, and tells whether it is free of bytes that must be escaped.
bool copy_and_check(std::string_view text, char* out) {
    if (text.size() >= sizeof(std::uint64_t)) {
        return copy_and_check_by<std::uint64_t>(text, out);
    }
    if (text.size() >= sizeof(std::uint32_t)) {
        return copy_and_check_by<std::uint32_t>(text, out);
    }
    return text.empty() || copy_and_check_by<std::uint8_t>(text, out);
}

}  // namespace

void TextSink::write(std::int64_t integer) {
    Digits digits{};
    append(shortest_text(integer, digits));
}

void TextSink::write(double number) {
    if (!std::isfinite(number)) {
        write(nullptr);
        return;
    }
    Digits digits{};
    const std::string_view text = shortest_text(number, digits);
    append(text);
    if (text.find_first_of(".e") == std::string_view::npos) {
        append('.', '0');  // Or it would read back as an integer.
    }
}

void TextSink::write(std::string_view text) {
    // Few texts need an escape, so copy first, and take the copy back if this one does.
    const std::size_t start = buffer_->size();
    const std::size_t size = start + text.size() + 2;
    bool plain = false;
    buffer_->resize_and_overwrite(size, [&](char* data, std::size_t) {
        data[start] = '"';
        plain = copy_and_check(text, data + start + 1);
        data[size - 1] = '"';
        return plain ? size : start;
    });
    if (!plain) {
        write_escaped(text);
    }
}

void TextSink::write_escaped(std::string_view text) {
    const char* next = text.data();
    const char* const end = next + text.size();
    append('"');
    while (true) {
        const char* const stop = detail::find_marked(next, end, detail::mark_must_escape);
        append(std::string_view{next, stop});
        if (stop == end) {
            break;
        }
        detail::append_escape(*buffer_, *stop);
        next = stop + 1;
    }
    append('"');
}

void TextSink::write(const JsonValue& value) {
    value.visit([this](const auto& held) { write(held); });
}

}  // namespace herd::json
