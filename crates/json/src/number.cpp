#include "number.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <system_error>

namespace herd::json::detail {
namespace {

constexpr std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();

// Seen as one run of digits, whole part then fraction, a number has these three properties.

std::int64_t digit_count(const Number& number) {
    return std::ssize(number.whole) + std::ssize(number.fraction);
}

// Zero beyond the end of the run.
unsigned digit_at(const Number& number, std::int64_t place) {
    auto index = static_cast<std::size_t>(place);
    if (index < number.whole.size()) {
        return static_cast<unsigned>(number.whole[index] - '0');
    }
    index -= number.whole.size();
    return index < number.fraction.size() ? static_cast<unsigned>(number.fraction[index] - '0') : 0;
}

// How many digits stand before the decimal point once the exponent has moved it.
std::int64_t point_of(const Number& number) {
    // No text is this long, so a larger exponent would decide nothing differently.
    constexpr std::int64_t cap = int64_max / 16;
    std::int64_t shift = 0;
    for (const char digit : number.exponent) {
        shift = std::min(cap, (shift * 10) + (digit - '0'));
    }
    return std::ssize(number.whole) + (number.negative_exponent ? -shift : shift);
}

// The place of the first digit other than zero at or after `place`, if there is one.
std::optional<std::int64_t> find_nonzero(const Number& number, std::int64_t place) {
    for (; place < digit_count(number); ++place) {
        if (digit_at(number, place) != 0) {
            return place;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> exact_integer(const Number& number) {
    const std::optional<std::int64_t> first = find_nonzero(number, 0);
    if (!first) {
        return 0;
    }

    // Nineteen digits hold every signed 64-bit value, and cannot overflow an unsigned one.
    const std::int64_t point = point_of(number);
    if (point <= *first || point - *first > 19 || find_nonzero(number, point)) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    for (std::int64_t place = *first; place < point; ++place) {
        magnitude = (magnitude * 10) + digit_at(number, place);
    }

    if (magnitude > std::uint64_t{int64_max} + (number.negative ? 1 : 0)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(number.negative ? 0 - magnitude : magnitude);
}

std::optional<double> nearest_double(const Number& number) {
    const std::string_view text = number.text;
    double value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc{}) {
        return value;
    }

    // `from_chars` reports too small and too large alike, but a number below 1 rounds to zero.
    if (find_nonzero(number, 0) >= point_of(number)) {
        return number.negative ? -0.0 : 0.0;
    }
    return std::nullopt;
}

}  // namespace herd::json::detail
