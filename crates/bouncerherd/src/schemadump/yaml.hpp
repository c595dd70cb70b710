#pragma once

#include <herd/json/value.hpp>

#include <string>

namespace schemadump {

/// One YAML document, ending in a line break, in which every text reads back as a text under both
/// YAML 1.1 and 1.2.
[[nodiscard]] std::string to_yaml(const herd::json::JsonValue& value);

}  // namespace schemadump
