/*
 * Joins the resource's fixed identity and description with a schema generated from the C++ record,
 * using settings that must be applied before the generator is made.
 */
#include <bouncerherd/types.hpp>

#include <herd/k8s/definition.hpp>

namespace bouncerherd::types {

herd::json::JsonValue SojuBouncer::resource_definition() {
    herd::json::SchemaSettings settings;
    herd::k8s::apply_definition_settings(settings);
    return herd::k8s::resource_definition(
        identity, "A soju IRC bouncer with a PostgreSQL database of its own.",
        herd::json::SchemaGenerator{settings}.root_schema<SojuBouncer>());
}

}  // namespace bouncerherd::types
