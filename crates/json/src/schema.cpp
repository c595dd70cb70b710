/*
 * Builds JSON Schema documents out of JSON objects. The describe overloads give the schemas of
 * basic types, object combines those of properties, and nest either inlines a named schema or
 * moves it to definitions_ and returns a reference. complete comes last, as it gathers the
 * definitions collected until then and empties the store.
 */
#include <herd/json/schema.hpp>

#include <string>
#include <utility>

namespace herd::json {

JsonObject SchemaGenerator::describe(Type<bool> /*type*/) {
    return {{"type", "boolean"}};
}

JsonObject SchemaGenerator::describe(Type<std::int64_t> /*type*/) {
    return {{"type", "integer"}, {"format", "int64"}};
}

JsonObject SchemaGenerator::describe(Type<std::string> /*type*/) {
    return {{"type", "string"}};
}

// An empty schema admits any value.
JsonObject SchemaGenerator::describe(Type<JsonValue> /*type*/) {
    return {};
}

JsonObject SchemaGenerator::or_null(JsonObject schema) {
    // A reference has no type to extend, so null becomes an alternative beside it. Otherwise
    // "string" turns into ["string", "null"].
    if (schema.find("$ref") != nullptr) {
        return {{"anyOf", JsonArray{std::move(schema), JsonObject{{"type", "null"}}}}};
    }
    // Without a single type, the schema admits null already.
    JsonValue* const type = schema.find("type");
    if (type != nullptr && type->get_if<std::string>() != nullptr) {
        *type = JsonArray{*type, "null"};
    }
    return schema;
}

JsonObject SchemaGenerator::object(std::vector<Property> properties) {
    JsonObject members;
    JsonArray required;
    for (auto& [key, presence, description, schema, when_absent] : properties) {
        if (presence == Presence::omittable) {
            // Must precede the description, which then stands beside an anyOf and not within its
            // first branch.
            schema = or_null(std::move(schema));
        }
        schema.set("description", description);
        if (presence == Presence::defaulted) {
            schema.set("default", std::move(when_absent));
        }
        if (presence == Presence::required) {
            required.emplace_back(key);
        }
        members.set(key, std::move(schema));
    }

    JsonObject schema{{"type", "object"}};
    if (!required.empty()) {
        schema.set("required", std::move(required));
    }
    schema.set("properties", std::move(members));
    return schema;
}

JsonObject SchemaGenerator::nest(std::string_view name, JsonValue schema) {
    if (settings_.inline_subschemas) {
        // The schema must hold an object, here as in complete, since the pointer is used
        // unchecked.
        return std::move(*schema.get_if<JsonObject>());
    }
    // Replaces a definition of the same name, so one name must stand for one schema.
    definitions_.set(name, std::move(schema));
    return {{"$ref", "#/$defs/" + std::string{name}}};
}

JsonObject SchemaGenerator::complete(const JsonValue& schema) {
    JsonObject document;
    if (settings_.meta_schema) {
        // Set first because new keys are appended, which puts it at the head of the document.
        document.set("$schema", *settings_.meta_schema);
    }
    for (const auto& [keyword, value] : *schema.get_if<JsonObject>()) {
        document.set(keyword, value);
    }
    if (!definitions_.empty()) {
        document.set("$defs", std::exchange(definitions_, JsonObject{}));
    }
    return document;
}

}  // namespace herd::json
