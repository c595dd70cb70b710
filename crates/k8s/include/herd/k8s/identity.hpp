#pragma once

#include <herd/json/table.hpp>

#include <array>
#include <string_view>

namespace herd::k8s {

/// What the API server knows a custom resource by.
struct Identity {
    /// The group and the version, as in "example.org/v1".
    std::string_view api_version;
    std::string_view kind;
    std::string_view plural;
    bool namespaced = true;

    [[nodiscard]] constexpr std::string_view group() const {
        return api_version.substr(0, api_version.find('/'));
    }

    [[nodiscard]] constexpr std::string_view version() const {
        return api_version.substr(api_version.find('/') + 1);
    }

    /// The keys with which every object of the resource begins, for a record's `constants`.
    [[nodiscard]] constexpr std::array<json::Constant, 2> type_meta() const {
        return {{{"apiVersion", api_version}, {"kind", kind}}};
    }
};

}  // namespace herd::k8s
