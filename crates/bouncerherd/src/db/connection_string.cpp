/*
 * Joins six key=value pairs into a libpq connection string, quoting a value that holds anything
 * beyond ASCII letters, digits and a few signs.
 */
#include <bouncerherd/db.hpp>

#include <algorithm>

namespace bouncerherd::db {
namespace {

bool may_stand_bare(char byte) {
    // Spelled out as ASCII ranges, since isalnum depends on the locale and is undefined for
    // negative bytes.
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_';
}

std::string quote_value(std::string_view value) {
    // An empty value needs quotes too, or libpq would take the next pair for it.
    if (!value.empty() && std::ranges::all_of(value, may_stand_bare)) {
        return std::string{value};
    }
    // Inside quotes, libpq takes the byte after a backslash literally, so it's becomes 'it\'s'.
    std::string quoted = "'";
    for (const char byte : value) {
        if (byte == '\'' || byte == '\\') {
            quoted += '\\';
        }
        quoted += byte;
    }
    quoted += '\'';
    return quoted;
}

}  // namespace

std::string build_tenant_uri(std::string_view host, std::uint16_t port,
                             std::string_view bouncer_name, std::string_view password) {
    std::string pairs = "user=" + quote_value(tenant_role_name(bouncer_name));
    pairs += " dbname=" + quote_value(tenant_db_name(bouncer_name));
    pairs += " password=" + quote_value(password);
    pairs += " host=" + quote_value(host);
    pairs += " port=" + std::to_string(port);
    pairs += " sslmode=require";
    return pairs;
}

}  // namespace bouncerherd::db
