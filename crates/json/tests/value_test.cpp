/*
 * Checks how a JsonValue is read, written, compared and assigned, and where its limits lie. Many
 * cases go through outcome, which gives the value written again or the error's message, so one
 * comparison of texts covers reader and writer together.
 */
#include "json_testing.hpp"

#include <limits>
#include <string>

namespace herd::json {
namespace {

TEST(JsonValue, IsWrittenSoThatItReadsBackTheSame) {
    // An integer one past the signed 64-bit maximum becomes a double and is written with ".0".
    // Numbers too small for a double become zero and keep their sign.
    const std::vector<std::pair<std::string_view, std::string_view>> cases{
        {R"( { "z" : [ 1, true, null, { } ], "a" : [ ] } )", R"({"z":[1,true,null,{}],"a":[]})"},
        {R"({"\"\u0001":"\/\u007f\u00e9\u001F\b\f\n\r\t\\"})", R"({"\"\u0001":"/)"
                                                               "\x7F"
                                                               R"(é\u001f\b\f\n\r\t\\"})"},
        {"[9223372036854775807,-9223372036854775808]",
         "[9223372036854775807,-9223372036854775808]"},
        {"9223372036854775808", "9223372036854775808.0"},
        {"[1.0,1e2,-0.0,0.1,1e300]", "[1.0,100.0,-0.0,0.1,1e+300]"},
        {"[5e-324,1.7976931348623157e308]", "[5e-324,1.7976931348623157e+308]"},
        {"[1e-400,-123e-99999999999999999999]", "[0.0,-0.0]"},
    };
    for (const auto& [text, written] : cases) {
        EXPECT_EQ(outcome<JsonValue>(text), written);
        // An integer is not equal to a double of the same value, so a lost ".0" would show here.
        EXPECT_EQ(parsed(text), parsed(written));
    }
}

TEST(JsonValue, HasNoInfinity) {
    // The value is -1e398, beyond the largest double of about 1.8e308. Byte 1 is where the number
    // starts.
    EXPECT_EQ(outcome<JsonValue>("[-0.01e400]"),
              "number out of range at byte 1: expected a number that fits a double");
    EXPECT_EQ(to_text(JsonValue{std::numeric_limits<double>::infinity()}), "null");
}

TEST(JsonValue, RepeatedKeyKeepsItsFirstPlaceAndLastValue) {
    JsonValue value = parsed(R"({"c":1,"b":2,"c":3,"a":4,"\u0063":5,"b":6,"d":7})");
    EXPECT_EQ(to_text(value), R"({"c":5,"b":6,"a":4,"d":7})");

    value.get_if<JsonObject>()->set("b", "again");
    value.get_if<JsonObject>()->set("aa", 8);
    EXPECT_EQ(to_text(value), R"({"c":5,"b":"again","a":4,"d":7,"aa":8})");
    // find must lead to the stored member itself, also after a replacement and an addition.
    for (const auto& [key, member] : *value.get_if<JsonObject>()) {
        EXPECT_EQ(value.find(key), &member) << key;
    }
    EXPECT_EQ(value.find("ab"), nullptr);
    // A missing key gives null, and so does a key looked up in that null.
    EXPECT_TRUE(value["z"]["y"].is_null());
}

TEST(JsonValue, ComparesObjectsInAnyOrder) {
    const JsonValue value = JsonObject{{"a", 1}, {"b", JsonArray{true, "x"}}};
    EXPECT_EQ(value, parsed(R"({"b":[true,"x"],"a":1})"));
    // Each text differs in one way: a missing key, another key, another array order, a double for
    // an integer.
    for (const auto* other : {R"({"a":1})", R"({"a":1,"c":[true,"x"]})",
                              R"({"a":1,"b":["x",true]})", R"({"a":1.0,"b":[true,"x"]})"}) {
        EXPECT_NE(value, parsed(other));
    }
}

TEST(JsonValue, CanBeAssignedAPartOfItself) {
    JsonValue value = parsed(R"({"a":{"b":{"c":{"d":["deep"]},"x":1},"y":2},"z":3})");
    // The source lies inside the target, so the old content must outlast the assignment. Each step
    // goes one level down: "a", "b", "c", then "d".
    value = value["a"];
    value = std::move(*value.find("b"));
    *value.get_if<JsonObject>() = *value["c"].get_if<JsonObject>();
    value = value["d"];
    EXPECT_EQ(to_text(value), R"(["deep"])");
}

// Work that is quadratic in the number of keys would outlast the test's time limit.
TEST(JsonValue, ReadsAnObjectOfHalfAMillionKeys) {
    // The keys run down from 500000 to 1, and then 500000 comes again, so the last value must land
    // in the first place.
    std::string text = "{";
    for (int i = 500'000; i > 0; --i) {
        text += '"' + std::to_string(i) + "\":0,";
    }
    const JsonValue value = parsed(text + R"("500000":1})");
    ASSERT_EQ(value.get_if<JsonObject>()->size(), 500'000U);
    EXPECT_EQ(value.get_if<JsonObject>()->begin()->value, 1);
}

TEST(JsonValue, NestsAtMost512Levels) {
    // Each piece opens two levels, so 256 of them make 512. One more "[" in front moves the last
    // "{" to level 513, at byte 1 + 255 * 6 + 1 = 1532.
    const std::string deepest = repeat(R"([{"k":)", 256) + "0" + repeat("}]", 256);
    EXPECT_EQ(outcome<JsonValue>(deepest), deepest);
    EXPECT_EQ(outcome<JsonValue>('[' + deepest + ']'),
              "nesting too deep at byte 1532: expected at most 512 levels");
}

}  // namespace
}  // namespace herd::json
