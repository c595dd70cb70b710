/*
 * Tests the schema printer as a program and its YAML writer as a function. The run helper starts
 * the program through a shell, and from_yaml turns printed YAML back into a JSON value that can be
 * compared with the definition in memory. The last test checks the example manifest against both
 * the reader and the schema.
 */
#include <bouncerherd/types.hpp>

#include "json_testing.hpp"
#include "yaml.hpp"

#include <sys/wait.h>
#include <yaml-cpp/yaml.h>

#include <cstdio>
#include <string>

namespace schemadump {
namespace {

using bouncerherd::types::SojuBouncer;
using herd::json::JsonArray;
using herd::json::JsonObject;
using herd::json::JsonValue;

// Also serves as an expectation, where the output is a part to look for rather than the whole.
struct Exit {
    int status;
    std::string output;
};

// The arguments reach the shell unquoted, so that they can carry redirections. The status is -1 if
// the pipe could not be opened or a signal ended the command.
Exit run(const std::string& arguments) {
    const std::string command = "'" SCHEMADUMP "' " + arguments;
    FILE* const pipe = popen(command.c_str(), "r");  // NOLINT(cert-env33-c): it redirects.
    std::string output;
    // The byte is an int because a char could not tell 0xFF from EOF.
    for (int byte = 0; pipe != nullptr && (byte = std::fgetc(pipe)) != EOF;) {
        output += static_cast<char>(byte);
    }
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// yaml-cpp leaves the type of an unquoted scalar, which it tags "?", to its caller.
JsonValue from_yaml(const YAML::Node& node) {
    if (node.IsMap()) {
        JsonObject object;
        for (const auto& entry : node) {
            object.set(entry.first.Scalar(), from_yaml(entry.second));
        }
        return object;
    }
    if (node.IsSequence()) {
        JsonArray array;
        for (const auto& element : node) {
            array.push_back(from_yaml(element));
        }
        return array;
    }
    if (node.IsNull()) {
        return nullptr;
    }
    const JsonValue text = node.Scalar();
    // An unquoted scalar is read as JSON, so 12 becomes a number and true a boolean; one that is
    // not JSON, such as a bare word, stays a text. A quoted "12" is a text at once.
    return node.Tag() == "?" ? herd::json::read<JsonValue>(node.Scalar()).value_or(text) : text;
}

TEST(Schemadump, PrintsTheDefinitionAndNothingElse) {
    // Joining stderr to stdout lets a stray message spoil the comparison.
    const auto [status, output] = run("2>&1");
    EXPECT_EQ(status, 0);
    const std::vector<YAML::Node> documents = YAML::LoadAll(output);
    ASSERT_EQ(documents.size(), 1U);
    EXPECT_EQ(from_yaml(documents[0]), SojuBouncer::resource_definition());
}

TEST(Schemadump, ExplainsItselfAndReportsFailures) {
    // The order of redirections matters: 2>&1 before >/dev/null sends stderr to the pipe and drops
    // stdout. Writes to /dev/full fail as on a full disk, which must give status 1, while a bad
    // argument gives 2.
    const std::vector<std::pair<std::string, Exit>> cases{
        {"--help 2>/dev/null", {0, "CustomResourceDefinition"}},
        {"-x 2>&1 >/dev/null", {2, "unexpected argument: -x\nUsage:"}},
        {"--help more 2>&1 >/dev/null", {2, "unexpected argument: more\nUsage:"}},
        {"2>&1 >/dev/full", {1, "cannot write to standard output: No space left"}},
        {"--help 2>&1 >/dev/full", {1, "cannot write to standard output"}},
    };
    for (const auto& [arguments, expected] : cases) {
        const auto [status, output] = run(arguments);
        EXPECT_EQ(status, expected.status) << arguments;
        EXPECT_TRUE(output.contains(expected.output)) << arguments << " printed " << output;
    }
}

TEST(Schemadump, ATextStaysAText) {
    // Left bare, these could be read as something else: under YAML 1.1, No is false and 1:30 is 90
    // in base 60, and "a #b" would lose its end as a comment. Each is tried as a key and as a
    // value.
    for (const std::string text : {"true", "No", "y", "OFF", "null", "~", "", "12", "-1e3", "0x1F",
                                   ".inf", "1:30", "2026-01-02", "<<", "a: b", "a #b"}) {
        const std::string quoted = '"' + text + '"';
        EXPECT_EQ(to_yaml(JsonObject{{text, text}}), (quoted + ": ").append(quoted) + '\n');
    }
    EXPECT_EQ(to_yaml(herd::json::parsed(R"(["word", true, 12, null, [], {}])")),
              "- word\n- true\n- 12\n- null\n- []\n- {}\n");
}

// Every key of `value` is described, with its type. What is required, the reader checks.
void expect_fits(const JsonValue& value, const JsonValue& schema) {
    SCOPED_TRACE(herd::json::to_text(value));
    if (const auto* const object = value.get_if<JsonObject>()) {
        EXPECT_EQ(schema["type"], "object");
        for (const auto& [key, member] : *object) {
            // A key that the schema lacks finds no type and fails here, whereas the reader skips
            // keys it does not know.
            expect_fits(member, schema["properties"][key]);
        }
    } else if (const auto* const array = value.get_if<JsonArray>()) {
        EXPECT_EQ(schema["type"], "array");
        for (const JsonValue& element : *array) {
            expect_fits(element, schema["items"]);
        }
    } else {
        // The spec has no numeric members, so a scalar in it is either a boolean or a text.
        EXPECT_EQ(schema["type"], value.get_if<bool>() != nullptr ? "boolean" : "string");
    }
}

TEST(Schemadump, TheExampleManifestFitsTheDefinition) {
    const JsonValue manifest = from_yaml(YAML::LoadFile(EXAMPLES "/bouncer.yaml"));
    EXPECT_EQ(manifest["apiVersion"], SojuBouncer::api_version());
    EXPECT_EQ(manifest["kind"], SojuBouncer::kind());
    // The reader takes JSON text, so the parsed manifest is written out again for it.
    EXPECT_TRUE(herd::json::read<SojuBouncer>(herd::json::to_text(manifest)));

    const JsonValue definition = SojuBouncer::resource_definition();
    const JsonValue& version = definition["spec"]["versions"].get_if<JsonArray>()->at(0);
    expect_fits(manifest["spec"], version["schema"]["openAPIV3Schema"]["properties"]["spec"]);
}

}  // namespace
}  // namespace schemadump
