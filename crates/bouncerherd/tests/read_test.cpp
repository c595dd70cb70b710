/*
 * Checks how JSON text becomes the resource's records, and how it fails. The records defined for
 * this resource read from an object, matched by key, or from an array, matched by position, and
 * one text can mix the two. The expect_reads helper compares whole records, while expect_failures
 * compares an error's kind, subject and count. Defaults and placement come first, then the kinds
 * of failure, then messages with byte offsets. The last test cuts and damages a full resource at
 * each byte.
 */
#include <bouncerherd/types.hpp>

#include "json_testing.hpp"

#include <string>

namespace bouncerherd::types {
namespace {

using herd::json::Error;
using herd::json::expect_outcomes;
using herd::json::outcome;
using herd::json::parsed;
using herd::json::read_exact;
using Kind = Error::Kind;

template <class T>
void expect_reads(const T& record, const std::vector<std::string_view>& texts) {
    for (const std::string_view text : texts) {
        EXPECT_TRUE(parsed<T>(text) == record) << text << " gave " << outcome<T>(text);
    }
}

// Gives each record type a plain function of one signature, so that cases for different types can
// share a table.
template <class T>
std::optional<Error> error_of(std::string_view text) {
    const auto result = read_exact<T>(text);
    return result ? std::nullopt : std::optional{result.error()};
}

// The function in "of" picks the record type to read. The subject is what the error names: a key
// for missing and duplicate fields, the expected shape for wrong types and lengths. The count is
// compared for each kind, and stays 0 except for arrays that are too short.
struct Failure {
    std::optional<Error> (*of)(std::string_view);
    std::string_view text;
    std::string_view subject;
    std::size_t count = 0;
};

void expect_failures(Kind kind, const std::vector<Failure>& cases) {
    for (const auto& [of, text, subject, count] : cases) {
        const std::optional<Error> error = of(text);
        EXPECT_TRUE(error && error->kind == kind && error->subject == subject &&
                    error->count == count)
            << text << " gave " << (error ? error->message() : "no error");
    }
}

constexpr auto bouncer = error_of<SojuBouncer>;
constexpr auto spec = error_of<SojuBouncerSpec>;
constexpr auto condition = error_of<Condition>;
constexpr auto listener = error_of<Listener>;
constexpr auto tls = error_of<TlsSpec>;

// An array may stop before trailing members that have a default, so ["h"] is a whole spec although
// a spec has 8 members. The resource's status differs: an object may leave it out, but an array
// must hold null in its place.
TEST(Read, AbsentMembersTakeTheirDefaults) {
    expect_reads(SojuBouncerSpec{.hostname = "h"},
                 {R"({"hostname":"h"})", R"(["h"])", R"(["h",null,null,[],null,null,null,null])",
                  R"({"hostname":"h","hostname_cloak":null,"title":null,"listeners":[],)"
                  R"("tls":null,"route":null,"resources":null,"auth":null})"});
    expect_reads(Listener{.address = "a", .tls = false, .websocket = false},
                 {R"({"address":"a"})", R"(["a"])"});
    expect_reads(AuthSpec{.oauth2_url = "u"}, {R"({"oauth2_url":"u"})", R"(["u"])"});
    expect_reads(ResourceList{}, {"{}", "[]"});
    expect_reads(ResourceRequirements{}, {"{}", "[]"});
    expect_reads(SojuBouncerStatus{}, {"{}", "[]", R"({"observed_generation":null})"});
    expect_reads(SojuBouncer{.spec = {.hostname = "h"}},
                 {R"({"metadata":{},"spec":["h"]})",
                  R"({"status":null,"spec":["h"],"metadata":{}})", R"([{},["h"],null])"});
}

// The texts differ from one another and each listener sets a different flag, so two swapped
// members would show. The DNS names z and a, in that order, show that lists are not sorted.
TEST(Read, EveryMemberLandsInItsPlaceFromEitherForm) {
    const SojuBouncer full{
        .metadata = {.name = "n"},
        .spec = {.hostname = "h",
                 .hostname_cloak = "c",
                 .title = "",
                 .listeners = {{.address = "1", .tls = true}, {.address = "2", .websocket = true}},
                 .tls = TlsSpec{.issuer_ref = {.name = "i", .kind = "k"}, .dns_names = {"z", "a"}},
                 .route = RouteSpec{.host = "r"},
                 .resources = ResourceRequirements{.requests = ResourceList{.memory = "m"},
                                                   .limits = ResourceList{.cpu = "p"}},
                 .auth = AuthSpec{.oauth2_url = "u", .secret_ref = "s"}},
        .status = SojuBouncerStatus{.conditions = {{.type_ = "T",
                                                    .status = "S",
                                                    .reason = "R",
                                                    .message = "M",
                                                    .last_transition_time = "L"}},
                                    .observed_generation = -7},
    };
    // Keys come in the reverse of the declared order, so a reader that relied on that order would
    // fail.
    const std::string_view objects_in_reverse = R"({
        "status": {"observed_generation": -7, "conditions": [
            {"last_transition_time":"L", "message":"M", "reason":"R", "status":"S", "type":"T"}]},
        "spec": {
            "auth": {"secret_ref": "s", "oauth2_url": "u"},
            "resources": {"limits": {"cpu": "p"}, "requests": {"memory": "m"}},
            "route": {"host": "r"},
            "tls": {"dns_names": ["z", "a"], "issuer_ref": {"kind": "k", "name": "i"}},
            "listeners": [{"tls": true, "address": "1"}, {"websocket": true, "address": "2"}],
            "title": "", "hostname_cloak": "c", "hostname": "h"},
        "metadata": {"name": "n"}})";
    // Metadata stays an object, as it does not read from an array. A null holds the place of an
    // absent optional member before a later one: [null, "p"] limits the cpu but not the memory.
    const std::string_view arrays = R"([
        {"name": "n"},
        ["h", "c", "", [["1", true], ["2", false, true]], [["i", "k"], ["z", "a"]], ["r"],
            [["m"], [null, "p"]], ["u", "s"]],
        [[["T", "S", "R", "M", "L"]], -7]])";
    // An integer may be written with an exponent if its value is whole: -70e-1 is -7.
    const std::string_view mixed = R"({
        "metadata": {"name": "n"},
        "spec": ["h", "c", "", [{"address": "1", "tls": true}, ["2", false, true]],
            {"issuer_ref": ["i", "k"], "dns_names": ["z", "a"]}, {"host": "r"},
            [{"memory": "m"}, [null, "p"]], ["u", "s"]],
        "status": {"conditions": [["T", "S", "R", "M", "L"]], "observed_generation": -70e-1}})";
    expect_reads(full, {objects_in_reverse, arrays, mixed, herd::json::to_text(full)});
}

