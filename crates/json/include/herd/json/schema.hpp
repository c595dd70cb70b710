#pragma once

#include <herd/json/table.hpp>
#include <herd/json/value.hpp>
#include <herd/json/value_sink.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace herd::json {

struct SchemaSettings {
    /// Whether a nested record is written out wherever it is used, and not once under "$defs".
    bool inline_subschemas = false;
    /// What "$schema" declares, if anything.
    std::optional<std::string> meta_schema = "https://json-schema.org/draft/2020-12/schema";
};

/// Describes the object form of records in JSON Schema (2020-12). It cannot fail.
///
///     JsonValue schema = SchemaGenerator{}.root_schema<Listener>();
///
/// A generator is one generation in progress: it collects the shared definitions until
/// `root_schema` hands them over.
class SchemaGenerator {
public:
    SchemaGenerator() = default;
    explicit SchemaGenerator(SchemaSettings settings) : settings_{std::move(settings)} {}

    /// A complete schema document for `T`.
    template <RecordType T>
    [[nodiscard]] JsonValue root_schema() {
        return complete(T::schema(*this));
    }

    /// The schema of `T` alone, made from its table: what `T::schema` gives.
    template <RecordType T>
    [[nodiscard]] JsonValue record_schema() {
        const T fresh{};
        std::vector<Property> properties;
        detail::for_each_row<T>([&](auto row) {
            using Value = std::remove_cvref_t<decltype(row.of(fresh))>;
            properties.push_back({row.key, row.presence, row.member.description,
                                  describe(Type<Value>{}), to_value(row.of(fresh))});
        });
        return object(std::move(properties));
    }

private:
    struct Property {
        std::string_view key;
        Presence presence;
        std::string_view description;
        JsonObject schema;
        JsonValue when_absent;
    };

    template <class T>
    using Type = std::type_identity<T>;

    static JsonObject describe(Type<bool> /*type*/);
    static JsonObject describe(Type<std::int64_t> /*type*/);
    static JsonObject describe(Type<std::string> /*type*/);
    static JsonObject describe(Type<JsonValue> /*type*/);

    template <class Value>
    JsonObject describe(Type<std::optional<Value>> /*type*/) {
        return or_null(describe(Type<Value>{}));
    }

    template <class Value>
    JsonObject describe(Type<std::vector<Value>> /*type*/) {
        return {{"type", "array"}, {"items", describe(Type<Value>{})}};
    }

    template <class Value>
    JsonObject describe(Type<Map<Value>> /*type*/) {
        return {{"type", "object"}, {"additionalProperties", describe(Type<Value>{})}};
    }

    template <RecordType T>
    JsonObject describe(Type<T> /*type*/) {
        return nest(T::table.name, T::schema(*this));
    }

    static JsonObject or_null(JsonObject schema);
    static JsonObject object(std::vector<Property> properties);
    JsonObject nest(std::string_view name, JsonValue schema);
    JsonObject complete(const JsonValue& schema);

    SchemaSettings settings_;
    JsonObject definitions_;
};

}  // namespace herd::json
