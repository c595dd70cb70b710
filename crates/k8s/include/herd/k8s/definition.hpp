#pragma once

#include <herd/json/schema.hpp>
#include <herd/json/value.hpp>
#include <herd/k8s/identity.hpp>

#include <string_view>

namespace herd::k8s {

/// Turns inlining on and the meta-schema off: the API server takes neither "$ref" nor "$schema".
void apply_definition_settings(json::SchemaSettings& settings);

/// An `apiextensions.k8s.io/v1` CustomResourceDefinition with one served and stored version and
/// the status subresource.
///
/// `schema` is the root schema of a record with a "metadata" member, generated under the settings
/// above. It is rewritten to the dialect of the API server: null is admitted by `nullable`, and
/// "metadata" is a bare object.
[[nodiscard]] json::JsonValue resource_definition(const Identity& identity,
                                                  std::string_view description,
                                                  const json::JsonValue& schema);

}  // namespace herd::k8s