TEST(Read, KeysAreDecodedAndMatchedExactlyOrSkipped) {
    // A reader that recursed once per bracket would risk running out of stack at a million levels.
    const std::string deep =
        herd::json::repeat("[", 1'000'000) + herd::json::repeat("]", 1'000'000);
    expect_reads(RouteSpec{.host = "h"},
                 {R"({"\u0068os\u0074":"h"})",
                  R"({"Host":1,"host ":2," host":3,"hos":4,"hosts":5,"host\u0000":6,"host":"h"})",
                  R"({"x":{"host":[1e999,null,{}]},"host":"h","x":[],"":"","host\"":0})",
                  R"({"x":)" + deep + R"(,"host":"h"})"});
    // The record has no members for apiVersion and kind, so neither their values nor a repeated
    // kind matters to the reader.
    expect_reads(SojuBouncer{.spec = {.hostname = "h"}},
                 {R"({"apiVersion":1,"kind":{},"kind":"Pod","metadata":{},"spec":["h"]})"});
}

// Absence is settled at a record's closing brace, in the order of declaration: {} names metadata
// although spec is absent too. JSON keys count rather than C++ names, so type_ does not stand in
// for type.
TEST(Read, TheFirstAbsentRequiredMemberIsNamed) {
    expect_failures(Kind::missing_field,
                    {
                        {bouncer, "{}", "metadata"},
                        {bouncer, R"({"spec":["h"]})", "metadata"},
                        {bouncer, R"({"metadata":{},"Spec":["h"]})", "spec"},
                        {spec, "{}", "hostname"},
                        {tls, "{}", "issuer_ref"},
                        {tls, R"({"issuer_ref":["n","k"]})", "dns_names"},
                        {error_of<IssuerRef>, R"({"name":"n"})", "kind"},
                        {error_of<RouteSpec>, "{}", "host"},
                        {error_of<AuthSpec>, R"({"secret_ref":"s"})", "oauth2_url"},
                        {condition, R"({"type_":"T","status":"S"})", "type"},
                        {condition, R"({"type":"T","status":"S","reason":"R"})", "message"},
                        // A nested record fails before the outer one is settled.
                        {bouncer, R"({"spec":{}})", "hostname"},
                        {spec, R"({"tls":{"dns_names":[]}})", "issuer_ref"},
                        {spec, R"(["h",null,null,[{"address":"a"},{}]])", "address"},
                    });
}

