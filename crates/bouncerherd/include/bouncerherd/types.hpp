/*
 * Defines the JSON shape of a bouncer as nested structs, from small ones such as Listener up to
 * SojuBouncer, which holds metadata, a spec and an optional status. Each struct declares its
 * members, a Key enumeration and a table whose rows tie a key and a JSON name to a member; the
 * inherited Record operations work from that table. A new member therefore needs all three: the
 * field, the enumerator and the row. The row's function, which is required, defaulted or
 * omittable, settles what happens when the key or the value is missing.
 */
#pragma once

// The SojuBouncer custom resource and the records that it is made of.
//
//     herd::json::Result<SojuBouncer> bouncer = herd::json::read<SojuBouncer>(text);
//     std::string status = herd::json::to_text(SojuBouncerStatus{.observed_generation = 7});
//
// Every record is a plain value that owns what it holds, and its table says what each member
// means. Host names, addresses, quantities and times are held as received and never parsed. What
// is written reads back equal. <herd/json/record.hpp> has the operations and the rules of reading.

#include <herd/json/record.hpp>
#include <herd/k8s/identity.hpp>
#include <herd/k8s/object_meta.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bouncerherd::types {

/// One address on which a bouncer accepts clients.
struct Listener : herd::json::Record<Listener> {
    std::string address;
    // Stays false when the key is missing, so {"address": ":6697"} alone is a listener without TLS
    // or WebSocket.
    bool tls = false;
    bool websocket = false;

    // One enumerator for each row, in the order of the rows, and then ignore, which has no row.
    enum class Key { address, tls, websocket, ignore };
    // Comes after the members and Key because a static member's initializer can name only what has
    // been declared above it.
    static constexpr herd::json::Table table{
        "Listener",
        required(Key::address, "address", &Listener::address,
                 "The address to listen on, such as :6697."),
        defaulted(Key::tls, "tls", &Listener::tls, "Whether the listener uses TLS."),
        defaulted(Key::websocket, "websocket", &Listener::websocket,
                  "Whether the listener speaks WebSocket."),
    };
    // Compares the Record base and then the members in order, stopping at the first difference. A
    // member added later is included without further work.
    bool operator==(const Listener&) const = default;
};

/// A cert-manager issuer.
struct IssuerRef : herd::json::Record<IssuerRef> {
    std::string name;
    // Needed beside the name because an Issuer belongs to one namespace and a ClusterIssuer to the
    // whole cluster, so the two can share a name.
    std::string kind;

    enum class Key { name, kind, ignore };
    static constexpr herd::json::Table table{
        "IssuerRef",
        required(Key::name, "name", &IssuerRef::name, "The issuer's name."),
        required(Key::kind, "kind", &IssuerRef::kind,
                 "The issuer's kind, such as Issuer or ClusterIssuer."),
    };
    bool operator==(const IssuerRef&) const = default;
};

/// A bouncer's certificate.
struct TlsSpec : herd::json::Record<TlsSpec> {
    // Its JSON name has an underscore, where cert-manager's own resources say issuerRef. Stored
    // resources depend on the string in the row and not on the member's name, so the member can be
    // renamed freely but the string cannot.
    IssuerRef issuer_ref;
    std::vector<std::string> dns_names;

    enum class Key { issuer_ref, dns_names, ignore };
    static constexpr herd::json::Table table{
        "TlsSpec",
        required(Key::issuer_ref, "issuer_ref", &TlsSpec::issuer_ref,
                 "The cert-manager issuer that signs the certificate."),
        required(Key::dns_names, "dns_names", &TlsSpec::dns_names,
                 "The DNS names that the certificate covers."),
    };
    bool operator==(const TlsSpec&) const = default;
};

/// The route by which a bouncer is reached.
struct RouteSpec : herd::json::Record<RouteSpec> {
    std::string host;

    enum class Key { host, ignore };
    static constexpr herd::json::Table table{
        "RouteSpec",
        required(Key::host, "host", &RouteSpec::host, "The host name of the route."),
    };
    bool operator==(const RouteSpec&) const = default;
};

/// Amounts of memory and CPU.
struct ResourceList : herd::json::Record<ResourceList> {
    std::optional<std::string> memory;
    std::optional<std::string> cpu;

