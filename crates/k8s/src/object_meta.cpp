/*
 * Instantiates the record templates that the header declares extern.
 */
#include <herd/k8s/object_meta.hpp>

template struct herd::json::Record<herd::k8s::OwnerReference>;
template struct herd::json::Record<herd::k8s::ManagedFieldsEntry>;
template struct herd::json::Record<herd::k8s::ObjectMeta>;
