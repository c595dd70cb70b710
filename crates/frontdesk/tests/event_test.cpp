/*
 * Checks what reading a Stripe event keeps, which faults it reports and at which byte, and that
 * extreme nesting ends in an error.
 */
#include <frontdesk/stripe_util.hpp>

#include "json_testing.hpp"

namespace frontdesk::stripe_util {
namespace {

constexpr auto event = herd::json::outcome<StripeEvent>;

TEST(Event, KeepsItsObjectWithTheKeysInOrder) {
    const auto paid = herd::json::parsed<StripeEvent>(R"({
      "id": "evt_1",
      "object": "event",
      "api_version": "2024-06-20",
      "created": 1767323045,
      "data": {
        "object": {
          "id": "in_1",
          "object": "invoice",
          "amount_paid": 500,
          "customer_name": "Zo\u00eb",
          "discount": null,
          "lines": {"data": [{"type": "subscription", "tax_percent": 7.7}], "has_more": false}
        },
        "previous_attributes": {"status": "open"}
      },
      "livemode": false,
      "request": {"id": null, "idempotency_key": null},
      "type": "invoice.paid"
    })");
    // The type comes from the outermost object; the "type" inside the invoice lines belongs to the
    // kept tree.
    EXPECT_EQ(paid.event_type, "invoice.paid");
    EXPECT_EQ(herd::json::to_text(paid.data.object),
              R"({"id":"in_1","object":"invoice","amount_paid":500,"customer_name":"Zoë",)"
              R"("discount":null,"lines":{"data":[{"type":"subscription","tax_percent":7.7}],)"
              R"("has_more":false}})");
}

TEST(Event, NeedsAllThreeMembersOfTheRightKinds) {
    // Offsets point at the fault. In the second case "event_type" is merely an unknown key, and
    // the object closes at byte 17 without a "type". In the fourth, the inner object closes at
    // byte 9, so its missing "object" is reported before the missing "type".
    herd::json::expect_outcomes({
        {event, R"({"data":{"object":null},"type":""})", R"({"type":"","data":{"object":null}})"},
        {event, R"({"event_type":"a"})", R"(missing field "type" at byte 17)"},
        {event, R"({"type":"a"})", R"(missing field "data" at byte 11)"},
        {event, R"({"data":{}})", R"(missing field "object" at byte 9)"},
        {event, "7", "invalid type at byte 0: expected struct StripeEvent"},
        {event, R"({"data":null})", "invalid type at byte 8: expected struct StripeEventData"},
        {event, R"({"type":{}})", "invalid type at byte 8: expected a string"},
    });
}

TEST(Event, AnObjectAMillionDeepIsAnError) {
    using herd::json::repeat;
    // The kept value starts at byte 29 and each level takes the 5 bytes {"a": so the 513th brace
    // stands at 29 + 512 * 5 = 2589. The two records around it do not count towards the limit.
    const std::string object = repeat(R"({"a":)", 1'000'000) + '1' + repeat("}", 1'000'000);
    EXPECT_EQ(event(R"({"type":"a","data":{"object":)" + object + "}}"),
              "nesting too deep at byte 2589: expected at most 512 levels");
}

}  // namespace
}  // namespace frontdesk::stripe_util
