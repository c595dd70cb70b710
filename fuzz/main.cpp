// Offers any bytes to everything that takes input from outside.

#include <bouncerherd/types.hpp>
#include <frontdesk/stripe_util.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// Aborts rather than returning a failure, so the fuzzer records the current input as a crash;
// unlike assert, it still works under NDEBUG.
void check(bool holds, const char* claim) {
    if (!holds) {
        std::cerr << "it is not so that " << claim << '\n';
        std::abort();
    }
}

bool is_well_formed(std::string_view text) {
    herd::json::Reader reader{text};
    return reader.skip() && reader.finish();
}

// Rejected text only has its error checked; accepted text goes on to the skip and round-trip
// checks.
template <class T>
void offer(std::string_view text) {
    const herd::json::Result<T> record = herd::json::read<T>(text);
    if (!record) {
        // An offset equal to the size is allowed, so an error may point just past the last byte.
        check(record.error().offset <= text.size(), "the error lies within the text");
        check(!record.error().message().contains('\n'), "the message is one line");
        return;
    }
    check(is_well_formed(text), "what reads can also be skipped");

    const std::string written = herd::json::to_text(*record);
    // Compares records, not text, because spacing in the input need not survive a rewrite.
    check(herd::json::read<T>(written) == record, "what is written reads back equal");
    // Byte equality means that going through a value must also keep member order.
    check(herd::json::to_text(herd::json::to_value(*record)) == written, "both sinks agree");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Not NUL-terminated, so the size must travel with the pointer.
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    offer<bouncerherd::types::SojuBouncer>(text);
    offer<frontdesk::stripe_util::StripeEvent>(text);

    // The signature of this body under this secret, for the timestamp 1.
    constexpr std::string_view genuine =
        "v1=36ee2f7498f0c1777d1312b2a7361947fe5ad31223be30d0c62421f4ca753401";
    if (frontdesk::stripe_util::verify_webhook_signature("{}", text, "whsec_x")) {
        check(text.contains("t=1") && text.contains(genuine), "only a genuine header verifies");
    }
    return 0;
}
