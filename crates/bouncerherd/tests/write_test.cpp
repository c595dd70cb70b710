/*
 * Checks how records turn into JSON, first through the real text and value sinks and then through
 * a writer that can refuse. The expected texts pin the key order, the nulls and the escapes, and
 * each is also parsed back into an equal record. Fixture files go through a read and a write to
 * show that metadata and status survive. The refusing writer records the calls made by `to_json`,
 * so the tests can see where a write stops.
 */
#include <bouncerherd/types.hpp>

#include "json_testing.hpp"

#include <cstdint>
#include <expected>
#include <limits>
#include <string>
#include <vector>

namespace bouncerherd::types {
namespace {

using herd::json::JsonValue;
using herd::json::parsed;
using herd::json::to_text;

// The text sink appends exactly `text`, the value sink agrees, and the text reads back.
template <class T>
void expect_written(const T& record, const std::string& text) {
    // Starting from a non-empty buffer shows that the sink adds to what is there; one that cleared
    // or overwrote it would fail the comparison below.
    std::string buffer = "before";
    herd::json::TextSink text_sink{buffer};
    EXPECT_TRUE(record.to_json(text_sink));
    EXPECT_EQ(buffer, "before" + text);

    herd::json::ValueSink value_sink;
    EXPECT_TRUE(record.to_json(value_sink));
    EXPECT_EQ(to_text(value_sink.take()), text);

    EXPECT_TRUE(parsed<T>(text) == record) << text;
}

// The spec with only a hostname: absent optionals are written as null and the empty list as [], so
// no key is left out.
constexpr const char* bare_spec =
    R"({"hostname":"a","hostname_cloak":null,"title":null,"listeners":[],)"
    R"("tls":null,"route":null,"resources":null,"auth":null})";

TEST(Write, EveryMemberIsWrittenInOrder) {
    expect_written(SojuBouncerSpec{.hostname = "a"}, bare_spec);
    expect_written(Listener{}, R"({"address":"","tls":false,"websocket":false})");
    expect_written(TlsSpec{.issuer_ref = {.name = "n", .kind = "k"}},
                   R"({"issuer_ref":{"name":"n","kind":"k"},"dns_names":[]})");
    expect_written(RouteSpec{.host = "\"\\\n\x01é/"}, R"({"host":"\"\\\n\u0001é/"})");
    // An empty string that is present stays "", distinct from the null of an absent one.
    expect_written(AuthSpec{.oauth2_url = "u", .secret_ref = ""},
                   R"({"oauth2_url":"u","secret_ref":""})");
    expect_written(ResourceRequirements{.requests = ResourceList{.cpu = "1"}},
                   R"({"requests":{"memory":null,"cpu":"1"},"limits":null})");
    // The lowest 64-bit integer has no positive counterpart, so a writer that negated it first
    // would overflow. The member `type_` appears under the key "type".
    expect_written(
        SojuBouncerStatus{.conditions = {{.type_ = "T"}},
                          .observed_generation = std::numeric_limits<std::int64_t>::min()},
        R"({"conditions":[{"type":"T","status":"","reason":"","message":"",)"
        R"("last_transition_time":""}],"observed_generation":-9223372036854775808})");
}

TEST(Write, TheResourceLeadsWithItsIdentityAndHasAStatusOnlyIfPresent) {
    // Left without its closing brace, so that each expectation below can end the object with or
    // without a status.
    const std::string start =
        R"({"apiVersion":"bouncerherd.internal/v1alpha1","kind":"SojuBouncer","metadata":{},)"
        R"("spec":)" +
        std::string{bare_spec};
    SojuBouncer bouncer{.spec = {.hostname = "a"}};
    expect_written(bouncer, start + "}");
    bouncer.status = SojuBouncerStatus{};
    expect_written(bouncer, start + R"(,"status":{"conditions":[],"observed_generation":null}})");

    EXPECT_EQ(SojuBouncer::api_version(), "bouncerherd.internal/v1alpha1");
    EXPECT_EQ(SojuBouncer::group(), "bouncerherd.internal");
    EXPECT_EQ(SojuBouncer::kind(), "SojuBouncer");
    EXPECT_EQ(SojuBouncer::plural(), "sojubouncers");
}

TEST(Write, WhatAnApiServerServedGoesBackWhole) {
    for (const char* path : {FIXTURES "/full.json", FIXTURES "/deleting.json"}) {
        const std::string text = herd::json::file_text(path);
        const auto bouncer = parsed<SojuBouncer>(text);
        const JsonValue served = parsed(text);
        // Only metadata and status are compared with the served text. The expected text for
        // `expect_written` is the bouncer's own output, parsed into a tree and written again.
        const JsonValue written = parsed(to_text(bouncer));

        EXPECT_EQ(written["metadata"], served["metadata"]);
        EXPECT_EQ(written["status"], served["status"]);
        expect_written(bouncer, to_text(written));
    }
}

// Notes each step, and refuses one of them with an error type of its own.
struct RefusingWriter {
    using Answer = std::expected<void, std::string>;

    // Counted from 1. As `step` adds the name before it compares, the size is at least 1 there,
    // and 0 refuses nothing.
    std::size_t refused_step;
    std::vector<std::string> steps;

    Answer step(const std::string& name) {
        steps.push_back(name);
        return steps.size() == refused_step ? std::unexpected{"no " + name} : Answer{};
    }

    struct Object {
        RefusingWriter* writer;

        // The value is ignored, so a nested record such as the spec counts as one step and its own
        // members are not noted.
        [[nodiscard]] Answer write_member(std::string_view key, const auto& /*value*/) const {
            return writer->step(std::string{key});
        }
        [[nodiscard]] Answer close_object() const { return writer->step("close"); }
    };

    // The member count is noted with the name, as in "AuthSpec 2", so a count that disagrees with
    // the members written shows up in the expected steps.
    std::expected<Object, std::string> open_object(std::string_view name, std::size_t count) {
        if (const Answer answer = step(std::string{name} + ' ' + std::to_string(count)); !answer) {
            return std::unexpected{answer.error()};
        }
        return Object{this};
    }
};

void expect_steps(const auto& record, const std::vector<std::string>& steps) {
    RefusingWriter willing{.refused_step = 0};
    EXPECT_TRUE(record.to_json(willing));
    EXPECT_EQ(willing.steps, steps);

    // Refuses each step in turn. For `AuthSpec{}` and 2, the error must be "no oauth2_url" and the
    // writer must hold two steps: nothing may be called after a refusal, not even `close_object`.
    for (std::size_t refused = 1; refused <= steps.size(); ++refused) {
        RefusingWriter writer{.refused_step = refused};
        EXPECT_EQ(record.to_json(writer), std::unexpected{"no " + steps[refused - 1]});
        EXPECT_EQ(writer.steps.size(), refused);
    }
}

TEST(Write, AWritersRefusalEndsTheWriteAndIsPassedOn) {
    expect_steps(AuthSpec{}, {"AuthSpec 2", "oauth2_url", "secret_ref", "close"});
    expect_steps(SojuBouncer{},
                 {"SojuBouncer 4", "apiVersion", "kind", "metadata", "spec", "close"});
    // A present status raises the announced count from 4 to 5 and comes between the spec and the
    // close.
    expect_steps(SojuBouncer{.status = SojuBouncerStatus{}},
                 {"SojuBouncer 5", "apiVersion", "kind", "metadata", "spec", "status", "close"});
}

}  // namespace
}  // namespace bouncerherd::types
