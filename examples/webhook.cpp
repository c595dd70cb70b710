// What an API server does with a delivery: verify it, and only then read its event.
//
// Usage: WEBHOOK_SECRET=... webhook BODY SIGNATURE_HEADER

#include <frontdesk/stripe_util.hpp>

#include <cstdlib>
#include <iostream>
#include <string_view>

using frontdesk::stripe_util::StripeEvent;
using frontdesk::stripe_util::verify_webhook_signature;

int main(int argc, char** argv) {
    // Anyone can sign with an empty secret, so do not start without one.
    const char* const secret = std::getenv("WEBHOOK_SECRET");
    if (secret == nullptr || *secret == '\0' || argc != 3) {
        std::cerr << "Usage: WEBHOOK_SECRET=... webhook BODY SIGNATURE_HEADER\n";
        return 2;
    }
    const std::string_view body = argv[1];
    const std::string_view header = argv[2];

    if (!verify_webhook_signature(body, header, secret)) {
        std::cerr << "the signature does not match\n";
        return 1;
    }
    const auto event = herd::json::read<StripeEvent>(body);
    if (!event) {
        std::cerr << event.error().message() << '\n';
        return 1;
    }
    std::cout << event->event_type << ' ' << herd::json::to_text(event->data.object["id"]) << '\n';
}