// The check comes right after the key, ahead of the colon and value. So a second hostname with the
// number 1 is a duplicate rather than a wrong type, and a text that ends after the repeated key is
// not reported as cut short. A null counts as a first occurrence.
TEST(Read, ARepeatedKeyFailsBeforeAnythingAfterItIsRead) {
    expect_failures(Kind::duplicate_field,
                    {
                        {spec, R"({"hostname":"h","hostname":1})", "hostname"},
                        {spec, R"({"hostname":"h","hostnam\u0065")", "hostname"},
                        {spec, R"({"tls":null,"tls":null})", "tls"},
                        {condition, R"({"type":"T","type":"T"})", "type"},
                        {bouncer, R"({"spec":["h"],"spec":["h"]})", "spec"},
                        {bouncer, R"({"status":null,"status":null})", "status"},
                    });
}

// A default serves an absent member, not a null one: listeners may be left out, yet null in its
// place fails. Errors come in reading order, so a title of 1 fails as a wrong type before the
// second title is seen.
TEST(Read, WrongKindsFailAndOnlyOptionalMembersTakeNull) {
    expect_failures(Kind::invalid_type,
                    {
                        {spec, R"({"hostname":null})", "a string"},
                        {spec, R"({"listeners":null})", "an array"},
                        {spec, R"(["h",null,null,null])", "an array"},
                        {spec, R"({"listeners":[null]})", "struct Listener"},
                        {spec, R"({"title":1,"title":"t"})", "a string"},
                        {spec, R"("h")", "struct SojuBouncerSpec"},
                        {listener, R"({"tls":null})", "true or false"},
                        {listener, R"(["a",false,"true"])", "true or false"},
                        {tls, R"({"issuer_ref":null,"dns_names":[]})", "struct IssuerRef"},
                        {tls, R"({"dns_names":["a",1]})", "a string"},
                        {condition, "[1]", "a string"},
                        {error_of<SojuBouncerStatus>, R"({"conditions":null})", "an array"},
                        {error_of<SojuBouncerStatus>, "[[],1.5]", "a signed 64-bit integer"},
                        {bouncer, R"({"metadata":null})", "struct ObjectMeta"},
                        {bouncer, R"([[],["h"],null])", "struct ObjectMeta"},
                        {bouncer, R"({"spec":null})", "struct SojuBouncerSpec"},
                        {bouncer, R"({"status":0})", "struct SojuBouncerStatus"},
                    });
}

