/*
 * Examines the resource definition generated from the C++ types, without a cluster. The
 * only_version helper takes out its single version, and walk visits that version's schema depth
 * first, naming each place by a path such as .spec.listeners[].tls. One test turns the walk into a
 * text outline, another checks the keywords at each place, and the last compares all that
 * surrounds the schema.
 */
#include <bouncerherd/types.hpp>

#include "json_testing.hpp"

#include <algorithm>
#include <set>
#include <string>

namespace bouncerherd::types {
namespace {

using herd::json::JsonArray;
using herd::json::JsonObject;
using herd::json::JsonValue;
using herd::json::parsed;
using herd::json::to_text;

// Returns a copy, since the definition it is taken from ends with this function.
JsonValue only_version() {
    const JsonValue definition = SojuBouncer::resource_definition();
    const JsonArray versions = *definition["spec"]["versions"].get_if<JsonArray>();
    EXPECT_EQ(versions.size(), 1U);
    return versions.at(0);
}

// Calls `visit(path, schema, is_required)` for every schema below this one.
void walk(const std::string& path, const JsonValue& schema, const auto& visit) {
    // Elements are passed as not required, because the required keyword lists only names of
    // properties.
    if (const JsonValue* const items = schema.find("items")) {
        visit(path + "[]", *items, false);
        walk(path + "[]", *items, visit);
    }
    if (const auto* const properties = schema["properties"].get_if<JsonObject>()) {
        const auto* const required = schema["required"].get_if<JsonArray>();
        for (const auto& [key, property] : *properties) {
            const std::string below = (path + '.').append(key);
            visit(below, property, required != nullptr && std::ranges::count(*required, key) == 1);
            walk(below, property, visit);
        }
    }
}

TEST(Definition, StatesTypesDefaultsAndRequiredMembersAtEveryDepth) {
    std::string outline = "\n";
    walk("", only_version()["schema"]["openAPIV3Schema"],
         [&](const std::string& path, const JsonValue& schema, bool is_required) {
             // Writes one line per place, such as ".spec.listeners[].tls boolean = false". A
             // default of null is printed, which sets it apart from having none: status is
             // nullable without a default, in line with the reader, which lets an object leave it
             // out but not an array.
             outline += path + ' ' + *schema["type"].get_if<std::string>();
             outline += schema["nullable"] == true ? " nullable" : "";
             outline += is_required ? " required" : "";
             if (const JsonValue* const value = schema.find("default")) {
                 outline += " = " + to_text(*value);
             }
             outline += '\n';
         });
    // Lines follow the schema's own order of properties, so a changed order fails just as a new
    // member does.
    EXPECT_EQ(outline, R"(
.metadata object required
.spec object required
.spec.hostname string required
.spec.hostname_cloak string nullable = null
.spec.title string nullable = null
.spec.listeners array = []
.spec.listeners[] object
.spec.listeners[].address string required
.spec.listeners[].tls boolean = false
.spec.listeners[].websocket boolean = false
.spec.tls object nullable = null
.spec.tls.issuer_ref object required
.spec.tls.issuer_ref.name string required
.spec.tls.issuer_ref.kind string required
.spec.tls.dns_names array required
.spec.tls.dns_names[] string
.spec.route object nullable = null
.spec.route.host string required
.spec.resources object nullable = null
.spec.resources.requests object nullable = null
.spec.resources.requests.memory string nullable = null
.spec.resources.requests.cpu string nullable = null
.spec.resources.limits object nullable = null
.spec.resources.limits.memory string nullable = null
.spec.resources.limits.cpu string nullable = null
.spec.auth object nullable = null
.spec.auth.oauth2_url string required
.spec.auth.secret_ref string nullable = null
.status object nullable
.status.conditions array = []
.status.conditions[] object
.status.conditions[].type string required
.status.conditions[].status string required
.status.conditions[].reason string required
.status.conditions[].message string required
.status.conditions[].last_transition_time string required
.status.observed_generation integer nullable = null
)");
}

TEST(Definition, HoldsOnlyWhatAnApiServerAccepts) {
    // Kubernetes wants a structural schema, in which each place states its type and keywords such
    // as $ref are refused. A keyword that the generator starts to emit fails here until it is
    // added to this set.
    const std::set<std::string> accepted{
        "type", "nullable", "format", "description", "default", "required", "properties", "items",
    };
    const auto check = [&](const std::string& path, const JsonValue& schema, bool /*required*/) {
        for (const auto& [keyword, value] : *schema.get_if<JsonObject>()) {
            EXPECT_TRUE(accepted.contains(keyword)) << keyword << " in " << path;
        }
        EXPECT_NE(schema["type"].get_if<std::string>(), nullptr) << path;
        // The API server looks after metadata itself and lets a definition say little more about
        // it than its type.
        if (path == ".metadata") {
            EXPECT_EQ(to_text(schema), R"({"type":"object"})");
        } else if (!path.ends_with("[]")) {
            // Array elements are let off, as the array that holds them carries the description.
            EXPECT_NE(schema["description"].get_if<std::string>(), nullptr) << path;
        }
    };
    const JsonValue root = only_version()["schema"]["openAPIV3Schema"];
    // The walk starts below the schema it is given, so the root needs a check of its own.
    check("", root, false);
    walk("", root, check);
}

TEST(Definition, DeclaresTheIdentityAndTheStatusSubresource) {
    // The find calls lead into this local value, so the assignment blanks the schema in place and
    // the rest can be compared whole.
    JsonValue definition = SojuBouncer::resource_definition();
    *definition.find("spec")->find("versions")->get_if<JsonArray>()->at(0).find("schema") = nullptr;
    // The API server requires the name to be the plural, a dot and the group. With the status
    // subresource on, status is written through its own endpoint, and writes to the resource
    // itself leave it unchanged.
    EXPECT_EQ(definition, parsed(R"({
        "apiVersion": "apiextensions.k8s.io/v1",
        "kind": "CustomResourceDefinition",
        "metadata": {"name": "sojubouncers.bouncerherd.internal"},
        "spec": {
            "group": "bouncerherd.internal",
            "names": {"kind": "SojuBouncer", "plural": "sojubouncers", "singular": "sojubouncer"},
            "scope": "Namespaced",
            "versions": [{"name": "v1alpha1", "served": true, "storage": true,
                          "subresources": {"status": {}}, "schema": null}]
        }})"));
}

}  // namespace
}  // namespace bouncerherd::types
