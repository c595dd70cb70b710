#pragma once

// The names, statements and connection string of a bouncer's PostgreSQL role and database.
//
// These functions only make text. None fails or keeps state, and no name or password can change
// what a statement does on a connection whose client encoding is UTF-8. The statements depend on
// one another, and the server runs neither database statement inside a transaction:
//
//     to set up:     create_role_sql, create_database_sql
//     to clean up:   terminate_connections_sql, drop_database_sql, drop_role_sql
//
// Bouncer names must be unique among all namespaces that share one server: the namespace plays no
// part in a tenant's name, and "a-b" and "a_b" are the same tenant.
//
// A NUL byte cannot reach the server. It stays inside its quotes, so that a client which stops
// there sees an unclosed quote and fails, rather than using a shorter name or password.

#include <cstdint>
#include <string>
#include <string_view>

namespace bouncerherd::db {

/// "soju_" and the bouncer's name, with underscores for hyphens: "my-bouncer" is "soju_my_bouncer".
///
/// The server cuts names to 63 bytes, which would merge tenants. So a longer one becomes its first
/// 30 bytes (fewer, rather than split a character), a hyphen, and the first 32 hexadecimal digits
/// of its SHA-256. No other tenant name has a hyphen. Stored databases depend on this rule.
[[nodiscard]] std::string tenant_db_name(std::string_view bouncer_name);

/// The same text as `tenant_db_name`.
[[nodiscard]] std::string tenant_role_name(std::string_view bouncer_name);

/// `value` as a string literal: 'it''s'. A value with a backslash is written as E'a\\b', which
/// reads the same whether `standard_conforming_strings` is on or off.
[[nodiscard]] std::string quote_literal(std::string_view value);

/// Creates the tenant role, which may log in. The text holds the password: keep it out of logs.
///
/// To the server, an empty password is no password, and one that has the form of an MD5 or SCRAM
/// hash is that hash. Neither logs in with `build_tenant_uri`.
[[nodiscard]] std::string create_role_sql(std::string_view bouncer_name, std::string_view password);

/// Creates the tenant database, owned by the tenant role.
[[nodiscard]] std::string create_database_sql(std::string_view bouncer_name);

/// Ends every connection to the tenant database, except the one that runs the statement.
[[nodiscard]] std::string terminate_connections_sql(std::string_view bouncer_name);

/// Drops the tenant database, if it exists.
[[nodiscard]] std::string drop_database_sql(std::string_view bouncer_name);

/// Drops the tenant role, if it exists.
[[nodiscard]] std::string drop_role_sql(std::string_view bouncer_name);

/// The tenant's connection string in libpq's key=value form, with TLS required. No value can add
/// or override a key. The text holds the password: keep it out of logs.
///
///     user=soju_a dbname=soju_a password='x y' host=db.example.org port=5432 sslmode=require
[[nodiscard]] std::string build_tenant_uri(std::string_view host, std::uint16_t port,
                                           std::string_view bouncer_name,
                                           std::string_view password);

}  // namespace bouncerherd::db
