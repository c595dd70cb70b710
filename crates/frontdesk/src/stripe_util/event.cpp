/*
 * Supplies the explicit instantiations that the header's extern template declarations rely on.
 */
#include <frontdesk/stripe_util.hpp>

template struct herd::json::Record<frontdesk::stripe_util::StripeEventData>;
template struct herd::json::Record<frontdesk::stripe_util::StripeEvent>;
