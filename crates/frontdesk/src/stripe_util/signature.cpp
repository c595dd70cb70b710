/*
 * Recomputes a webhook's HMAC and compares it with the one in the header. The timestamp and the
 * signature are cut out of the header as views, and if either is absent no hashing is done. The
 * timestamp, a full stop and the body are then fed to OpenSSL one after the other, and the digest
 * is turned into hexadecimal for the comparison.
 */
#include <frontdesk/stripe_util.hpp>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ranges>

namespace frontdesk::stripe_util {
namespace {

using Digest = std::array<unsigned char, SHA256_DIGEST_LENGTH>;
using HexDigest = std::array<char, 2 * sizeof(Digest)>;

// The value of the last part of the header that begins with `key_and_equals`.
std::optional<std::string_view> last_value(std::string_view header,
                                           std::string_view key_and_equals) {
    std::optional<std::string_view> value;
    for (const auto piece : std::views::split(header, ',')) {
        const std::string_view part{piece.begin(), piece.end()};
        // The equals sign is part of the prefix, so "v10=x" does not match "v1=", and " v1=" fails
        // for its blank. "t=" alone gives an empty value, which differs from none.
        if (part.starts_with(key_and_equals)) {
            value = part.substr(key_and_equals.size());
        }
    }
    return value;
}

// Never a null pointer, which OpenSSL takes to mean "no new key" and not "the empty key".
const unsigned char* bytes_of(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.empty() ? "" : text.data());
}

// The HMAC of the pieces joined, or nothing if OpenSSL fails.
std::optional<Digest> hmac_sha256(std::string_view key,
                                  std::initializer_list<std::string_view> pieces) {
    const std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> hmac{
        EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr), EVP_MAC_free};
    // A failed fetch leaves the context null as well, which `done` tests before anything uses it.
    const std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> context{
        hmac ? EVP_MAC_CTX_new(hmac.get()) : nullptr, EVP_MAC_CTX_free};

    // A local array because OpenSSL's parameter takes a pointer to non-const characters. It must
    // live until `EVP_MAC_init` has read it; the length 0 below makes OpenSSL measure the string.
    auto digest_name = std::to_array(OSSL_DIGEST_NAME_SHA2_256);
    const std::array parameters{
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest_name.data(), 0),
        OSSL_PARAM_construct_end(),
    };
    const auto feed = [&](std::string_view piece) {
        return EVP_MAC_update(context.get(), bytes_of(piece), piece.size()) == 1;
    };

    Digest digest{};
    std::size_t size = 0;
    // The && chain keeps the order init, update, final, and stops at the first failure.
    const bool done =
        context && EVP_MAC_init(context.get(), bytes_of(key), key.size(), parameters.data()) == 1 &&
        std::ranges::all_of(pieces, feed) &&
        EVP_MAC_final(context.get(), digest.data(), &size, digest.size()) == 1 &&
        size == digest.size();
    return done ? std::optional{digest} : std::nullopt;
}

HexDigest lower_case_hex(const Digest& digest) {
    constexpr std::string_view hex_digits = "0123456789abcdef";
    HexDigest hex{};
    for (std::size_t i = 0; i < digest.size(); ++i) {
        // The high half of the byte comes first: 63 gives 63 / 16 = 3 and 63 % 16 = 15, hence
        // "3f".
        hex[2 * i] = hex_digits[digest[i] / 16];
        hex[(2 * i) + 1] = hex_digits[digest[i] % 16];
    }
    return hex;
}

}  // namespace

bool verify_webhook_signature(std::string_view payload, std::string_view signature,
                              std::string_view secret) noexcept {
    const std::optional<std::string_view> timestamp = last_value(signature, "t=");
    const std::optional<std::string_view> expected_sig = last_value(signature, "v1=");
    if (!timestamp || !expected_sig) {
        return false;
    }

    const std::optional<Digest> result = hmac_sha256(secret, {*timestamp, ".", payload});
    if (!result) {
        return false;
    }
    const HexDigest computed = lower_case_hex(*result);
    // The sizes must be compared first, since `CRYPTO_memcmp` reads 64 bytes from both sides and
    // would run past the end of a shorter value.
    return expected_sig->size() == computed.size() &&
           CRYPTO_memcmp(expected_sig->data(), computed.data(), computed.size()) == 0;
}

}  // namespace frontdesk::stripe_util