    enum class Key { memory, cpu, ignore };
    static constexpr herd::json::Table table{
        "ResourceList",
        defaulted(Key::memory, "memory", &ResourceList::memory,
                  "Memory, as a Kubernetes quantity such as 128Mi."),
        defaulted(Key::cpu, "cpu", &ResourceList::cpu,
                  "CPU, as a Kubernetes quantity such as 100m."),
    };
    // Amounts are compared as text: "1Gi" and "1024Mi" are unequal here, though Kubernetes takes
    // them for the same amount.
    bool operator==(const ResourceList&) const = default;
};

/// What a bouncer's container asks for and may use.
struct ResourceRequirements : herd::json::Record<ResourceRequirements> {
    // Either part may be missing, and a part that is there may itself be empty: {"requests": {}}
    // gives a ResourceList without amounts, which is not equal to no ResourceList at all.
    std::optional<ResourceList> requests;
    std::optional<ResourceList> limits;

    enum class Key { requests, limits, ignore };
    static constexpr herd::json::Table table{
        "ResourceRequirements",
        defaulted(Key::requests, "requests", &ResourceRequirements::requests,
                  "What is set aside for the container."),
        defaulted(Key::limits, "limits", &ResourceRequirements::limits,
                  "What the container may use at most."),
    };
    bool operator==(const ResourceRequirements&) const = default;
};

/// How a bouncer's users log in.
struct AuthSpec : herd::json::Record<AuthSpec> {
    std::string oauth2_url;
    std::optional<std::string> secret_ref;

    enum class Key { oauth2_url, secret_ref, ignore };
    static constexpr herd::json::Table table{
        "AuthSpec",
        required(Key::oauth2_url, "oauth2_url", &AuthSpec::oauth2_url,
                 "The URL of the OAuth2 server that authenticates users."),
        defaulted(Key::secret_ref, "secret_ref", &AuthSpec::secret_ref,
                  "The name of the secret that goes with that server."),
    };
    bool operator==(const AuthSpec&) const = default;
};

/// The desired state of a bouncer, which its user writes.
struct SojuBouncerSpec : herd::json::Record<SojuBouncerSpec> {
    // The only required key of a spec: {"hostname": "irc.example.org"} reads as a bouncer with no
    // listeners and every optional empty.
    std::string hostname;
    std::optional<std::string> hostname_cloak;
    std::optional<std::string> title;
    // Not optional, so a missing key and an empty list both give an empty vector, and the
    // difference is lost.
    std::vector<Listener> listeners;
    // Concerns the certificate. Whether a listener uses TLS is set in Listener::tls, and these
    // types do not tie the two together.
    std::optional<TlsSpec> tls;
    std::optional<RouteSpec> route;
    std::optional<ResourceRequirements> resources;
    std::optional<AuthSpec> auth;

    enum class Key {
        hostname,
        hostname_cloak,
        title,
        listeners,
        tls,
        route,
        resources,
        auth,
        ignore,
    };
    static constexpr herd::json::Table table{
        "SojuBouncerSpec",
        required(Key::hostname, "hostname", &SojuBouncerSpec::hostname, "The bouncer's host name."),
        defaulted(Key::hostname_cloak, "hostname_cloak", &SojuBouncerSpec::hostname_cloak,
                  "The bouncer's host-name cloak."),
        defaulted(Key::title, "title", &SojuBouncerSpec::title, "The bouncer's title."),
        defaulted(Key::listeners, "listeners", &SojuBouncerSpec::listeners,
                  "Where the bouncer accepts clients."),
        defaulted(Key::tls, "tls", &SojuBouncerSpec::tls,
                  "The issuer and the DNS names of the bouncer's certificate."),
        defaulted(Key::route, "route", &SojuBouncerSpec::route,
                  "The route by which the bouncer is reached."),
        defaulted(Key::resources, "resources", &SojuBouncerSpec::resources,
                  "The resource requests and limits of the bouncer's container."),
        defaulted(Key::auth, "auth", &SojuBouncerSpec::auth, "How the bouncer's users log in."),
    };
    bool operator==(const SojuBouncerSpec&) const = default;
};

/// One aspect of a bouncer's observed state.
struct Condition : herd::json::Record<Condition> {
    // Has an underscore here but is "type" in JSON; the string in the row decides.
    std::string type_;
    // Text rather than a truth value, because a Kubernetes condition has a third status, Unknown.
    std::string status;
    std::string reason;
    std::string message;
    std::string last_transition_time;

