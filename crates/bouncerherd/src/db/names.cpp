#include <bouncerherd/db.hpp>

// A name must never come out wrong, and there is no way to report a failure. OpenSSL's EVP digests
// can fail, for want of memory or of a provider; its older SHA256_* functions need neither.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace bouncerherd::db {
namespace {

constexpr std::size_t max_identifier_bytes = 63;
constexpr std::size_t kept_bytes = 30;
constexpr std::size_t digest_bytes = 16;
static_assert(kept_bytes + 1 + (2 * digest_bytes) == max_identifier_bytes);

std::array<unsigned char, SHA256_DIGEST_LENGTH> sha256(std::string_view text) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256_CTX context;
    SHA256_Init(&context);
    SHA256_Update(&context, text.data(), text.size());
    SHA256_Final(digest.data(), &context);
    return digest;
}

bool continues_character(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::string shorten(std::string_view name) {
    std::size_t cut = kept_bytes;
    while (continues_character(name[cut])) {  // Stops at the prefix, which is ASCII.
        --cut;
    }
    std::string shortened{name.substr(0, cut)};
    shortened += '-';

    constexpr std::string_view hex_digits = "0123456789abcdef";
    const auto digest = sha256(name);
    for (const unsigned char byte : std::span{digest}.first<digest_bytes>()) {
        shortened += {hex_digits[byte / 16], hex_digits[byte % 16]};
    }
    return shortened;
}

}  // namespace

std::string tenant_db_name(std::string_view bouncer_name) {
    std::string name = "soju_";
    name += bouncer_name;
    std::ranges::replace(name, '-', '_');
    return name.size() <= max_identifier_bytes ? name : shorten(name);
}

std::string tenant_role_name(std::string_view bouncer_name) {
    return tenant_db_name(bouncer_name);
}

}  // namespace bouncerherd::db
