/*
 * Tests the reader on whole documents, on strings and integers, and on faults. Faulty texts go
 * through both ways of reading, one that keeps the value and one that skips it, and the two must
 * report equal errors. Tables pair a text with its expected value, offset or message, while loops
 * cover the prefixes of a document and the bytes of short strings.
 */
#include "json_testing.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace herd::json {
namespace {

using namespace std::string_view_literals;
using Kind = Error::Kind;

Result<void> skip_document(std::string_view text) {
    // The copy has exactly the length of the text and no terminator, so a read past the end leaves
    // the allocation, where a memory checker can notice it.
    const std::vector<char> copy(text.begin(), text.end());
    Reader reader{{copy.data(), copy.size()}};
    // skip stops after one value. Only finish notices what trails behind it, as in "1 2".
    if (!reader.skip() || !reader.finish()) {
        return std::unexpected{reader.error()};
    }
    return {};
}

// A value that is skipped must fail just as one that is kept.
void expect_fault(std::string_view text, Kind kind, std::size_t offset) {
    SCOPED_TRACE(text);
    const Result<JsonValue> kept = read_exact<JsonValue>(text);
    const Result<void> skipped = skip_document(text);
    // Stops the helper here if a text was accepted, because there would be no error to look at
    // below.
    ASSERT_FALSE(kept);
    ASSERT_FALSE(skipped);
    EXPECT_EQ(kept.error().kind, kind);
    EXPECT_EQ(kept.error().offset, offset);
    // Compares the whole error, so both ways must also agree on what was expected.
    EXPECT_EQ(skipped.error(), kept.error());
}

TEST(Reader, RejectsMalformedTextAtTheOffendingByte) {
    // Offsets count bytes from 0 and name the byte that cannot stand where it does: in "[1,]" that
    // is the bracket at 3, since a value must follow the comma. Texts with a NUL inside carry the
    // sv suffix, as they would otherwise end at it.
    const std::vector<std::pair<std::string_view, std::size_t>> cases{
        // Structure.
        {"[1,]", 3},
        {"[1,,2]", 3},
        {"[,1]", 1},
        {"[1 2]", 3},
        {"[1}", 2},
        {"[}", 1},
        {"]", 0},
        {R"({"a":1,})", 7},
        {R"({"a" 1})", 5},
        {R"({"a":})", 5},
        {R"({"a":1])", 6},
        {"{1:2}", 1},
        {"{a:1}", 1},
        {R"([{"a":[]]})", 8},
        {R"({"a":[1],2})", 9},
        // Around the document.
        {"{} x", 3},
        {"1 2", 2},
        {"{}\0"sv, 2},
        {"\xEF\xBB\xBF{}", 0},
        {"\f1", 0},
        {"/**/1", 0},
        // Words and numbers.
        {"nul1", 3},
        {"True", 0},
        {"falsey", 5},
        {"NaN", 0},
        {"01", 1},
        {"-00", 2},
        {"+1", 0},
        {".5", 0},
        {"[1.]", 3},
        {"1.e3", 2},
        {"[1e]", 3},
        {"1e+-1", 3},
        {"- 1", 1},
        {"0x1", 1},
        // Control characters and escapes.
        {"\"a\nb\"", 2},
        {"\"\0\""sv, 1},
        {"\"\x1F\"", 1},
        {"{\"\t\":1}", 2},
        {"'a'", 0},
        {R"("\x41")", 2},
        {R"("\U0041")", 2},
        {R"("\u00g0")", 5},
        {"\"\\\0\""sv, 2},
        // Lone surrogates.
        {R"("\udc00")", 1},
        {R"("\ud800")", 7},
        {R"("\ud800\u0041")", 7},
        {R"("\ud800\ud800")", 7},
        {R"("\udbff\n")", 8},
        // UTF-8: stray, overlong, a surrogate, beyond U+10FFFF, cut short.
        {"\"\x80\"", 1},
        {"\"\xFF\"", 1},
        {"\"\xC1\xBF\"", 1},
        {"\"\xE0\x9F\xBF\"", 2},
        {"\"\xF0\x8F\xBF\xBF\"", 2},
        {"\"\xED\xA0\x80\"", 2},
        {"\"\xF4\x90\x80\x80\"", 2},
        {"\"\xF5\x80\x80\x80\"", 1},
        {"\"\xE2\x82\"", 3},
        {"\"\xF0\x9F\x98z\"", 4},
    };
    for (const auto& [text, offset] : cases) {
        expect_fault(text, Kind::malformed, offset);
    }
}

TEST(Reader, EveryProperPrefixOfADocumentEndsTooSoon) {
    // Mixes spaces, words, a number, empty containers, escapes and characters of two, three and
    // four bytes, so that cuts fall inside all of these. The outer object matters: a bare number
    // could be cut and still be complete.
    const std::string_view text =
        " {\"a\\n\" :\t[true, false,null,-0.5e+10,{},[ ]],\r\n"
        R"("é€😀":"\u00e9\ud83d\ude00 and a longer run"})";
    EXPECT_TRUE(read_exact<JsonValue>(text));
    EXPECT_TRUE(skip_document(text));
    for (std::size_t size = 0; size < text.size(); ++size) {
        // The error must lie exactly at the cut, whatever was being read there.
        expect_fault(text.substr(0, size), Kind::end_of_input, size);
    }
}

TEST(Reader, DecodesStrings) {
    // The left side is JSON as written, without its quotes, and the right side is the decoded
    // text. In the second row an escaped backslash comes before u0041, which must therefore stay
    // plain letters. The third row tries code points at the limits between encoded lengths, and
    // the fourth the lowest and highest surrogate pairs.
    const std::vector<std::pair<std::string_view, std::string_view>> cases{
        {R"(\"\\\/\b\f\n\r\t)", "\"\\/\b\f\n\r\t"},
        {R"(a\u0000b\\u0041)", "a\0b\\u0041"sv},
        {R"(\u007f\u0080\u07FF\u0800\uffff)", "\x7F\u0080\u07FF\u0800\uFFFF"},
        {R"(\ud800\udc00\uDBFF\uDFFF)", "\U00010000\U0010FFFF"},
        {"\u0080\u0800\uD7FF\uE000\U00010000\U0010FFFF",
         "\u0080\u0800\uD7FF\uE000\U00010000\U0010FFFF"},
    };
    for (const auto& [escaped, text] : cases) {
        EXPECT_EQ(parsed<std::string>('"' + std::string{escaped} + '"'), text);
    }
}

// Strings are scanned a word at a time, so each byte is tried in each place of each short length.
TEST(Reader, TreatsEveryByteAlikeWhereverItStands) {
    // A length of 34 goes past four words of eight bytes, so the odd byte falls in first, middle
    // and last words as well as in leftover ones.
    for (std::size_t size = 1; size <= 34; ++size) {
        for (std::size_t place = 0; place < size; ++place) {
            for (int byte = 0; byte < 256; ++byte) {
                std::string text(size, 'x');
                text[place] = static_cast<char>(byte);
                const std::string quoted = '"' + text + '"';
                const bool needs_escape = byte < 0x20 || byte == '"' || byte == '\\';
                const bool is_ascii = byte < 0x80;

                // A single non-ASCII byte among letters is never valid UTF-8, so only plain ASCII
                // may be read unescaped.
                ASSERT_EQ(read_exact<std::string>(quoted).has_value(), is_ascii && !needs_escape);
                // The writer changes only what must be escaped and passes other bytes through,
                // even invalid UTF-8.
                ASSERT_EQ(to_text(text) != quoted, needs_escape) << quoted;
                // Non-ASCII bytes are exempt because the reader would refuse the written text.
                ASSERT_TRUE(!is_ascii || read<std::string>(to_text(text)) == text) << quoted;
            }
        }
    }
}

TEST(Reader, TakesAsAnIntegerEveryNumberThatIsExactlyOne) {
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through one would
    // show. In the last row the first digit other than zero is at place 401, and the exponent
    // moves the point to 402, which leaves just the 5.
    const std::vector<std::pair<std::string, std::int64_t>> cases{
        {"7", 7},
        {"-7", -7},
        {"-0", 0},
        {"1.0", 1},
        {"1e3", 1000},
        {"1.25E+2", 125},
        {"1200e-2", 12},
        {"0.007e3", 7},
        {"0e99999999999999999999", 0},
        {"-0.0e-400", 0},
        {"9007199254740993.0", 9'007'199'254'740'993},
        {"9223372036854775807", max},
        {"-9223372036854775808", min},
        {"9.223372036854775807e18", max},
        {'1' + repeat("0", 400) + "e-400", 1},
        {"0." + repeat("0", 400) + "5e401", 5},
    };
    for (const auto& [text, integer] : cases) {
        EXPECT_EQ(parsed<std::int64_t>(text), integer) << text;
    }

    // These are well-formed values but no 64-bit integers, hence a wrong type at byte 0.
    // 18446744073709551617 is 2^64 + 1 and would wrap round to 1. An exponent of 2^64 would
    // likewise wrap to 0 and make the number look like 1.
    for (const std::string_view text :
         {"1.5", "1e-1", "0.05", "1.0000000000000000000001", "9223372036854775808",
          "-9223372036854775809", "18446744073709551617", "1e19", "1e18446744073709551616",
          "1e-18446744073709551616", R"("1")", "null"}) {
        EXPECT_EQ(outcome<std::int64_t>(text),
                  "invalid type at byte 0: expected a signed 64-bit integer")
            << text;
    }
}

TEST(Reader, TellsAWrongKindFromWhatIsNoValue) {
    // A scalar must be well formed before its type is judged, so "trux" is malformed. An opening
    // bracket settles the matter at once, and the faulty commas after it go unnoticed.
    expect_outcomes({
        {outcome<std::string>, " true", "invalid type at byte 1: expected a string"},
        {outcome<std::string>, "[1,,", "invalid type at byte 0: expected a string"},
        {outcome<std::string>, "trux", "malformed JSON at byte 3: expected true"},
        {outcome<bool>, "?", "malformed JSON at byte 0: expected a value"},
        {outcome<bool>, "", "unexpected end of input at byte 0: expected a value"},
        {outcome<std::optional<bool>>, "nope", "malformed JSON at byte 1: expected null"},
    });
}

TEST(Reader, SkipsAMillionLevels) {
    // Each repetition opens an array and an object, which makes a million levels, far beyond the
    // limit that applies when a tree is built.
    const std::string open = repeat(R"([{"k":)", 500'000) + "0";
    EXPECT_TRUE(skip_document(open + repeat("}]", 500'000)));

    const Result<void> crossed = skip_document(open + repeat("}]", 499'999) + "]}");
    ASSERT_FALSE(crossed);
    // The 499,999 correct pairs take 999,998 bytes. The next byte is a bracket where the outermost
    // object needs its brace, so the kind of a level must survive from the start of the text to
    // its end.
    EXPECT_EQ(crossed.error().offset, open.size() + 999'998);
}

}  // namespace
}  // namespace herd::json