// The subject gives the full length, members with defaults included, while the count is how many
// elements were read. A listener needs only its address, yet [] is reported as 0 against 3
// elements. [{},["h"]] fails with 2 because status has no default for an absent element.
TEST(Read, AShortArrayFailsWithItsLength) {
    expect_failures(Kind::invalid_length,
                    {
                        {bouncer, "[]", "struct SojuBouncer with 3 elements", 0},
                        {bouncer, R"([{},["h"]])", "struct SojuBouncer with 3 elements", 2},
                        {bouncer, "[{},[]]", "struct SojuBouncerSpec with 8 elements", 0},
                        {listener, "[]", "struct Listener with 3 elements", 0},
                        {tls, R"([["n","k"]])", "struct TlsSpec with 2 elements", 1},
                        {tls, R"([["n"]])", "struct IssuerRef with 2 elements", 1},
                        {error_of<RouteSpec>, "[]", "struct RouteSpec with 1 element", 0},
                        {error_of<AuthSpec>, "[ ]", "struct AuthSpec with 2 elements", 0},
                        {condition, R"(["T","S","R"])", "struct Condition with 5 elements", 3},
                    });
}

// The offset shows where reading stopped: at the closing brace, byte 19, for a missing member;
// just after the repeated key, byte 18, for a duplicate; at the start of a wrong or surplus value.
// The value hunter2 appears in none of the messages. Skipped values are still parsed, so the empty
// element in x fails at byte 8.
TEST(Read, MessagesSayWhatAndWhereAndQuoteNoValue) {
    constexpr auto route = outcome<RouteSpec>;
    expect_outcomes({
        {route, R"({"secret":"hunter2"})", R"(missing field "host" at byte 19)"},
        {route, R"({"host":"a","host":"b"})", R"(duplicate field "host" at byte 18)"},
        {route, R"("hunter2")", "invalid type at byte 0: expected struct RouteSpec"},
        {route, "[]", "invalid length 0 at byte 1: expected struct RouteSpec with 1 element"},
        {route, R"(["a", "hunter2"])",
         "too many elements at byte 6: expected struct RouteSpec with 1 element"},
        {route, R"(["a",])", "malformed JSON at byte 5: expected a value"},
        {route, R"({"x":[1,,2],"host":"a"})", "malformed JSON at byte 8: expected a value"},
        {route, R"({"host" "a"})", "malformed JSON at byte 8: expected ':'"},
        {route, R"({"host":"a"} {})", "malformed JSON at byte 13: expected the end of the text"},
        {route, R"({"x":[1)", "unexpected end of input at byte 7: expected ',' or ']'"},
    });
}

TEST(Read, ACutOrDamagedResourceFailsCleanlyOrReadsBack) {
    std::string text = herd::json::file_text(FIXTURES "/full.json");
    // The text must end with its last brace. With a line break left after it, the cut just before
    // that break would be a complete resource and would not fail.
    text.erase(text.rfind('}') + 1);
    for (std::size_t place = 0; place < text.size(); ++place) {
        const std::optional<Error> cut = bouncer(text.substr(0, place));
        // An offset equal to the length of the cut text shows that the reader accepted all of it
        // and only missed the rest.
        ASSERT_TRUE(cut && cut->kind == Kind::end_of_input && cut->offset == place) << place;

        // These bytes upset quoting, nesting, numbers or encoding: \xE2 starts a three-byte UTF-8
        // sequence, and JSON allows no raw NUL. Some damaged texts still read, as when a 0 lands
        // inside a string, and what was read must then survive being written and read again.
        for (const char byte : {'"', '\\', '[', '}', ',', '0', '\0', '\xE2'}) {
            std::string damaged = text;
            damaged[place] = byte;
            if (const auto read = read_exact<SojuBouncer>(damaged)) {
                ASSERT_TRUE(read_exact<SojuBouncer>(herd::json::to_text(*read)) == read) << damaged;
            }
        }
    }
}

}  // namespace
}  // namespace bouncerherd::types
