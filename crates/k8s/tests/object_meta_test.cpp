/*
 * Checks that metadata survives reading and writing, and that null, empty, unknown and repeated
 * members are treated as Kubernetes expects. Both tests compare texts, through the shared helpers
 * of the JSON tests.
 */
#include <herd/k8s/object_meta.hpp>

#include "json_testing.hpp"

namespace herd::k8s {
namespace {

// A pointer to the function for this record, which fits the first field of an Outcome.
constexpr auto meta = json::outcome<ObjectMeta>;

TEST(ObjectMeta, KeepsEveryPublishedMember) {
    // The text is already in written form, with members in table order, map keys sorted and no
    // spaces, so it can equal its own output. It holds 0, false and empty texts because those must
    // be written too.
    const std::string_view text =
        R"({"name":"n","generateName":"g-","namespace":"ns","selfLink":"/l","uid":"u",)"
        R"("resourceVersion":"9","generation":0,"creationTimestamp":"t1","deletionTimestamp":"t2",)"
        R"("deletionGracePeriodSeconds":0,"labels":{"a":"","b":"1"},"annotations":{"c\"":"2"},)"
        R"("ownerReferences":[{"apiVersion":"v1","kind":"K","name":"","uid":"o",)"
        R"("controller":false,"blockOwnerDeletion":true}],"finalizers":["z","a"],)"
        R"("managedFields":[{"manager":"m","operation":"Apply","apiVersion":"v2","time":"t3",)"
        R"("fieldsType":"FieldsV1","fieldsV1":{"f:z":{},".":{}},"subresource":"status"},)"
        R"({"fieldsV1":{}}]})";
    EXPECT_EQ(meta(text), text);
    // Writing by way of a JsonValue must give the same text as writing directly.
    EXPECT_EQ(json::to_text(json::to_value(json::parsed<ObjectMeta>(text))), text);
}

TEST(ObjectMeta, FollowsTheConventionsOfKubernetes) {
    // A repeated map key keeps its last value, but a repeated field is an error even if the first
    // was null. Byte 19 is just past the second "name".
    json::expect_outcomes({
        {meta, R"({"creationTimestamp":null,"labels":null,"finalizers":null})", "{}"},
        {meta, R"({"labels":{},"ownerReferences":[],"clusterName":[{}]})", "{}"},
        {meta, R"({"managedFields":[{"fieldsV1":null}]})", R"({"managedFields":[{}]})"},
        {meta, R"({"labels":{"b":"1","a":"2","b":"3"}})", R"({"labels":{"a":"2","b":"3"}})"},
        {meta, R"({"labels":{"a":1}})", "invalid type at byte 15: expected a string"},
        {meta, R"({"name":null,"name":"n"})", R"(duplicate field "name" at byte 19)"},
        {meta, R"(["n"])", "invalid type at byte 0: expected struct ObjectMeta"},
        {meta, R"({"ownerReferences":[[]]})",
         "invalid type at byte 20: expected struct OwnerReference"},
        {meta, R"({"managedFields":[[]]})",
         "invalid type at byte 18: expected struct ManagedFieldsEntry"},
    });
}

}  // namespace
}  // namespace herd::k8s
