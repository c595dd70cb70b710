/*
 * Maps the metadata of a Kubernetes object between JSON and C++ fields. Each record pairs an enum
 * of keys with a table whose rows tie a key to a JSON name, a field and a description, and reading
 * and writing both follow that table. ObjectMeta is the outer record and holds lists of the other
 * two. A member without a row is skipped when read, so it is lost when the object is written back.
 */
#pragma once

// The metadata of a Kubernetes object, with every published member, so that what the API server
// serves can be written back whole.
//
// These records follow the conventions of Kubernetes: they are read from objects only, null counts
// as absent, and absent members and empty collections are not written. A present 0, false or empty
// text is. Times are RFC 3339 texts, held as received.

#include <herd/json/record.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace herd::k8s {

/// An object that owns this one, for the garbage collector.
struct OwnerReference : json::Record<OwnerReference> {
    // Kubernetes requires the first four members of an owner reference, but all are optional here,
    // so a reference that lacks one still reads.
    std::optional<std::string> api_version;
    std::optional<std::string> kind;
    std::optional<std::string> name;
    std::optional<std::string> uid;
    // Kubernetes admits at most one owner of an object with this set to true. The record does not
    // check that, so code that adds an owner has to.
    std::optional<bool> controller;
    std::optional<bool> block_owner_deletion;

    // The enumerators stand in the order of the table's rows. ignore comes last and has no row: it
    // is for keys that the table does not name.
    enum class Key { api_version, kind, name, uid, controller, block_owner_deletion, ignore };
    // A record can otherwise be read from an array of its values in row order, as [2,3] for two
    // fields. With false here an array is an invalid type.
    static constexpr bool has_array_form = false;
    static constexpr json::Table table{
        "OwnerReference",
        omittable(Key::api_version, "apiVersion", &OwnerReference::api_version,
                  "The owner's API version."),
        omittable(Key::kind, "kind", &OwnerReference::kind, "The owner's kind."),
        omittable(Key::name, "name", &OwnerReference::name, "The owner's name."),
        omittable(Key::uid, "uid", &OwnerReference::uid, "The owner's unique identifier."),
        omittable(Key::controller, "controller", &OwnerReference::controller,
                  "Whether this is the owner that manages the object."),
        omittable(Key::block_owner_deletion, "blockOwnerDeletion",
                  &OwnerReference::block_owner_deletion,
                  "Whether deleting the owner in the foreground waits for the object."),
    };
    // The equality of ObjectMeta compares a vector of these, and would be deleted without this
    // one.
    bool operator==(const OwnerReference&) const = default;
};

/// The fields of an object that one client manages.
struct ManagedFieldsEntry : json::Record<ManagedFieldsEntry> {
    std::optional<std::string> manager;
    std::optional<std::string> operation;
    std::optional<std::string> api_version;
    std::optional<std::string> time;
    std::optional<std::string> fields_type;
    // Held as plain JSON because its keys are paths of fields, such as "f:metadata", which no
    // fixed table could list. An empty object is kept and written back, while null reads as
    // absent.
    std::optional<json::JsonValue> fields_v1;
    std::optional<std::string> subresource;

    // The order must stay that of the rows below; a table with its rows in another order does not
    // compile.
    enum class Key {
        manager,
        operation,
        api_version,
        time,
        fields_type,
        fields_v1,
        subresource,
        ignore,
    };
    static constexpr bool has_array_form = false;
    static constexpr json::Table table{
        "ManagedFieldsEntry",
        omittable(Key::manager, "manager", &ManagedFieldsEntry::manager, "The client's name."),
        omittable(Key::operation, "operation", &ManagedFieldsEntry::operation,
                  "How it set the fields: Apply or Update."),
        omittable(Key::api_version, "apiVersion", &ManagedFieldsEntry::api_version,
                  "The API version in which the fields are named."),
        omittable(Key::time, "time", &ManagedFieldsEntry::time, "When it last changed them."),
        omittable(Key::fields_type, "fieldsType", &ManagedFieldsEntry::fields_type,
                  "The format of the set of fields."),
        omittable(Key::fields_v1, "fieldsV1", &ManagedFieldsEntry::fields_v1,
                  "The set of fields, in the FieldsV1 format."),
        omittable(Key::subresource, "subresource", &ManagedFieldsEntry::subresource,
                  "The subresource through which it set them."),
    };
    bool operator==(const ManagedFieldsEntry&) const = default;
};

