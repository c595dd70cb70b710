#include <herd/json/text_sink.hpp>

#include "byte_scan.hpp"
#include "escapes.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace herd::json {
namespace {

// Room for the longest of them, "-2.2250738585072014e-308".
using Digits = std::array<char, 32>;

std::string_view shortest_text(auto number, Digits& digits) {
    return {digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr};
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
