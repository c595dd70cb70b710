/*
 * Parses JSON text by moving one cursor forward over the bytes between begin_ and end_. The typed
 * reads demand one kind of value, read_value builds a tree of any kind, and skip checks a value
 * without keeping it. All of them rest on the same scan functions, so they judge syntax alike. A
 * failure is stored in error_ and passed up as false, which callers must return at once so that
 * the first error stands.
 */
#include <herd/json/reader.hpp>

#include "byte_scan.hpp"
#include "escapes.hpp"
#include "number.hpp"

#include <optional>
#include <utility>

namespace herd::json {
namespace {

using Kind = Error::Kind;

constexpr bool is_space(char byte) {
    return byte == ' ' || byte == '\n' || byte == '\r' || byte == '\t';
}

constexpr bool is_digit(char byte) {
    return byte >= '0' && byte <= '9';
}

constexpr bool starts_number(char byte) {
    return byte == '-' || is_digit(byte);
}

constexpr bool starts_container(char byte) {
    return byte == '[' || byte == '{';
}

// Which bytes may follow the first of a UTF-8 character.
constexpr std::pair<int, int> second_byte_range(unsigned char lead) {
    // The default also covers bytes that cannot start a character. scan_multibyte refuses those
    // before it uses the range.
    switch (lead) {
        case 0xE0:
            return {0xA0, 0xBF};  // Lower would be overlong.
        case 0xED:
            return {0x80, 0x9F};  // Higher would be a surrogate.
        case 0xF0:
            return {0x90, 0xBF};  // Lower would be overlong.
        case 0xF4:
            return {0x80, 0x8F};  // Higher would be beyond U+10FFFF.
        default:
            return {0x80, 0xBF};
    }
}

// Finds the first quote, backslash, control character or non-ASCII byte, or returns the end if
// there is none.
const char* end_of_plain_run(const char* first, const char* last) {
    return detail::find_marked(first, last, [](detail::Word word) {
        return detail::mark_must_escape(word) | detail::mark_non_ascii(word);
    });
}

}  // namespace

// ---- Typed values ----

bool Reader::read_null() {
    // The first letter alone decides the kind, so "nope" is a misspelt null, malformed at byte 1,
    // and not a value of the wrong type.
    return peek() == 'n' ? scan_word("null") : wrong_kind("null");
}

bool Reader::read(bool& truth) {
    const char first = peek();
    if (first != 't' && first != 'f') {
        return wrong_kind("true or false");
    }
    truth = first == 't';
    return truth ? scan_word("true") : scan_word("false");
}

bool Reader::read(std::int64_t& integer) {
    constexpr std::string_view expected = "a signed 64-bit integer";
    if (!starts_number(peek())) {
        return wrong_kind(expected);
    }
    // Scanning moves the cursor, but a number that is no integer is reported where it starts.
    const char* const start = cursor_;
    detail::Number number;
    if (!scan_number(number)) {
        return false;
    }
    // The value counts, not the spelling: 1.0 and 1e3 are accepted, 1.5 is not.
    const std::optional<std::int64_t> exact = exact_integer(number);
    if (!exact) {
        return fail_at(start, Kind::invalid_type, expected);
    }
    integer = *exact;
    return true;
}

bool Reader::read(std::string& text) {
    if (!take('"')) {
        return wrong_kind("a string");
    }
    RawString raw;
    if (!scan_string(raw)) {
        return false;
    }
    if (raw.has_escapes) {
        detail::unescape(raw.bytes, text);
    } else {
        // Assignment would first work out whether the two overlap.
        text.resize_and_overwrite(raw.bytes.size(), [&](char* data, std::size_t) {
            return raw.bytes.copy(data, raw.bytes.size());
        });
    }
    return true;
}

// The key is a view into the input or, if it has escapes, into decoded_key_. The next escaped key
// overwrites that buffer, so a caller that needs the key for longer must copy it.
bool Reader::read_key(std::string_view& key) {
    RawString raw;
    if (!scan_key(raw)) {
        return false;
    }
    if (raw.has_escapes) {
        detail::unescape(raw.bytes, decoded_key_);
        key = decoded_key_;
    } else {
        key = raw.bytes;
    }
    return true;
}

bool Reader::finish() {
    peek();
    // Comparing positions tells the end of the text from a NUL byte within it, which is an error.
    return cursor_ == end_ || syntax_error("the end of the text");
}

// ---- Untyped values ----

bool Reader::read(JsonValue& value) {
    return read_value(value, 0);
}

bool Reader::read_value(JsonValue& value, std::size_t depth) {
    const char first = peek();
    // The depth is the number of containers already open around this value. Level 512 is still
    // read, while a bracket that would open level 513 fails at its own offset. Scalars are exempt,
    // as they do not recurse. The limit bounds the call stack.
    if (starts_container(first) && depth == max_depth) {
        // Keeps the number in the message in step with the constant.
        static_assert(max_depth == 512);
        return fail(Kind::too_deep, "at most 512 levels");
    }
    switch (first) {
        case '[':
            return read_array(value, depth + 1);
        case '{':
            return read_object(value, depth + 1);
        case '"':
            // The value takes on the right type first, so that the typed read can fill it in
            // place.
            value = std::string{};
            return read(*value.get_if<std::string>());
        case 't':
        case 'f':
            value = false;
            return read(*value.get_if<bool>());
        case 'n':
            value = nullptr;
            return read_null();
        default:
            return starts_number(first) ? read_number(value) : syntax_error("a value");
    }
}

bool Reader::read_array(JsonValue& value, std::size_t depth) {
    JsonArray elements;
    // The reference to the new element holds only until the next one is appended, which is after
    // this read has ended. The target is assigned only once the whole array has been read.
    if (!each_element("an array", [&] { return read_value(elements.emplace_back(), depth); })) {
        return false;
    }
    value = std::move(elements);
    return true;
}

bool Reader::read_object(JsonValue& value, std::size_t depth) {
    std::vector<JsonObject::Entry> entries;
    const auto read_entry = [&] {
        std::string_view key;
        if (!read_key(key) || !read_colon()) {
            return false;
        }
        // The key is copied before the value is read, because a key nested in that value may reuse
        // decoded_key_.
        entries.push_back({std::string{key}, nullptr});
        return read_value(entries.back().value, depth);
    };
    if (!each_member("an object", read_entry)) {
        return false;
    }
    // Repeated keys are merged here: the last value wins and keeps the place of the first.
    value = JsonObject(std::move(entries));
    return true;
}

bool Reader::read_number(JsonValue& value) {
    const char* const start = cursor_;
    detail::Number number;
    if (!scan_number(number)) {
        return false;
    }
    // Only a number written without fraction or exponent may become an integer, so 1.0 stays a
    // double. One that is too large, such as 9223372036854775808, falls through to a double as
    // well.
    if (number.fraction.empty() && number.exponent.empty()) {
        if (const std::optional<std::int64_t> integer = exact_integer(number)) {
            value = *integer;
            return true;
        }
    }
    if (const std::optional<double> nearest = nearest_double(number)) {
        value = *nearest;
        return true;
    }
    return fail_at(start, Kind::number_out_of_range, "a number that fits a double");
}

// ---- Skipping ----

bool Reader::skip() {
    // Holds one flag for each open container, true for an object. Since the levels are kept here
    // and not on the call stack, skipping needs no depth limit.
    std::vector<bool>& levels = level_is_object_;
    do {
        // Inside an object each turn starts at a key, whether the brace or a comma came before it.
        if (!levels.empty() && levels.back() && !skip_key()) {
            return false;
        }

        if (const char first = peek(); starts_container(first)) {
            ++cursor_;
            // An empty container is a finished value and goes on to the closing loop below. Any
            // other is pushed, and the jump leads to the loop condition, which holds because a
            // level was just added.
            if (!take(first == '{' ? '}' : ']')) {
                levels.push_back(first == '{');
                continue;
            }
        } else if (!skip_scalar()) {
            return false;
        }

        // A value has ended, and with it every container in which no comma follows.
        while (!levels.empty() && !take(',')) {
            // In [{"k":0}] no comma follows the 0, so the brace closes the object, then the
            // bracket closes the array, and both loops end. A comma instead leaves the level open
            // for its next element.
            if (!take_close(levels.back() ? '}' : ']')) {
                return false;
            }
            levels.pop_back();
        }
    } while (!levels.empty());
    return true;
}

bool Reader::skip_key() {
    RawString key;
    return scan_key(key) && read_colon();
}

bool Reader::skip_scalar() {
    RawString string;
    detail::Number number;
    switch (const char first = peek()) {
        case '"':
            // scan_string expects the cursor to be past the opening quote.
            ++cursor_;
            return scan_string(string);
        case 't':
            return scan_word("true");
        case 'f':
            return scan_word("false");
        case 'n':
            return scan_word("null");
        default:
            return starts_number(first) ? scan_number(number) : syntax_error("a value");
    }
}

// ---- Tokens ----

char Reader::peek_past_space() {
    while (is_space(current())) {
        ++cursor_;
    }
    return current();
}

// Fails at the first letter that differs, so "nul1" is reported at byte 3. What follows the word
// is left to the caller: in "falsey" the word is taken, and the y is refused later.
bool Reader::scan_word(std::string_view word) {
    for (const char letter : word) {
        if (current() != letter) {
            return syntax_error(word);
        }
        ++cursor_;
    }
    return true;
}

// Parts that the text lacks are not reset, so the number must come in with its defaults.
bool Reader::scan_number(detail::Number& number) {
    const auto accept = [this](char byte) {
        const bool found = current() == byte;
        cursor_ += found ? 1 : 0;
        return found;
    };

    const char* const start = cursor_;
    number.negative = accept('-');
    if (!scan_digits(number.whole)) {
        return false;
    }
    // The cursor is already past all the digits, so the error is placed by hand on the second one:
    // byte 1 in "01", byte 2 in "-00".
    if (number.whole.size() > 1 && number.whole.front() == '0') {
        return fail_at(&number.whole[1], Kind::malformed, "a number without leading zeros");
    }
    if (accept('.') && !scan_digits(number.fraction)) {
        return false;
    }
    if (accept('e') || accept('E')) {
        // Takes one sign at most. In "1e+-1" the minus is left for scan_digits, which refuses it.
        number.negative_exponent = !accept('+') && accept('-');
        if (!scan_digits(number.exponent)) {
            return false;
        }
    }
    number.text = {start, cursor_};
    return true;
}

bool Reader::scan_digits(std::string_view& digits) {
    const char* const start = cursor_;
    while (is_digit(current())) {
        ++cursor_;
    }
    digits = {start, cursor_};
    return !digits.empty() || syntax_error("a digit");
}

bool Reader::scan_key(RawString& key) {
    return take('"') ? scan_string(key) : syntax_error("a key in double quotes");
}

// Starts after the opening quote and ends after the closing one.
inline bool Reader::scan_string(RawString& string) {
    const char* const start = cursor_;
    const char* stop = end_of_plain_run(start, end_);
    // The end is tested first because end_ must not be dereferenced. Reaching it also enters the
    // loop, where scan_special reports the missing quote.
    while (stop == end_ || *stop != '"') {
        cursor_ = stop;
        if (!scan_special(string)) {
            return false;
        }
        stop = end_of_plain_run(cursor_, end_);
    }
    // The bytes are still escaped. has_escapes tells the caller whether they need decoding.
    string.bytes = {start, stop};
    cursor_ = stop + 1;
    return true;
}

// Whatever interrupts the plain ASCII of a string, other than its closing quote.
bool Reader::scan_special(RawString& string) {
    if (cursor_ == end_) {
        return syntax_error("a closing quote");
    }
    if (*cursor_ == '\\') {
        string.has_escapes = true;
        return scan_escape();
    }
    if (static_cast<unsigned char>(*cursor_) < 0x20) {
        return syntax_error("an escape in place of a control character");
    }
    // The quote, the backslash and the control characters are ruled out by now, so what stopped
    // the run is a non-ASCII byte.
    return scan_multibyte();
}

bool Reader::scan_escape() {
    const char* const start = cursor_++;
    // NUL means that the letter is no short escape, which leaves only the form with four digits.
    if (detail::short_escape_value(current()) != '\0') {
        ++cursor_;
        return true;
    }

    constexpr std::string_view pair = "both halves of a surrogate pair";
    char32_t unit = 0;
    if (!scan_code_unit(unit)) {
        return false;
    }
    // A low surrogate may not come first. The error points at its backslash, as the cursor is
    // already beyond the digits.
    if (!detail::is_high_surrogate(unit)) {
        return !detail::is_low_surrogate(unit) || fail_at(start, Kind::malformed, pair);
    }
    if (current() != '\\') {
        return syntax_error(pair);
    }
    const char* const second = cursor_++;
    return scan_code_unit(unit) &&
           (detail::is_low_surrogate(unit) || fail_at(second, Kind::malformed, pair));
}

// The `uXXXX` after a backslash.
bool Reader::scan_code_unit(char32_t& unit) {
    if (current() != 'u') {
        return syntax_error("a valid escape");
    }
    ++cursor_;
    unit = 0;
    for (int i = 0; i < 4; ++i, ++cursor_) {
        const int digit = detail::hex_value(current());
        if (digit < 0) {
            // The cursor has stopped on the bad digit, so the error needs no other place.
            return syntax_error("a hexadecimal digit");
        }
        unit = (unit << 4) | static_cast<char32_t>(digit);
    }
    return true;
}

// One character of two to four bytes, by the grammar of RFC 3629, section 4.
bool Reader::scan_multibyte() {
    const auto accept = [this](int low, int high) {
        const auto byte = static_cast<unsigned char>(current());
        if (byte < low || byte > high) {
            return syntax_error("valid UTF-8");
        }
        ++cursor_;
        return true;
    };

    const auto lead = static_cast<unsigned char>(current());
    const auto [low, high] = second_byte_range(lead);
    // The order matters, since each step takes one byte and the first failure stops the rest.
    // Leads below 0xC2 are stray continuations or overlong forms. Leads from 0xE0 need a third
    // byte, those from 0xF0 a fourth: F0 9F 98 80 passes all four steps.
    return accept(0xC2, 0xF4) && accept(low, high) && (lead < 0xE0 || accept(0x80, 0xBF)) &&
           (lead < 0xF0 || accept(0x80, 0xBF));
}

// ---- Failures ----

bool Reader::fail(Kind kind, std::string_view subject) {
    return fail_at(cursor_, kind, subject);
}

bool Reader::fail_at_close(Kind kind, std::string_view subject, std::size_t count) {
    // The closing bracket has just been taken, so it lies one byte back. The count must be set
    // afterwards, because fail_at replaces the whole error.
    fail_at(cursor_ - 1, kind, subject);
    error_.count = count;
    return false;
}

// Refuses a value that may be well formed, but lets a syntax error in a scalar take precedence.
// Where a string is wanted, "true" has the wrong type at byte 0, whereas "trux" is malformed at
// byte 3.
bool Reader::reject_value(Kind kind, std::string_view subject) {
    // A bracket settles what kind of value this is; a scalar has no kind until it has ended well.
    const bool container = starts_container(peek());
    // Must come after peek, which moves the cursor past any space before the value.
    const char* const start = cursor_;
    return (container || skip_scalar()) && fail_at(start, kind, subject);
}

bool Reader::wrong_kind(std::string_view expected) {
    return reject_value(Kind::invalid_type, expected);
}

bool Reader::syntax_error(std::string_view expected) {
    // The same expectation gives two kinds of error: the text either stops too soon or holds a
    // wrong byte.
    return fail(cursor_ == end_ ? Kind::end_of_input : Kind::malformed, expected);
}

bool Reader::fail_at(const char* place, Kind kind, std::string_view subject) {
    // Assigning the whole error also clears a count left by an earlier one.
    error_ = {.kind = kind, .subject = subject, .offset = static_cast<std::size_t>(place - begin_)};
    return false;
}

}  // namespace herd::json
