#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace herd::json::detail {

/// A well-formed JSON number, taken apart. The three runs of digits point into `text`.
struct Number {
    std::string_view text;
    std::string_view whole;
    std::string_view fraction;
    std::string_view exponent;
    bool negative = false;
    bool negative_exponent = false;
};

/// The number's exact value, if that is whole and in range. Decided on the digits alone.
std::optional<std::int64_t> exact_integer(const Number& number);

/// The nearest double, unless the number is too large to have one.
std::optional<double> nearest_double(const Number& number);

}  // namespace herd::json::detail