    enum class Key { type_, status, reason, message, last_transition_time, ignore };
    static constexpr herd::json::Table table{
        "Condition",
        required(Key::type_, "type", &Condition::type_,
                 "What the condition is about, such as Ready."),
        required(Key::status, "status", &Condition::status,
                 "Whether it holds, such as True or False."),
        required(Key::reason, "reason", &Condition::reason, "Why, in a word."),
        required(Key::message, "message", &Condition::message, "Why, for a person to read."),
        required(Key::last_transition_time, "last_transition_time",
                 &Condition::last_transition_time, "When the condition last changed."),
    };
    bool operator==(const Condition&) const = default;
};

/// The observed state of a bouncer, which the operator writes.
struct SojuBouncerStatus : herd::json::Record<SojuBouncerStatus> {
    // Order counts in comparisons: the same conditions in another order make an unequal status.
    // Nothing here keeps two of them from having the same type.
    std::vector<Condition> conditions;
    // Kubernetes raises metadata.generation when the spec changes. With 8 there and 7 here, the
    // status still describes an older spec. Empty means that no generation has been recorded,
    // which is not the same as 0.
    std::optional<std::int64_t> observed_generation;

    enum class Key { conditions, observed_generation, ignore };
    static constexpr herd::json::Table table{
        "SojuBouncerStatus",
        defaulted(Key::conditions, "conditions", &SojuBouncerStatus::conditions,
                  "What the operator has observed."),
        defaulted(Key::observed_generation, "observed_generation",
                  &SojuBouncerStatus::observed_generation,
                  "The generation of the resource that the operator last acted on."),
    };
    bool operator==(const SojuBouncerStatus&) const = default;
};

/// One bouncer, as the Kubernetes API stores it.
///
/// "apiVersion" and "kind" are written from the identity; on reading they are skipped, whatever
/// they say. "status" is written only when there is one.
struct SojuBouncer : herd::json::Record<SojuBouncer> {
    herd::k8s::ObjectMeta metadata;
    SojuBouncerSpec spec;
    std::optional<SojuBouncerStatus> status;

    enum class Key { metadata, spec, status, ignore };
    static constexpr herd::json::Table table{
        "SojuBouncer",
        required(Key::metadata, "metadata", &SojuBouncer::metadata,
                 "The standard object metadata."),
        required(Key::spec, "spec", &SojuBouncer::spec, "The desired state of the bouncer."),
        omittable(Key::status, "status", &SojuBouncer::status,
                  "The observed state of the bouncer, written by the operator."),
    };
    bool operator==(const SojuBouncer&) const = default;

    // Kubernetes splits api_version at the slash into the group, bouncerherd.internal, and the
    // version, v1alpha1. A CustomResourceDefinition is named after the plural and the group, here
    // sojubouncers.bouncerherd.internal, so changing either makes it a different resource to the
    // cluster.
    static constexpr herd::k8s::Identity identity{
        .api_version = "bouncerherd.internal/v1alpha1",
        .kind = "SojuBouncer",
        .plural = "sojubouncers",
        .namespaced = true,
    };
    // Derived from identity at compile time, so it must stay below it. The pairs are written ahead
    // of the table's rows.
    static constexpr auto constants = identity.type_meta();

    static constexpr std::string_view kind() { return identity.kind; }
    static constexpr std::string_view group() { return identity.group(); }
    static constexpr std::string_view api_version() { return identity.api_version; }
    static constexpr std::string_view plural() { return identity.plural; }

    /// The CustomResourceDefinition that makes this resource known to a cluster.
    [[nodiscard]] static herd::json::JsonValue resource_definition();
};

}  // namespace bouncerherd::types

// Compiled once, in the library.
extern template struct herd::json::Record<bouncerherd::types::Listener>;
// With extern, source files that include this header link to these members instead of
// instantiating them. Each line needs its explicit instantiation in one source file, so a new
// record needs both.
extern template struct herd::json::Record<bouncerherd::types::IssuerRef>;
extern template struct herd::json::Record<bouncerherd::types::TlsSpec>;
extern template struct herd::json::Record<bouncerherd::types::RouteSpec>;
extern template struct herd::json::Record<bouncerherd::types::ResourceList>;
extern template struct herd::json::Record<bouncerherd::types::ResourceRequirements>;
extern template struct herd::json::Record<bouncerherd::types::AuthSpec>;
extern template struct herd::json::Record<bouncerherd::types::SojuBouncerSpec>;
extern template struct herd::json::Record<bouncerherd::types::Condition>;
extern template struct herd::json::Record<bouncerherd::types::SojuBouncerStatus>;
extern template struct herd::json::Record<bouncerherd::types::SojuBouncer>;
