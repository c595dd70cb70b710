#pragma once

#include <herd/json/error.hpp>
#include <herd/json/value.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace herd::json {

namespace detail {
struct Number;
}

/// A forward cursor over strict JSON (RFC 8259) in memory. Most callers want `read<T>` instead.
///
/// Every byte that the cursor passes is checked, whether its value is kept or skipped. The text is
/// borrowed, need not end in NUL, and is never read beyond its end.
///
/// Each step gives true, or gives false and leaves the reason in `error()`; a reader that has
/// failed is of no further use. A text passed as `expected` or `subject` ends up in the error, and
/// so must be static.
class Reader {
public:
    /// How many arrays and objects a `JsonValue` may nest. Skipped values have no limit.
    static constexpr std::size_t max_depth = 512;

    explicit Reader(std::string_view text)
        : begin_{text.data()}, cursor_{begin_}, end_{begin_ + text.size()} {}

    /// Passes white space and gives the next byte without taking it; NUL at the end of the text.
    char peek() { return cursor_ != end_ && *cursor_ > ' ' ? *cursor_ : peek_past_space(); }

    [[nodiscard]] bool read_null();
    [[nodiscard]] bool read(bool& truth);
    /// Takes any number whose exact value is whole and in range: `7`, `-0`, `1.0`, `1e3`.
    [[nodiscard]] bool read(std::int64_t& integer);
    [[nodiscard]] bool read(std::string& text);
    [[nodiscard]] bool read(JsonValue& value);

    /// Checks one value of any depth and drops it.
    [[nodiscard]] bool skip();

    /// Reads an array, calling `read_element()` to take each element.
    template <class Step>
    [[nodiscard]] bool each_element(std::string_view expected, Step read_element) {
        return take('[') ? each_item(']', read_element) : wrong_kind(expected);
    }

    /// Reads an object, calling `read_member()` to take each key, colon and value.
    template <class Step>
    [[nodiscard]] bool each_member(std::string_view expected, Step read_member) {
        return take('{') ? each_item('}', read_member) : wrong_kind(expected);
    }

    /// Gives the decoded key, valid until the next one is read. Only a key with escapes is copied.
    [[nodiscard]] bool read_key(std::string_view& key);
    /// Takes `key` if it stands at the cursor between quotes, byte for byte; otherwise gives false,
    /// which is no failure. `key` must need no escapes.
    [[nodiscard]] bool try_key(std::string_view key) {
        const std::size_t size = key.size() + 2;
        if (static_cast<std::size_t>(end_ - cursor_) < size || cursor_[0] != '"' ||
            std::memcmp(cursor_ + 1, key.data(), key.size()) != 0 || cursor_[size - 1] != '"') {
            return false;
        }
        cursor_ += size;
        return true;
    }
    [[nodiscard]] bool read_colon() { return take(':') || syntax_error("':'"); }

    /// Checks that only white space is left.
    [[nodiscard]] bool finish();

    /// Fails at the cursor. Always false, like the two below.
    [[nodiscard]] bool fail(Error::Kind kind, std::string_view subject);
    /// Fails at the bracket that closed the array or object just read.
    [[nodiscard]] bool fail_at_close(Error::Kind kind, std::string_view subject,
                                     std::size_t count = 0);
    /// Fails at the next value, for being there; or with a syntax error, if it is no value.
    [[nodiscard]] bool reject_value(Error::Kind kind, std::string_view subject);

    [[nodiscard]] const Error& error() const { return error_; }

private:
    // The checked bytes between the quotes of a string.
    struct RawString {
        std::string_view bytes;
        bool has_escapes = false;
    };

    bool take(char token) {
        if (peek() != token) {
            return false;
        }
        ++cursor_;
        return true;
    }

    bool take_close(char bracket) {
        return take(bracket) || syntax_error(bracket == ']' ? "',' or ']'" : "',' or '}'");
    }

    template <class Step>
    bool each_item(char closing_bracket, Step& read_item) {
        if (take(closing_bracket)) {
            return true;
        }
        do {
            if (!read_item()) {
                return false;
            }
        } while (take(','));
        return take_close(closing_bracket);
    }

    // The byte at the cursor, white space included; NUL at the end of the text.
    [[nodiscard]] char current() const { return cursor_ != end_ ? *cursor_ : '\0'; }
    char peek_past_space();

    bool read_value(JsonValue& value, std::size_t depth);
    bool read_array(JsonValue& value, std::size_t depth);
    bool read_object(JsonValue& value, std::size_t depth);
    bool read_number(JsonValue& value);
    bool skip_scalar();
    bool skip_key();

    bool scan_word(std::string_view word);
    bool scan_number(detail::Number& number);
    bool scan_digits(std::string_view& digits);
    bool scan_key(RawString& key);
    bool scan_string(RawString& string);
    bool scan_special(RawString& string);
    bool scan_escape();
    bool scan_code_unit(char32_t& unit);
    bool scan_multibyte();

    bool wrong_kind(std::string_view expected);
    bool syntax_error(std::string_view expected);
    bool fail_at(const char* place, Error::Kind kind, std::string_view subject);

    const char* begin_;
    const char* cursor_;
    const char* end_;
    std::string decoded_key_;
    std::vector<bool> level_is_object_;  // One bit for each open level of a skipped value.
    Error error_;
};

}  // namespace herd::json
