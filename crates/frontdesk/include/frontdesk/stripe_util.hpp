#pragma once

// Stripe webhook deliveries: check the signature first, and only then read the event.
//
//     if (verify_webhook_signature(body, header, secret)) {
//         herd::json::Result<StripeEvent> event = herd::json::read<StripeEvent>(body);
//     }

#include <herd/json/record.hpp>
#include <herd/json/value.hpp>

#include <string>
#include <string_view>

namespace frontdesk::stripe_util {

/// Whether `signature`, the value of the Stripe-Signature header, signs `payload`, the body exactly
/// as received, with the webhook signing `secret`.
///
/// The header is a comma-separated list of key=value parts, from which no blanks are removed. Its
/// "v1" must be the lower-case hexadecimal HMAC-SHA-256 of its "t", a full stop and the body. The
/// comparison takes constant time. Anything else gives false, and so does a failure of OpenSSL.
/// The body is not copied, nothing is kept or logged, and any thread may call it at any time.
///
/// Three things are left to the caller:
///  - The timestamp's age is not checked, so a replayed delivery verifies. Handle events so that
///    a second delivery of one does no harm.
///  - Of several "v1" parts only the last counts, and Stripe sends one for each secret while a
///    secret is being rotated. Until the old one expires, call this with both and accept either.
///  - An empty secret is a valid key, with which anyone can sign. Refuse to start without one.
[[nodiscard]] bool verify_webhook_signature(std::string_view payload, std::string_view signature,
                                            std::string_view secret) noexcept;

/// The data of an event.
struct StripeEventData : herd::json::Record<StripeEventData> {
    herd::json::JsonValue object;

    enum class Key { object, ignore };
    static constexpr herd::json::Table table{
        "StripeEventData",
        required(Key::object, "object", &StripeEventData::object,
                 "What the event is about: any JSON value, null included."),
    };
    bool operator==(const StripeEventData&) const = default;
};

/// The body of a delivery. The event's other keys are skipped.
struct StripeEvent : herd::json::Record<StripeEvent> {
    std::string event_type;
    StripeEventData data;

    enum class Key { event_type, data, ignore };
    static constexpr herd::json::Table table{
        "StripeEvent",
        required(Key::event_type, "type", &StripeEvent::event_type,
                 "What happened, such as invoice.paid."),
        required(Key::data, "data", &StripeEvent::data, "The event's data."),
    };
    bool operator==(const StripeEvent&) const = default;
};

}  // namespace frontdesk::stripe_util

// Compiled once, in the library.
extern template struct herd::json::Record<frontdesk::stripe_util::StripeEventData>;
extern template struct herd::json::Record<frontdesk::stripe_util::StripeEvent>;
