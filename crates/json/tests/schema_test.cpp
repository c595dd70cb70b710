/*
 * Checks the JSON Schema generated from records under the default settings, with inlining, and
 * without the meta-schema. Tree uses Leaf twice, as an array item and as an optional member, so
 * one pair of records shows both sharing and inlining.
 */
#include "json_testing.hpp"

namespace herd::json {
namespace {

struct Leaf : Record<Leaf> {
    std::optional<std::int64_t> size;

    enum class Key { size, ignore };
    static constexpr Table table{"Leaf", defaulted(Key::size, "size", &Leaf::size, "S")};
};

struct Tree : Record<Tree> {
    std::vector<Leaf> leaves;
    // An omittable member admits null in its schema but gets no default there, while the defaulted
    // member top gets "default": null.
    Map<JsonValue> notes;
    std::optional<Leaf> top;

    enum class Key { leaves, notes, top, ignore };
    static constexpr Table table{
        "Tree",
        required(Key::leaves, "leaves", &Tree::leaves, "L"),
        omittable(Key::notes, "notes", &Tree::notes, "N"),
        defaulted(Key::top, "top", &Tree::top, "T"),
    };
};

constexpr std::string_view leaf_schema = R"({"type": "object", "properties": {
    "size": {"type": ["integer", "null"], "format": "int64", "description": "S", "default": null}
}})";

TEST(Schema, SharesRecordsAndDeclaresTheMetaSchemaByDefault) {
    JsonValue expected = parsed(R"({
        "$schema": "https://json-schema.org/draft/2020-12/schema",
        "type": "object",
        "required": ["leaves"],
        "properties": {
            "leaves": {"type": "array", "items": {"$ref": "#/$defs/Leaf"}, "description": "L"},
            "notes": {"type": ["object", "null"], "additionalProperties": {}, "description": "N"},
            "top": {"anyOf": [{"$ref": "#/$defs/Leaf"}, {"type": "null"}],
                    "description": "T", "default": null}
        }})");
    // Objects compare equal in any order, so it does not matter that "$defs" is added last.
    expected.get_if<JsonObject>()->set("$defs", JsonObject{{"Leaf", parsed(leaf_schema)}});

    SchemaGenerator generator;
    EXPECT_EQ(generator.root_schema<Tree>(), expected);
    // A root record is written out in place, and Leaf refers to no other record, so nothing is
    // left to define.
    EXPECT_EQ(generator.root_schema<Leaf>().find("$defs"), nullptr);
}

TEST(Schema, InliningWritesARecordOutWhereverItIsUsed) {
    const JsonValue schema = SchemaGenerator{{.inline_subschemas = true}}.root_schema<Tree>();
    const JsonValue& top = schema["properties"]["top"];
    EXPECT_EQ(schema["properties"]["leaves"]["items"], parsed(leaf_schema));
    // Only the properties can be compared whole: an inlined optional record takes "null" into its
    // type list, where the shared form needs an "anyOf".
    EXPECT_EQ(top["properties"], parsed(leaf_schema)["properties"]);
    EXPECT_EQ(top["type"], parsed(R"(["object", "null"])"));
    EXPECT_EQ(schema.find("$defs"), nullptr);
    EXPECT_NE(schema.find("$schema"), nullptr);
}

TEST(Schema, TheMetaSchemaCanBeLeftOut) {
    // Only "$schema" goes; records are still shared through "$defs".
    const JsonValue schema = SchemaGenerator{{.meta_schema = std::nullopt}}.root_schema<Tree>();
    EXPECT_EQ(schema.find("$schema"), nullptr);
    EXPECT_NE(schema.find("$defs"), nullptr);
}

}  // namespace
}  // namespace herd::json