// Single values are optional, so that absent differs from 0 or an empty text. The maps and vectors
// are not: missing, null and empty all read as the same empty collection, and none of them is
// written.
struct ObjectMeta : json::Record<ObjectMeta> {
    std::optional<std::string> name;
    std::optional<std::string> generate_name;
    // The underscore is there because namespace is a C++ keyword; the table gives the member its
    // JSON name.
    std::optional<std::string> namespace_;
    std::optional<std::string> self_link;
    std::optional<std::string> uid;
    // Compare it for equality only. Sent back with an update, it lets the server refuse the write
    // if the object has changed in the meantime.
    std::optional<std::string> resource_version;
    // A controller copies this into its status to tell which desired state the status describes.
    std::optional<std::int64_t> generation;
    std::optional<std::string> creation_timestamp;
    std::optional<std::string> deletion_timestamp;
    std::optional<std::int64_t> deletion_grace_period_seconds;
    // Maps are written in key order, and a repeated key keeps its last value:
    // {"b":"1","a":"2","b":"3"} is written as {"a":"2","b":"3"}.
    json::Map<std::string> labels;
    json::Map<std::string> annotations;
    std::vector<OwnerReference> owner_references;
    // The server keeps an object that is being deleted until this list is empty. A controller
    // removes just its own entry, so the others must survive reading and writing, in their order.
    std::vector<std::string> finalizers;
    std::vector<ManagedFieldsEntry> managed_fields;

    // A new member needs a field, an enumerator before ignore, and a row at the same place in the
    // table. A key without a row does not compile.
    enum class Key {
        name,
        generate_name,
        namespace_,
        self_link,
        uid,
        resource_version,
        generation,
        creation_timestamp,
        deletion_timestamp,
        deletion_grace_period_seconds,
        labels,
        annotations,
        owner_references,
        finalizers,
        managed_fields,
        ignore,
    };
    static constexpr bool has_array_form = false;
    static constexpr json::Table table{
        "ObjectMeta",
        omittable(Key::name, "name", &ObjectMeta::name, "The name, unique within the namespace."),
        omittable(Key::generate_name, "generateName", &ObjectMeta::generate_name,
                  "A prefix from which the server makes a name if none is given."),
        omittable(Key::namespace_, "namespace", &ObjectMeta::namespace_,
                  "The namespace that holds the object."),
        omittable(Key::self_link, "selfLink", &ObjectMeta::self_link,
                  "The object's path; only old servers set it."),
        omittable(Key::uid, "uid", &ObjectMeta::uid, "An identifier that is never used again."),
        omittable(Key::resource_version, "resourceVersion", &ObjectMeta::resource_version,
                  "An opaque text that changes with every write."),
        omittable(Key::generation, "generation", &ObjectMeta::generation,
                  "A number that grows with every change of the desired state."),
        omittable(Key::creation_timestamp, "creationTimestamp", &ObjectMeta::creation_timestamp,
                  "When the object was created."),
        omittable(Key::deletion_timestamp, "deletionTimestamp", &ObjectMeta::deletion_timestamp,
                  "When the object is due to go; set once its deletion is asked for."),
        omittable(Key::deletion_grace_period_seconds, "deletionGracePeriodSeconds",
                  &ObjectMeta::deletion_grace_period_seconds,
                  "How long the object is given to shut down."),
        omittable(Key::labels, "labels", &ObjectMeta::labels,
                  "Texts by which objects are selected."),
        omittable(Key::annotations, "annotations", &ObjectMeta::annotations,
                  "Texts that tools attach to the object."),
        omittable(Key::owner_references, "ownerReferences", &ObjectMeta::owner_references,
                  "The objects that own this one."),
        omittable(Key::finalizers, "finalizers", &ObjectMeta::finalizers,
                  "The clean-ups that must finish before the object goes."),
        omittable(Key::managed_fields, "managedFields", &ObjectMeta::managed_fields,
                  "Which client manages which fields."),
    };
    // Every field counts, so two readings of one object differ once the server has changed its
    // resource version.
    bool operator==(const ObjectMeta&) const = default;
};

}  // namespace herd::k8s

// Compiled once, in the library.
extern template struct herd::json::Record<herd::k8s::OwnerReference>;
// Each declaration here needs its explicit instantiation in object_meta.cpp; without it, programs
// that use the record's functions may fail to link.
extern template struct herd::json::Record<herd::k8s::ManagedFieldsEntry>;
extern template struct herd::json::Record<herd::k8s::ObjectMeta>;
