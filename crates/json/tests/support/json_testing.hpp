#pragma once

// What the tests of every crate need of the JSON layer.

#include <herd/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace herd::json {

inline void PrintTo(const JsonValue& value, std::ostream* out) {
    *out << to_text(value);
}

/// Reads from a copy with nothing after it, so that AddressSanitizer sees any read past the end.
template <class T>
Result<T> read_exact(std::string_view text) {
    const std::vector<char> copy(text.begin(), text.end());
    return read<T>({copy.data(), copy.size()});
}

/// Reads a text that must read.
template <class T = JsonValue>
T parsed(std::string_view text) {
    const Result<T> result = read_exact<T>(text);
    EXPECT_TRUE(result) << result.error().message() << " in " << text;
    return result.value_or(T{});
}

/// What comes of reading a text: the value written again, or the error's message.
template <class T>
std::string outcome(std::string_view text) {
    const Result<T> result = read_exact<T>(text);
    return result ? to_text(*result) : result.error().message();
}

struct Outcome {
    std::string (*of)(std::string_view);
    std::string_view text;
    std::string_view expected;
};

inline void expect_outcomes(const std::vector<Outcome>& cases) {
    for (const auto& [of, text, expected] : cases) {
        EXPECT_EQ(of(text), expected) << "reading " << text;
    }
}

inline std::string repeat(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

inline std::string file_text(const std::string& path) {
    const std::ifstream file{path};
    EXPECT_TRUE(file.is_open()) << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace herd::json
