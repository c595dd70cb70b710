/*
 * Builds a CustomResourceDefinition from an identity and a generated schema. The schema must come
 * from a generator set up by apply_definition_settings. resource_definition passes it through
 * with_nullable, replaces its metadata, and nests it in the one version of the spec.
 */
#include <herd/k8s/definition.hpp>

#include <string>
#include <utility>

namespace herd::k8s {
namespace {

using json::JsonArray;
using json::JsonObject;
using json::JsonValue;

// Rewrites `type: [T, "null"]` to `type: T, nullable: true`, at every depth. It follows only the
// keywords that hold schemas, since a property or a default may have a key "type" too.
JsonObject with_nullable(const JsonValue& schema) {
    // The schema, and each one nested in it, must be an object, since the result of get_if is
    // dereferenced directly.
    JsonObject rewritten;
    for (const auto& [keyword, value] : *schema.get_if<JsonObject>()) {
        // The real type must come first in the list: ["integer", "null"] becomes "integer" with
        // nullable. A "type" that is a single text is copied unchanged by the last branch.
        if (const auto* types = value.get_if<JsonArray>(); keyword == "type" && types != nullptr) {
            rewritten.set("type", types->front());
            rewritten.set("nullable", true);
        } else if (keyword == "items" || keyword == "additionalProperties") {
            rewritten.set(keyword, with_nullable(value));
        } else if (keyword == "properties") {
            JsonObject properties;
            // These keys are names of properties, not keywords, so one called "type" is kept as it
            // is and only its schema is rewritten.
            for (const auto& [key, property] : *value.get_if<JsonObject>()) {
                properties.set(key, with_nullable(property));
            }
            rewritten.set(keyword, std::move(properties));
        } else {
            rewritten.set(keyword, value);
        }
    }
    return rewritten;
}

// Changes ASCII letters only, whatever the locale: "SojuBouncer" becomes "sojubouncer".
std::string lower_case(std::string_view name) {
    std::string lower{name};
    for (char& letter : lower) {
        if (letter >= 'A' && letter <= 'Z') {
            letter = static_cast<char>(letter - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace

void apply_definition_settings(json::SchemaSettings& settings) {
    // with_nullable follows no "$ref", so each record has to be written out where it is used.
    settings.inline_subschemas = true;
    settings.meta_schema.reset();
}

JsonValue resource_definition(const Identity& identity, std::string_view description,
                              const JsonValue& schema) {
    JsonObject root = with_nullable(schema);
    root.set("description", description);
    // The API server knows the metadata itself, and refuses even a description of it.
    *root.find("properties")->find("metadata") = JsonObject{{"type", "object"}};

    // The API server demands this form of name: the plural "widgets" in the group "example.org"
    // gives "widgets.example.org".
    const std::string name = std::string{identity.plural} + '.' + std::string{identity.group()};
    const JsonObject names{
        {"kind", identity.kind},
        {"plural", identity.plural},
        {"singular", lower_case(identity.kind)},
    };
    // Exactly one version of a definition must be the stored one, so this single version has to
    // be. The empty "status" object is enough to turn the subresource on.
    const JsonObject version{
        {"name", identity.version()},
        {"served", true},
        {"storage", true},
        {"subresources", JsonObject{{"status", JsonObject{}}}},
        {"schema", JsonObject{{"openAPIV3Schema", std::move(root)}}},
    };
    const JsonObject spec{
        {"group", identity.group()},
        {"names", names},
        {"scope", identity.namespaced ? "Namespaced" : "Cluster"},
        {"versions", JsonArray{version}},
    };
    return JsonObject{
        {"apiVersion", "apiextensions.k8s.io/v1"},
        {"kind", "CustomResourceDefinition"},
        {"metadata", JsonObject{{"name", name}}},
        {"spec", spec},
    };
}

}  // namespace herd::k8s
