/*
 * Checks at compile time which field tables a record accepts, and at run time how a record is read
 * in one chosen form. TestRow describes single rows, right or wrong, from which compiles tries to
 * build a table for Point.
 */
#include "json_testing.hpp"

#include <concepts>
#include <sstream>
#include <type_traits>

namespace herd::json {
namespace {

struct Point : Record<Point> {
    std::int64_t x = 0;
    std::int64_t y = 0;

    enum class Key { x, y, ignore };
    static constexpr Table table{
        "Point",
        required(Key::x, "x", &Point::x, "Across."),
        defaulted(Key::y, "y", &Point::y, "Up."),
    };
};

// Point has no `==` of its own, and must not get one that is always true from its base.
static_assert(!std::equality_comparable<Point>);

// A table that breaks a rule does not compile.

struct TestRow {
    Point::Key slot;
    // A letter stands for the name because a TestRow is a template argument, and such an argument
    // cannot point to a string literal.
    char key;
    char pointer;
    Presence presence = Presence::required;

    [[nodiscard]] consteval Member<Point, std::int64_t> member() const {
        return {slot, key == 'x' ? "x" : "y", pointer == 'x' ? &Point::x : &Point::y, presence, ""};
    }
};

// The template argument must be a constant expression, so a table that fails to build makes this
// false instead of stopping the compilation.
template <TestRow... Rows>
constexpr bool compiles =
    requires { typename std::bool_constant<Table{"Point", Rows.member()...}.name.empty()>; };

using Key = Point::Key;
constexpr TestRow x_row{Key::x, 'x', 'x'};
constexpr TestRow y_row{Key::y, 'y', 'y'};
static_assert(compiles<x_row, y_row>);
// Key::y has no row.
static_assert(!compiles<x_row>);
// The rows are not in the order of the enumerators.
static_assert(!compiles<y_row, x_row>);
// Two rows share the name "x".
static_assert(!compiles<x_row, TestRow{Key::y, 'x', 'y'}>);
// Two rows share the member &Point::x.
static_assert(!compiles<x_row, TestRow{Key::y, 'y', 'x'}>);
// A required row may not follow a defaulted one.
static_assert(!compiles<TestRow{Key::x, 'x', 'x', Presence::defaulted}, y_row>);

TEST(Record, ReadsOneFormWhenAskedTo) {
    Reader reader{R"({"x":1} [2,3] "y" [4])"};
    EXPECT_EQ(Point::read_object(reader).value().x, 1);
    EXPECT_EQ(Point::read_array(reader).value().y, 3);
    EXPECT_EQ(Point::read_key(reader), Key::y);

    // The three reads before took bytes 0 to 16, so the array [4] at byte 18 is next, and the
    // object form refuses it.
    const Result<Point> wrong_form = Point::read_object(reader);
    ASSERT_FALSE(wrong_form);
    EXPECT_EQ(wrong_form.error().message(), "invalid type at byte 18: expected struct Point");
}

TEST(Record, WritesItsExpectedTextToAFormatter) {
    std::ostringstream stream;
    EXPECT_TRUE(Point::expected_text(stream));
    EXPECT_EQ(stream.str(), "struct Point");

    // A stream without a buffer starts out bad, so writing to it fails.
    std::ostream broken{nullptr};
    EXPECT_FALSE(Point::expected_text(broken));
}

}  // namespace
}  // namespace herd::json
